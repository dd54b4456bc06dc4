#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SubjectFile;

// The plain-text form in which stories leave through the clipboard and come
// back after the scorer edited them: one block per story, a header line naming
// file, subject and trialcode, a note line when there is a note, the response
// and a blank line. ClipboardImport reads exactly this form.
namespace ClipboardText {

// Appends one block per story of subject, in story order.
void appendSubjectBlocks(QString &text, const SubjectFile &subject);
// The same for the stories at the given indexes into the subject's rows.
void appendStoryBlocks(QString &text, const SubjectFile &subject,
                       const QList<qsizetype> &storyRows);

// The same blocks in UTF-8, the cells taken from the file's own bytes where
// the file is UTF-8, so that the text never passes through UTF-16.
void appendSubjectUtf8(QByteArray &text, const SubjectFile &subject);

// The blocks of every subject, in the order given.
QString forSubjects(const QList<const SubjectFile *> &subjects);

} // namespace ClipboardText
