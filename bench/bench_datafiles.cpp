// Reading and saving a large data file of many subjects, against raw file I/O
// of the same bytes on the same machine in the same run.

#include "app/appsettings.h"
#include "app/settingskeys.h"
#include "data/datparser.h"
#include "data/subjectfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int subjectCount = 200;
constexpr int rowsPerSubject = 500;
constexpr int storiesPerSubject = 8;
constexpr int runs = 9;

QByteArray storyText(int subject, int story)
{
    QByteArray text;
    while (text.size() < 3000)
        text += "Der Mann sah aus dem Fenster und dachte an seine Familie, subject " +
                QByteArray::number(subject) + " story " + QByteArray::number(story) + ". ";
    return text;
}

// An Inquisit-like file: the default columns of a run, one subject after the
// other, a few story trials among many ordinary ones.
QByteArray generateFile()
{
    QByteArrayList lines = {
        "date\ttime\tgroup\tsubject\tbuild\tblocknum\ttrialnum\tblockcode\ttrialcode\t"
        "pretrialpause\tposttrialpause\ttrialduration\ttrialtimeout\tresponse\tcorrect\t"
        "latency\tstimulusnumber1\tstimulusitem1\tstimulusonset1\tstimulusnumber2\t"
        "stimulusitem2\tstimulusonset2\tstimulusnumber3\tstimulusitem3\tstimulusonset3\t"
        "expressions.score\texpressions.percentcorrect\texpressions.d\texpressions.latencysum"};
    for (int subject = 0; subject < subjectCount; ++subject) {
        const QByteArray id = QByteArray::number(1000 + subject);
        for (int row = 0; row < rowsPerSubject; ++row) {
            const int storyEvery = rowsPerSubject / storiesPerSubject;
            const bool isStory = row % storyEvery == 0;
            const QByteArray trialcode = isStory ? "story" + QByteArray::number(row / storyEvery)
                                                 : "iat_trial_" + QByteArray::number(row % 7);
            const QByteArray response = isStory ? storyText(subject, row / storyEvery)
                                                : QByteArray::number(row % 2 ? 18 : 23);
            lines.append("091016\t10:22:" + QByteArray::number(10 + row % 50) + "\t1\t" + id +
                         "\t5.0.4.0\t" + QByteArray::number(row / 100 + 1) + "\t" +
                         QByteArray::number(row + 1) + "\tpractice_block\t" + trialcode +
                         "\t0\t0\t" + QByteArray::number(1500 + row % 300) + "\t0\t" + response +
                         "\t1\t" + QByteArray::number(400 + (row * 37) % 900) +
                         "\t3\tB1.jpg\t0\t4\tW2.jpeg\t250\t5\tX3.jpg\t500\t" +
                         QByteArray::number(row % 13) + "\t0.85\t-0.124356\t" +
                         QByteArray::number(123456 + row));
        }
    }
    return lines.join("\r\n");
}

// The median time of run; prepare runs before each, untimed.
double medianMSecs(const std::function<void()> &run, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void writeOrDie(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::rowFilterField, SettingsKeys::Defaults::rowFilterField);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, SettingsKeys::Defaults::rowFilterRegExp);

    const QString path = dir.filePath(QStringLiteral("subjects.dat"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.dat"));
    const QByteArray bytes = generateFile();
    writeOrDie(path, bytes);

    const double rawRead = medianMSecs([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != bytes.size())
            qFatal("cannot read %s", qPrintable(path));
    });
    const double rawWrite = medianMSecs([&] { writeOrDie(rawPath, bytes); });
    // The atomic replacement a save goes through: temporary file, sync, rename.
    const double atomicWrite = medianMSecs([&] {
        QSaveFile file(rawPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush() || !file.commit())
            qFatal("cannot write %s", qPrintable(rawPath));
    });

    // Taking the loaded subjects apart again is not part of loading.
    std::unique_ptr<DatParser> parser;
    SubjectMap loaded;
    const double load = medianMSecs(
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
    if (loaded.size() != subjectCount)
        qFatal("loaded %d subjects", int(loaded.size()));
    parser.reset();
    loaded.clear();

    SubjectMap subjects;
    DatParser(path).loadInto(subjects);
    SubjectFile &record = subjects[QStringLiteral("1100subjects.dat")];
    int edit = 0;
    const double save = medianMSecs([&] {
        record.setValue(0, QStringLiteral("response"),
                        QStringLiteral("edited %1 =[code]").arg(++edit));
    });

    SubjectMap fresh;
    const double addColumn = medianMSecs(
        [&] {
            fresh[QStringLiteral("1100subjects.dat")].setValue(1, QStringLiteral("note"),
                                                               QStringLiteral("first note"));
        },
        [&] {
            fresh.clear();
            writeOrDie(path, bytes);
            DatParser(path).loadInto(fresh);
        });

    std::printf("data file: %d subjects x %d rows, %.1f MB; medians of %d runs\n", subjectCount,
                rowsPerSubject, double(bytes.size()) / 1e6, runs);
    std::printf("raw read (QFile::readAll)            %8.1f ms\n", rawRead);
    std::printf("raw write + flush (QFile)            %8.1f ms\n", rawWrite);
    std::printf("atomic write (QSaveFile)             %8.1f ms  = %5.1f x raw write\n", atomicWrite,
                atomicWrite / rawWrite);
    std::printf("read + check + loadInto              %8.1f ms  = %5.1f x raw read\n", load,
                load / rawRead);
    std::printf("setValue + save (one keystroke)      %8.1f ms  = %5.1f x raw write\n", save,
                save / rawWrite);
    std::printf("setValue adding a column (once)      %8.1f ms  = %5.1f x raw write\n", addColumn,
                addColumn / rawWrite);
    return 0;
}
