#include "core/scores/scoretablebuilder.h"

#include "core/coding/codepatterns.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/scores/residualregression.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Below this many subjects a regression on word count is known to be unstable.
constexpr int stableSampleSize = 30;

ScoreColumn textColumn(const QString &name)
{
    return {name, QString(), false};
}

ScoreColumn numberColumn(const QString &name, const QString &groupName = QString())
{
    return {name, groupName, true};
}

QString fileName(const SubjectFile *subject)
{
    return QFileInfo(subject->filePath).fileName();
}

// Block numbers are numbers when every one given reads as one; a missing one
// is missing then. Otherwise they stay text as written.
void makeNumericIfAllAre(ScoreTable &table, int column)
{
    for (const QVariantList &row : std::as_const(table.rows)) {
        const QString text = row.at(column).toString();
        bool ok = true;
        if (!text.isEmpty())
            text.toDouble(&ok);
        if (!ok)
            return;
    }
    table.columns[column].numeric = true;
    for (QVariantList &row : table.rows) {
        const QString text = row.at(column).toString();
        row[column] = text.isEmpty() ? QVariant() : QVariant(text.toDouble());
    }
}

} // namespace

ScoreTableBuilder::ScoreTableBuilder(const SettingsSnapshot &settings)
    : m_conventions(settings.scoringConventions())
    , m_scorer(settings.codeScheme(), settings.scoringConventions())
    , m_schemeProblem(settings.codeScheme().problem())
{
    QHash<QString, int> codeIndex;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList names = settings.legalCodes(group);
        if (names.isEmpty())
            continue;
        const QStringList patterns = settings.groupPatterns(group);
        Group entry{settings.groupName(group), {}, group, {}};
        entry.stem = columnStem(entry.name);
        for (qsizetype k = 0; k < names.size(); ++k) {
            // A code listed twice has one column and counts once in each group.
            auto found = codeIndex.constFind(names.at(k));
            if (found == codeIndex.constEnd()) {
                found = codeIndex.insert(names.at(k), int(m_codes.size()));
                m_codes.append({names.at(k), CodePatterns::codeMatch({patterns.at(k)})});
            }
            if (!entry.codes.contains(found.value()))
                entry.codes << found.value();
        }
        m_groups << entry;
    }
}

QString ScoreTableBuilder::columnStem(const QString &groupName)
{
    QString stem = groupName;
    for (QChar &c : stem) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return stem;
}

ScoreTable ScoreTableBuilder::build(ScoreLevel level, const QList<const SubjectFile *> &subjects,
                                    MatchRun &run) const
{
    ScoreTable table;
    switch (level) {
    case ScoreLevel::Story:
        addStoryRows(table, subjects, run);
        break;
    case ScoreLevel::Subject:
        addSubjectRows(table, subjects, run);
        break;
    case ScoreLevel::Sentence:
        addSentenceRows(table, subjects, run);
        break;
    }
    // The rule is applied to the codes the code checks find: none at all here.
    if (!m_groups.isEmpty() && !m_schemeProblem.isEmpty()) {
        table.warnings << QCoreApplication::translate("ScoreTableBuilder",
                                                      "The _sum columns and the sentence rows "
                                                      "score no code: %1")
                              .arg(m_schemeProblem);
    }
    return run.isStopped() ? ScoreTable() : table;
}

ScoreTableBuilder::StoryCounts ScoreTableBuilder::countStory(const QString &response,
                                                             const MatchDeadline &deadline,
                                                             bool wordsPerSentence) const
{
    StoryCounts counts;
    counts.story = m_scorer.score(response, deadline, wordsPerSentence);
    counts.codes.reserve(m_codes.size());
    for (const Code &code : m_codes)
        counts.codes << CodePatterns::countMatchStarts(code.match, response, deadline);
    counts.groupCodes.reserve(m_groups.size());
    counts.groupScored.reserve(m_groups.size());
    for (const Group &group : m_groups) {
        int sum = 0;
        for (int code : group.codes)
            sum += counts.codes.at(code);
        counts.groupCodes << sum;
        counts.groupScored << counts.story.scored(group.index);
    }
    return counts;
}

void ScoreTableBuilder::noteRuleBreaks(ScoreTable &table, int breaks, int stories) const
{
    if (breaks == 0)
        return;
    table.warnings << QCoreApplication::translate(
                          "ScoreTableBuilder",
                          "Stories with codes against the scoring rule \"%1\": %2, with %3 such "
                          "codes. The code columns and the _codes columns count them; the _sum "
                          "columns and the sentence rows do not. check-codes lists them.")
                          .arg(SentenceRules::settingsValue(m_conventions.sentenceRule))
                          .arg(stories)
                          .arg(breaks);
}

void ScoreTableBuilder::addStoryRows(ScoreTable &table, const QList<const SubjectFile *> &subjects,
                                     MatchRun &run) const
{
    table.columns = {
        textColumn(QStringLiteral("file")),       textColumn(QStringLiteral("subject")),
        textColumn(QStringLiteral("trialcode")),  numberColumn(QStringLiteral("occurrence")),
        numberColumn(QStringLiteral("position")), textColumn(FieldNames::blocknum),
        numberColumn(QStringLiteral("wc")),       numberColumn(QStringLiteral("sentences"))};
    for (const Code &code : m_codes)
        table.columns << numberColumn(code.name);
    for (const Group &group : m_groups) {
        table.columns << numberColumn(group.stem + QStringLiteral("_sum"), group.name)
                      << numberColumn(group.stem + QStringLiteral("_codes"), group.name);
    }

    int breaks = 0;
    int breakingStories = 0;
    for (const SubjectFile *subject : subjects) {
        if (run.stopsAtStoryFilter(*subject))
            return;
        const QString file = fileName(subject);
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        const int blocknumColumn = subject->fieldIndex(FieldNames::blocknum);
        const int responseColumn = subject->fieldIndex(FieldNames::response);
        QHash<QString, int> occurrences;
        for (int i = 0; i < subject->storyCount(); ++i) {
            const QStringList &story = subject->story(i);
            const QString trialcode = story.value(trialcodeColumn);
            const QString response = story.value(responseColumn);
            const MatchDeadline deadline = run.storyDeadline();
            const StoryCounts counts = countStory(response, deadline);
            if (run.stopsAt(deadline, *subject, i))
                return;
            breaks += counts.story.ruleBreaks;
            breakingStories += counts.story.ruleBreaks > 0 ? 1 : 0;
            QVariantList row = {file,
                                subject->subjectId,
                                trialcode,
                                double(++occurrences[trialcode]),
                                double(i + 1),
                                story.value(blocknumColumn),
                                double(counts.story.words),
                                double(counts.story.sentences.size())};
            for (int count : counts.codes)
                row << double(count);
            for (qsizetype g = 0; g < m_groups.size(); ++g)
                row << double(counts.groupScored.at(g)) << double(counts.groupCodes.at(g));
            table.rows << row;
        }
    }
    makeNumericIfAllAre(table, 5);
    noteRuleBreaks(table, breaks, breakingStories);
}

void ScoreTableBuilder::addSubjectRows(ScoreTable &table,
                                       const QList<const SubjectFile *> &subjects,
                                       MatchRun &run) const
{
    table.columns = {textColumn(QStringLiteral("file")), textColumn(QStringLiteral("subject")),
                     numberColumn(QStringLiteral("stories")), numberColumn(QStringLiteral("wc"))};
    const int firstGroupColumn = int(table.columns.size());
    for (const Group &group : m_groups) {
        table.columns << numberColumn(group.stem + QStringLiteral("_sum"), group.name)
                      << numberColumn(group.stem + QStringLiteral("_codes"), group.name)
                      << numberColumn(group.stem + QStringLiteral("_per1000"), group.name)
                      << numberColumn(group.stem + QStringLiteral("_resid"), group.name)
                      << numberColumn(group.stem + QStringLiteral("_resid_robust"), group.name);
    }

    table.rows.reserve(subjects.size());
    int breaks = 0;
    int breakingStories = 0;
    for (const SubjectFile *subject : subjects) {
        if (run.stopsAtStoryFilter(*subject))
            return;
        const int responseColumn = subject->fieldIndex(FieldNames::response);
        const int storyCount = subject->storyCount();
        QVariantList row = {fileName(subject), subject->subjectId, double(storyCount)};
        if (storyCount == 0) {
            // No story is no score: every figure of the subject is missing.
            while (row.size() < table.columns.size())
                row << QVariant();
            table.rows << row;
            continue;
        }
        int words = 0;
        QList<int> sums(m_groups.size(), 0);
        QList<int> codes(m_groups.size(), 0);
        for (int i = 0; i < storyCount; ++i) {
            const MatchDeadline deadline = run.storyDeadline();
            const StoryCounts counts =
                countStory(subject->story(i).value(responseColumn), deadline);
            if (run.stopsAt(deadline, *subject, i))
                return;
            words += counts.story.words;
            breaks += counts.story.ruleBreaks;
            breakingStories += counts.story.ruleBreaks > 0 ? 1 : 0;
            for (qsizetype g = 0; g < sums.size(); ++g) {
                sums[g] += counts.groupScored.at(g);
                codes[g] += counts.groupCodes.at(g);
            }
        }
        row << double(words);
        for (qsizetype g = 0; g < sums.size(); ++g) {
            row << double(sums.at(g)) << double(codes.at(g));
            row << (words > 0 ? QVariant(sums.at(g) * 1000.0 / words) : QVariant());
            row << QVariant() << QVariant();
        }
        table.rows << row;
    }
    if (!m_groups.isEmpty())
        addResiduals(table, firstGroupColumn);
    noteRuleBreaks(table, breaks, breakingStories);
}

void ScoreTableBuilder::addResiduals(ScoreTable &table, int firstGroupColumn) const
{
    const int wordColumn = firstGroupColumn - 1;
    QList<int> fitted;
    QList<double> x;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariant words = table.rows.at(r).at(wordColumn);
        if (!words.isNull()) {
            fitted << r;
            x << words.toDouble() / 1000.0;
        }
    }
    if (fitted.size() < 3) {
        table.warnings << QCoreApplication::translate(
            "ScoreTableBuilder",
            "The residual columns are empty: the regression on word count needs "
            "at least 3 subjects with stories.");
        return;
    }
    if (!ResidualRegression::canFit(x)) {
        table.warnings << QCoreApplication::translate(
            "ScoreTableBuilder", "The residual columns are empty: every subject has the same word "
                                 "count, so there is no regression on it.");
        return;
    }
    if (fitted.size() < stableSampleSize) {
        table.warnings << QCoreApplication::translate(
                              "ScoreTableBuilder",
                              "The residuals rest on %1 subjects only: below about 30 subjects the "
                              "regression on word count is unstable.")
                              .arg(fitted.size());
    }
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const int sumColumn = firstGroupColumn + int(g) * 5;
        QList<double> y;
        y.reserve(fitted.size());
        for (int r : std::as_const(fitted))
            y << table.rows.at(r).at(sumColumn).toDouble();
        const QList<double> residuals = ResidualRegression::leastSquaresResiduals(x, y);
        const ResidualRegression::RobustFit robust = ResidualRegression::huberResiduals(x, y);
        table.robustFits << RobustFitNote{m_groups.at(g).name, int(fitted.size()), robust.rounds,
                                          robust.converged};
        for (qsizetype k = 0; k < fitted.size(); ++k) {
            QVariantList &row = table.rows[fitted.at(k)];
            row[sumColumn + 3] = residuals.at(k);
            row[sumColumn + 4] = robust.residuals.at(k);
        }
        if (!robust.converged) {
            table.warnings << QCoreApplication::translate(
                                  "ScoreTableBuilder",
                                  "The robust regression of %1 had not settled after 20 rounds; "
                                  "its residuals are those of the last round.")
                                  .arg(m_groups.at(g).name);
        }
    }
}

void ScoreTableBuilder::addSentenceRows(ScoreTable &table,
                                        const QList<const SubjectFile *> &subjects,
                                        MatchRun &run) const
{
    table.columns = {
        textColumn(QStringLiteral("file")),       textColumn(QStringLiteral("subject")),
        textColumn(QStringLiteral("trialcode")),  numberColumn(QStringLiteral("occurrence")),
        numberColumn(QStringLiteral("sentence")), numberColumn(QStringLiteral("wc"))};
    for (const Group &group : m_groups)
        table.columns << numberColumn(group.stem, group.name);

    int breaks = 0;
    int breakingStories = 0;
    for (const SubjectFile *subject : subjects) {
        if (run.stopsAtStoryFilter(*subject))
            return;
        const QString file = fileName(subject);
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        const int responseColumn = subject->fieldIndex(FieldNames::response);
        QHash<QString, int> occurrences;
        for (int i = 0; i < subject->storyCount(); ++i) {
            const QStringList &story = subject->story(i);
            const QString trialcode = story.value(trialcodeColumn);
            const QString response = story.value(responseColumn);
            const double occurrence = ++occurrences[trialcode];
            const MatchDeadline deadline = run.storyDeadline();
            const ScoredStory scored = m_scorer.score(response, deadline, true);
            if (run.stopsAt(deadline, *subject, i))
                return;
            breaks += scored.ruleBreaks;
            breakingStories += scored.ruleBreaks > 0 ? 1 : 0;
            for (int s = 0; s < int(scored.sentences.size()); ++s) {
                QVariantList row = {file,          subject->subjectId,
                                    trialcode,     occurrence,
                                    double(s + 1), double(scored.sentenceWords.at(s))};
                for (const Group &group : m_groups)
                    row << double(scored.scoredIn(s, group.index));
                table.rows << row;
            }
        }
    }
    noteRuleBreaks(table, breaks, breakingStories);
}
