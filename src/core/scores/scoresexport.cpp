/*
 * Runs a scores export from the check of the target to the finished file. Text formats at a level
 * that ScoreTableBuilder::streams accepts pass rows to a StreamedScoreFile during the build; the
 * rest build the table and give it to ScoreFileWriter. On both paths a stopped run is caught right
 * after the build, then the columns get their final names, and after that the provenance is put
 * together and the file completed. Failure shows as an error text in the Outcome, and the table's
 * warnings are handed over on success.
 */
#include "core/scores/scoresexport.h"

#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/export/exportprovenance.h"
#include "core/export/exporttarget.h"
#include "core/scores/residualregression.h"
#include "core/scores/scorecodebook.h"
#include "core/scores/scorecolumnmeanings.h"
#include "core/scores/scorefilewriter.h"
#include "core/scores/scoretablebuilder.h"
#include "core/scores/streamedscorefile.h"

#include <QCoreApplication>
#include <QDateTime>

namespace ScoresExport {

namespace {

// The data files of the subjects, each once, in subject order.
QStringList dataFiles(const QList<const SubjectFile *> &subjects)
{
    QStringList files;
    for (const SubjectFile *subject : subjects) {
        // The first mention sets the place: subjects from files a, b, a give a, b.
        if (!files.contains(subject->filePath))
            files << subject->filePath;
    }
    return files;
}

QString regressionMethod()
{
    // The figures come from the constants the fit uses, so the description cannot drift from the
    // calculation; the accuracy appears as 0.0001.
    return QStringLiteral(
               "each group's sum on words / 1,000 with an intercept, over the subjects with "
               "stories; _resid by least squares; _resid_robust by Huber M-estimation as R's "
               "MASS::rlm (iteratively reweighted least squares, k = %1, scale = median absolute "
               "residual / %2, at most %3 rounds, until the residuals change by at most %4)")
        .arg(QString::number(ResidualRegression::huberConstant),
             QString::number(ResidualRegression::madOfNormal),
             QString::number(ResidualRegression::maximumRounds),
             QString::number(ResidualRegression::accuracy));
}

// Describes the export in the order the entries are added: data files, counts, coding and scoring
// settings, and at subject level the regression. It reads the fits from the table, so the table
// must be built first.
ExportProvenance provenanceOf(ScoreLevel level, const QList<const SubjectFile *> &subjects,
                              const ScoreTable &table, const SettingsSnapshot &settings)
{
    ExportProvenance provenance(QStringLiteral("scores per %1").arg(ScoreLevels::name(level)),
                                QDateTime::currentDateTimeUtc());
    provenance.addDataFiles(dataFiles(subjects));
    int stories = 0;
    for (const SubjectFile *subject : subjects)
        stories += subject->storyCount();
    provenance.add(QStringLiteral("Subjects"), QString::number(subjects.size()));
    provenance.add(QStringLiteral("Stories"), QString::number(stories));
    provenance.addCodingSettings(settings);
    provenance.addScoringSettings(settings.scoringConventions());
    // Only rows per subject carry residual columns, so the other levels say nothing about a
    // regression.
    if (level != ScoreLevel::Subject)
        return provenance;
    if (table.robustFits.isEmpty()) {
        provenance.add(QStringLiteral("Regression"),
                       QStringLiteral("none: the residual columns are empty"));
        return provenance;
    }
    provenance.add(QStringLiteral("Regression"), regressionMethod());
    // One entry per robust fit, such as "Robust fit of Power" with "42 subjects, 6 rounds,
    // converged". It uses the group's own name, which the renaming of columns leaves alone.
    for (const RobustFitNote &fit : table.robustFits) {
        provenance.add(QStringLiteral("Robust fit of %1").arg(fit.groupName),
                       QStringLiteral("%1 subjects, %2 rounds, %3")
                           .arg(fit.subjects)
                           .arg(fit.rounds)
                           .arg(fit.converged ? QStringLiteral("converged")
                                              : QStringLiteral("not converged")));
    }
    return provenance;
}

} // namespace

Outcome write(const QString &filePath, ScoreLevel level, ScoreFileFormat format, bool byteOrderMark,
              const QList<const SubjectFile *> &subjects, const ExportTarget &target,
              const SettingsSnapshot &settings)
{
    Outcome outcome;
    if (subjects.isEmpty()) {
        outcome.error =
            QCoreApplication::translate("ScoresExport", "There are no subjects to export.");
        return outcome;
    }
    // Asked before any scoring, so that a refused path costs no work. An empty text means the
    // target is accepted.
    outcome.error = target.refusal(filePath);
    // These formats write a second file, which needs the same permission; it is asked for only if
    // the first path passed, so the first refusal is the one reported.
    if (outcome.error.isEmpty() &&
        (format == ScoreFileFormat::Csv || format == ScoreFileFormat::Tsv))
        outcome.error = target.refusal(ScoreCodebook::filePathBeside(filePath));
    if (!outcome.error.isEmpty())
        return outcome;
    // One set of settings for the figures and for what says how they were made.
    MatchRun run;
    const ScoreTableBuilder builder(settings);
    if (ScoreTableBuilder::streams(level) &&
        (format == ScoreFileFormat::Csv || format == ScoreFileFormat::Tsv)) {
        // Each row goes into the file as it is made.
        StreamedScoreFile file(filePath, format, byteOrderMark);
        // The lambda refers to file, which therefore has to outlive the build. Rows are handed
        // over while the columns still have the names they were built with; the final names go in
        // with finish.
        ScoreTable table = builder.build(
            level, subjects, run,
            [&](const ScoreTable &columns, const QVariantList &row) { file.addRow(columns, row); });
        // Leaves before finish, so a stopped run is not completed as if it held every row.
        if (run.isStopped()) {
            outcome.error = run.message();
            return outcome;
        }
        // Has to come before finish, which takes the table with its final names and meanings.
        ScoreColumnMeanings::apply(table, level, settings.scoringConventions().sentenceRule);
        if (file.finish(table, provenanceOf(level, subjects, table, settings), &outcome.error))
            outcome.warnings = table.warnings;
        return outcome;
    }
    // Without a row callback the rows are kept in the table, as the Excel and SPSS writers need it
    // whole.
    ScoreTable table = builder.build(level, subjects, run);
    if (run.isStopped()) {
        outcome.error = run.message();
        return outcome;
    }
    // Both the file's column names and the codebook's meanings come from this step, so it precedes
    // the write.
    ScoreColumnMeanings::apply(table, level, settings.scoringConventions().sentenceRule);
    const ExportProvenance provenance = provenanceOf(level, subjects, table, settings);
    // The writer puts its error straight into the outcome; warnings are added only once the file
    // is in place.
    if (ScoreFileWriter::write(filePath, table, provenance, format, byteOrderMark, &outcome.error))
        outcome.warnings = table.warnings;
    return outcome;
}

} // namespace ScoresExport
