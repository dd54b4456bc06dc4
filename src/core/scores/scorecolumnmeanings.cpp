/*
 * Replaces the names a table was built with by unique ones and writes what each column holds. A
 * first pass picks a stem for every group, and a second renames the group columns, words the
 * meanings and numbers the names that still clash. Both passes find a column's kind, such as
 * "_sum", by cutting the length of ScoreTableBuilder::columnStem off its name, so the names must
 * still be as built when apply starts.
 */
#include "core/scores/scorecolumnmeanings.h"

#include "core/scores/residualregression.h"
#include "core/scores/scoretable.h"
#include "core/scores/scoretablebuilder.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace ScoreColumnMeanings {

namespace {

struct FixedColumn
{
    QString name;
    QString meaning;
};

// The order matters: apply uses a meaning from here where a column has the same place and the same
// name.
QList<FixedColumn> fixedColumns(ScoreLevel level)
{
    const FixedColumn file{QStringLiteral("file"), QStringLiteral("the data file's name")};
    const FixedColumn subject{QStringLiteral("subject"), QStringLiteral("the subject's id")};
    const FixedColumn trialcode{QStringLiteral("trialcode"),
                                QStringLiteral("the story's trialcode")};
    const FixedColumn occurrence{
        QStringLiteral("occurrence"),
        QStringLiteral("1, 2, ... among the subject's stories with this trialcode")};
    const QString notCounted = QStringLiteral(", codes not counted");
    switch (level) {
    case ScoreLevel::Story:
        return {file,
                subject,
                trialcode,
                occurrence,
                {QStringLiteral("position"),
                 QStringLiteral("the story's place among the subject's stories, from 1")},
                {QStringLiteral("blocknum"), QStringLiteral("the story's block number")},
                {QStringLiteral("wc"), QStringLiteral("words of the story") + notCounted},
                {QStringLiteral("sentences"), QStringLiteral("sentences of the story")}};
    case ScoreLevel::Subject:
        return {file,
                subject,
                {QStringLiteral("stories"), QStringLiteral("stories of the subject")},
                {QStringLiteral("wc"),
                 QStringLiteral("words of all the subject's stories") + notCounted}};
    case ScoreLevel::Sentence:
        return {file,
                subject,
                trialcode,
                occurrence,
                {QStringLiteral("sentence"),
                 QStringLiteral("the sentence's place in the story, from 1")},
                {QStringLiteral("wc"), QStringLiteral("words of the sentence") + notCounted}};
    }
    return {};
}

// How a group's imagery is scored under rule, as a column's meaning says it.
QString scoredUnder(SentenceRule rule)
{
    switch (rule) {
    case SentenceRule::None:
        return QStringLiteral("every code counted");
    case SentenceRule::OncePerSentence:
        return QStringLiteral("scored once per sentence");
    case SentenceRule::SecondSentence:
        return QStringLiteral("scored once per sentence and not in the sentence after one that "
                              "scores it");
    }
    return {};
}

// What a group's column holds, told by its kind: the part of its name after
// the stem.
QString groupMeaning(const QString &suffix, const QString &groupName, const QString &stem,
                     ScoreLevel level, SentenceRule rule)
{
    // stem is the final one, so the rate and the residuals cite the sum column by the name it has
    // in the file.
    const QString sum = stem + QStringLiteral("_sum");
    const QString where = level == ScoreLevel::Subject ? QStringLiteral(", over all stories")
                                                       : QStringLiteral(", in the story");
    // At sentence level a group's score column is named by the stem alone, which leaves no suffix.
    if (level == ScoreLevel::Sentence && suffix.isEmpty()) {
        return QStringLiteral("%1 imagery in the sentence, %2; a story's sentences add up to its "
                              "score")
            .arg(groupName, scoredUnder(rule));
    }
    if (suffix == QLatin1String("_sum"))
        return QStringLiteral("%1 imagery, %2").arg(groupName, scoredUnder(rule)) + where;
    if (suffix == QLatin1String("_codes"))
        return QStringLiteral("codes of %1, every code counted").arg(groupName) + where;
    if (suffix == QLatin1String("_per1000"))
        return QStringLiteral("%1 per 1,000 words (%1 / wc * 1,000)").arg(sum);
    if (suffix == QLatin1String("_resid"))
        return QStringLiteral("least-squares residual of %1 on words / 1,000").arg(sum);
    if (suffix == QLatin1String("_resid_robust")) {
        // Taken from the constant the fit itself uses, so that the text follows a change of it.
        return QStringLiteral("robust residual of %1 on words / 1,000, Huber k = %2")
            .arg(sum, QString::number(ResidualRegression::huberConstant));
    }
    return QStringLiteral("a figure of the group %1").arg(groupName);
}

// The name with "_2", "_3" ... until no name in taken has it.
QString freeName(const QString &name, const QSet<QString> &taken)
{
    // Numbers go on the original name, so a third "a" becomes "a_3" and not "a_2_3".
    QString free = name;
    for (int n = 2; taken.contains(free); ++n)
        free = name + QStringLiteral("_%1").arg(n);
    return free;
}

} // namespace

void apply(ScoreTable &table, ScoreLevel level, SentenceRule rule)
{
    const QList<FixedColumn> fixed = fixedColumns(level);
    QSet<QString> taken;
    // Names of columns outside any group are gathered first, wherever they stand, so that a
    // group's stem gives way to them and not the other way round.
    for (const ScoreColumn &column : std::as_const(table.columns)) {
        if (column.groupName.isEmpty())
            taken.insert(column.name);
    }
    // Each group's stem, unique among the groups and the other columns. Two
    // groups may share a name: a column kind seen again starts the next one.
    QList<QString> stemOfColumn(table.columns.size());
    // stems holds every stem given out; the two hashes, keyed by group name, hold the kinds seen
    // and the stem of the latest group with that name.
    QSet<QString> stems;
    QHash<QString, QSet<QString>> kindsOfGroup;
    QHash<QString, QString> stemOfGroup;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const ScoreColumn &column = table.columns.at(c);
        if (column.groupName.isEmpty())
            continue;
        const QString builtStem = ScoreTableBuilder::columnStem(column.groupName);
        const QString kind = column.name.mid(builtStem.size());
        QSet<QString> &kinds = kindsOfGroup[column.groupName];
        // Say two groups share a name with the stem "power" and have the columns _sum, _codes,
        // _sum, _codes. The third column repeats _sum, so the kinds are cleared and a new stem
        // "power_2" is chosen, which the fourth column then finds in stemOfGroup. This needs the
        // columns of one group to stand together.
        if (kinds.contains(kind) || !stemOfGroup.contains(column.groupName)) {
            kinds.clear();
            QString stem = builtStem;
            // A code column called "power_sum" is enough to push the stem "power" to "power_2".
            // The bare stem is tested at sentence level because it is a column name there.
            for (int n = 2; stems.contains(stem) || taken.contains(stem + QStringLiteral("_sum")) ||
                            (level == ScoreLevel::Sentence && taken.contains(stem));
                 ++n)
                stem = builtStem + QStringLiteral("_%1").arg(n);
            stems.insert(stem);
            stemOfGroup.insert(column.groupName, stem);
        }
        kinds.insert(kind);
        stemOfColumn[c] = stemOfGroup.value(column.groupName);
    }

    QSet<QString> names;
    // Filled again in column order, since the codebook and the SPSS labels look meanings up by
    // column index.
    table.meanings.clear();
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        ScoreColumn &column = table.columns[c];
        if (column.groupName.isEmpty()) {
            // The place alone does not make a fixed column, so the name is compared too; any other
            // column without a group is taken for a code. Its meaning quotes the name before
            // freeName may number it.
            table.meanings
                << (c < fixed.size() && fixed.at(c).name == column.name
                        ? fixed.at(c).meaning
                        : QStringLiteral("count of the code %1 in the story").arg(column.name));
        } else {
            // Must be read before the name is replaced, because the built stem and the final one
            // can differ in length.
            const QString kind =
                column.name.mid(ScoreTableBuilder::columnStem(column.groupName).size());
            column.name = stemOfColumn.at(c) + kind;
            table.meanings << groupMeaning(kind, column.groupName, stemOfColumn.at(c), level, rule);
        }
        // Catches clashes the stems do not cover, in column order, with the first holder keeping
        // its name. For "a", "a", "a_2" the second becomes "a_2" and the third, now taken,
        // "a_2_2".
        column.name = freeName(column.name, names);
        names.insert(column.name);
    }
}

} // namespace ScoreColumnMeanings
