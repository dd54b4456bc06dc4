#pragma once

// Inquisit-like data files and the timing helpers shared by the benchmark
// programs that bench/run starts.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchData {

constexpr int rowsPerSubject = 500;
constexpr int storiesPerSubject = 8;

// The columns of a generated file: Inquisit's defaults, those with a third
// stimulus and two more expressions, or the defaults with an empty note.
enum class Columns
{
    Default,
    ThirdStimulusAndSums,
    Note
};

// What differs between the generated files of the programs: rows per
// subject, the least length of a story, its repeated sentence, the columns.
struct Shape
{
    int rows = rowsPerSubject;
    int storyBytes = 1200;
    const char *sentence = "Der Mann sah aus dem Fenster und dachte an seine Familie";
    Columns columns = Columns::Default;
};

inline QByteArray header(Columns columns = Columns::Default)
{
    QByteArray line =
        "date\ttime\tgroup\tsubject\tbuild\tblocknum\ttrialnum\tblockcode\ttrialcode\t"
        "pretrialpause\tposttrialpause\ttrialduration\ttrialtimeout\tresponse\tcorrect\t"
        "latency\tstimulusnumber1\tstimulusitem1\tstimulusonset1\tstimulusnumber2\t"
        "stimulusitem2\tstimulusonset2\t";
    if (columns == Columns::ThirdStimulusAndSums)
        line += "stimulusnumber3\tstimulusitem3\tstimulusonset3\t";
    line += "expressions.score\texpressions.percentcorrect";
    if (columns == Columns::ThirdStimulusAndSums)
        line += "\texpressions.d\texpressions.latencysum";
    if (columns == Columns::Note)
        line += "\tnote";
    return line;
}

inline QByteArray storyText(int subject, int story, const Shape &shape = {})
{
    QByteArray text;
    while (text.size() < shape.storyBytes)
        text += shape.sentence + QByteArray(", subject ") + QByteArray::number(subject) +
                " story " + QByteArray::number(story) + ". ";
    return text;
}

// The rows of one subject as a run writes them: a few story trials among many
// ordinary ones, each line preceded by its CR LF.
inline QByteArray subjectLines(int subject, const Shape &shape = {})
{
    const bool wide = shape.columns == Columns::ThirdStimulusAndSums;
    const QByteArray id = QByteArray::number(1000 + subject);
    const int storyEvery = std::max(1, shape.rows / storiesPerSubject);
    QByteArray lines;
    for (int row = 0; row < shape.rows; ++row) {
        const bool isStory = row % storyEvery == 0;
        const QByteArray trialcode = isStory ? "story" + QByteArray::number(row / storyEvery)
                                             : "iat_trial_" + QByteArray::number(row % 7);
        const QByteArray response = isStory ? storyText(subject, row / storyEvery, shape)
                                            : QByteArray::number(row % 2 ? 18 : 23);
        lines += "\r\n091016\t10:22:" + QByteArray::number(10 + row % 50) + "\t1\t" + id +
                 "\t5.0.4.0\t" + QByteArray::number(row / 100 + 1) + "\t" +
                 QByteArray::number(row + 1) + "\tpractice_block\t" + trialcode + "\t0\t0\t" +
                 QByteArray::number(1500 + row % 300) + "\t0\t" + response + "\t1\t" +
                 QByteArray::number(400 + (row * 37) % 900) + "\t3\tB1.jpg\t0\t4\tW2.jpeg\t250\t" +
                 (wide ? "5\tX3.jpg\t500\t" : "") + QByteArray::number(row % 13) + "\t0.85";
        if (wide)
            lines += "\t-0.124356\t" + QByteArray::number(123456 + row);
        if (shape.columns == Columns::Note)
            lines += '\t';
    }
    return lines;
}

// A whole file of subjects, one after the other.
inline QByteArray generate(int subjects, const Shape &shape = {})
{
    QByteArray bytes = header(shape.columns);
    for (int subject = 0; subject < subjects; ++subject)
        bytes += subjectLines(subject, shape);
    return bytes;
}

// Writes bytes to path, replacing what it held, and flushes them.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write %s", qPrintable(path));
}

// Writes whole subjects until the file holds at least minimumBytes; returns
// the number of subjects.
inline int writeFile(const QString &path, qint64 minimumBytes, int rows = rowsPerSubject)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    qint64 written = file.write(header());
    int subjects = 0;
    Shape shape;
    shape.rows = rows;
    while (written < minimumBytes)
        written += file.write(subjectLines(subjects++, shape));
    if (!file.flush())
        qFatal("cannot write %s", qPrintable(path));
    return subjects;
}

inline double elapsedMSecs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The median time of work; prepare runs before each run of it, untimed.
inline double medianMSecs(int runs, const std::function<void()> &work,
                          const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        times.push_back(elapsedMSecs(work));
    }
    return median(times);
}

// One figure per line, "name: value unit", for a person and for bench/run alike.
inline void report(const char *name, double value, const char *unit)
{
    std::printf("%-44s %12.2f %s\n", (QByteArray(name) + ':').constData(), value, unit);
    std::fflush(stdout);
}

} // namespace BenchData
