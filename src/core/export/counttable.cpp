#include "core/export/counttable.h"

#include "core/coding/codepatterns.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegExp>
#include <QSaveFile>
#include <QSet>

namespace CountTable {

namespace {

const QString separator = QStringLiteral("_");
const QString wordCountName = QStringLiteral("wc");

// A word or code pattern counted wherever it ends at a word boundary.
struct Counter
{
    QString name;
    QRegExp match;
};

QList<Counter> counters(const QStringList &names, const QStringList &patterns)
{
    QList<Counter> result;
    result.reserve(names.size());
    for (qsizetype k = 0; k < names.size(); ++k)
        result.append({names.at(k), CodePatterns::codeMatch({patterns.at(k)})});
    return result;
}

// What the table needs of one subject's first story for each trialcode.
struct StoryCells
{
    QString blocknum;
    QString response;
    // Into the subject's stories; -1 for a trialcode the subject lacks.
    int story = -1;
};

struct SubjectStories
{
    const SubjectFile *subject;
    // At the place of each trialcode in the table's list of them; shorter
    // when the subject lacks the last ones.
    QList<StoryCells> firstStoryOf;
};

// Walks each subject's stories once, keeping the first story of every
// trialcode and the trialcodes in the order of their first appearance.
// Nothing once the run stopped.
QList<SubjectStories> collectStories(const QList<const SubjectFile *> &subjects,
                                     QStringList &trialcodes, MatchRun &run)
{
    QHash<QString, qsizetype> placeOf;
    QList<SubjectStories> result;
    result.reserve(subjects.size());
    for (const SubjectFile *subject : subjects) {
        if (run.stopsAtStoryFilter(*subject))
            return {};
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        const int blocknumColumn = subject->fieldIndex(FieldNames::blocknum);
        const int responseColumn = subject->fieldIndex(FieldNames::response);
        SubjectStories stories{subject, {}};
        // The three cells alone are decoded, not the stories' whole rows.
        const QList<qsizetype> &storyRows = subject->storyRows();
        const SubjectRows &rows = subject->rows;
        for (int i = 0; i < int(storyRows.size()); ++i) {
            const qsizetype row = storyRows.at(i);
            const QString trialcode = rows.cell(row, trialcodeColumn);
            auto place = placeOf.constFind(trialcode);
            if (place == placeOf.cend()) {
                place = placeOf.insert(trialcode, trialcodes.size());
                trialcodes << trialcode;
            }
            if (*place >= stories.firstStoryOf.size())
                stories.firstStoryOf.resize(*place + 1);
            StoryCells &first = stories.firstStoryOf[*place];
            if (first.story == -1)
                first = {rows.cell(row, blocknumColumn), rows.cell(row, responseColumn), i};
        }
        result << stories;
    }
    return result;
}

QStringList columnNames(const QStringList &trialcodes, const QList<Counter> &words,
                        const QList<Counter> &codes)
{
    QStringList names = {QStringLiteral("filename"), FieldNames::subject};
    for (const QString &trialcode : trialcodes)
        names << trialcode + separator + FieldNames::blocknum;
    for (const QString &trialcode : trialcodes) {
        const QString wordCount = trialcode + separator + wordCountName;
        names << wordCount;
        for (const Counter &word : words)
            names << wordCount + separator + word.name;
    }
    for (const QString &trialcode : trialcodes) {
        for (const Counter &code : codes)
            names << trialcode + separator + code.name;
    }
    return names;
}

// A trialcode the subject lacks reads as an empty story: no block number,
// zero counts. Nothing once the run stopped.
QStringList subjectCells(const SubjectStories &stories, const QStringList &trialcodes,
                         const QList<Counter> &words, const QList<Counter> &codes,
                         const QRegExp &allCodes, MatchRun &run)
{
    QStringList cells = {QFileInfo(stories.subject->filePath).fileName(),
                         stories.subject->subjectId};
    const qsizetype trialcodeCount = trialcodes.size();
    for (qsizetype place = 0; place < trialcodeCount; ++place)
        cells << stories.firstStoryOf.value(place).blocknum;
    QStringList codeCells;
    for (qsizetype place = 0; place < trialcodeCount; ++place) {
        const StoryCells story = stories.firstStoryOf.value(place);
        const MatchDeadline deadline = run.storyDeadline();
        cells << QString::number(CodePatterns::countWords(story.response, allCodes, deadline));
        for (const Counter &word : words) {
            cells << QString::number(
                CodePatterns::countMatchStarts(word.match, story.response, deadline));
        }
        for (const Counter &code : codes) {
            codeCells << QString::number(
                CodePatterns::countMatchStarts(code.match, story.response, deadline));
        }
        if (story.story >= 0 && run.stopsAt(deadline, *stories.subject, story.story))
            return {};
    }
    return cells + codeCells;
}

} // namespace

QStringList countTableLines(const QList<const SubjectFile *> &subjects, MatchRun &run,
                            const SettingsSnapshot &settings)
{
    const QStringList &wordList = settings.countedWords();
    const QList<Counter> words = counters(wordList, wordList);
    const QList<Counter> codes = counters(settings.allLegalCodes(), settings.codePatterns());

    const QRegExp allCodes = settings.codeMatch();

    QStringList trialcodes;
    const QList<SubjectStories> stories = collectStories(subjects, trialcodes, run);
    if (run.isStopped())
        return {};

    QStringList lines;
    lines.reserve(stories.size() + 1);
    lines << columnNames(trialcodes, words, codes).join(QLatin1Char('\t'));
    for (const SubjectStories &subjectStories : stories) {
        const QStringList cells =
            subjectCells(subjectStories, trialcodes, words, codes, allCodes, run);
        if (run.isStopped())
            return {};
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

int leftOutStoryCount(const QList<const SubjectFile *> &subjects)
{
    int leftOut = 0;
    for (const SubjectFile *subject : subjects) {
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        QSet<QString> seen;
        for (const qsizetype row : subject->storyRows()) {
            const QString trialcode = subject->rows.cell(row, trialcodeColumn);
            if (seen.contains(trialcode))
                ++leftOut;
            else
                seen.insert(trialcode);
        }
    }
    return leftOut;
}

QString leftOutWarning(int leftOutStories)
{
    if (leftOutStories == 0)
        return {};
    if (leftOutStories == 1) {
        return QCoreApplication::translate(
            "CountTable", "1 later story that shares a trialcode with an earlier story of its "
                          "subject is left out of the count table, which counts the first story "
                          "of each trialcode. The scores export counts every story.");
    }
    return QCoreApplication::translate(
               "CountTable", "%1 later stories that share a trialcode with an earlier story of "
                             "their subject are left out of the count table, which counts the "
                             "first story of each trialcode. The scores export counts every story.")
        .arg(leftOutStories);
}

bool writeCountTable(const QString &filePath, const QStringList &lines)
{
    const QByteArray content = lines.join(QLatin1Char('\n')).toUtf8();
    QSaveFile file(filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Text) &&
           file.write(content) == content.size() && file.commit();
}

} // namespace CountTable
