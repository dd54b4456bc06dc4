// Dragging 50 data files of 1 MB (or COUNT files of BYTES each, as given)
// onto the subject list of the real main window and dropping them there,
// with the event loop running: the longest time between two turns of the
// loop, which is the longest the window stops answering, against a raw read
// of the same bytes in the same run.
//
//   bench_dropgap [COUNT BYTES]

#include "benchdata.h"
#include "benchgui.h"
#include "core/settings/appsettings.h"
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
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int defaultFileCount = 50;
constexpr qint64 defaultFileBytes = 1000 * 1000;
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

} // namespace

int main(int argc, char *argv[])
{
    BenchGui::offscreenUnlessSet();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.qpa.*=false"));
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));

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
