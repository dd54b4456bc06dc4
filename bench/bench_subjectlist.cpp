// Measures the subject list with many and large data files: dragging 50 files
// of 1 MB over the list (every file read and checked), dropping them (read,
// checked and loaded again), laying out and painting a list of 2,000 subjects,
// and filtering that list once per typed character. Prints medians.

#include "benchdata.h"
#include "benchgui.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives a real DataView with synthetic drag and drop events and times it until its background
// work is done. The drag and drop helpers send an event to the viewport and then run the event
// loop until the view reports that it has finished, so the times cover the whole wait and not just
// the event handler. By default the large drop and the long list are measured on files generated
// in a temporary folder; with --search-file, only typing into the search is measured, on a given
// file.
constexpr int runs = 5;

// The cells in writeDataFile follow this order, so a column added or moved here must change there
// too.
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
    QByteArray bytes = columns.join(QLatin1Char('\t')).toUtf8();
    for (int s = 0; s < subjects; ++s) {
        for (int r = 0; r < rowsPerSubject; ++r) {
            // Twelve rows give stories at rows 0, 4 and 8; 900 rows give 225 of them.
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
            // The line break precedes each row, so the file ends without one.
            bytes += "\r\n" + cells.join(QLatin1Char('\t')).toUtf8();
        }
    }
    BenchData::writeBytes(path, bytes);
    return path;
}

// Pads labels to 60 columns, as those here are longer than the 44 that BenchData::report allows
// for.
void report(const char *what, double ms)
{
    std::printf("%-60s %10.2f ms\n", what, ms);
    std::fflush(stdout);
}

using BenchGui::waitWhile;

// Returns once the first feedback entry no longer reads "checking files..". The text must match
// the view's own exactly: with any other wording the wait would end at once and only the sending
// of the event would be timed. The caller keeps ownership of data.
void dragEnter(DataView &view, const QMimeData *data)
{
    BenchGui::sendDragEnter(view.viewport(), data);
    waitWhile([&view] {
        return view.feedback()->index(0, 0).data(Qt::UserRole).toString() ==
               QStringLiteral("checking files..");
    });
}

void dragLeave(DataView &view)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(view.viewport(), &event);
}

// Does not send a drag enter itself, so that a caller can time the drop alone; dragEnter comes
// first, as in dropOnto.
void dropEvent(DataView &view, const QMimeData *data)
{
    BenchGui::sendDrop(view.viewport(), data);
    waitWhile([&view] { return view.isLoading(); });
}

void dropOnto(DataView &view, const QMimeData *data)
{
    dragEnter(view, data);
    dropEvent(view, data);
}

// The median time of the search per character while word is typed into it.
double typingMSecs(DataView &view, const QString &word)
{
    // Each prefix is one sample: "list1" has 5 prefixes, so 5 runs give 25 times, and the result
    // is the median of those, not the time for the whole word.
    std::vector<double> perCharacter;
    for (int run = 0; run < runs; ++run) {
        for (int length = 1; length <= word.size(); ++length) {
            perCharacter.push_back(
                BenchData::elapsedMSecs([&] { view.applyFilter(word.left(length)); }));
        }
        // Clearing the filter is untimed and lets the first character of the next run start from
        // the full list.
        view.applyFilter(QString());
    }
    return BenchData::median(perCharacter);
}

void benchLargeDrop(const QDir &dir)
{
    // 50 files of 10 subjects x 900 rows: about 1 MB each.
    QStringList paths;
    qint64 bytes = 0;
    for (int f = 0; f < 50; ++f) {
        // Subject numbers start at f * 10, so file 0 has 0 to 9 and file 49 has 490 to 499: the
        // 500 different subjects checked for after the drop.
        paths.append(
            writeDataFile(dir.filePath(QStringLiteral("large%1.dat").arg(f)), 10, 900, f * 10));
        bytes += QFileInfo(paths.last()).size();
    }
    std::printf("50 files of %.2f MB on average\n", double(bytes) / 50 / (1 << 20));
    const auto data = BenchGui::filesMimeData(paths);

    std::vector<double> enter;
    std::vector<double> drop;
    for (int run = 0; run < runs; ++run) {
        // A new view for each run, so that every drop loads into an empty list.
        DataView view;
        view.resize(400, 800);
        view.show();
        enter.push_back(BenchData::elapsedMSecs([&] { dragEnter(view, data.get()); }));
        // Ends the timed drag and enters again untimed, so the drop starts with its files already
        // checked and its time leaves out the wait for that check.
        dragLeave(view);
        dragEnter(view, data.get());
        drop.push_back(BenchData::elapsedMSecs([&] { dropEvent(view, data.get()); }));
        // A drop that loaded only some of the files would look fast, so it stops the program
        // instead of counting.
        if (view.dataModel()->subjects().size() != 500)
            qFatal("expected 500 subjects, got %lld",
                   qlonglong(view.dataModel()->subjects().size()));
    }
    report("drag enter, 50 x 1 MB, until checked (window responsive)", BenchData::median(enter));
    report("drop, 50 x 1 MB, until loaded (window responsive)", BenchData::median(drop));
}

void benchLongList(const QDir &dir)
{
    // 20 files of 100 subjects x 12 rows (three stories each): 2,000 subjects.
    QStringList paths;
    for (int f = 0; f < 20; ++f) {
        paths.append(
            writeDataFile(dir.filePath(QStringLiteral("list%1.dat").arg(f)), 100, 12, f * 100));
    }
    const auto data = BenchGui::filesMimeData(paths);
    DataView view;
    view.resize(400, 800);
    view.show();
    dropOnto(view, data.get());
    if (view.dataModel()->subjects().size() != 2000)
        qFatal("expected 2000 subjects");

    std::vector<double> layout;
    std::vector<double> paint;
    for (int run = 0; run < runs; ++run) {
        layout.push_back(BenchData::elapsedMSecs([&] { view.doItemsLayout(); }));
        // grab renders the viewport before it returns, whereas update would only queue a paint for
        // the event loop. The layout just before it is already done, so it is not counted here.
        paint.push_back(BenchData::elapsedMSecs([&] { view.viewport()->grab(); }));
    }
    report("layout of 2,000 subjects (every row's size)", BenchData::median(layout));
    report("paint of the visible rows of 2,000 subjects", BenchData::median(paint));

    // Typing a word that no subject holds scans every story; a file name
    // part is found at the first test of each subject.
    for (const QString &word : {QStringLiteral("nowhere"), QStringLiteral("list1")}) {
        // The story sentence contains "n" but not "no", so six of the seven prefixes of "nowhere"
        // find nothing in it. "list1" is part of 11 of the 20 file names: list1.dat and list10.dat
        // to list19.dat.
        const QByteArray what =
            QStringLiteral("filter 2,000 subjects per typed character (\"%1\")").arg(word).toUtf8();
        report(what.constData(), typingMSecs(view, word));
    }
}

// Typing a word into the search, one character at a time, over the subjects
// of one file; the first letters match most subjects, the later ones few.
void benchSearch(const QString &path)
{
    DataView view;
    view.resize(400, 800);
    view.show();
    view.openFiles({path});
    waitWhile([&view] { return view.isLoading(); });
    // Counted from the loaded model, while the label of the figure below is fixed text whatever
    // file is given.
    const qsizetype subjects = view.dataModel()->subjects().size();
    std::printf("%lld subjects\n", qlonglong(subjects));
    report("filter per typed character (3,000 subjects of 1.5 KB stories)",
           typingMSecs(view, QStringLiteral("Familie, nicht an die Arbeit. Der Mann zz")));
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform when the QApplication is constructed, so this has to run first.
    BenchGui::offscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp,
                            SettingsKeys::rowFilterRegExp.defaultValue);
    // Keeps debug messages of the default category from adding output time to the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--search-file")) {
        benchSearch(arguments.at(2));
        return 0;
    }
    benchLargeDrop(QDir(dir.path()));
    benchLongList(QDir(dir.path()));
    return 0;
}
