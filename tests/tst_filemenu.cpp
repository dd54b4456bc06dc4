/*
 * Tests how data files get into the main window and what it remembers between runs: the File menu,
 * the open dialog, the recent files, the command line and the last session. start() plays a launch
 * of the program over a settings file in a temporary folder, and stop() closes the window so that
 * it stores its state; the file outlives both, so start, stop, start makes two runs. Most tests
 * prepare data or settings before the launch, act through keys or menu actions, wait for the
 * loading and compare the subjects, the boxes and the stored settings. Where a test opens the
 * settings file with a QSettings of its own, it does so while no window is running.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/recentfiles.h"
#include "gui/mainwindow/recentfilesmenu.h"
#include "gui/subjects/datamodel.h"

#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>

#include <memory>

using namespace CodingWindowTesting;

namespace {

// While alive, answers the first file dialog that opens by typing the names
// into its name field and pressing Return; keeps its filters.
class FileDialogAnswerer
{
public:
    explicit FileDialogAnswerer(QStringList names)
        : m_names(std::move(names))
    {
        // A modal dialog holds up the code that opened it but still runs an event loop, so a timer
        // can reach it. The answerer therefore has to exist before the dialog is opened.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    QStringList nameFilters;
    // Starts as something other than the ExistingFiles the test expects, so a dialog that was not
    // seen cannot pass for the right one.
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    // Lets a test tell whether a dialog came up at all, and keeps later ticks of the timer from
    // answering another one.
    bool answered = false;

private:
    void answer()
    {
        // Null while no modal widget is up or when it is not a file dialog; the timer then tries
        // again 10 ms later.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (answered || !dialog || !dialog->isVisible())
            return;
        // Set before the key is sent, because the timer may fire again while the dialog deals with
        // it.
        answered = true;
        nameFilters = dialog->nameFilters();
        fileMode = dialog->fileMode();
        // The name field is found by the object name it has in Qt's own dialog; a native dialog of
        // the platform has no such child.
        auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QStringList quoted;
        // Qt's dialog takes several files as quoted names with blanks between them, such as
        // "a.dat" "b.iqdat", so each name gets its own quotes.
        for (const QString &name : std::as_const(m_names))
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        nameEdit->setText(quoted.join(QLatin1Char(' ')));
        QTest::keyClick(nameEdit, Qt::Key_Return);
    }

    QStringList m_names;
    QTimer m_timer;
};

// The header promises two columns, date and time, while the row below it has a single field.
const QByteArray brokenFile = "date\ttime\nonly\n";

} // namespace

class TestFileMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileMenuHasItsEntries();
    void openDialogLoadsSeveralFiles();
    void openRefusesWhatADropRefuses_data();
    void openRefusesWhatADropRefuses();
    void recentFilesReopen();
    void missingRecentFileIsGreyedAndTakenOff();
    void clearListEmptiesTheMenu();
    void commandLineFilesOpenAtStart();
    void quitClosesAndKeepsTheSession();
    void sessionReopensItsFiles();
    void sessionNamesMissingAndChangedFilesOnce();
    void sessionNotReopenedWhenSwitchedOff();
    void commandLineFilesReplaceTheSession();
    void firstStartWritesOnlyWindowKeys();
    void restoredWindowFitsTheScreen();

private:
    // The same path for each start() within a test, which is what makes a second start see what
    // the first one left.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    QString dataFile(const QString &name, const QString &subject) const;
    QString brokenDataFile(const QString &name) const;
    // A window over the settings file, as the program makes it at start.
    void start(const QStringList &commandLine = {});
    void stop();
    // Files are read on worker threads: waits until they are loaded and reported.
    void waitForLoading() const;
    QStringList loadedSubjects() const;
    QAction *menuAction(const QString &objectName) const;
    RecentFilesMenu *recentMenu() const;
    // The texts of the boxes a drop of the paths onto a fresh list shows.
    QStringList dropReports(const QStringList &paths);

    // Destroyed in reverse order: window, settings, then the folder that holds the settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<MainWindow> m_window;
};

void TestFileMenu::init()
{
    // Just the folder: each test calls start() itself, so that it can put files and settings in
    // place before the window reads them.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestFileMenu::cleanup()
{
    // Has to come before the folder goes, since closing the window still writes to the settings
    // file in it.
    stop();
    m_dir.reset();
}

QString TestFileMenu::dataFile(const QString &name, const QString &subject) const
{
    return SubjectListTesting::writeFile(
        m_dir->filePath(name),
        table(header, {row(subject, QStringLiteral("story1"), QStringLiteral("A story."))}));
}

QString TestFileMenu::brokenDataFile(const QString &name) const
{
    return SubjectListTesting::writeFile(m_dir->filePath(name), brokenFile);
}

void TestFileMenu::start(const QStringList &commandLine)
{
    // Ends a run still going, so its state is stored before the same file is opened again. On the
    // first call in a test there is nothing to end.
    stop();
    m_settings = std::make_unique<AppSettings>(settingsPath());
    SubjectListTesting::useDefaultRowFilter();
    m_window = std::make_unique<MainWindow>();
    // Geometry and state come back before the window is shown, the files once it is on the screen.
    // An empty command line leaves openAtStart() to reopen the last session, as the session tests
    // show.
    m_window->restoreWindowState();
    m_window->show();
    // If this fails, only start() is left and no files are opened; the calling test goes on,
    // marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->openAtStart(commandLine);
    waitForLoading();
}

void TestFileMenu::waitForLoading() const
{
    const auto *view = m_window->findChild<DataView *>(QStringLiteral("dataView"));
    // Keeps handling events while it waits, so what the worker threads report can arrive. It
    // returns at once when nothing is loading and gives up after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 30000);
}

void TestFileMenu::stop()
{
    // Destroying a window does not send it a close event, so it is closed first;
    // quitClosesAndKeepsTheSession() checks what is stored by then. The window goes before the
    // settings, which it still needs for that.
    if (m_window)
        m_window->close();
    m_window.reset();
    m_settings.reset();
}

QStringList TestFileMenu::loadedSubjects() const
{
    QStringList subjects;
    const auto *model = m_window->findChild<DataView *>(QStringLiteral("dataView"))->dataModel();
    // Kept in the order of the model and not sorted, so that the tests also check the order in
    // which files were opened. A subject "1" from a.dat reads "a.dat/1".
    for (const SubjectFile &subject : model->subjects())
        subjects.append(QFileInfo(subject.filePath).fileName() + QLatin1Char('/') +
                        subject.subjectId);
    return subjects;
}

QAction *TestFileMenu::menuAction(const QString &objectName) const
{
    return m_window->findChild<QAction *>(objectName);
}

RecentFilesMenu *TestFileMenu::recentMenu() const
{
    return m_window->findChild<RecentFilesMenu *>(QStringLiteral("menuOpenRecent"));
}

QStringList TestFileMenu::dropReports(const QStringList &paths)
{
    // A folder and settings of its own keep this window apart from the one under test. The caller
    // runs it before start(), so the two sets of settings do not exist at the same time. The
    // locals are destroyed backwards: window, settings, folder.
    QTemporaryDir otherDir;
    AppSettings otherSettings(otherDir.filePath(QStringLiteral("settings.ini")));
    MainWindow other;
    other.show();
    QMimeData data;
    data.setUrls(SubjectListTesting::fileUrls(paths));
    BoxAnswerer answerer;
    SubjectListTesting::drop(other.findChild<DataView *>(QStringLiteral("dataView"))->viewport(),
                             &data);
    return answerer.texts;
}

void TestFileMenu::fileMenuHasItsEntries()
{
    start();
    auto *fileMenu = m_window->findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(fileMenu);
    QCOMPARE(m_window->menuBar()->actions().first()->menu(), fileMenu);
    QStringList entries;
    // Text and shortcut are joined by a bar, so an entry without a shortcut ends in the bar, as
    // "Open &Recent|" does.
    for (const QAction *action : fileMenu->actions()) {
        if (!action->isSeparator())
            entries.append(action->text() + QLatin1Char('|') + action->shortcut().toString());
    }
    QCOMPARE(entries,
             (QStringList{QStringLiteral("&Open data files…|Ctrl+O"),
                          QStringLiteral("Open &Recent|"), QStringLiteral("&Quit|Ctrl+Q")}));
}

void TestFileMenu::openDialogLoadsSeveralFiles()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.iqdat"), QStringLiteral("2"));
    start();
    FileDialogAnswerer answerer({a, b});
    // Goes through the shortcut, so it also checks that Ctrl+O reaches the action. The call comes
    // back after the dialog has closed, but the files may still be loading then.
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(answerer.answered);
    waitForLoading();
    QCOMPARE(answerer.nameFilters,
             (QStringList{QStringLiteral("Inquisit data files (*.dat *.iqdat *.txt)"),
                          QStringLiteral("All files (*)")}));
    QCOMPARE(answerer.fileMode, QFileDialog::ExistingFiles);
    QCOMPARE(loadedSubjects(),
             (QStringList{QStringLiteral("a.dat/1"), QStringLiteral("b.iqdat/2")}));
    // Files opened together enter the list in the order they were given.
    QCOMPARE(RecentFiles(*appSettings()).paths(), (QStringList{a, b}));
}

void TestFileMenu::openRefusesWhatADropRefuses_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("file dialog") << QStringLiteral("dialog");
    QTest::newRow("command line") << QStringLiteral("command line");
    QTest::newRow("recent file") << QStringLiteral("recent");
    QTest::newRow("last session") << QStringLiteral("session");
}

// A broken file: the same boxes as when it is dropped onto the list.
void TestFileMenu::openRefusesWhatADropRefuses()
{
    QFETCH(QString, route);
    const QString broken = brokenDataFile(QStringLiteral("broken.dat"));
    const QStringList expected = dropReports({broken});
    // Without this, a drop that showed no box would make the comparisons below pass against an
    // empty list.
    QVERIFY(!expected.isEmpty());

    if (route == QLatin1String("session")) {
        {
            // The inner block matters: the QSettings writes its values to the file at the latest
            // when it is destroyed, and start() has to find them there.
            QSettings store(settingsPath(), QSettings::IniFormat);
            store.beginWriteArray(SettingsKeys::sessionFiles, 1);
            store.setArrayIndex(0);
            store.setValue(QStringLiteral("path"), broken);
            // Size and time must match the file on disk. Otherwise it would be reported as changed
            // since the last session, as in sessionNamesMissingAndChangedFilesOnce(), instead of
            // being opened and refused.
            store.setValue(QStringLiteral("size"), QFileInfo(broken).size());
            store.setValue(QStringLiteral("modified"),
                           QFileInfo(broken).lastModified().toMSecsSinceEpoch());
            store.endArray();
        }
        // Set up before start(), because the session is opened within it and the boxes appear
        // before it returns; the command line route needs the same.
        BoxAnswerer answerer;
        start();
        QCOMPARE(answerer.texts, expected);
    } else if (route == QLatin1String("command line")) {
        BoxAnswerer answerer;
        start({broken});
        QCOMPARE(answerer.texts, expected);
    } else if (route == QLatin1String("dialog")) {
        start();
        // Two helpers at once: one for the file dialog, one for the boxes that report the refused
        // file while it loads.
        BoxAnswerer boxes;
        FileDialogAnswerer answerer({broken});
        menuAction(QStringLiteral("actionOpenDataFiles"))->trigger();
        waitForLoading();
        QCOMPARE(boxes.texts, expected);
    } else {
        {
            QSettings store(settingsPath(), QSettings::IniFormat);
            // This route puts the file on the list itself, which is why the last check below
            // leaves it out.
            store.setValue(SettingsKeys::recentFiles, QStringList{broken});
        }
        start();
        // The menu is filled when it is about to show. Nothing opens it here, so the signal is
        // sent by hand.
        recentMenu()->aboutToShow();
        BoxAnswerer boxes;
        recentMenu()->actions().first()->trigger();
        waitForLoading();
        QCOMPARE(boxes.texts, expected);
    }
    QVERIFY(loadedSubjects().isEmpty());
    // A refused file does not become a recent one.
    if (route != QLatin1String("recent"))
        QVERIFY(RecentFiles(*appSettings()).paths().isEmpty());
}

void TestFileMenu::recentFilesReopen()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.dat"), QStringLiteral("2"));
    {
        QSettings store(settingsPath(), QSettings::IniFormat);
        // The first path in the list is the most recent, so b stands above a.
        store.setValue(SettingsKeys::recentFiles, QStringList{b, a});
    }
    start();
    emit recentMenu()->aboutToShow();
    const QList<QAction *> actions = recentMenu()->actions();
    // Two files, a separator and the entry that clears the list.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(b));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("&2 ") + QDir::toNativeSeparators(a));
    QVERIFY(actions.at(2)->isSeparator());
    QCOMPARE(actions.at(3)->text(), QStringLiteral("&Clear list"));
    QVERIFY(!RecentFilesMenu::isMissingEntry(actions.at(0)));

    // Takes the second entry, so that the move to the top can be seen below: the list b, a becomes
    // a, b.
    actions.at(1)->trigger();
    waitForLoading();
    QCOMPARE(loadedSubjects(), QStringList{QStringLiteral("a.dat/1")});
    QCOMPARE(RecentFiles(*appSettings()).paths(), (QStringList{a, b}));
}

void TestFileMenu::missingRecentFileIsGreyedAndTakenOff()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString gone = m_dir->filePath(QStringLiteral("gone.dat"));
    {
        QSettings store(settingsPath(), QSettings::IniFormat);
        store.setValue(SettingsKeys::recentFiles, QStringList{gone, a});
    }
    start();
    emit recentMenu()->aboutToShow();
    QAction *goneAction = recentMenu()->actions().at(0);
    QVERIFY(RecentFilesMenu::isMissingEntry(goneAction));
    // Though drawn as missing, the entry has to stay enabled: a disabled QAction ignores
    // trigger(), and choosing the entry is what explains the loss and takes it off the list.
    QVERIFY(goneAction->isEnabled());
    QVERIFY(!RecentFilesMenu::isMissingEntry(recentMenu()->actions().at(1)));

    BoxAnswerer answerer;
    goneAction->trigger();
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("The file %1 no longer exists. It was taken off the list "
                                        "of recent files.")
                             .arg(QDir::toNativeSeparators(gone))});
    // The missing path alone is dropped; the file that still exists keeps its place.
    QCOMPARE(RecentFiles(*appSettings()).paths(), QStringList{a});
    QVERIFY(loadedSubjects().isEmpty());
}

void TestFileMenu::clearListEmptiesTheMenu()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    {
        QSettings store(settingsPath(), QSettings::IniFormat);
        store.setValue(SettingsKeys::recentFiles, QStringList{a});
    }
    start();
    emit recentMenu()->aboutToShow();
    auto *clear = m_window->findChild<QAction *>(QStringLiteral("actionClearRecentFiles"));
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QVERIFY(RecentFiles(*appSettings()).paths().isEmpty());
    // Refills the menu after the clearing. With no files left, a single disabled entry remains.
    emit recentMenu()->aboutToShow();
    QCOMPARE(recentMenu()->actions().size(), 1);
    QVERIFY(!recentMenu()->actions().first()->isEnabled());
}

void TestFileMenu::commandLineFilesOpenAtStart()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.dat"), QStringLiteral("2"));
    // As typed in a shell: relative to the folder the program starts in.
    const QString oldFolder = QDir::currentPath();
    // "a.dat" is given without a folder, so it is looked up in the current one, while the recent
    // files must hold its full path. The folder belongs to the whole process and is set back
    // before the checks, as a failed check would return early. By then start() has waited for the
    // loading.
    QDir::setCurrent(m_dir->path());
    start({QStringLiteral("a.dat"), b});
    QDir::setCurrent(oldFolder);
    QCOMPARE(loadedSubjects(), (QStringList{QStringLiteral("a.dat/1"), QStringLiteral("b.dat/2")}));
    QCOMPARE(RecentFiles(*appSettings()).paths(), (QStringList{a, b}));
}

void TestFileMenu::quitClosesAndKeepsTheSession()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    start({a});
    // This closes the window but does not destroy it, so it can still be asked whether it is
    // visible, and cleanup() later closes it again without harm.
    QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!m_window->isVisible());
    QVERIFY(appSettings()->contains(SettingsKeys::windowGeometry));
    QVERIFY(appSettings()->contains(SettingsKeys::windowState));
    // QSettings keeps the number of entries of an array under its name plus "/size"; one file was
    // open.
    QCOMPARE(appSettings()->value(SettingsKeys::sessionFiles + QStringLiteral("/size")).toInt(), 1);
}

void TestFileMenu::sessionReopensItsFiles()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.dat"), QStringLiteral("2"));
    start({a, b});
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // Not the first tab, so that a restored tab differs from the one a fresh window would be
    // expected to show.
    tabs->setCurrentIndex(1);
    const QRect available = m_window->screen()->availableGeometry();
    // Within the screen, yet no smaller than the laid-out window can be.
    m_window->layout()->activate();
    // On an area of 800 by 600 this asks for 760 by 540. If the window needed at least 900 by 500,
    // it would grow to 900 by 540 and then be cut to 800 by 540.
    const QSize wanted = QSize(available.width() - 40, available.height() - 60)
                             .expandedTo(m_window->minimumSizeHint())
                             .boundedTo(available.size());
    m_window->resize(wanted);
    stop();

    // Stands through the second start, to show that files unchanged since the first run reopen
    // without any box.
    BoxAnswerer answerer;
    start();
    QVERIFY(answerer.texts.isEmpty());
    QCOMPARE(loadedSubjects(), (QStringList{QStringLiteral("a.dat/1"), QStringLiteral("b.dat/2")}));
    QCOMPARE(m_window->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 1);
    // The size kept, unless what the reopened files show needs the window wider
    // (a status line that came after the size was taken).
    m_window->layout()->activate();
    QCOMPARE(m_window->size(), wanted.expandedTo(m_window->minimumSizeHint()));
}

void TestFileMenu::sessionNamesMissingAndChangedFilesOnce()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.dat"), QStringLiteral("2"));
    const QString c = dataFile(QStringLiteral("c.dat"), QStringLiteral("3"));
    start({a, b, c});
    stop();
    // Both files are touched after stop(), when the session already holds their old size and time.
    QVERIFY(QFile::remove(a));
    // The new text is ten characters longer than the "A story." it replaces, so the size differs
    // even if the two writes fall within the same time stamp.
    SubjectListTesting::writeFile(c,
                                  table(header, {row(QStringLiteral("3"), QStringLiteral("story1"),
                                                     QStringLiteral("Changed elsewhere."))}));

    BoxAnswerer answerer;
    start();
    // One box for both files, each with its own reason, in the order of the session.
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("These files of the last session were not opened "
                                        "again:\n\n%1: the file no longer exists\n%2: the file "
                                        "was changed since the last session")
                             .arg(QDir::toNativeSeparators(a), QDir::toNativeSeparators(c))});
    // b.dat was left alone and opens although its neighbours do not.
    QCOMPARE(loadedSubjects(), QStringList{QStringLiteral("b.dat/2")});
}

void TestFileMenu::sessionNotReopenedWhenSwitchedOff()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    start({a});
    // Changed while the first window is still running, as a user would do it; the next start has
    // to honour it.
    appSettings()->setValue(SettingsKeys::reopenLastSession, false);
    stop();
    start();
    QVERIFY(loadedSubjects().isEmpty());
}

void TestFileMenu::commandLineFilesReplaceTheSession()
{
    const QString a = dataFile(QStringLiteral("a.dat"), QStringLiteral("1"));
    const QString b = dataFile(QStringLiteral("b.dat"), QStringLiteral("2"));
    start({a});
    stop();
    // The session left by the first run holds a.dat. Files named on the command line take its
    // place instead of being added to it.
    start({b});
    QCOMPARE(loadedSubjects(), QStringList{QStringLiteral("b.dat/2")});
}

// The keys a first start has always written, and now the window's own three.
void TestFileMenu::firstStartWritesOnlyWindowKeys()
{
    start();
    stop();
    // Opened after stop(), because the window's own keys are written when it closes.
    QSettings store(settingsPath(), QSettings::IniFormat);
    QStringList keys = store.allKeys();
    keys.sort();
    // The whole list is compared, so any new key written at start or on closing fails here. No
    // array size is among them: a run without files leaves no session entry.
    QCOMPARE(keys,
             (QStringList{QStringLiteral("codes/codeSyntax"), QStringLiteral("codes/legalCodes0"),
                          QStringLiteral("codes/legalCodes1"), QStringLiteral("codes/legalCodes2"),
                          QStringLiteral("codes/legalCodes3"), QStringLiteral("codes/legalCodes4"),
                          QStringLiteral("codes/legalCodes5"), QStringLiteral("codes/legalCodes6"),
                          QStringLiteral("codes/legalCodes7"), QStringLiteral("export/code"),
                          QStringLiteral("general/sortTrials"), QStringLiteral("rowFilter/field"),
                          QStringLiteral("rowFilter/regExp"), QStringLiteral("window/geometry"),
                          QStringLiteral("window/state"), QStringLiteral("window/tab"),
                          QStringLiteral("wordCount/words")}));
}

// A geometry kept from a larger screen comes back inside this one.
void TestFileMenu::restoredWindowFitsTheScreen()
{
    start();
    const QRect available = m_window->screen()->availableGeometry();
    // On a screen of 800 by 600 at 0,0 this is a window of 1600 by 1200 placed at 400,10, which
    // runs past the right and lower edges. stop() stores it that way and the next start has to fit
    // it in.
    m_window->setGeometry(available.x() + available.width() / 2, available.y() + 10,
                          available.width() * 2, available.height() * 2);
    stop();
    start();
    // The frame counts too: a window whose contents fit but whose title bar lies outside the
    // screen would fail. The message gives position and size.
    QVERIFY2(available.contains(m_window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(m_window->frameGeometry().x())
                            .arg(m_window->frameGeometry().y())
                            .arg(m_window->frameGeometry().width())
                            .arg(m_window->frameGeometry().height())));
}

QTEST_MAIN(TestFileMenu)
#include "tst_filemenu.moc"
