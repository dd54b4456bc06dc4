// The cost of one character typed into the response editor of the real main
// window, on the window's thread: the write-back into the record, the journal
// entry, the hand-over to the save worker, the highlighting of the codes and
// the word count; and the time until the worker has the typed text on disk.
// Measured on files of 20 MB (200 subjects) and 200 MB (2,000 subjects), on a
// typical single-subject file and on files of very many columns (a hundred
// thousand, or ten thousand of one name), where a save that lined up the
// columns pairwise took minutes; prints medians and the longest keystroke.
// Painting is left out: it happens later, once per frame, not per keystroke.
// The change journal is on unless QUILLMAR_NO_HISTORY is set; with it on, its
// size after the first change of each file, as a ratio of the file, and its
// growth per 1,000 typed characters are measured too, the latter also on a
// scoring day's shape: stories of 1.5 KB of prose, 60 bursts of " =ach1"
// typed into each at places all over the story.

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

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <tuple>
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
    // The first change of the file makes its journal, with every story's
    // original; measured apart from the typing that follows.
    double firstChange;
    double firstChangeWritten;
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

    QByteArray typed = "-";
    const double firstChange = BenchData::elapsedMSecs([&] { typeCharacter(editor, '-'); });
    const double firstChangeWritten =
        BenchData::elapsedMSecs([view] { view->dataModel()->finishSaves(); });

    std::vector<double> keystrokeTimes;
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
    return {firstChange,
            firstChangeWritten,
            BenchData::median(keystrokeTimes),
            *std::max_element(keystrokeTimes.cbegin(), keystrokeTimes.cend()),
            written,
            rawWrite};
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

constexpr int dayStoriesPerSubject = 6;

// The stories of a scoring day, six per subject, 1.5 KB of prose drawn from
// a vocabulary, as differing from story to story as participants' do.
QByteArray generateDayFile(int stories)
{
    const QByteArrayList words =
        QByteArray(
            "the a he she they was were had his her their and but then when after before into of "
            "to in on at with from man woman boy girl father mother friend teacher doctor captain "
            "ship boat house room window door street city field river storm night morning day "
            "looked thought wanted tried hoped worked waited talked walked sailed wrote read saw "
            "knew felt said asked told decided remembered finished started won lost found left "
            "happy sad proud tired afraid sure quiet long old new young great small hard good "
            "family future plan work prize letter news picture problem answer race game exam job "
            "very still again soon never always together alone because although so that while")
            .split(' ');
    QRandomGenerator random(28);
    QByteArrayList lines = {BenchData::header(BenchData::Columns::Note)};
    for (int story = 0; story < stories; ++story) {
        QByteArray text;
        while (text.size() < 1500) {
            QByteArray sentence = words.at(random.bounded(words.size()));
            sentence[0] = char(std::toupper(sentence.at(0)));
            for (int word = random.bounded(6, 16); word > 0; --word)
                sentence += ' ' + words.at(random.bounded(words.size()));
            text += sentence + ". ";
        }
        const QByteArray number = QByteArray::number(story % dayStoriesPerSubject + 1);
        lines.append("091016\t10:22:10\t1\t" +
                     QByteArray::number(1000 + story / dayStoriesPerSubject) + "\t5.0.4.0\t1\t" +
                     number + "\tstories\tstory" + number + "\t0\t0\t1500\t0\t" + text.trimmed() +
                     "\t1\t400\t3\tB1.jpg\t0\t4\tW2.jpeg\t250\t0\t0.85\t");
    }
    return lines.join("\r\n");
}

// Types " =ach1" into the response at 60 places of every story, each burst
// ended by a key that moves the cursor, as a click at the next place would
// end it, and marks each subject scored before the next; the first change,
// which makes the journal, comes before. Returns the growth per 1,000
// characters in bytes, and the times the window's thread took per key.
struct Day
{
    double growth;
    std::vector<double> keys;
};

Day journalGrowthOfADay(const QString &path, int stories)
{
    std::vector<double> keys;
    constexpr int bursts = 60;
    const QByteArray typed = " =ach1";
    {
        MainWindow window;
        window.show();
        auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
        dropFile(view, path);
        view->setCurrentIndex(view->model()->index(0, 0));
        typeCharacter(window.findChild<ResponseEdit *>(QStringLiteral("responseEdit")), '.');
    }
    const qint64 before = journalBytes(path);
    {
        MainWindow window;
        window.show();
        auto *view = window.findChild<DataView *>(QStringLiteral("dataView"));
        dropFile(view, path);
        auto *editor = window.findChild<ResponseEdit *>(QStringLiteral("responseEdit"));
        auto *storyList = window.findChild<QListWidget *>(QStringLiteral("listWidget"));
        auto *markScored = window.findChild<QAction *>(QStringLiteral("actionMarkScored"));
        for (int story = 0; story < stories; ++story) {
            if (story % dayStoriesPerSubject == 0) {
                // Left unscored, the subject would ask whether to mark it.
                if (story > 0)
                    markScored->trigger();
                view->setCurrentIndex(view->model()->index(story / dayStoriesPerSubject, 0));
            }
            storyList->setCurrentRow(story % dayStoriesPerSubject);
            for (int burst = 0; burst < bursts; ++burst) {
                QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
                QApplication::sendEvent(editor, &home);
                // After a word, spread over the story from its start to its end.
                const QString text = editor->toPlainText();
                const qsizetype place = text.indexOf(u' ', text.size() * burst / bursts);
                QTextCursor cursor = editor->textCursor();
                cursor.setPosition(int(place == -1 ? text.size() : place));
                editor->setTextCursor(cursor);
                for (const char character : typed)
                    keys.push_back(
                        BenchData::elapsedMSecs([&] { typeCharacter(editor, character); }));
            }
        }
        view->dataModel()->finishSaves();
    }
    const qint64 characters = qint64(stories) * bursts * typed.size();
    return {double(journalBytes(path) - before) * 1000.0 / double(characters), keys};
}

void report(const char *name, const QByteArray &bytes, int keystrokes, const Figures &figures)
{
    std::printf("%-28s %8.2f MB  %8.2f ms per keystroke (median of %d)  longest %8.2f ms  "
                "on disk %8.2f ms after the last  raw write %7.2f ms  = %5.1f x raw write\n",
                name, double(bytes.size()) / 1e6, figures.keystroke, keystrokes,
                figures.longestKeystroke, figures.written, figures.rawWrite,
                figures.keystroke / figures.rawWrite);
    std::printf("first change, %s: %8.2f ms on the window's thread  on disk %8.2f ms after it\n",
                name, figures.firstChange, figures.firstChangeWritten);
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
    // A tenth of the day's 300 stories: each story's bursts are what the
    // journal grows by, and the whole day would take minutes of typing.
    constexpr int dayStories = 30;
    report("200 subjects in one file", large, largeKeystrokes,
           measure(largePath, large, largeKeystrokes));
    report("2,000 subjects in one file", huge, largeKeystrokes,
           measure(hugePath, huge, largeKeystrokes));
    report("one subject", small, smallKeystrokes, measure(smallPath, small, smallKeystrokes));
    if (ChangeJournal::isEnabled()) {
        for (const auto &[name, path, bytes] :
             {std::tuple{"200 subjects in one file", largePath, large},
              std::tuple{"2,000 subjects in one file", hugePath, huge},
              std::tuple{"one subject", smallPath, small}})
            std::printf("journal after the first change, %s: %.2f MB = %.3f x the data file\n",
                        name, double(journalBytes(path)) / 1e6,
                        double(journalBytes(path)) / double(bytes.size()));
    }
    report("100,000 columns", wide, wideKeystrokes, measure(widePath, wide, wideKeystrokes));
    report("10,000 columns of one name", repeated, wideKeystrokes,
           measure(repeatedPath, repeated, wideKeystrokes));
    if (ChangeJournal::isEnabled()) {
        const QString growthPath = dir.filePath(QStringLiteral("growth.dat"));
        BenchData::writeBytes(growthPath, small);
        std::printf("journal growth per 1000 typed characters: %.1f KB (50 bursts of 20 "
                    "characters)\n",
                    double(journalGrowthPer1000Characters(growthPath)) / 1000.0);
        const QString dayPath = dir.filePath(QStringLiteral("day.dat"));
        BenchData::writeBytes(dayPath, generateDayFile(dayStories));
        Day day = journalGrowthOfADay(dayPath, dayStories);
        std::printf("journal growth per 1000 typed characters, a scoring day: %.1f KB "
                    "(%d stories of 1.5 KB, 60 bursts of \" =ach1\" each)\n",
                    day.growth / 1000.0, dayStories);
        std::sort(day.keys.begin(), day.keys.end());
        std::printf("a scoring day on the window's thread: longest %.2f ms  p99 %.2f ms per key "
                    "(%zu keys)\n",
                    day.keys.back(), day.keys.at(day.keys.size() * 99 / 100), day.keys.size());
    }
    return 0;
}
