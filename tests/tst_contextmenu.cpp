/*
 * Drives the context menu of a DataView with simulated mouse clicks and automatic answers to its
 * message boxes, then checks the files on disk, the recorded launches, the model and the selection
 * signal. A typical test writes data files into a fresh temporary folder, drops them on the list,
 * clicks the rows it wants and picks a menu entry through choose(). That helper leaves the box
 * texts, titles, default buttons and a signal spy in members, so what a test compares afterwards
 * belongs to its latest choice. The view, the settings and the folder are rebuilt around every
 * test, while the recording launcher lives on and is emptied instead.
 */
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "gui/subjects/filedeleter.h"
#include "gui/subjects/filelauncher.h"
#include "subjectkeytesting.h"
#include "subjectlisttesting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace SubjectListTesting;

namespace {

// Follows the same platform check as the menu is expected to, so the test passes with or without a
// trash. The text is compared exactly, so it has to change together with the menu's wording.
QString deleteEntryText()
{
    return FileDeleter::platformHasTrash() ? QStringLiteral("Move File(s) to Trash")
                                           : QStringLiteral("Delete File(s) permamently");
}

// Holds just the opening of the box text. The file list comes after it, which is why one test
// appends the paths and another uses startsWith().
QString deleteQuestion()
{
    return FileDeleter::platformHasTrash()
               ? QStringLiteral("Do you really want to move the selected files to the trash?")
               : QStringLiteral("Do you really want to permantly delete the selected files?");
}

// The extra column goes last, so its cell is the one given in the fourth argument of row(), as in
// row(a, story1, {}, {yes}).
const QStringList withScored = header + QStringList{QStringLiteral("scored")};
const QStringList withNote = header + QStringList{QStringLiteral("note")};

// Keeps what would have left the program instead of starting it.
class RecordingLauncher : public FileLauncher
{
public:
    // The fixed Windows desktop makes the expected command the explorer.exe one, whatever system
    // the test runs on. The bus connection is named after no real connection, so no session bus is
    // needed.
    RecordingLauncher()
        : FileLauncher(Desktop::Windows, QDBusConnection(QStringLiteral("none")))
    {}

    // Kept in call order, because the tests compare the order of launches with the order of the
    // clicks.
    QList<QPair<QString, QStringList>> programs;
    QList<QUrl> urls;

protected:
    void startProgram(const QString &program, const QStringList &arguments) override
    {
        programs.append({program, arguments});
    }
    void openUrl(const QUrl &url) override { urls.append(url); }
};

} // namespace

class TestContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesInOrder();
    void showInFileManagerStartsOnePerSubject();
    void openHandsFileUrls();
    void deleteRemovesOnlyChosenFiles_data();
    void deleteRemovesOnlyChosenFiles();
    void deleteKeepsOtherSubjectsOfDeletedFile();
    void deleteOnEmptyListDeletesNothing();
    void failedDeletionIsReportedWithItsReason();
    void setScoredWritesFile_data();
    void setScoredWritesFile();
    void setUnscoredWritesFile_data();
    void setUnscoredWritesFile();
    void clearNotesWritesFile_data();
    void clearNotesWritesFile();

private:
    QString write(const QString &name, const QStringList &headerNames,
                  const QList<QStringList> &rows);
    void load(const QStringList &paths);
    void select(const QList<int> &rows);
    int rowOf(const QString &subjectId, const QString &fileName = QString()) const;
    // With the default answer Ok every box that comes up is accepted, so only tests about refusing
    // have to pass an answer.
    void choose(int code, QMessageBox::StandardButton answer = QMessageBox::Ok);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Not read by the tests here. It is held so that the settings exist for as long as the view
    // does.
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataView> m_view;
    // A plain member rather than a pointer: the view is handed its address, and it outlives each
    // view. It also keeps its records from one test to the next, which is why init() clears them.
    RecordingLauncher m_launcher;
    // Watches m_view, so it must go before the view does. It is empty until the first choose() of
    // a test.
    std::unique_ptr<QSignalSpy> m_selectionSignals;
    // Texts in the order the boxes appeared during the latest choose(). The titles and default
    // buttons below run parallel to them.
    QStringList m_boxTexts;
    QStringList m_boxTitles;
    QList<QMessageBox::StandardButton> m_boxDefaults;
};

// Runs before every test function and again before every data row, so no row sees files or
// selections of another.
void TestContextMenu::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    // Deleted files go to a trash of the test's own, not the tester's.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data"))));
    // The variable belongs to the process and stays set after the test. The next init() points it
    // at the new folder, and this has to happen before anything is deleted.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    useDefaultRowFilter();
    m_view = std::make_unique<DataView>();
    m_view->setFileLauncher(&m_launcher);
    // Tall enough to show the few rows a test loads. select() clicks at coordinates and fails if a
    // row lies outside the viewport.
    m_view->resize(400, 600);
    m_view->show();
    // Clicks are delivered by position, so the window has to be laid out and on screen before a
    // test starts.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_launcher.programs.clear();
    m_launcher.urls.clear();
}

// Takes things down in reverse order of use: the spy before the view it watches, the view before
// the settings, and the folder last because settings.ini lies in it.
void TestContextMenu::cleanup()
{
    m_selectionSignals.reset();
    m_view.reset();
    m_settings.reset();
    m_dir.reset();
}

// The returned path is what the tests load and read back later. A name may include a subfolder,
// such as kept/k.dat, which the test then creates first.
QString TestContextMenu::write(const QString &name, const QStringList &headerNames,
                               const QList<QStringList> &rows)
{
    return writeFile(m_dir->filePath(name), table(headerNames, rows));
}

// Passes all paths in a single drop, as a user dragging several files would, and fails if that
// brings up a message box. A failed QVERIFY returns from this helper only, so the calling test
// still runs on.
void TestContextMenu::load(const QStringList &paths)
{
    QMimeData data;
    data.setUrls(fileUrls(paths));
    // Has to exist before the drop, since a modal box would otherwise wait inside that call for an
    // answer nobody gives.
    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    QVERIFY(answerer.texts.isEmpty());
}

// The first click has no modifier and so starts a new selection; the later ones hold Ctrl and add
// to it. The order of the given rows therefore becomes the order of selection, which several tests
// rely on.
void TestContextMenu::select(const QList<int> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QRect rect = m_view->visualRect(m_view->model()->index(rows.at(i), 0));
        // Catches a row that is scrolled out of sight here, rather than letting a click miss it
        // and a later comparison fail for no visible reason.
        QVERIFY(m_view->viewport()->rect().contains(rect.center()));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
    }
}

// Returns the first row whose subject matches, and any file will do if fileName is empty. The null
// check covers the placeholder row, which has no record behind it. The result is -1 if nothing
// matches.
int TestContextMenu::rowOf(const QString &subjectId, const QString &fileName) const
{
    for (int row = 0; row < m_view->model()->rowCount(); ++row) {
        const SubjectFile *subject = DataModel::subjectFile(m_view->model()->index(row, 0));
        if (subject && subject->subjectId == subjectId &&
            (fileName.isEmpty() || QFileInfo(subject->filePath).fileName() == fileName))
            return row;
    }
    return -1;
}

// Opens the menu by a right click on the list and picks the entry.
void TestContextMenu::choose(int code, QMessageBox::StandardButton answer)
{
    // A new spy for every choice, made after the rows were clicked, so the signals those clicks
    // caused are not in the count.
    m_selectionSignals =
        std::make_unique<QSignalSpy>(m_view.get(), &DataView::selectionChangedSignal);
    // Both helpers must be in place before the menu opens, because the menu and its boxes run
    // inside openContextMenu() and would block it.
    MenuChooser chooser(code);
    ModalBoxAnswerer answerer(answer);
    openContextMenu(m_view.get());
    // No recorded entries would mean that no menu came up, and the checks after it would then
    // prove nothing.
    QVERIFY(!chooser.entries.isEmpty());
    // Copied out because the answerer ends with this function.
    m_boxTexts = answerer.texts;
    m_boxTitles = answerer.titles;
    m_boxDefaults = answerer.defaultButtons;
}

// Runs on an empty list and expects all six entries to be enabled even so. It uses MenuChooser
// directly instead of choose(), since it needs the entries themselves.
void TestContextMenu::entriesInOrder()
{
    MenuChooser chooser(None);
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);
    openContextMenu(m_view.get());

    QStringList texts;
    QList<int> codes;
    QList<bool> icons;
    for (const MenuEntry &entry : std::as_const(chooser.entries)) {
        texts.append(entry.text);
        codes.append(entry.code);
        icons.append(entry.hasIcon);
        QVERIFY(entry.enabled);
    }
    QCOMPARE(
        texts,
        QStringList({QStringLiteral("Show File Explorer/Finder"), QStringLiteral("Open File(s)"),
                     deleteEntryText(), QStringLiteral("Set \"scored\""),
                     QStringLiteral("Set \"unscored\""), QStringLiteral("Clear all notes")}));
    // The codes do not follow the position in the menu: the third entry, deletion, has code 4 and
    // the fourth has code 5. Code that acts on a choice must go by the code, not the place.
    QCOMPARE(codes, QList<int>({0, 1, 4, 5, 2, 3}));
    QCOMPARE(icons, QList<bool>({false, false, false, true, true, true}));
    QCOMPARE(chooser.separatorsAfter, QList<int>{3});
    // Closed without a choice: nothing happens.
    QCOMPARE(selection.count(), 0);
}

// Subjects 1 and 2 share a.dat and 3 is in b.dat, so they are rows 0, 1 and 2. Clicking 2, 0, 1
// must start the program for b, a and a: in click order, and twice for the shared file.
void TestContextMenu::showInFileManagerStartsOnePerSubject()
{
    const QString a = write(QStringLiteral("a.dat"), header,
                            {row(QStringLiteral("1"), QStringLiteral("story1")),
                             row(QStringLiteral("2"), QStringLiteral("story1"))});
    const QString b = write(QStringLiteral("b.dat"), header,
                            {row(QStringLiteral("3"), QStringLiteral("story1"))});
    load({a, b});
    select({2, 0, 1});

    choose(Show);

    // The switch and the path form one single argument, and only the path has its slashes turned:
    // /tmp/a.dat becomes "/select,\tmp\a.dat". The copy is needed because replace() works in
    // place.
    const auto explorer = [](const QString &path) {
        return QPair<QString, QStringList>(
            QStringLiteral("explorer.exe"),
            {QStringLiteral("/select,") +
             QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'))});
    };
    QCOMPARE(m_launcher.programs,
             (QList<QPair<QString, QStringList>>{explorer(b), explorer(a), explorer(a)}));
    QVERIFY(m_launcher.urls.isEmpty());
    // One choice sends one signal however many rows are selected, and its first argument carries
    // the indexes of all three.
    QCOMPARE(m_selectionSignals->count(), 1);
    QCOMPARE(m_selectionSignals->first().first().value<QModelIndexList>().size(), 3);
}

// The file names contain a blank and a '#', which have to survive the way into a URL. In a URL put
// together as plain text, '#' would start a fragment and cut the path short.
void TestContextMenu::openHandsFileUrls()
{
    const QString a = write(QStringLiteral("a b.dat"), header,
                            {row(QStringLiteral("1"), QStringLiteral("story1"))});
    const QString b = write(QStringLiteral("b#.dat"), header,
                            {row(QStringLiteral("2"), QStringLiteral("story1"))});
    load({a, b});
    select({1, 0});

    choose(Open);

    QCOMPARE(m_launcher.urls, QList<QUrl>({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)}));
    // Turning the URL back into a path proves that the '#' stayed part of the file name.
    QCOMPARE(m_launcher.urls.first().toLocalFile(), b);
    QVERIFY(m_launcher.programs.isEmpty());
    QCOMPARE(m_selectionSignals->count(), 1);
}

void TestContextMenu::deleteRemovesOnlyChosenFiles_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("ok") << QMessageBox::Ok;
    QTest::newRow("cancel") << QMessageBox::Cancel;
}

// Picks the outer two of three files, c before a, and leaves b between them as the one that must
// not be touched. Both answers share the checks of the question itself.
void TestContextMenu::deleteRemovesOnlyChosenFiles()
{
    QFETCH(QMessageBox::StandardButton, answer);
    const QString a = write(QStringLiteral("a.dat"), header,
                            {row(QStringLiteral("1"), QStringLiteral("story1"))});
    const QString b = write(QStringLiteral("b.dat"), header,
                            {row(QStringLiteral("2"), QStringLiteral("story1"))});
    const QString c = write(QStringLiteral("c.dat"), header,
                            {row(QStringLiteral("3"), QStringLiteral("story1"))});
    const QByteArray cBytes = readFile(c);
    load({a, b, c});
    select({2, 0});

    choose(Delete, answer);

    // The files are listed in click order, c first, not in list order. Only the first box is
    // compared, so this test says nothing about boxes that may follow.
    QCOMPARE(m_boxTexts.first(), deleteQuestion() + QStringLiteral("\n\n   -> ") +
                                     QDir::toNativeSeparators(c) + QStringLiteral("\n   -> ") +
                                     QDir::toNativeSeparators(a));
    QCOMPARE(m_boxTitles.first(), QStringLiteral("Quillmar"));
    // Cancel is the default, so a hasty press of Enter deletes nothing.
    QCOMPARE(m_boxDefaults.first(), QMessageBox::Cancel);
    QCOMPARE(m_selectionSignals->isEmpty(), false);
    if (answer == QMessageBox::Ok) {
        QVERIFY(!QFile::exists(a));
        QVERIFY(!QFile::exists(c));
        QCOMPARE(readFile(b), table(header, {row(QStringLiteral("2"), QStringLiteral("story1"))}));
        // A joined key is the subject id followed directly by the file name, so subject 2 of b.dat
        // reads "2b.dat".
        QCOMPARE(SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys()),
                 QStringList{QStringLiteral("2b.dat")});
    } else {
        QVERIFY(QFile::exists(a));
        QCOMPARE(readFile(c), cBytes);
        QCOMPARE(m_view->dataModel()->subjects().size(), 3);
    }
}

// Deletion acts on whole files, but the list loses just the chosen subjects. A and B share f.dat:
// choosing A removes the file from disk, while B stays listed.
void TestContextMenu::deleteKeepsOtherSubjectsOfDeletedFile()
{
    const QString f = write(QStringLiteral("f.dat"), header,
                            {row(QStringLiteral("A"), QStringLiteral("story1")),
                             row(QStringLiteral("B"), QStringLiteral("story1"))});
    const QString g = write(QStringLiteral("g.dat"), header,
                            {row(QStringLiteral("C"), QStringLiteral("story1"))});
    const QByteArray gBytes = readFile(g);
    load({f, g});
    select({rowOf(QStringLiteral("A"))});

    choose(Delete);

    QVERIFY(!QFile::exists(f));
    QCOMPARE(readFile(g), gBytes);
    QCOMPARE(SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys()),
             QStringList({QStringLiteral("Bf.dat"), QStringLiteral("Cg.dat")}));
    // The first subject is now B. Its one row is still held in memory although its file is gone.
    QCOMPARE(m_view->dataModel()->subjects().first().rows.size(), 1);
}

// The file is written but never loaded, so it stands for whatever else lies in the folder. The
// question still comes up and the signal is still sent, and the single remaining row is the
// placeholder.
void TestContextMenu::deleteOnEmptyListDeletesNothing()
{
    const QString lonely = write(QStringLiteral("x.dat"), header,
                                 {row(QStringLiteral("1"), QStringLiteral("story1"))});
    choose(Delete);
    QCOMPARE(m_boxTexts.size(), 1);
    QVERIFY(QFile::exists(lonely));
    QCOMPARE(m_view->model()->rowCount(), 1);
    QCOMPARE(m_selectionSignals->count(), 1);
}

// On Unix, removing a file needs write permission on its folder, not on the file. One file sits in
// a folder made read-only and the other does not, so a single choice has both a failure and a
// success.
void TestContextMenu::failedDeletionIsReportedWithItsReason()
{
    if (geteuid() == 0)
        QSKIP("root may delete files from a read-only folder");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("kept")));
    const QString kept = write(QStringLiteral("kept/k.dat"), header,
                               {row(QStringLiteral("1"), QStringLiteral("story1"))});
    const QString gone = write(QStringLiteral("g.dat"), header,
                               {row(QStringLiteral("2"), QStringLiteral("story1"))});
    const QString folder = m_dir->filePath(QStringLiteral("kept"));
    const QByteArray keptBytes = readFile(kept);
    load({kept, gone});
    select({rowOf(QStringLiteral("1")), rowOf(QStringLiteral("2"))});
    // Reading and entering the folder stay allowed, so the file can still be found and read; only
    // changes to the folder's entries are refused.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    choose(Delete);
    // Restored before the first comparison, because a failing one leaves the function at once and
    // the temporary folder could then not be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Asked, then (a file in a read-only folder cannot go to the trash either)
    // asked again, then told.
    QCOMPARE(m_boxTexts.size(), 3);
    QVERIFY(m_boxTexts.first().startsWith(deleteQuestion()));
    // Names the file without its folder and adds the system's reason. Only k.dat is listed,
    // because g.dat was deleted successfully.
    QCOMPARE(m_boxTexts.last(), QStringLiteral("The following files could not be deleted:\n\n"
                                               "   -> k.dat") +
                                    QStringLiteral(":\n          Permission denied"));
    QCOMPARE(readFile(kept), keptBytes);
    QVERIFY(!QFile::exists(gone));
}

// Gives the whole file before and after, so changes to other rows or to the order show up too. The
// last column is the value ScoredRole must return afterwards.
void TestContextMenu::setScoredWritesFile_data()
{
    QTest::addColumn<QStringList>("headerBefore");
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QStringList>("headerAfter");
    QTest::addColumn<QList<QStringList>>("after");
    QTest::addColumn<int>("scored");

    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString story1 = QStringLiteral("story1");
    const QString story2 = QStringLiteral("story2");
    const QString other = QStringLiteral("practice");
    const QString yes = QStringLiteral("true");
    // The missing column is added to every row, but "true" goes to the first story alone. The
    // practice row before it is no story and stays empty, as does story2.
    QTest::newRow("one subject, no column")
        << header << QList<QStringList>{row(a, other), row(a, story1), row(a, story2)} << withScored
        << QList<QStringList>{row(a, other, {}, {QString()}), row(a, story1, {}, {yes}),
                              row(a, story2, {}, {QString()})}
        << 1;
    QTest::newRow("one subject, column")
        << withScored << QList<QStringList>{row(a, story1, {}, {QStringLiteral("false")})}
        << withScored << QList<QStringList>{row(a, story1, {}, {yes})} << 1;
    // B's rows come first and alternate with A's. They must keep their places and gain just an
    // empty cell.
    QTest::newRow("two subjects, interleaved")
        << header
        << QList<QStringList>{row(b, story1), row(a, story1), row(b, story2), row(a, story2)}
        << withScored
        << QList<QStringList>{row(b, story1, {}, {QString()}), row(a, story1, {}, {yes}),
                              row(b, story2, {}, {QString()}), row(a, story2, {}, {QString()})}
        << 1;
    // Without a story there is nothing to mark, so the file does not even gain the column.
    QTest::newRow("no stories") << header << QList<QStringList>{row(a, other)} << header
                                << QList<QStringList>{row(a, other)} << 0;
}

void TestContextMenu::setScoredWritesFile()
{
    QFETCH(QStringList, headerBefore);
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, headerAfter);
    QFETCH(QList<QStringList>, after);
    QFETCH(int, scored);
    const QString path = write(QStringLiteral("s.dat"), headerBefore, before);
    load({path});
    // The row is looked up because the list sorts by key, not by place in the file: A is row 0
    // even where B comes first in the file.
    const int row = rowOf(QStringLiteral("A"));
    select({row});

    choose(Scored);

    QCOMPARE(readFile(path), table(headerAfter, after));
    QCOMPARE(m_view->model()->index(row, 0).data(DataModel::ScoredRole).toInt(), scored);
    QVERIFY(m_boxTexts.isEmpty());
    QCOMPARE(m_selectionSignals->count(), 1);
}

// The column disappears once no row in the file has a value in it, and stays while another subject
// still has one.
void TestContextMenu::setUnscoredWritesFile_data()
{
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QStringList>("headerAfter");
    QTest::addColumn<QList<QStringList>>("after");

    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString story = QStringLiteral("story1");
    const QString yes = QStringLiteral("true");
    QTest::newRow("one subject") << QList<QStringList>{row(a, story, {}, {yes}),
                                                       row(a, story, {}, {QString()})}
                                 << header << QList<QStringList>{row(a, story), row(a, story)};
    QTest::newRow("two subjects, both scored")
        << QList<QStringList>{row(b, story, {}, {yes}), row(a, story, {}, {yes})} << withScored
        << QList<QStringList>{row(b, story, {}, {yes}), row(a, story, {}, {QString()})};
    // B's cell is empty, so clearing A leaves the column without values, and it is removed from
    // B's row as well.
    QTest::newRow("two subjects, only this one scored")
        << QList<QStringList>{row(b, story, {}, {QString()}), row(a, story, {}, {yes})} << header
        << QList<QStringList>{row(b, story), row(a, story)};
}

void TestContextMenu::setUnscoredWritesFile()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, headerAfter);
    QFETCH(QList<QStringList>, after);
    const QString path = write(QStringLiteral("u.dat"), withScored, before);
    load({path});
    const int row = rowOf(QStringLiteral("A"));
    select({row});
    // Makes sure the subject starts out scored, so that the 0 at the end is the work of the menu
    // entry.
    QCOMPARE(m_view->model()->index(row, 0).data(DataModel::ScoredRole).toInt(), 1);

    choose(Unscored);

    QCOMPARE(readFile(path), table(headerAfter, after));
    QCOMPARE(m_view->model()->index(row, 0).data(DataModel::ScoredRole).toInt(), 0);
    QCOMPARE(m_selectionSignals->count(), 1);
}

// Notes follow the same column rule as the scored mark: clearing the last one drops the column,
// while B's remaining "see" keeps it.
void TestContextMenu::clearNotesWritesFile_data()
{
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("headerAfter");
    QTest::addColumn<QList<QStringList>>("after");

    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString story = QStringLiteral("story1");
    const QString see = QStringLiteral("see");
    const QList<QStringList> single{row(a, story, {}, {see}), row(a, story, {}, {QString()})};
    const QList<QStringList> both{row(b, story, {}, {see}), row(a, story, {}, {see})};
    QTest::newRow("one subject") << single << QMessageBox::Ok << header
                                 << QList<QStringList>{row(a, story), row(a, story)};
    QTest::newRow("one subject, cancelled") << single << QMessageBox::Cancel << withNote << single;
    QTest::newRow("two subjects") << both << QMessageBox::Ok << withNote
                                  << QList<QStringList>{row(b, story, {}, {see}),
                                                        row(a, story, {}, {QString()})};
}

void TestContextMenu::clearNotesWritesFile()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, headerAfter);
    QFETCH(QList<QStringList>, after);
    const QString path = write(QStringLiteral("n.dat"), withNote, before);
    load({path});
    const int row = rowOf(QStringLiteral("A"));
    select({row});

    choose(ClearNotes, answer);

    // Comparing the whole list also proves that exactly one box was shown.
    QCOMPARE(m_boxTexts, QStringList{QStringLiteral("Do you really want to permanently delete the "
                                                    "notes for the selected files?")});
    QCOMPARE(m_boxTitles, QStringList{QStringLiteral("Quillmar")});
    QCOMPARE(m_boxDefaults, QList<QMessageBox::StandardButton>{QMessageBox::Cancel});
    QCOMPARE(readFile(path), table(headerAfter, after));
    QCOMPARE(m_view->model()->index(row, 0).data(DataModel::HasNotesRole).toBool(),
             answer != QMessageBox::Ok);
    // Holds for both answers: the signal is sent once even if the user cancels and the file stays
    // as it was.
    QCOMPARE(m_selectionSignals->count(), 1);
}

// Creates the application object that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
