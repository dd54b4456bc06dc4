// Measures the subject list with many and large data files: dragging 50 files
// of 1 MB over the list (every file read and checked), dropping them (read,
// checked and loaded again), laying out and painting a list of 2,000 subjects,
// and filtering that list once per typed character. Prints medians.

#include "app/appsettings.h"
#include "app/settingskeys.h"
#include "subjects/datamodel.h"
#include "subjects/dataview.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int runs = 5;

const QStringList columns = {
    QStringLiteral("date"),          QStringLiteral("time"),      QStringLiteral("group"),
    QStringLiteral("subject"),       QStringLiteral("session"),   QStringLiteral("build"),
    QStringLiteral("blocknum"),      QStringLiteral("blockcode"), QStringLiteral("trialnum"),
    QStringLiteral("trialcode"),     QStringLiteral("latency"),   QStringLiteral("correct"),
    QStringLiteral("stimulusitem1"), QStringLiteral("response"),
};

// One Inquisit-like file: rows of subjects in turn, every fourth row a story.
QString writeDataFile(const QString &path, int subjects, int rowsPerSubject, int firstSubject)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray bytes = columns.join(QLatin1Char('\t')).toUtf8();
    for (int s = 0; s < subjects; ++s) {
        for (int r = 0; r < rowsPerSubject; ++r) {
            const bool story = r % 4 == 0;
            const QStringList cells = {
                QStringLiteral("2024-05-01"),
                QStringLiteral("10:%1:00").arg(r % 60, 2, 10, QLatin1Char('0')),
                QStringLiteral("1"),
                QString::number(firstSubject + s),
                QStringLiteral("1"),
                QStringLiteral("6.5.2"),
                QString::number(r / 20 + 1),
                story ? QStringLiteral("storyblock") : QStringLiteral("practiceblock"),
                QString::number(r),
                story ? QStringLiteral("story%1").arg(r) : QStringLiteral("fixation"),
                QString::number(300 + r % 700),
                QStringLiteral("1"),
                QStringLiteral("picture_%1.jpg").arg(r % 12),
                story ? QStringLiteral("The man at the window looks at the sea and thinks of his "
                                       "brother, who left years ago =[aff] and never wrote back.")
                      : QStringLiteral("0"),
            };
            bytes += "\r\n" + cells.join(QLatin1Char('\t')).toUtf8();
        }
    }
    file.write(bytes);
    return path;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, double ms)
{
    std::printf("%-60s %10.2f ms\n", what, ms);
    std::fflush(stdout);
}

QMimeData *urlsOf(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

void dragEnter(DataView &view, const QMimeData *data)
{
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void dragLeave(DataView &view)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(view.viewport(), &event);
}

void dropEvent(DataView &view, const QMimeData *data)
{
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void dropOnto(DataView &view, const QMimeData *data)
{
    dragEnter(view, data);
    dropEvent(view, data);
}

void benchLargeDrop(const QDir &dir)
{
    // 50 files of 10 subjects x 900 rows: about 1 MB each.
    QStringList paths;
    qint64 bytes = 0;
    for (int f = 0; f < 50; ++f) {
        paths.append(
            writeDataFile(dir.filePath(QStringLiteral("large%1.dat").arg(f)), 10, 900, f * 10));
        bytes += QFileInfo(paths.last()).size();
    }
    std::printf("50 files of %.2f MB on average\n", double(bytes) / 50 / (1 << 20));
    const std::unique_ptr<QMimeData> data(urlsOf(paths));

    QList<double> enter;
    QList<double> drop;
    for (int run = 0; run < runs; ++run) {
        DataView view;
        view.resize(400, 800);
        view.show();
        enter.append(timeMs([&] { dragEnter(view, data.get()); }));
        dragLeave(view);
        dragEnter(view, data.get());
        drop.append(timeMs([&] { dropEvent(view, data.get()); }));
        if (view.dataModel()->subjects().size() != 500)
            qFatal("expected 500 subjects, got %lld",
                   qlonglong(view.dataModel()->subjects().size()));
    }
    report("drag enter, 50 x 1 MB (read + check + conflicts)", median(enter));
    report("drop, 50 x 1 MB (read + check + conflicts + load)", median(drop));
}

void benchLongList(const QDir &dir)
{
    // 20 files of 100 subjects x 12 rows (three stories each): 2,000 subjects.
    QStringList paths;
    for (int f = 0; f < 20; ++f) {
        paths.append(
            writeDataFile(dir.filePath(QStringLiteral("list%1.dat").arg(f)), 100, 12, f * 100));
    }
    const std::unique_ptr<QMimeData> data(urlsOf(paths));
    DataView view;
    view.resize(400, 800);
    view.show();
    dropOnto(view, data.get());
    if (view.dataModel()->subjects().size() != 2000)
        qFatal("expected 2000 subjects");

    QList<double> layout;
    QList<double> paint;
    for (int run = 0; run < runs; ++run) {
        layout.append(timeMs([&] { view.doItemsLayout(); }));
        paint.append(timeMs([&] { view.viewport()->grab(); }));
    }
    report("layout of 2,000 subjects (every row's size)", median(layout));
    report("paint of the visible rows of 2,000 subjects", median(paint));

    // Typing a word that no subject holds scans every story; a file name
    // part is found at the first test of each subject.
    for (const QString &word : {QStringLiteral("nowhere"), QStringLiteral("list1")}) {
        QList<double> perCharacter;
        for (int run = 0; run < runs; ++run) {
            for (int length = 1; length <= word.size(); ++length) {
                perCharacter.append(timeMs([&] { view.applyFilter(word.left(length)); }));
            }
            view.applyFilter(QString());
        }
        const QByteArray what =
            QStringLiteral("filter 2,000 subjects per typed character (\"%1\")").arg(word).toUtf8();
        report(what.constData(), median(perCharacter));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::rowFilterField, SettingsKeys::Defaults::rowFilterField);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, SettingsKeys::Defaults::rowFilterRegExp);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    benchLargeDrop(QDir(dir.path()));
    benchLongList(QDir(dir.path()));
    return 0;
}
