#pragma once

#include <QList>

class ChangeJournal;
class SubjectFile;
struct StoryFilter;

// Brings a data file's journal in line with the file as it was loaded, at
// the first change a program writes into it. The data file is the truth:
// where a field's last entry does not hold what the file holds (a process
// killed between journal and save, an edit by another program), an entry of
// origin reconcile records the file's value. Only entries up to comparedUpTo
// are compared: the records hold the file as it was before later ones. Stories
// without any entry get their response and note as loaded as their original,
// once. A journal whose stories the file does not hold (one left by another
// file of that name) is set aside first and a new one started: nothing of it
// is applied to the file. False when the journal could not be read or did not
// take every entry.
namespace JournalReconciler {

bool reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const StoryFilter &stories, qint64 comparedUpTo);
// Whether the journal was written for the file of records, as reconcile()
// finds before it applies anything; false also when it could not be read.
bool isJournalOf(ChangeJournal &journal, const QList<const SubjectFile *> &records,
                 const StoryFilter &stories);

} // namespace JournalReconciler
