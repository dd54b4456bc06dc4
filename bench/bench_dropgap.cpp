// Dragging 50 data files of 1 MB (or COUNT files of BYTES each, as given)
// onto the subject list of the real main window and dropping them there,
// with the event loop running: the longest time between two turns of the
// loop, which is the longest the window stops answering, against a raw read
// of the same bytes in the same run.
//
// With --subjects: one file of 8,000 subjects (or N) whose subjects the
// window showed last, dragged in and dropped; the longest gap of each step
// (the drag's check, the drop until every subject is in the list, the layout
// and painting after it) and the time of a scroll to the bottom of the list
// until it is painted.
//
//   bench_dropgap [COUNT BYTES]
//   bench_dropgap --subjects [N]

#include "benchdata.h"
#include "benchgui.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int defaultFileCount = 50;
constexpr qint64 defaultFileBytes = 1000 * 1000;
constexpr int defaultSubjects = 8000;
constexpr int runs = 5;
// Long enough for the layout and painting that follow a drop.
constexpr int settleMSecs = 300;

// A zero timer fires once per turn of the event loop; the longest time
// between two of its timeouts is the longest the loop was held up.
class LoopTurns : public QObject
{
public:
    LoopTurns()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longestGap = std::max(m_longestGap, m_sinceLastTurn.nsecsElapsed());
            m_sinceLastTurn.restart();
        });
        m_sinceLastTurn.start();
        m_timer.start();
    }

    double longestGapMSecs() const { return double(m_longestGap) / 1e6; }
    // The longest gap so far, and a new count from now on.
    double takeLongestGapMSecs()
    {
        const double longest = longestGapMSecs();
        m_longestGap = 0;
        return longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLastTurn;
    qint64 m_longestGap = 0;
};

void runEventLoop(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
}

struct DroppedFiles
{
    QStringList paths;
    int subjects = 0;
};

DroppedFiles writeFiles(const QDir &dir, int fileCount, qint64 fileBytes)
{
    DroppedFiles files;
    for (int file = 0; file < fileCount; ++file) {
        files.paths.append(dir.filePath(QStringLiteral("drop%1.dat").arg(file)));
        files.subjects += BenchData::writeFile(files.paths.last(), fileBytes);
    }
    return files;
}

qint64 readAll(const QStringList &paths)
{
    qint64 bytes = 0;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        bytes += file.readAll().size();
    }
    return bytes;
}

// The user drags the files in and lets go; both arrive through the event loop.
double longestGapOfDrop(const QStringList &paths, int expectedSubjects)
{
    MainWindow window;
    window.show();
    auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
    runEventLoop(settleMSecs);

    const auto data = BenchGui::filesMimeData(paths);

    const LoopTurns turns;
    QCoreApplication::postEvent(view->viewport(),
                                new QDragEnterEvent(QPoint(10, 10), Qt::CopyAction, data.get(),
                                                    Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(view->viewport(),
                                new QDropEvent(QPointF(10, 10), Qt::CopyAction, data.get(),
                                               Qt::LeftButton, Qt::NoModifier));
    runEventLoop(settleMSecs);
    while (view->dataModel()->subjects().size() < expectedSubjects)
        runEventLoop(settleMSecs);
    return turns.longestGapMSecs();
}

// Runs the event loop until done() holds, testing it once per turn.
void runEventLoopUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct SubjectSteps
{
    std::vector<double> dragEnter;
    std::vector<double> drop;
    std::vector<double> layout;
    std::vector<double> scrollToBottom;
};

// Each step's longest gap is taken at the first turn after the step ended, so
// that the turn which ended it counts in it.
void measureSubjectSteps(const QString &path, int expectedSubjects, SubjectSteps &steps)
{
    MainWindow window;
    window.show();
    auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
    runEventLoop(settleMSecs);
    const auto data = BenchGui::filesMimeData({path});
    const auto checking = [view] {
        return view->feedback()->index(0, 0).data(Qt::UserRole).toString() ==
               QStringLiteral("checking files..");
    };

    LoopTurns turns;
    QCoreApplication::postEvent(view->viewport(),
                                new QDragEnterEvent(QPoint(10, 10), Qt::CopyAction, data.get(),
                                                    Qt::LeftButton, Qt::NoModifier));
    runEventLoopUntil([&] { return !checking() && view->isShowingFeedback(); });
    runEventLoop(0);
    steps.dragEnter.push_back(turns.takeLongestGapMSecs());

    QCoreApplication::postEvent(view->viewport(),
                                new QDropEvent(QPointF(10, 10), Qt::CopyAction, data.get(),
                                               Qt::LeftButton, Qt::NoModifier));
    runEventLoopUntil([&] {
        return !view->isLoading() && view->dataModel()->subjects().size() == expectedSubjects;
    });
    runEventLoop(0);
    steps.drop.push_back(turns.takeLongestGapMSecs());

    runEventLoop(settleMSecs);
    steps.layout.push_back(turns.takeLongestGapMSecs());

    if (view->model()->rowCount() != expectedSubjects)
        qFatal("expected %d rows", expectedSubjects);
    view->scrollToTop();
    view->viewport()->repaint();
    steps.scrollToBottom.push_back(BenchData::elapsedMSecs([view] {
        view->scrollToBottom();
        view->viewport()->repaint();
    }));
}

int benchSubjects(const QDir &dir, int subjects)
{
    BenchData::Shape shape;
    shape.rows = 4;
    shape.storyBytes = 150;
    const QString path = dir.filePath(QStringLiteral("subjects.dat"));
    BenchData::writeBytes(path, BenchData::generate(subjects, shape));
    // The scorer worked on this file before: the window selects its subjects again.
    appSettings()->setValue(SettingsKeys::lastSubject, path);

    SubjectSteps steps;
    for (int run = 0; run < runs; ++run)
        measureSubjectSteps(path, subjects, steps);

    std::printf("one file of %d subjects, %.1f MB, medians of %d runs\n", subjects,
                double(QFileInfo(path).size()) / 1e6, runs);
    BenchData::report("subjects: drag-enter, longest gap", BenchData::median(steps.dragEnter),
                      "ms");
    BenchData::report("subjects: drop, longest gap", BenchData::median(steps.drop), "ms");
    BenchData::report("subjects: layout after the drop, longest gap",
                      BenchData::median(steps.layout), "ms");
    BenchData::report("subjects: scroll to bottom until painted",
                      BenchData::median(steps.scrollToBottom), "ms");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchGui::offscreenUnlessSet();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.qpa.*=false"));
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));

    if (argc > 1 && QByteArray(argv[1]) == "--subjects") {
        const int subjects = argc > 2 ? QByteArray(argv[2]).toInt() : defaultSubjects;
        if (subjects <= 0)
            qFatal("usage: bench_dropgap --subjects [N]");
        return benchSubjects(QDir(dir.path()), subjects);
    }
    const int fileCount = argc > 2 ? QByteArray(argv[1]).toInt() : defaultFileCount;
    const qint64 fileBytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : defaultFileBytes;
    if (fileCount <= 0 || fileBytes <= 0)
        qFatal("usage: bench_dropgap [COUNT BYTES]");
    const DroppedFiles files = writeFiles(QDir(dir.path()), fileCount, fileBytes);
    qint64 bytes = 0;
    const double rawRead = BenchData::medianMSecs(runs, [&] { bytes = readAll(files.paths); });

    std::vector<double> gaps;
    for (int run = 0; run < runs; ++run)
        gaps.push_back(longestGapOfDrop(files.paths, files.subjects));

    std::printf("%d files, %.1f MB in all, %d subjects, medians of %d runs\n", fileCount,
                double(bytes) / 1e6, files.subjects, runs);
    BenchData::report("raw read of all files", rawRead, "ms");
    BenchData::report("longest gap between event-loop turns", BenchData::median(gaps), "ms");
    BenchData::report("longest gap / raw read of all files", BenchData::median(gaps) / rawRead,
                      "x");
    return 0;
}
