/*
 * Runs one export in a fixed order: check the request, build the table, write the file. Each step
 * that fails fills the outcome's error and ends the export there.
 */
#include "core/scores/scoresexport.h"

#include "core/coding/matchrun.h"
#include "core/export/exporttarget.h"
#include "core/scores/scorefilewriter.h"
#include "core/scores/scoretablebuilder.h"

#include <QCoreApplication>

namespace ScoresExport {

Outcome write(const QString &filePath, ScoreLevel level, ScoreFileFormat format, bool byteOrderMark,
              const QList<const SubjectFile *> &subjects, const ExportTarget &target)
{
    Outcome outcome;
    if (subjects.isEmpty()) {
        outcome.error =
            QCoreApplication::translate("ScoresExport", "There are no subjects to export.");
        return outcome;
    }
    // An empty refusal means the path is acceptable. Asking first spares the matching of all
    // stories for a path that is refused.
    outcome.error = target.refusal(filePath);
    if (!outcome.error.isEmpty())
        return outcome;
    MatchRun run;
    const ScoreTable table = ScoreTableBuilder().build(level, subjects, run);
    // build() returns an empty table for a stopped run, so this test must come before the writing.
    if (run.isStopped()) {
        outcome.error = run.message();
        return outcome;
    }
    if (ScoreFileWriter::write(filePath, table, format, byteOrderMark, &outcome.error))
        outcome.warnings = table.warnings;
    return outcome;
}

} // namespace ScoresExport
