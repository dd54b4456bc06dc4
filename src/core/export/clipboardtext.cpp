#include "core/export/clipboardtext.h"

#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QFileInfo>

namespace ClipboardText {

void appendSubjectBlocks(QString &text, const SubjectFile &subject)
{
    appendStoryBlocks(text, subject, subject.storyRows());
}

void appendStoryBlocks(QString &text, const SubjectFile &subject, const QList<qsizetype> &storyRows)
{
    const QString fileName = QFileInfo(subject.filePath).fileName();
    const int trialcodeColumn = subject.fieldIndex(FieldNames::trialcode);
    const int subjectColumn = subject.fieldIndex(FieldNames::subject);
    const int noteColumn = subject.fieldIndex(FieldNames::note);
    const int responseColumn = subject.fieldIndex(FieldNames::response);

    // The four cells alone are decoded, not the stories' whole rows; cell()
    // answers the empty string for a column the file lacks (-1).
    const SubjectRows &rows = subject.rows;
    for (const qsizetype row : storyRows) {
        text += AppConstants::responseMarker + fileName + QLatin1Char('/') +
                rows.cell(row, subjectColumn) + QLatin1Char('/') + rows.cell(row, trialcodeColumn) +
                QLatin1Char('\n');
        const QString note = rows.cell(row, noteColumn).trimmed();
        if (!note.isEmpty())
            text += AppConstants::noteMarker + note + QLatin1Char('\n');
        text += rows.cell(row, responseColumn) + QLatin1String("\n\n");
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
