// Reading and saving a large data file of many subjects, against raw file I/O
// of the same bytes on the same machine in the same run.

#include "benchdata.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// One generated byte array feeds all the measurements, so the parser and record times can be
// divided by the raw times of the same content. Raw and atomic writes go to a second file, which
// leaves the data file untouched until loading has been measured. Only then do the setValue runs
// change it, and the last measurement puts the original bytes back for each run.
constexpr int subjectCount = 200;
constexpr int rowsPerSubject = 500;
constexpr int runs = 9;

// 200 subjects with a third stimulus, two more expressions and stories of
// 3,000 bytes.
QByteArray generateFile()
{
    BenchData::Shape shape;
    shape.rows = rowsPerSubject;
    shape.storyBytes = 3000;
    shape.columns = BenchData::Columns::ThirdStimulusAndSums;
    return BenchData::generate(subjectCount, shape);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    // Both filter keys are set before the first parser runs, so each load below happens with the
    // same row filter settings.
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp,
                            SettingsKeys::rowFilterRegExp.defaultValue);

    const QString path = dir.filePath(QStringLiteral("subjects.dat"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.dat"));
    const QByteArray bytes = generateFile();
    BenchData::writeBytes(path, bytes);

    const double rawRead = BenchData::medianMSecs(runs, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != bytes.size())
            qFatal("cannot read %s", qPrintable(path));
    });
    const double rawWrite =
        BenchData::medianMSecs(runs, [&] { BenchData::writeBytes(rawPath, bytes); });
    // The atomic replacement a save goes through: temporary file, sync, rename.
    const double atomicWrite = BenchData::medianMSecs(runs, [&] {
        // Opening, writing and closing all count. The target already exists from the raw writes,
        // so each commit replaces a file; without a commit the target would keep its old content.
        QSaveFile file(rawPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush() || !file.commit())
            qFatal("cannot write %s", qPrintable(rawPath));
    });

    // Taking the loaded subjects apart again is not part of loading.
    std::unique_ptr<DatParser> parser;
    // Parser and map live outside the timed call, so their destruction falls into the second
    // callable and not into the load time.
    SubjectMap loaded;
    const double load = BenchData::medianMSecs(
        runs,
        [&] {
            parser = std::make_unique<DatParser>(path);
            QString error;
            if (!parser->check(error))
                qFatal("generated file does not check: %s", qPrintable(error));
            parser->loadInto(loaded);
        },
        [&] {
            parser.reset();
            loaded.clear();
        });
    // This needs the result of the last load, so the second callable has to run ahead of each
    // timed call, not after it: a clear at the end would leave 0 subjects here.
    if (loaded.size() != subjectCount)
        qFatal("loaded %d subjects", int(loaded.size()));
    parser.reset();
    loaded.clear();

    SubjectMap subjects;
    DatParser(path).loadInto(subjects);
    // The key's second part must match the file name in path, because operator[] on a Qt map adds
    // an empty record for a key it does not find. The reference is used by all the save runs, so
    // subjects must not be changed in between.
    SubjectFile &record = subjects[{"1100", "subjects.dat"}];
    int edit = 0;
    const double save = BenchData::medianMSecs(runs, [&] {
        // The counter gives each run a different text, \"edited 1\", \"edited 2\" and so on, so no
        // run sets the value that is already there.
        record.setValue(0, QStringLiteral("response"),
                        QStringLiteral("edited %1 =[code]").arg(++edit));
    });

    SubjectMap fresh;
    const double addColumn = BenchData::medianMSecs(
        runs,
        [&] {
            fresh[{"1100", "subjects.dat"}].setValue(1, QStringLiteral("note"),
                                                     QStringLiteral("first note"));
        },
        [&] {
            // A column can be added only once, so each run needs the file without it: the old
            // records go first, then the original bytes are restored, then they are loaded, all
            // untimed.
            fresh.clear();
            BenchData::writeBytes(path, bytes);
            DatParser(path).loadInto(fresh);
        });

    std::printf("data file: %d subjects x %d rows, %.1f MB; medians of %d runs\n", subjectCount,
                rowsPerSubject, double(bytes.size()) / 1e6, runs);
    std::printf("raw read (QFile::readAll)            %8.1f ms\n", rawRead);
    std::printf("raw write + flush (QFile)            %8.1f ms\n", rawWrite);
    std::printf("atomic write (QSaveFile)             %8.1f ms  = %5.1f x raw write\n", atomicWrite,
                atomicWrite / rawWrite);
    // Loading is set against the raw read, the other ratios against the raw write: 300 ms for a
    // load and 20 ms for the raw read print as 15.0 x.
    std::printf("read + check + loadInto              %8.1f ms  = %5.1f x raw read\n", load,
                load / rawRead);
    std::printf("setValue + save (one keystroke)      %8.1f ms  = %5.1f x raw write\n", save,
                save / rawWrite);
    std::printf("setValue adding a column (once)      %8.1f ms  = %5.1f x raw write\n", addColumn,
                addColumn / rawWrite);
    return 0;
}
