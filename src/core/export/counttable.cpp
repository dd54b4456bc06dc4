/*
 * Turns subjects into a TAB-joined table, one line per subject, in two passes. collectStories
 * reads the trialcodes of all subjects first, since they settle the columns; then each subject is
 * counted and its line handed on at once. columnNames and subjectCells build their fields
 * separately and must keep the same order, or figures land under the wrong names. A stop is kept
 * in the MatchRun: the helpers then return an empty list, and forEachLine asks the run itself.
 * countTableLines and the writer that takes subjects both build on forEachLine.
 */
#include "core/export/counttable.h"

#include "core/coding/codepatterns.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/coding/storycounter.h"
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <optional>

namespace CountTable {

namespace {

const QString separator = QStringLiteral("_");
const QString wordCountName = QStringLiteral("wc");

// What the table needs of one subject's first story for each trialcode.
struct FirstStory
{
    // Into the subject's rows and stories; -1 for a trialcode the subject lacks.
    qsizetype row = -1;
    // The index among the subject's stories, not its rows. The code tests this field, not row, to
    // see whether the subject has the trialcode.
    int story = -1;
};

struct SubjectStories
{
    // Borrowed from the caller's list, so the subjects must outlive the table's making.
    const SubjectFile *subject;
    // At the place of each trialcode in the table's list of them; shorter
    // when the subject lacks the last ones.
    QList<FirstStory> firstStoryOf;
};

// Walks each subject's stories once, keeping the first story of every
// trialcode and the trialcodes in the order of their first appearance. Only
// the trialcodes are read: the responses are counted from the file's text
// when their row comes. Nothing once the run stopped.
QList<SubjectStories> collectStories(const QList<const SubjectFile *> &subjects,
                                     QStringList &trialcodes, MatchRun &run)
{
    // Maps a trialcode to its index in trialcodes; the two grow together, so a lookup here
    // replaces a search of the list.
    QHash<QString, qsizetype> placeOf;
    QList<SubjectStories> result;
    result.reserve(subjects.size());
    for (const SubjectFile *subject : subjects) {
        // A stop here also drops what earlier subjects gave, as columns drawn from only some of
        // the subjects would make no table.
        if (run.stopsAtStoryFilter(*subject))
            return {};
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        SubjectStories stories{subject, {}};
        const QList<qsizetype> &storyRows = subject->storyRows();
        // The story index and the row differ once some rows are no stories: with story rows 0, 2
        // and 5, the third story has i = 2 and row = 5.
        for (int i = 0; i < int(storyRows.size()); ++i) {
            const qsizetype row = storyRows.at(i);
            const QString trialcode = subject->rows.cell(row, trialcodeColumn);
            auto place = placeOf.constFind(trialcode);
            if (place == placeOf.cend()) {
                // The size before the append is the index the new trialcode is about to get: 0 for
                // the first, 1 for the second.
                place = placeOf.insert(trialcode, trialcodes.size());
                trialcodes << trialcode;
            }
            // Grows only as far as needed. If a subject's first story has the trialcode at place
            // 3, the list becomes 4 long and places 0 to 2 keep story -1 until a story fills them.
            if (*place >= stories.firstStoryOf.size())
                stories.firstStoryOf.resize(*place + 1);
            FirstStory &first = stories.firstStoryOf[*place];
            // A later story of the same trialcode changes nothing; leftOutStoryCount counts just
            // these.
            if (first.story == -1)
                first = {row, i};
        }
        result << stories;
    }
    return result;
}

// Block numbers of all trialcodes come first, then each trialcode's word count with its counted
// words, then the codes by trialcode. With 2 trialcodes, 1 counted word and 2 codes that makes 2 +
// 2 + 2 * 2 + 2 * 2 = 12 names. A change of order here needs the same change in subjectCells.
QStringList columnNames(const QStringList &trialcodes, const QStringList &words,
                        const QStringList &codes)
{
    QStringList names = {QStringLiteral("filename"), FieldNames::subject};
    for (const QString &trialcode : trialcodes)
        names << trialcode + separator + FieldNames::blocknum;
    for (const QString &trialcode : trialcodes) {
        const QString wordCount = trialcode + separator + wordCountName;
        names << wordCount;
        for (const QString &word : words)
            names << wordCount + separator + word;
    }
    for (const QString &trialcode : trialcodes) {
        for (const QString &code : codes)
            names << trialcode + separator + code;
    }
    return names;
}

// The response of a row, counted from the file's own bytes where they are
// UTF-8 and the row is as loaded, so no copy of the text is made.
StoryCounter::Counts countResponse(const StoryCounter &counter, const SubjectFile &subject,
                                   qsizetype row, int column, const MatchDeadline &deadline)
{
    QByteArrayView bytes;
    // When there is no data file, the encoding is another one or cellBytes gives no bytes, the
    // cell is counted as a QString instead.
    if (subject.dataFile && subject.dataFile->encoding().isUtf8() &&
        subject.rows.cellBytes(row, column, bytes))
        return counter.count(bytes, deadline);
    return counter.count(subject.rows.cell(row, column), deadline);
}

// A trialcode the subject lacks reads as an empty story: no block number,
// zero counts. Nothing once the run stopped.
QStringList subjectCells(const SubjectStories &stories, qsizetype trialcodeCount,
                         const StoryCounter &counter, const StoryCounter::Counts &none,
                         const MatchDeadline &tableDeadline, MatchRun &run)
{
    const SubjectFile &subject = *stories.subject;
    const int blocknumColumn = subject.fieldIndex(FieldNames::blocknum);
    const int responseColumn = subject.fieldIndex(FieldNames::response);
    QStringList cells = {QFileInfo(subject.filePath).fileName(), subject.subjectId};
    for (qsizetype place = 0; place < trialcodeCount; ++place) {
        // value() gives a default FirstStory, with story -1, for a place past the end, so a
        // shorter list reads as trialcodes the subject lacks.
        const FirstStory story = stories.firstStoryOf.value(place);
        cells << (story.story >= 0 ? subject.rows.cell(story.row, blocknumColumn) : QString());
    }
    // One count yields both words and codes, but the code columns follow the word columns of all
    // trialcodes, so the codes wait here until the loop ends.
    QStringList codeCells;
    for (qsizetype place = 0; place < trialcodeCount; ++place) {
        const FirstStory story = stories.firstStoryOf.value(place);
        // One scan needs no time limit, so it asks the clock nothing.
        std::optional<MatchDeadline> storyDeadline;
        // A counter that needs more than one pass gets a fresh deadline for each story. The
        // reference points into storyDeadline, which therefore has to live as long as this turn of
        // the loop.
        const MatchDeadline &deadline =
            counter.isOnePass() ? tableDeadline : storyDeadline.emplace(run.storyDeadline());
        const StoryCounter::Counts counts =
            story.story >= 0 ? countResponse(counter, subject, story.row, responseColumn, deadline)
                             : none;
        cells << QString::number(counts.words);
        for (const int count : counts.countedWords)
            cells << QString::number(count);
        for (const int count : counts.codes)
            codeCells << QString::number(count);
        // Only a story with a deadline of its own can stop the run here. The cells gathered so far
        // are dropped, and the caller learns of the stop from the run.
        if (story.story >= 0 && storyDeadline && run.stopsAt(deadline, subject, story.story))
            return {};
    }
    return cells + codeCells;
}

} // namespace

bool forEachLine(const QList<const SubjectFile *> &subjects, MatchRun &run,
                 const SettingsSnapshot &settings,
                 const std::function<void(const QString &line)> &take)
{
    const QStringList &words = settings.countedWords();
    // The counter gives its counts by position, so its words and patterns must stand in the same
    // order as the words and legal codes named in the first line.
    const StoryCounter counter(settings.codePatterns(), words);

    QStringList trialcodes;
    const QList<SubjectStories> stories = collectStories(subjects, trialcodes, run);
    // Asked of the run, because an empty list is also what no subjects give; in that case the
    // table is the column-name line alone.
    if (run.isStopped())
        return false;

    const MatchDeadline tableDeadline = run.storyDeadline();
    // The counts of a trialcode the subject lacks.
    const StoryCounter::Counts none = counter.count(QStringView(), tableDeadline);
    take(columnNames(trialcodes, words, settings.allLegalCodes()).join(QLatin1Char('\t')));
    for (const SubjectStories &subjectStories : stories) {
        const QStringList cells =
            subjectCells(subjectStories, trialcodes.size(), counter, none, tableDeadline, run);
        if (run.isStopped())
            return false;
        take(cells.join(QLatin1Char('\t')));
    }
    return true;
}

// Lines gathered before a stop are thrown away, so a caller never gets part of a table.
QStringList countTableLines(const QList<const SubjectFile *> &subjects, MatchRun &run,
                            const SettingsSnapshot &settings)
{
    QStringList lines;
    if (!forEachLine(subjects, run, settings, [&](const QString &line) { lines << line; }))
        return {};
    return lines;
}

// Must follow the same rule as collectStories. A subject with the trialcodes A, A, B, A leaves out
// 2 stories.
int leftOutStoryCount(const QList<const SubjectFile *> &subjects)
{
    int leftOut = 0;
    for (const SubjectFile *subject : subjects) {
        const int trialcodeColumn = subject->fieldIndex(FieldNames::trialcode);
        // Made anew for each subject: the same trialcode in two subjects leaves nothing out.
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

// commit() is reached only after a full write; without it QSaveFile discards its temporary file
// and the old file stays. No line feed follows the last line.
bool writeCountTable(const QString &filePath, const QStringList &lines)
{
    const QByteArray content = lines.join(QLatin1Char('\n')).toUtf8();
    QSaveFile file(filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Text) &&
           file.write(content) == content.size() && file.commit();
}

bool writeCountTable(const QString &filePath, const QList<const SubjectFile *> &subjects,
                     MatchRun &run, const SettingsSnapshot &settings)
{
    QSaveFile file(filePath);
    // Opened before any counting, so a path that cannot be written fails at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    bool written = true;
    bool first = true;
    const bool whole = forEachLine(subjects, run, settings, [&](const QString &line) {
        // The line feed goes before each line but the first, so lines a, b and c become "a\nb\nc",
        // the same content as the other overload writes.
        const QByteArray bytes = (first ? QByteArray() : QByteArray("\n")) + line.toUtf8();
        first = false;
        // take cannot end the walk, so after a failed write the remaining lines are still made but
        // no longer written.
        written = written && file.write(bytes) == bytes.size();
    });
    if (!whole || !written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace CountTable
