/*
 * Renders an agreement report in two forms: an aligned summary for reading, and tab-separated
 * blocks that can also be written to a file. Row builders turn the report into lists of cells, and
 * alignedTable() or tabSeparatedBlock() turns those into text. The Form passed along decides the
 * number of decimals and how many cells an interval takes. Header and cells are built by separate
 * functions, so a column added to one must be added at the same place in the other. Criterion
 * columns and texts appear when the report has a training criterion.
 */
#include "core/agreement/agreementreportwriter.h"

#include "core/agreement/agreementprovenance.h"
#include "core/agreement/agreementreport.h"
#include "core/agreement/scoreragreement.h"
#include "core/data/fieldtext.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using Scorer = AgreementReport::Scorer;
using StoryPlace = AgreementReport::StoryPlace;
using Unmatched = AgreementReport::Unmatched;

// Enough to read an agreement off a terminal; the file keeps more for
// further calculation. Judged against a criterion, the summary shows one
// more, so that a figure just below it does not read as reaching it.
constexpr int summaryDecimals = 2;
constexpr int judgedSummaryDecimals = 3;
constexpr int reportDecimals = 4;

const QString tab = QStringLiteral("\t");
const QString lineEnd = QStringLiteral("\n");
// Stands for a measure that has no value, so that it is not read as a zero.
const QString undefinedMeasure = QStringLiteral("n/a");

// The name the scorer gave the group in the settings of the comparison.
QString groupName(const AgreementReport &report, int group)
{
    return report.settings.groupName(group);
}

QString scorerName(Scorer scorer)
{
    return scorer == Scorer::A ? QStringLiteral("A") : QStringLiteral("B");
}

QString measure(const std::optional<double> &value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : undefinedMeasure;
}

// Four cells in the order of tallyHeader; the code rows, the group rows and the Overall row all
// share them.
QStringList tallyCells(const AgreementTally &tally, int decimals)
{
    return {QString::number(tally.byA()), QString::number(tally.byB()),
            QString::number(tally.agreements()), measure(tally.categoryAgreement(), decimals)};
}

// The summary shows an interval in one cell, the report in two.
enum class Form
{
    Summary,
    Report
};

// With a criterion of 0.80, an agreement of 0.796 would show as 0.80 at two decimals and seem to
// reach it; at three it shows as 0.796.
int decimalsOf(const AgreementReport &report, Form form)
{
    if (form == Form::Report)
        return reportDecimals;
    return report.training ? judgedSummaryDecimals : summaryDecimals;
}

// The criterion as set: two decimals, more where it has them (0.825).
QString criterionText(const TrainingCriterion &criterion)
{
    // A level of 0.8 has the shortest form "0.8", which is shorter than "0.80", so "0.80" is
    // shown. For 0.825 the shortest form is the longer one and is kept, where two decimals would
    // have rounded it.
    const QString shortest =
        QString::number(criterion.level(), 'f', QLocale::FloatingPointShortest);
    const QString twoDecimals = QString::number(criterion.level(), 'f', summaryDecimals);
    return shortest.size() > twoDecimals.size() ? shortest : twoDecimals;
}

QStringList intervalCells(const AgreementReport &report,
                          const std::optional<ConfidenceInterval> &interval, Form form)
{
    // An undefined interval fills as many cells as a defined one, two in the report and one in the
    // summary. Otherwise the cells after it would slip under the wrong header of intervalHeader().
    const int decimals = decimalsOf(report, form);
    if (form == Form::Report) {
        if (!interval)
            return {undefinedMeasure, undefinedMeasure};
        return {QString::number(interval->lower, 'f', decimals),
                QString::number(interval->upper, 'f', decimals)};
    }
    if (!interval)
        return {undefinedMeasure};
    return {QStringLiteral("[%1, %2]")
                .arg(QString::number(interval->lower, 'f', decimals),
                     QString::number(interval->upper, 'f', decimals))};
}

QString verdict(const AgreementReport &report, const std::optional<double> &categoryAgreement,
                const std::optional<double> &intraclassCorrelation)
{
    // Dereferences report.training without a test, so callers must check that it is set. No answer
    // from isMetBy() is shown as undefined, not as below.
    const std::optional<bool> meets =
        report.training->isMetBy(categoryAgreement, intraclassCorrelation);
    if (!meets)
        return undefinedMeasure;
    return *meets ? QStringLiteral("meets") : QStringLiteral("below");
}

QStringList groupCells(const AgreementReport &report, const AgreementReport::GroupRow &row,
                       Form form)
{
    const int decimals = decimalsOf(report, form);
    // The order must match the header in groupRows(): name, four tally cells, ICC, r, subjects,
    // kappa, the two intervals and, with a criterion, the verdict. That makes 11 cells in the
    // summary and 13 in the report, plus one for the verdict.
    QStringList cells =
        QStringList{groupName(report, row.group)} + tallyCells(row.tally, decimals) +
        QStringList{measure(row.intraclassCorrelation, decimals),
                    measure(row.pearsonCorrelation, decimals), QString::number(row.subjectCount),
                    measure(row.presence.kappa(), decimals)} +
        intervalCells(report, row.intraclassInterval, form) +
        intervalCells(report, row.pearsonInterval, form);
    if (report.training)
        cells << verdict(report, row.tally.categoryAgreement(), row.intraclassCorrelation);
    return cells;
}

// The groups judged against the criterion, and how many of them meet it.
std::pair<int, int> groupsMeetingCriterion(const AgreementReport &report)
{
    int judged = 0;
    int meeting = 0;
    for (const AgreementReport::GroupRow &row : report.groups) {
        const std::optional<bool> meets =
            report.training->isMetBy(row.tally.categoryAgreement(), row.intraclassCorrelation);
        // A group that cannot be judged enters neither number: of five groups with one undefined
        // and three meeting, the result reads 3 of 4. Needs report.training to be set.
        if (!meets)
            continue;
        ++judged;
        meeting += *meets ? 1 : 0;
    }
    // Meeting comes first; the callers unpack the pair in that order, and two ints swapped by
    // mistake would still compile.
    return {meeting, judged};
}

QString severalGroupsText(const AgreementReport &report, const QList<int> &groups)
{
    QStringList names;
    for (int group : groups)
        names << groupName(report, group);
    return names.join(QStringLiteral(", "));
}

// The n-th story with a trialcode is told apart from the first by its number.
QString storyName(const StoryPlace &place)
{
    if (place.occurrence == 0)
        return place.trialcode;
    // occurrence counts from 0, the shown number from 1: the second story with trialcode T has
    // occurrence 1 and reads "T #2".
    return QStringLiteral("%1 #%2").arg(place.trialcode).arg(place.occurrence + 1);
}

// How much of a place names what one scorer lacks.
enum class Depth
{
    File,
    Subject,
    Story
};

QString placeName(const StoryPlace &place, Depth depth)
{
    // Parts beyond the depth are left out because they are not set for such an item. A story reads
    // like "a.txt, subject 12, T #2", a file just "a.txt".
    QStringList parts{place.fileName};
    if (depth != Depth::File)
        parts << QStringLiteral("subject ") + place.subjectId;
    if (depth == Depth::Story)
        parts << storyName(place);
    return parts.join(QStringLiteral(", "));
}

// Files first, then subjects, then stories.
QList<std::pair<const QList<Unmatched> *, Depth>> unmatchedLists(const AgreementReport &report)
{
    // The pointers lead into the report, which must outlive the returned list. The depth goes with
    // each list because an Unmatched item does not say itself what it is.
    return {{&report.unmatchedFiles, Depth::File},
            {&report.unmatchedSubjects, Depth::Subject},
            {&report.unmatchedStories, Depth::Story}};
}

// Load failures carry line breaks; a report line must not.
QString oneLine(const QString &text)
{
    // simplified() also trims the ends and shrinks runs of white space to one blank, so indented
    // continuation lines of a message close up.
    return FieldText::singleLine(text).simplified();
}

QString withoutTrailingBlanks(QString line)
{
    // Only blanks at the end go; those between the columns keep the alignment. The empty cells of
    // the Overall row would otherwise leave a long tail of them.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    line.truncate(end);
    return line;
}

// Every column as wide as its widest cell: the leading text columns aligned
// left, the figures after them right.
QString alignedTable(const QList<QStringList> &rows, int textColumns = 1)
{
    QList<int> widths;
    for (const QStringList &row : rows) {
        // Rows may differ in length. The list of widths grows to the longest row seen so far and
        // does not shrink for a shorter one; new columns start at width 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (int column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths.at(column), int(row.at(column).size()));
    }
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int column = 0; column < row.size(); ++column) {
            const QString &cell = row.at(column);
            // Columns before textColumns are padded on the right, the others on the left: at width
            // 4, "ab" becomes "ab  " as text and "  ab" as a figure.
            cells << (column < textColumns ? cell.leftJustified(widths.at(column))
                                           : cell.rightJustified(widths.at(column)));
        }
        text += withoutTrailingBlanks(cells.join(QStringLiteral("  "))) + lineEnd;
    }
    return text;
}

QList<QStringList> comparedRows(const AgreementReport &report)
{
    // Each row is a label and a value, so the same rows serve the aligned summary and the
    // "Compared" block of the report.
    QList<QStringList> rows{
        {QStringLiteral("Files compared"), QString::number(report.filesCompared)},
        {QStringLiteral("Subjects compared"), QString::number(report.subjectsCompared)},
        {QStringLiteral("Stories compared"), QString::number(report.storiesCompared)}};
    // groupsMeetingCriterion() and criterionText() both need the criterion, so they are called
    // inside this test.
    if (report.training) {
        const auto [meeting, judged] = groupsMeetingCriterion(report);
        rows << QStringList{QStringLiteral("Expert"), QStringLiteral("scorer B")}
             << QStringList{QStringLiteral("Training criterion"), criterionText(*report.training)}
             << QStringList{QStringLiteral("Groups meeting the criterion"),
                            QStringLiteral("%1 of %2").arg(meeting).arg(judged)};
    }
    // A QMap is walked in key order, so the codes come sorted and the output is the same from run
    // to run.
    for (auto it = report.codesInSeveralGroups.cbegin(); it != report.codesInSeveralGroups.cend();
         ++it) {
        rows << QStringList{
            QStringLiteral("Code in several groups"),
            QStringLiteral("%1 (%2)").arg(it.key(), severalGroupsText(report, *it))};
    }
    return rows;
}

// Must keep the order and number of the cells in tallyCells().
const QStringList tallyHeader{QStringLiteral("By A"), QStringLiteral("By B"),
                              QStringLiteral("Agreements"), QStringLiteral("Category agreement")};
const QStringList correlationHeader{QStringLiteral("ICC(2,1)"), QStringLiteral("r"),
                                    QStringLiteral("Subjects")};
const QString kappaHeader = QStringLiteral("Kappa");
const QString criterionHeader = QStringLiteral("Criterion");

QStringList intervalHeader(Form form)
{
    // Two titles for the summary and four for the report, matching one or two cells per interval
    // in intervalCells().
    if (form == Form::Summary)
        return {QStringLiteral("ICC 95% CI"), QStringLiteral("r 95% CI")};
    return {QStringLiteral("ICC lower"), QStringLiteral("ICC upper"), QStringLiteral("r lower"),
            QStringLiteral("r upper")};
}

QList<QStringList> codeRows(const AgreementReport &report, Form form)
{
    const int decimals = decimalsOf(report, form);
    QStringList header = QStringList{QStringLiteral("Code"), QStringLiteral("Group")} +
                         tallyHeader + QStringList{kappaHeader};
    // The ICC of a single code is shown only beside a verdict, which is drawn from it and the
    // category agreement. The cells below are added under the same condition.
    if (report.training)
        header << QStringLiteral("ICC(2,1)") << criterionHeader;
    QList<QStringList> rows{header};
    for (const AgreementReport::CodeRow &row : report.codes) {
        QStringList cells = QStringList{row.code, groupName(report, row.group)} +
                            tallyCells(row.tally, decimals) +
                            QStringList{measure(row.presence.kappa(), decimals)};
        if (report.training) {
            cells << measure(row.intraclassCorrelation, decimals)
                  << verdict(report, row.tally.categoryAgreement(), row.intraclassCorrelation);
        }
        rows << cells;
    }
    return rows;
}

QList<QStringList> groupRows(const AgreementReport &report, Form form)
{
    // Both forms share the columns up to kappa and differ in those of the intervals.
    QStringList header = QStringList{QStringLiteral("Group")} + tallyHeader + correlationHeader +
                         QStringList{kappaHeader} + intervalHeader(form);
    if (report.training)
        header << criterionHeader;
    QList<QStringList> rows{header};
    for (const AgreementReport::GroupRow &row : report.groups)
        rows << groupCells(report, row, form);
    // The other measures are per group only.
    QStringList overall = QStringList{QStringLiteral("Overall")} +
                          tallyCells(report.overall, decimalsOf(report, form));
    // Overall has five cells of its own, its name and the tally. Filling it up to the header, 13
    // cells in a report without criterion, gives every row the same number of columns.
    while (overall.size() < header.size())
        overall << QString();
    rows << overall;
    return rows;
}

QString trainingText(const AgreementReport &report)
{
    // Empty without a criterion, so summaryText() can append the result without asking. Otherwise
    // the text brings its own blank line at the end.
    if (!report.training)
        return QString();
    const auto [meeting, judged] = groupsMeetingCriterion(report);
    return QStringLiteral("Scorer B is the expert; training criterion %1.")
               .arg(criterionText(*report.training)) +
           lineEnd +
           QStringLiteral("Meets the training criterion in %1 of %2 groups")
               .arg(meeting)
               .arg(judged) +
           lineEnd + lineEnd;
}

QString severalGroupsWarnings(const AgreementReport &report)
{
    QString text;
    for (auto it = report.codesInSeveralGroups.cbegin(); it != report.codesInSeveralGroups.cend();
         ++it) {
        text += QStringLiteral("Warning: %1 is listed in several groups (%2); it counts in each "
                               "of them and once in Overall.")
                    .arg(it.key(), severalGroupsText(report, *it)) +
                lineEnd;
    }
    // The blank line is added only after at least one warning, so that the summary has no gap
    // where there is none.
    return text.isEmpty() ? text : text + lineEnd;
}

QString unmatchedText(const AgreementReport &report, Scorer scorer)
{
    QString text;
    for (const auto &[list, depth] : unmatchedLists(report)) {
        for (const Unmatched &item : *list) {
            // The lists mix both scorers' items; each call picks those of one scorer and keeps the
            // order of files, subjects and stories.
            if (item.scorer == scorer)
                text += QStringLiteral("  ") + placeName(item.place, depth) + lineEnd;
        }
    }
    // Without items the heading is left out too, so a scorer who lacks nothing gets no empty
    // section.
    if (text.isEmpty())
        return text;
    return lineEnd + QStringLiteral("Only scorer %1 has:").arg(scorerName(scorer)) + lineEnd + text;
}

QString skippedText(const AgreementReport &report)
{
    if (report.skippedFiles.isEmpty())
        return QString();
    QString text = lineEnd + QStringLiteral("Not loaded:") + lineEnd;
    for (const AgreementReport::SkippedFile &file : report.skippedFiles) {
        // The reason passes through oneLine() so that each file keeps to a single indented line.
        text += QStringLiteral("  %1: %2: %3")
                    .arg(scorerName(file.scorer), file.filePath, oneLine(file.reason)) +
                lineEnd;
    }
    return text;
}

QString tabSeparatedBlock(const QString &title, const QList<QStringList> &rows)
{
    QString text = title + lineEnd;
    for (const QStringList &row : rows) {
        QStringList cells;
        // Every cell is made a single line here, because responses can hold line breaks that would
        // split a row. Row builders can therefore pass their texts as they are. The title is
        // written unchanged.
        for (const QString &cell : row)
            cells << FieldText::singleLine(cell);
        text += cells.join(tab) + lineEnd;
    }
    return text;
}

QList<QStringList> disagreementRows(const AgreementReport &report)
{
    // Ten titles for the ten cells below, in the same order. The occurrence is written from 1, as
    // storyName() does it, although the report counts from 0.
    QList<QStringList> rows{{QStringLiteral("File"), QStringLiteral("Subject"),
                             QStringLiteral("Trialcode"), QStringLiteral("Occurrence"),
                             QStringLiteral("Code"), QStringLiteral("Group"),
                             QStringLiteral("Count A"), QStringLiteral("Count B"),
                             QStringLiteral("Response A"), QStringLiteral("Response B")}};
    for (const AgreementReport::Disagreement &d : report.disagreements) {
        rows << QStringList{d.story.fileName,
                            d.story.subjectId,
                            d.story.trialcode,
                            QString::number(d.story.occurrence + 1),
                            d.code,
                            groupName(report, d.group),
                            QString::number(d.countA),
                            QString::number(d.countB),
                            d.responseA,
                            d.responseB};
    }
    return rows;
}

QList<QStringList> unmatchedRows(const AgreementReport &report)
{
    QList<QStringList> rows{{QStringLiteral("Scorer"), QStringLiteral("File"),
                             QStringLiteral("Subject"), QStringLiteral("Trialcode"),
                             QStringLiteral("Occurrence")}};
    for (const auto &[list, depth] : unmatchedLists(report)) {
        for (const Unmatched &item : *list) {
            // A file or subject has the default occurrence 0, which would print as 1 and look like
            // a story, so its cell stays empty. The subject and trialcode cells are empty by
            // themselves where they are not set.
            const bool isStory = depth == Depth::Story;
            rows << QStringList{scorerName(item.scorer), item.place.fileName, item.place.subjectId,
                                item.place.trialcode,
                                isStory ? QString::number(item.place.occurrence + 1) : QString()};
        }
    }
    return rows;
}

QList<QStringList> provenanceRows(const AgreementReport &report)
{
    // The time is taken when the rows are built, in UTC, so it says when the report was written
    // and not when the comparison ran.
    const ExportProvenance provenance = AgreementProvenance::of(
        report, QStringLiteral("agreement report"), QDateTime::currentDateTimeUtc());
    QList<QStringList> rows;
    for (const ExportProvenance::Entry &entry : provenance.entries())
        rows << QStringList{entry.name, entry.value};
    return rows;
}

QList<QStringList> skippedRows(const AgreementReport &report)
{
    QList<QStringList> rows{
        {QStringLiteral("Scorer"), QStringLiteral("File"), QStringLiteral("Reason")}};
    // With no skipped files the header row still stands, so the block is present in each report.
    for (const AgreementReport::SkippedFile &file : report.skippedFiles)
        rows << QStringList{scorerName(file.scorer), file.filePath, oneLine(file.reason)};
    return rows;
}

} // namespace

namespace AgreementReportWriter {

QString summaryText(const AgreementReport &report)
{
    // Built first because both outcomes below end with it: when nothing could be compared, the
    // unmatched and unloaded files are what explains it.
    const QString lists =
        unmatchedText(report, Scorer::A) + unmatchedText(report, Scorer::B) + skippedText(report);
    const QString nothingCompared = ScorerAgreement::whyNothingWasCompared(report);
    // The test for an empty reason also makes at(0) valid. The reason becomes a sentence with a
    // capital and a full stop and takes the place of all the tables.
    if (!nothingCompared.isEmpty())
        return nothingCompared.at(0).toUpper() + nothingCompared.mid(1) + QLatin1Char('.') +
               lineEnd + lists;
    // The code table has two text columns, the code and its group; the others have one. The
    // optional texts bring their own blank lines, so they can be empty without leaving a gap.
    return alignedTable(comparedRows(report)) + lineEnd +
           alignedTable(codeRows(report, Form::Summary), 2) + lineEnd +
           alignedTable(groupRows(report, Form::Summary)) + lineEnd + trainingText(report) +
           severalGroupsWarnings(report) +
           QStringLiteral("Disagreements: %1").arg(report.disagreements.size()) + lineEnd + lists;
}

QString tabSeparatedText(const AgreementReport &report)
{
    const QStringList blocks{
        tabSeparatedBlock(QStringLiteral("Compared"), comparedRows(report)),
        tabSeparatedBlock(QStringLiteral("Agreement per code"), codeRows(report, Form::Report)),
        tabSeparatedBlock(QStringLiteral("Agreement per group"), groupRows(report, Form::Report)),
        tabSeparatedBlock(QStringLiteral("Disagreements"), disagreementRows(report)),
        tabSeparatedBlock(QStringLiteral("Only one scorer has"), unmatchedRows(report)),
        tabSeparatedBlock(QStringLiteral("Not loaded"), skippedRows(report)),
    };
    // Each block already ends its last line, so joining with another line end puts one empty line
    // between blocks.
    return blocks.join(lineEnd);
}

bool writeTabSeparated(const AgreementReport &report, const QString &filePath, QString &error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(); leaving early
    // discards the temporary file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    // The block on how the report was made is added for the file alone; tabSeparatedText() does
    // not contain it. The line end between them gives the same empty line as between the other
    // blocks.
    const QByteArray bytes =
        (tabSeparatedText(report) + lineEnd +
         tabSeparatedBlock(QStringLiteral("How it was made"), provenanceRows(report)))
            .toUtf8();
    // The order counts: commit() is reached only after all bytes are written and flushed, so a
    // partly written report does not replace an older one.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        // Not committed: the target keeps its old content.
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace AgreementReportWriter
