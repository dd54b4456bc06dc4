// The cost of one character typed into the response editor of the real main
// window, on the window's thread: the write-back into the record, the journal
// entry, the hand-over to the save worker, the highlighting of the codes and
// the word count; and the time until the worker has the typed text on disk.
// Measured on files of 20 MB (200 subjects) and 200 MB (2,000 subjects), on a
// typical single-subject file and on files of very many columns (a hundred
// thousand, or ten thousand of one name), where a save that lined up the
// columns pairwise took minutes; prints medians and the longest keystroke.
// Painting is left out: it happens later, once per frame, not per keystroke.
// The change journal is on unless QUILLMAR_NO_HISTORY is set; with it on, the
// growth of the journal per 1,000 typed characters is measured too.

#include "benchdata.h"
#include "benchgui.h"
#include "core/history/changejournal.h"
#include "core/history/journallocation.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/coding/responseedit.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int codeGroups = 4;
constexpr int codesPerGroup = 10;

// The default columns and an empty note; the stories hold two of the codes.
QByteArray generateFile(int subjects, int rowsPerSubject)
{
    BenchData::Shape shape;
    shape.rows = rowsPerSubject;
    shape.sentence = "Der Mann sah aus dem Fenster =aff1 und dachte an seine Familie =ach2";
    shape.columns = BenchData::Columns::Note;
    return BenchData::generate(subjects, shape);
}

// One subject of a few rows with columns extra columns after the required
// ones, each named by name(i).
template<typename Name>
QByteArray generateWideFile(int columns, Name name)
{
    QByteArray header = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse";
    QByteArray cells;
    for (int i = 0; i < columns; ++i) {
        header += '\t' + name(i);
        cells += "\tv";
    }
    QByteArrayList lines = {header};
    for (int row = 0; row < 3; ++row)
        lines.append("2024-05-01\t10:00:00\t1\t1\t1\tstories\t" +
                     (row == 0 ? QByteArray("story1") : "trial" + QByteArray::number(row)) +
                     "\tHe took the boat" + cells);
    return lines.join("\r\n");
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

// Files are read on worker threads: the subjects are there once loading ends.
void dropFile(DataView *view, const QString &path)
{
    const auto data = BenchGui::filesMimeData({path});
    BenchGui::sendDragEnter(view->viewport(), data.get());
    BenchGui::sendDrop(view->viewport(), data.get());
    BenchGui::waitWhile([view] { return view->isLoading(); });
}

void typeCharacter(QWidget *editor, char character)
{
    const QString text(QLatin1Char{character});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

struct Figures
{
    double keystroke;
    double longestKeystroke;
    double written;
    double rawWrite;
};

// Opens the first story of the file's first subject in a fresh window and
// types into its response. The window's thread is timed per keystroke; the
// save worker writes meanwhile, and the time it takes after the last
// keystroke until the typed text is on disk is timed as well.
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
    QByteArray typed;
    for (int i = 0; i < keystrokes; ++i) {
        const char character = char('a' + i % 26);
        typed += character;
        keystrokeTimes.push_back(
            BenchData::elapsedMSecs([&] { typeCharacter(editor, character); }));
    }
    const double written = BenchData::elapsedMSecs([view] { view->dataModel()->finishSaves(); });
    // A figure of keystrokes that never reached the file would be worthless.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains(typed)) {
        std::fprintf(stderr, "the typed text is not in %s\n", qPrintable(path));
        std::exit(1);
    }

    const QString rawPath = path + QStringLiteral(".raw");
    const double rawWrite = BenchData::medianMSecs(std::min(keystrokes, 15),
                                                   [&] { BenchData::writeBytes(rawPath, bytes); });
    return {BenchData::median(keystrokeTimes),
            *std::max_element(keystrokeTimes.cbegin(), keystrokeTimes.cend()), written, rawWrite};
}

// Journal bytes once the window is closed (its log is then folded into it).
qint64 journalBytes(const QString &path)
{
    const QString journal = JournalLocation::besideDataFile(path);
    return QFileInfo(journal).size() + QFileInfo(journal + QStringLiteral("-wal")).size();
}

// 1,000 characters typed as a scorer types: bursts of 20, each ended by a
// cursor move as a pause or a click would end it.
qint64 journalGrowthPer1000Characters(const QString &path)
{
    // The first change makes the journal, with the originals of every story.
    {
        MainWindow window;
        window.show();
        auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
        dropFile(view, path);
        view->setCurrentIndex(view->model()->index(0, 0));
        typeCharacter(window.findChild<ResponseEdit *>(QStringLiteral("responseEdit")), 'a');
    }
    const qint64 before = journalBytes(path);
    {
        MainWindow window;
        window.show();
        auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
        dropFile(view, path);
        view->setCurrentIndex(view->model()->index(0, 0));
        auto *editor = window.findChild<ResponseEdit *>(QStringLiteral("responseEdit"));
        for (int burst = 0; burst < 50; ++burst) {
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(editor, &end);
            for (int i = 0; i < 20; ++i)
                typeCharacter(editor, char('a' + i % 26));
        }
    }
    return journalBytes(path) - before;
}

void report(const char *name, const QByteArray &bytes, int keystrokes, const Figures &figures)
{
    std::printf("%-28s %8.2f MB  %8.2f ms per keystroke (median of %d)  longest %8.2f ms  "
                "on disk %8.2f ms after the last  raw write %7.2f ms  = %5.1f x raw write\n",
                name, double(bytes.size()) / 1e6, figures.keystroke, keystrokes,
                figures.longestKeystroke, figures.written, figures.rawWrite,
                figures.keystroke / figures.rawWrite);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchGui::offscreenUnlessSet();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.qpa.*=false"));
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    useCodes();
    // The letters typed change the participant's words; protected, each
    // keystroke would be undone and nothing saved.
    appSettings()->setValue(SettingsKeys::protectParticipantText, false);

    const QString largePath = dir.filePath(QStringLiteral("subjects.dat"));
    const QByteArray large = generateFile(200, 750);
    BenchData::writeBytes(largePath, large);
    const QString hugePath = dir.filePath(QStringLiteral("subjects2000.dat"));
    const QByteArray huge = generateFile(2000, 750);
    BenchData::writeBytes(hugePath, huge);
    const QString smallPath = dir.filePath(QStringLiteral("single.dat"));
    const QByteArray small = generateFile(1, 400);
    BenchData::writeBytes(smallPath, small);

    const QString widePath = dir.filePath(QStringLiteral("wide.dat"));
    const QByteArray wide =
        generateWideFile(100000 - 8, [](int i) { return "c" + QByteArray::number(i); });
    BenchData::writeBytes(widePath, wide);
    const QString repeatedPath = dir.filePath(QStringLiteral("repeated.dat"));
    const QByteArray repeated = generateWideFile(10000, [](int) { return QByteArray("x"); });
    BenchData::writeBytes(repeatedPath, repeated);

    constexpr int largeKeystrokes = 31;
    constexpr int smallKeystrokes = 201;
    constexpr int wideKeystrokes = 15;
    report("200 subjects in one file", large, largeKeystrokes,
           measure(largePath, large, largeKeystrokes));
    report("2,000 subjects in one file", huge, largeKeystrokes,
           measure(hugePath, huge, largeKeystrokes));
    report("one subject", small, smallKeystrokes, measure(smallPath, small, smallKeystrokes));
    report("100,000 columns", wide, wideKeystrokes, measure(widePath, wide, wideKeystrokes));
    report("10,000 columns of one name", repeated, wideKeystrokes,
           measure(repeatedPath, repeated, wideKeystrokes));
    if (ChangeJournal::isEnabled()) {
        const QString growthPath = dir.filePath(QStringLiteral("growth.dat"));
        BenchData::writeBytes(growthPath, small);
        std::printf("journal growth per 1000 typed characters: %.1f KB (50 bursts of 20 "
                    "characters)\n",
                    double(journalGrowthPer1000Characters(growthPath)) / 1000.0);
    }
    return 0;
}
