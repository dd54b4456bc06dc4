// Measures the count table for 200 subjects with 8 stories each, 40 legal
// codes in 8 groups and 5 counted words: building its lines and writing the
// file. Then the lines of one subject with 15,000 and with 30,000 stories (8
// trialcodes, repeated), whose times must grow with the count, not its square.
// Prints medians.

#include "benchdata.h"
#include "benchstories.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/export/counttable.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every figure below is the median of this many runs, and each run repeats the whole work.
constexpr int runs = 9;
// With subjectsPerFile this sets the main measurement: 20 files of 10 subjects make 200 subjects,
// and with 8 stories each 1,600 stories.
constexpr int files = 20;
constexpr int subjectsPerFile = 10;
constexpr int storiesPerSubject = 8;
constexpr int otherRowsPerStory = 4;
constexpr int codesPerGroup = 5;

// About 90 words with a few codes written into the text, as a scored story has them.
QString response(int variant)
{
    QString text;
    // The variant shifts which A code comes first: variant 0 runs A1 to A5 and then A1 to A4
    // again, variant 2 starts at A3. Nine sentences over five codes thus use every A code at least
    // once.
    for (int sentence = 0; sentence < 9; ++sentence) {
        text += QStringLiteral("The man at the window looks at the sea and thinks of his brother "
                               "=A%1 who left. ")
                    .arg((variant + sentence) % codesPerGroup + 1);
        // Holds for sentences 0, 3 and 6, which add B1, B4 and B2 whatever the variant.
        if (sentence % 3 == 0)
            text +=
                QStringLiteral("He did not want to go =B%1. ").arg(sentence % codesPerGroup + 1);
    }
    return text;
}

// One subject whose stories repeat 8 trialcodes, each after one other row.
SubjectMap oneLongSubject(const QString &path, int stories)
{
    QStringList lines = {BenchStories::header};
    for (int story = 0; story < stories; ++story) {
        // The last two numbers keep the rows in order: story 0 gets rows 1 and 2, story 1 gets
        // rows 3 and 4, so the other row is odd and its story even.
        lines << QStringLiteral("2024-05-01\t10:00:00\t1\t%1\t%2\tpractice\tfixation\t350\t0")
                     .arg(story + 1)
                     .arg(2 * story + 1);
        // Trialcodes wrap after eight: story 7 is story8 and story 8 is story1 again, so 15,000
        // stories give 1,875 of each.
        lines << QStringLiteral("2024-05-01\t10:00:00\t1\t%1\t%2\tstories\tstory%3\t9000\t"
                                "He did not want to go =B1.")
                     .arg(story + 1)
                     .arg(2 * story + 2)
                     .arg(story % storiesPerSubject + 1);
    }
    BenchData::writeBytes(path, lines.join(QStringLiteral("\r\n")).toUtf8());
    DatParser parser(path);
    QString error;
    if (!parser.check(error))
        qFatal("%s: %s", qPrintable(path), qPrintable(error));
    SubjectMap subjects;
    parser.loadInto(subjects);
    return subjects;
}

// Writing and parsing the file happen before the clock starts; only the building of the lines is
// timed.
double longSubjectMSecs(const QString &path, int stories)
{
    const SubjectMap subjects = oneLongSubject(path, stories);
    // Points into the local map, which must outlive all the runs below.
    const QList<const SubjectFile *> chosen = {&subjects.first()};
    return BenchData::medianMSecs(runs, [&] {
        // A new MatchRun each time, so that no run starts with what an earlier one left in it.
        MatchRun run;
        CountTable::countTableLines(chosen, run, SettingsSnapshot::fromSettings());
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    BenchStories::storeCodes(SettingsKeys::codeGroupCount, codesPerGroup,
                             QStringLiteral("not sea he brother window"));

    SubjectMap subjects;
    for (int f = 0; f < files; ++f) {
        const QString path = dir.filePath(QStringLiteral("run%1.dat").arg(f));
        // The first subject number moves on by 10 per file, 1 for file 0 and 191 for file 19, to
        // keep the files' subjects apart.
        BenchStories::writeDataFile(path, f * subjectsPerFile + 1,
                                    {subjectsPerFile, storiesPerSubject, otherRowsPerStory},
                                    response);
        DatParser parser(path);
        QString error;
        if (!parser.check(error))
            qFatal("%s: %s", qPrintable(path), qPrintable(error));
        parser.loadInto(subjects);
    }
    // These pointers lead into subjects, so the map must not be changed from here on.
    QList<const SubjectFile *> chosen;
    for (const SubjectFile &subject : std::as_const(subjects))
        chosen << &subject;

    QStringList lines;
    const double build = BenchData::medianMSecs(runs, [&] {
        MatchRun run;
        // Each run replaces the lines; those of the last one are written and counted below.
        lines = CountTable::countTableLines(chosen, run, SettingsSnapshot::fromSettings());
    });
    const QString tablePath = dir.filePath(QStringLiteral("table.dat"));
    const double write = BenchData::medianMSecs(runs, [&] {
        if (!CountTable::writeCountTable(tablePath, lines))
            qFatal("cannot write the table");
    });

    std::printf("count table: %lld subjects x %d stories, 40 codes, 5 words (%lld columns, %lld "
                "bytes), median of %d runs\n",
                static_cast<long long>(chosen.size()), storiesPerSubject,
                static_cast<long long>(lines.first().count(QLatin1Char('\t')) + 1),
                static_cast<long long>(QFileInfo(tablePath).size()), runs);
    std::printf("  countTableLines: %8.1f ms\n", build);
    std::printf("  writeCountTable: %8.1f ms\n", write);

    // Twice the stories should take about twice the time; about four times would mean growth with
    // the square. The two figures are only printed, so the reader has to compare them.
    const double half = longSubjectMSecs(dir.filePath(QStringLiteral("long15000.dat")), 15000);
    const double full = longSubjectMSecs(dir.filePath(QStringLiteral("long30000.dat")), 30000);
    std::printf("  one subject of 15,000 stories: %8.1f ms\n", half);
    std::printf("  one subject of 30,000 stories: %8.1f ms\n", full);
    return 0;
}
