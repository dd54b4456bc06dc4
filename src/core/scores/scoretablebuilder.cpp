/*
 * Turns the stories of a list of subjects into a score table with a row per story, subject or
 * sentence. The constructor settles the codes, their groups and the scorer; after that the build
 * methods are const and work from them. Each level sets its columns first, then walks subjects and
 * stories in order, with a fresh deadline for each story and a check of the run before that
 * story's figures are used. Story and sentence rows leave through a sink, while subject rows stay
 * in the table because the residuals are filled in after the last one. Cells are placed by
 * position, so each level must append them in the order of its columns.
 */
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

// The group name is given only for a column that holds a group's figure; a code's own column
// leaves it empty.
ScoreColumn numberColumn(const QString &name, const QString &groupName = QString())
{
    return {name, groupName, true};
}

QString fileName(const SubjectFile *subject)
{
    return QFileInfo(subject->filePath).fileName();
}

// Block numbers are numbers when every one given reads as one; a missing one
// is missing then. Otherwise they stay text as written. Decided from the
// stories' cells before the first row, so that rows can leave as they are made.
bool blocknumsAreNumbers(const QList<const SubjectFile *> &subjects)
{
    // One cell decides for the whole export: "1", "" and "2.5" give a numeric column, while a
    // single "2a" in any subject turns the column to text, "1" included. With no stories at all
    // the answer is true.
    for (const SubjectFile *subject : subjects) {
        const int blocknumColumn = subject->fieldIndex(FieldNames::blocknum);
        for (const qsizetype row : subject->storyRows()) {
            const QString text = subject->rows.cell(row, blocknumColumn);
            bool ok = true;
            if (!text.isEmpty())
                text.toDouble(&ok);
            if (!ok)
                return false;
        }
    }
    return true;
}

QVariant blocknumCell(const QString &text, bool numeric)
{
    if (!numeric)
        return text;
    return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
}

} // namespace

ScoreTableBuilder::ScoreTableBuilder(const SettingsSnapshot &settings)
    : m_conventions(settings.scoringConventions())
    , m_scorer(settings.codeScheme(), settings.scoringConventions())
    , m_schemeProblem(settings.codeScheme().problem())
{
    // Codes are numbered in the order they are first met, over all groups. Groups with the codes
    // A, B and B, C give the names A, B, C and the index lists 0, 1 and 1, 2. The patterns are
    // collected in step with the names, so that a count from m_counter can be looked up by the
    // same index.
    QHash<QString, int> codeIndex;
    QStringList codePatterns;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList names = settings.legalCodes(group);
        // A group without codes gets no columns. From here on a group's place in m_groups can
        // differ from its number in the settings, which is why the entry keeps that number: the
        // scorer is asked by it, the table columns go by the place.
        if (names.isEmpty())
            continue;
        const QStringList patterns = settings.groupPatterns(group);
        Group entry{settings.groupName(group), {}, group, {}};
        entry.stem = columnStem(entry.name);
        for (qsizetype k = 0; k < names.size(); ++k) {
            // A code listed twice has one column and counts once in each group.
            auto found = codeIndex.constFind(names.at(k));
            // Only the first listing of a code adds a name and a pattern; a later one, in this
            // group or another, reuses the index.
            if (found == codeIndex.constEnd()) {
                found = codeIndex.insert(names.at(k), int(m_codeNames.size()));
                m_codeNames.append(names.at(k));
                codePatterns.append(patterns.at(k));
            }
            // Without this test a code listed twice in one group would be added twice to that
            // group's _codes figure.
            if (!entry.codes.contains(found.value()))
                entry.codes << found.value();
        }
        m_groups << entry;
    }
    // The counter can only be made now that the patterns of all groups are known; until here it
    // holds none.
    m_counter = StoryCounter(codePatterns, {});
}

QString ScoreTableBuilder::columnStem(const QString &groupName)
{
    // Works on a copy, character by character, so the length stays the same: "n-Ach 2" becomes
    // "n_Ach_2".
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
    // An empty sink tests as false in the other build, which then keeps the rows in the table.
    return build(level, subjects, run, {});
}

ScoreTable ScoreTableBuilder::build(ScoreLevel level, const QList<const SubjectFile *> &subjects,
                                    MatchRun &run, const RowSink &take) const
{
    ScoreTable table;
    // Without a sink the rows stay in the table.
    const RowSink keep = [&table](const ScoreTable &, const QVariantList &row) {
        table.rows << row;
    };
    // The level methods return early when the run stops and leave the table half filled; the
    // return below sorts that out for all of them. Subject rows get no sink, so a caller that
    // passes one finds them in the table all the same.
    switch (level) {
    case ScoreLevel::Story:
        addStoryRows(table, subjects, run, take ? take : keep);
        break;
    case ScoreLevel::Subject:
        addSubjectRows(table, subjects, run);
        break;
    case ScoreLevel::Sentence:
        addSentenceRows(table, subjects, run, take ? take : keep);
        break;
    }
    // The rule is applied to the codes the code checks find: none at all here.
    if (!m_groups.isEmpty() && !m_schemeProblem.isEmpty()) {
        table.warnings << QCoreApplication::translate("ScoreTableBuilder",
                                                      "The _sum columns and the sentence rows "
                                                      "score no code: %1")
                              .arg(m_schemeProblem);
    }
    // A stopped run gives a table without columns, rows or warnings, so a partial result cannot be
    // taken for a whole one. Rows that already went to a sink are not called back.
    return run.isStopped() ? ScoreTable() : table;
}

ScoreTableBuilder::StoryCounts ScoreTableBuilder::countStory(const QString &response,
                                                             const MatchDeadline &deadline,
                                                             bool wordsPerSentence) const
{
    StoryCounts counts;
    // Scoring and counting share one deadline, so the two together have the time of one story. The
    // caller must ask the run about that deadline before it uses the result.
    counts.story = m_scorer.score(response, deadline, wordsPerSentence);
    counts.codes = m_counter.count(response, deadline).codes;
    counts.groupCodes.reserve(m_groups.size());
    counts.groupScored.reserve(m_groups.size());
    for (const Group &group : m_groups) {
        // The raw sum adds up every code of the group, whatever the sentence rule says: with
        // counts 1, 4, 2 and the group's indexes 0 and 2 it is 3. A code that belongs to two
        // groups adds to both. The scored figure comes from the scorer instead and is asked for by
        // the group's settings number.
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
    // The two tallies differ: a story with 3 such codes adds 3 to breaks and 1 to stories. Without
    // any there is no warning.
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
                                     MatchRun &run, const RowSink &take) const
{
    // Needs a pass over the block numbers of all subjects before the first row, because a sink
    // receives the columns with that row and they can't change afterwards.
    const bool numericBlocknums = blocknumsAreNumbers(subjects);
    table.columns = {textColumn(QStringLiteral("file")),
                     textColumn(QStringLiteral("subject")),
                     textColumn(QStringLiteral("trialcode")),
                     numberColumn(QStringLiteral("occurrence")),
                     numberColumn(QStringLiteral("position")),
                     {FieldNames::blocknum, QString(), numericBlocknums},
                     numberColumn(QStringLiteral("wc")),
                     numberColumn(QStringLiteral("sentences"))};
    for (const QString &code : m_codeNames)
        table.columns << numberColumn(code);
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
        // Starts anew for each subject. Stories with the trialcodes A, B, A get the occurrences 1,
        // 1, 2 and the positions 1, 2, 3.
        QHash<QString, int> occurrences;
        // The cells alone are decoded, so no story's whole row stays decoded.
        const QList<qsizetype> &storyRows = subject->storyRows();
        for (int i = 0; i < int(storyRows.size()); ++i) {
            const qsizetype storyRow = storyRows.at(i);
            const QString trialcode = subject->rows.cell(storyRow, trialcodeColumn);
            const QString response = subject->rows.cell(storyRow, responseColumn);
            const MatchDeadline deadline = run.storyDeadline();
            const StoryCounts counts = countStory(response, deadline);
            // Comes before the tallies and the row, so that the figures of a story whose matching
            // was cut short go nowhere.
            if (run.stopsAt(deadline, *subject, i))
                return;
            breaks += counts.story.ruleBreaks;
            breakingStories += counts.story.ruleBreaks > 0 ? 1 : 0;
            QVariantList row = {
                file,
                subject->subjectId,
                trialcode,
                double(++occurrences[trialcode]),
                double(i + 1),
                blocknumCell(subject->rows.cell(storyRow, blocknumColumn), numericBlocknums),
                double(counts.story.words),
                double(counts.story.sentences.size())};
            for (int count : counts.codes)
                row << double(count);
            // The scored sum goes before the raw count, as the _sum and _codes columns were added
            // above.
            for (qsizetype g = 0; g < m_groups.size(); ++g)
                row << double(counts.groupScored.at(g)) << double(counts.groupCodes.at(g));
            take(table, row);
        }
    }
    noteRuleBreaks(table, breaks, breakingStories);
}

void ScoreTableBuilder::addSubjectRows(ScoreTable &table,
                                       const QList<const SubjectFile *> &subjects,
                                       MatchRun &run) const
{
    table.columns = {textColumn(QStringLiteral("file")), textColumn(QStringLiteral("subject")),
                     numberColumn(QStringLiteral("stories")), numberColumn(QStringLiteral("wc"))};
    // With file, subject, stories and wc in front this is 4, and wc sits right before it;
    // addResiduals relies on both that and the five columns per group.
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
        // The row is padded to full width because addResiduals reads cells by column number. The
        // null in wc is also what keeps the subject out of the regression.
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
        const QList<qsizetype> &storyRows = subject->storyRows();
        for (int i = 0; i < storyCount; ++i) {
            const MatchDeadline deadline = run.storyDeadline();
            const StoryCounts counts =
                countStory(subject->rows.cell(storyRows.at(i), responseColumn), deadline);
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
            // A density needs words: a sum of 6 over 1500 words gives 4, and no words give a
            // missing cell instead of a division by zero.
            row << (words > 0 ? QVariant(sums.at(g) * 1000.0 / words) : QVariant());
            // Holds the places of _resid and _resid_robust, which addResiduals overwrites or, when
            // no regression is possible, leaves missing.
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
    // Row numbers of the subjects in the regression, in step with x. If row 1 of four has no
    // stories, fitted is 0, 2, 3. A subject with stories but 0 words still takes part, as its wc
    // is 0 and not null.
    QList<int> fitted;
    QList<double> x;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariant words = table.rows.at(r).at(wordColumn);
        if (!words.isNull()) {
            fitted << r;
            // Word counts enter in thousands, so 1500 words are 1.5.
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
    // Only a warning: 29 subjects bring it, 30 do not, and the fit goes ahead either way.
    if (fitted.size() < stableSampleSize) {
        table.warnings << QCoreApplication::translate(
                              "ScoreTableBuilder",
                              "The residuals rest on %1 subjects only: below about 30 subjects the "
                              "regression on word count is unstable.")
                              .arg(fitted.size());
    }
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        // Each group takes five columns: with the first at 4, the second group has its sum at 9,
        // its residual at 12 and its robust residual at 13.
        const int sumColumn = firstGroupColumn + int(g) * 5;
        QList<double> y;
        y.reserve(fitted.size());
        for (int r : std::as_const(fitted))
            y << table.rows.at(r).at(sumColumn).toDouble();
        const QList<double> residuals = ResidualRegression::leastSquaresResiduals(x, y);
        const ResidualRegression::RobustFit robust = ResidualRegression::huberResiduals(x, y);
        table.robustFits << RobustFitNote{m_groups.at(g).name, int(fitted.size()), robust.rounds,
                                          robust.converged};
        // Residuals come in the order of fitted, not of the table: with fitted 0, 2, 3 the
        // residual at 1 belongs to row 2.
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
                                        const QList<const SubjectFile *> &subjects, MatchRun &run,
                                        const RowSink &take) const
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
        const QList<qsizetype> &storyRows = subject->storyRows();
        for (int i = 0; i < int(storyRows.size()); ++i) {
            const QString trialcode = subject->rows.cell(storyRows.at(i), trialcodeColumn);
            const QString response = subject->rows.cell(storyRows.at(i), responseColumn);
            // Goes up once per story and is shared by all its sentence rows. A story without
            // sentences uses up a number but gives no row.
            const double occurrence = ++occurrences[trialcode];
            const MatchDeadline deadline = run.storyDeadline();
            // Calls the scorer directly, since this level shows no raw code counts and m_counter's
            // pass would be wasted. The last argument asks for the words of each sentence, which
            // the rows below read from sentenceWords.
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
                take(table, row);
            }
        }
    }
    noteRuleBreaks(table, breaks, breakingStories);
}
