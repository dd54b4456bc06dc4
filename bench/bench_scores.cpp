// Measures the subject-level scores export of 2,000 subjects with 6 stories
// each against the count table of the same subjects, both built and written
// to a file, with 24 legal codes in 4 groups. Prints medians.

#include "benchdata.h"
#include "benchstories.h"
#include "core/coding/matchrun.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/export/counttable.h"
#include "core/export/exporttarget.h"
#include "core/scores/scoresexport.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Writes 100 data files of scored stories to a temporary folder, loads them into one subject map
// and times two exports over the same list of pointers into that map: first the count table, then
// the subject-level scores in four formats. Input is written and loaded once, untimed. The
// settings must be stored before that, since both exports take their snapshot of them inside the
// timed work. A failed export ends the program through qFatal, so its time never enters a median.
constexpr int runs = 5;
constexpr int files = 100;
constexpr int subjectsPerFile = 20;
constexpr int storiesPerSubject = 6;
// Six stories with four other rows each make 30 rows per subject and 600 per file.
constexpr int otherRowsPerStory = 4;
constexpr int groups = 4;
constexpr int codesPerGroup = 6;

// About 90 words in 7 sentences with a few codes, as a scored story has them.
QString response(int variant)
{
    QString text;
    // The remainders keep each number within 1 to codesPerGroup, so the text holds only codes that
    // storeCodes makes legal. Variant 1 gives A2 to A6, A1 and A2, with B3 and B6 in sentences 2
    // and 5 and C2 in sentence 3, counted from 0. Group D is legal but never occurs.
    for (int sentence = 0; sentence < 7; ++sentence) {
        text += QStringLiteral("The woman at the window looks at the sea and thinks of her "
                               "brother =A%1. ")
                    .arg((variant + sentence) % codesPerGroup + 1);
        if ((variant + sentence) % 3 == 0)
            text += QStringLiteral("She wants to win =B%1. ").arg(sentence % codesPerGroup + 1);
        if ((variant + sentence) % 4 == 0)
            text += QStringLiteral("He decides =C%1. ").arg(variant % codesPerGroup + 1);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    // Declared after dir, so it is destroyed while the folder still exists.
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    BenchStories::storeCodes(groups, codesPerGroup, QStringLiteral("not sea"));

    SubjectMap subjects;
    for (int f = 0; f < files; ++f) {
        const QString path = dir.filePath(QStringLiteral("run%1.dat").arg(f));
        // File 0 holds subjects 1 to 20 and file 1 holds 21 to 40, so no subject number repeats
        // across files.
        BenchStories::writeDataFile(path, f * subjectsPerFile + 1,
                                    {subjectsPerFile, storiesPerSubject, otherRowsPerStory},
                                    response);
        DatParser parser(path);
        QString error;
        if (!parser.check(error))
            qFatal("%s: %s", qPrintable(path), qPrintable(error));
        parser.loadInto(subjects);
    }
    // The pointers refer to elements of the map, so subjects must stay unchanged while chosen is
    // in use.
    QList<const SubjectFile *> chosen;
    for (const SubjectFile &subject : std::as_const(subjects))
        chosen << &subject;

    std::printf("%lld subjects x %d stories, %d codes in %d groups, median of %d runs\n",
                static_cast<long long>(chosen.size()), storiesPerSubject, groups * codesPerGroup,
                groups, runs);
    const QString tablePath = dir.filePath(QStringLiteral("table.dat"));
    BenchData::report(
        "count table (build + write)",
        BenchData::medianMSecs(
            runs,
            [&] {
                MatchRun run;
                if (!CountTable::writeCountTable(
                        tablePath,
                        CountTable::countTableLines(chosen, run, SettingsSnapshot::fromSettings())))
                    qFatal("cannot write the table");
            }),
        "ms");
    for (ScoreFileFormat format : {ScoreFileFormat::Csv, ScoreFileFormat::Tsv,
                                   ScoreFileFormat::Xlsx, ScoreFileFormat::Sav}) {
        const QString name = ScoreFileFormats::name(format);
        const QString path = dir.filePath(QStringLiteral("scores.") + name);
        const double time = BenchData::medianMSecs(runs, [&] {
            const ScoresExport::Outcome outcome =
                ScoresExport::write(path, ScoreLevel::Subject, format, false, chosen,
                                    ExportTarget(), SettingsSnapshot::fromSettings());
            if (!outcome.error.isEmpty())
                qFatal("%s", qPrintable(outcome.error));
        });
        BenchData::report(
            qPrintable(QStringLiteral("subject scores, %1 (build + write)").arg(name)), time, "ms");
    }
    return 0;
}
