#include "core/scores/scoresexport.h"

#include "core/data/subjectfile.h"
#include "core/scores/scorefilewriter.h"
#include "core/scores/scoretablebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ScoresExport {

namespace {

// A scores file written over a loaded data file would destroy the stories.
bool isLoadedDataFile(const QString &filePath, const QList<const SubjectFile *> &subjects)
{
    const QString target = QFileInfo(filePath).canonicalFilePath();
    if (target.isEmpty())
        return false;
    return std::any_of(subjects.cbegin(), subjects.cend(), [&target](const SubjectFile *subject) {
        return QFileInfo(subject->filePath).canonicalFilePath() == target;
    });
}

} // namespace

Outcome write(const QString &filePath, ScoreLevel level, ScoreFileFormat format, bool byteOrderMark,
              const QList<const SubjectFile *> &subjects)
{
    Outcome outcome;
    if (subjects.isEmpty()) {
        outcome.error =
            QCoreApplication::translate("ScoresExport", "There are no subjects to export.");
        return outcome;
    }
    if (isLoadedDataFile(filePath, subjects)) {
        outcome.error =
            QCoreApplication::translate(
                "ScoresExport", "%1 is a loaded data file; the scores are not written over it.")
                .arg(QDir::toNativeSeparators(filePath));
        return outcome;
    }
    const ScoreTable table = ScoreTableBuilder().build(level, subjects);
    if (ScoreFileWriter::write(filePath, table, format, byteOrderMark, &outcome.error))
        outcome.warnings = table.warnings;
    return outcome;
}

} // namespace ScoresExport
