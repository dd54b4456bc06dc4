#include "core/export/clipboardtext.h"

#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QFileInfo>

namespace ClipboardText {

void appendSubjectBlocks(QString &text, const SubjectFile &subject)
{
    const QString fileName = QFileInfo(subject.filePath).fileName();
    const int trialcodeColumn = subject.fieldIndex(FieldNames::trialcode);
    const int subjectColumn = subject.fieldIndex(FieldNames::subject);
    const int noteColumn = subject.fieldIndex(FieldNames::note);
    const int responseColumn = subject.fieldIndex(FieldNames::response);

    const int storyCount = subject.storyCount();
    for (int i = 0; i < storyCount; ++i) {
        // value() answers the empty string for a column the file lacks (-1).
        const QStringList &row = subject.story(i);
        text += AppConstants::responseMarker + fileName + QLatin1Char('/') +
                row.value(subjectColumn) + QLatin1Char('/') + row.value(trialcodeColumn) +
                QLatin1Char('\n');
        const QString note = row.value(noteColumn).trimmed();
        if (!note.isEmpty())
            text += AppConstants::noteMarker + note + QLatin1Char('\n');
        text += row.value(responseColumn) + QLatin1String("\n\n");
    }
}

QString forSubjects(const QList<const SubjectFile *> &subjects)
{
    QString text;
    for (const SubjectFile *subject : subjects)
        appendSubjectBlocks(text, *subject);
    return text;
}

} // namespace ClipboardText
