// The cost of one character typed into the response editor of the real main
// window: the write-back into the record, the save of the whole data file,
// the highlighting of the codes and the word count. Measured on a 20 MB file
// of 200 subjects and on a typical single-subject file; prints medians.
// Painting is left out: it happens later, once per frame, not per keystroke.

#include "app/appsettings.h"
#include "app/settingskeys.h"
#include "coding/mainwindow.h"
#include "coding/responseedit.h"
#include "subjects/dataview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int storiesPerSubject = 8;
constexpr int codeGroups = 4;
constexpr int codesPerGroup = 10;

QByteArray storyText(int subject, int story)
{
    QByteArray text;
    while (text.size() < 1200)
        text += "Der Mann sah aus dem Fenster =aff1 und dachte an seine Familie =ach2, subject " +
                QByteArray::number(subject) + " story " + QByteArray::number(story) + ". ";
    return text;
}

// An Inquisit-like file: the default columns of a run, one subject after the
// other, a few story trials among many ordinary ones.
QByteArray generateFile(int subjects, int rowsPerSubject)
{
    QByteArrayList lines = {
        "date\ttime\tgroup\tsubject\tbuild\tblocknum\ttrialnum\tblockcode\ttrialcode\t"
        "pretrialpause\tposttrialpause\ttrialduration\ttrialtimeout\tresponse\tcorrect\t"
        "latency\tstimulusnumber1\tstimulusitem1\tstimulusonset1\tstimulusnumber2\t"
        "stimulusitem2\tstimulusonset2\texpressions.score\texpressions.percentcorrect\tnote"};
    const int storyEvery = rowsPerSubject / storiesPerSubject;
    for (int subject = 0; subject < subjects; ++subject) {
        const QByteArray id = QByteArray::number(1000 + subject);
        for (int row = 0; row < rowsPerSubject; ++row) {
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
                         "\t3\tB1.jpg\t0\t4\tW2.jpeg\t250\t" + QByteArray::number(row % 13) +
                         "\t0.85\t");
        }
    }
    return lines.join("\r\n");
}

void writeOrDie(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        qFatal("cannot write %s", qPrintable(path));
}

void useCodes()
{
    for (int group = 0; group < codeGroups; ++group) {
        QStringList codes;
        for (int code = 1; code <= codesPerGroup; ++code)
            codes.append(QStringLiteral("c%1x%2").arg(group).arg(code));
        if (group == 0)
            codes.append(QStringLiteral("aff1"));
        if (group == 1)
            codes.append(QStringLiteral("ach2"));
        appSettings()->setValue(SettingsKeys::legalCodes(group), codes.join(QLatin1Char(' ')));
    }
}

void dropFile(DataView *view, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

void typeCharacter(QWidget *editor, char character)
{
    const QString text(QLatin1Char{character});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

struct Figures
{
    double keystroke;
    double rawWrite;
};

// Opens the first story of the file's first subject in a fresh window and
// types into its response.
Figures measure(const QString &path, const QByteArray &bytes, int keystrokes)
{
    MainWindow window;
    window.show();
    auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
    dropFile(view, path);
    view->setCurrentIndex(view->model()->index(0, 0));
    auto *editor = window.findChild<ResponseEdit *>(QStringLiteral("responseEdit"));
    editor->moveCursor(QTextCursor::End);

    std::vector<double> keystrokeTimes;
    for (int i = 0; i < keystrokes; ++i) {
        QElapsedTimer timer;
        timer.start();
        typeCharacter(editor, char('a' + i % 26));
        keystrokeTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const QString rawPath = path + QStringLiteral(".raw");
    std::vector<double> rawTimes;
    for (int i = 0; i < std::min(keystrokes, 15); ++i) {
        QElapsedTimer timer;
        timer.start();
        writeOrDie(rawPath, bytes);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {median(keystrokeTimes), median(rawTimes)};
}

void report(const char *name, const QByteArray &bytes, int keystrokes, const Figures &figures)
{
    std::printf("%-28s %8.2f MB  %8.2f ms per keystroke (median of %d)  raw write %7.2f ms  "
                "= %5.1f x raw write\n",
                name, double(bytes.size()) / 1e6, figures.keystroke, keystrokes, figures.rawWrite,
                figures.keystroke / figures.rawWrite);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.qpa.*=false"));
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    useCodes();

    const QString largePath = dir.filePath(QStringLiteral("subjects.dat"));
    const QByteArray large = generateFile(200, 750);
    writeOrDie(largePath, large);
    const QString smallPath = dir.filePath(QStringLiteral("single.dat"));
    const QByteArray small = generateFile(1, 400);
    writeOrDie(smallPath, small);

    constexpr int largeKeystrokes = 31;
    constexpr int smallKeystrokes = 201;
    report("200 subjects in one file", large, largeKeystrokes,
           measure(largePath, large, largeKeystrokes));
    report("one subject", small, smallKeystrokes, measure(smallPath, small, smallKeystrokes));
    return 0;
}
