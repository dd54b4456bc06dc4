/*
 * Drives the main window with synthetic mouse, key and drag events and writes a PNG after most
 * stages. run() chains the stages, and later ones build on the window state that earlier ones
 * leave: subjects have to be loaded before one can be clicked, and a story is coded before its
 * subject is left. A modal window holds up the call that opens it, so a polling timer armed
 * beforehand takes its picture and closes it from inside. A failing step logs its reason and
 * returns false, which ends the tour.
 */
#include "screenshottour.h"

#include "core/data/subjectfile.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// What the scorer does on the tour. The subjects, stories and codes are those
// of the sample data and its settings, which scripts/screenshots.sh hands over.
const QString subjectToCode = QStringLiteral("205");
const QString storyToCode = QStringLiteral("story4");
// A repeated group and an unknown code show the marks of the code checks.
const QString typedCodes = QStringLiteral(" =aff1 =ach1 =ach2 =ach7");
const QString typedNote = QStringLiteral("aff2 too? ask the second scorer");
const QString subjectToLeaveFor = QStringLiteral("211");
const QString subjectAlsoSelected = QStringLiteral("212");

// Wide enough for the coding page beside the subject list, small enough for
// the screen of the Xvfb server.
const QSize workingWindowSize(1180, 720);

// A generous bound: the twelve small sample files load in well under a second.
constexpr int loadingTimeoutMs = 30000;

// Long enough for a pass of layouts and paints to reach the X server.
void settle()
{
    QTest::qWait(200);
}

// The result is constantly false, so callers can log and give up in one expression, as in "return
// fail(...)" or "condition || fail(...)".
bool fail(const char *what)
{
    qCritical("screenshots: %s", what);
    return false;
}

void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle();
}

// Runs handle on the next modal window once it is on the screen, from inside
// the modal window's own event loop, while the returned timer lives.
std::unique_ptr<QTimer> onNextModalWindow(std::function<void(QWidget *)> handle)
{
    auto timer = std::make_unique<QTimer>();
    QTimer *watch = timer.get();
    // The timer is also the context object of the connection, so destroying it drops the handler.
    // The lambda keeps a raw pointer because ownership moves to the caller.
    QObject::connect(watch, &QTimer::timeout, watch, [watch, handle = std::move(handle)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Waiting runs the event loop, which must not fire this watch again.
        watch->stop();
        // A timeout only warns: handle still has to run, since it is what closes the window and
        // lets the blocked caller continue.
        if (!QTest::qWaitForWindowExposed(modal))
            qWarning("screenshots: a modal window is not on the screen");
        settle();
        handle(modal);
    });
    // Polls every 20 ms until a modal window turns up. The caller must hold on to the result,
    // because discarding it disarms the watch at once.
    timer->start(20);
    return timer;
}

} // namespace

// The window is kept by reference and must outlive the tour; the file list and folder are copied.
ScreenshotTour::ScreenshotTour(MainWindow &window, const QStringList &dataFiles,
                               const QDir &outputDir)
    : m_window(window)
    , m_dataFiles(dataFiles)
    , m_outputDir(outputDir)
{}

bool ScreenshotTour::run()
{
    // The && chain fixes the order and skips the remaining steps after the first failure.
    return showStartWindow() && dragAndDropFiles() && codeStory() && leaveSubject() &&
           showExportPage() && showSettings();
}

bool ScreenshotTour::showStartWindow()
{
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        return fail("the main window never showed");
    if (!activateWindow())
        return false;
    settle();
    return saveWidget(&m_window, QStringLiteral("start"));
}

bool ScreenshotTour::dragAndDropFiles()
{
    QList<QUrl> urls;
    for (const QString &path : std::as_const(m_dataFiles))
        urls.append(QUrl::fromLocalFile(path));
    // The drag events hold only a pointer to this data, so it has to live until both have been
    // delivered.
    QMimeData files;
    files.setUrls(urls);

    QWidget *viewport = dataView()->viewport();
    const QPoint where = viewport->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    settle();
    if (!saveWidget(&m_window, QStringLiteral("drag-feedback")))
        return false;

    // The warning is required only if at least one file is not writable; a path that does not
    // exist counts as such too.
    const bool readOnlyDropped =
        std::any_of(m_dataFiles.cbegin(), m_dataFiles.cend(),
                    [](const QString &path) { return !QFileInfo(path).isWritable(); });
    bool warningSaved = false;
    const auto watch = onNextModalWindow([this, &warningSaved](QWidget *warning) {
        warningSaved = saveWidget(warning, QStringLiteral("not-writable"));
        QTest::keyClick(warning, Qt::Key_Return);
    });
    // The files are read on worker threads: the drop returns before they are loaded.
    bool loaded = false;
    // Connected before the drop, so that a load that finishes quickly is not missed.
    const QMetaObject::Connection finished =
        QObject::connect(dataView(), &DataView::loadingFinished, [&loaded] { loaded = true; });
    QDropEvent drop(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QTest::qWaitFor([&loaded] { return loaded; }, loadingTimeoutMs);
    // The lambda writes to a local variable, so a later load must not reach it once this function
    // has returned.
    QObject::disconnect(finished);
    if (readOnlyDropped && !warningSaved)
        return fail("no picture of the warning about read-only files");
    if (dataView()->dataModel()->subjects().isEmpty())
        return fail("no subject was loaded");
    if (!activateWindow())
        return false;

    // Resized only here, so the start and drag pictures keep the size the window opened with.
    m_window.resize(workingWindowSize);
    settle();
    return saveWidget(&m_window, QStringLiteral("subjects"));
}

bool ScreenshotTour::codeStory()
{
    if (!clickSubject(subjectToCode))
        return false;
    auto *stories = child<QListWidget>("listWidget");
    const QList<QListWidgetItem *> found = stories->findItems(storyToCode, Qt::MatchExactly);
    if (found.isEmpty())
        return fail("the story to code is not listed");
    // Scrolled into view first, because the click goes to the item's rectangle in viewport
    // coordinates, which could otherwise lie outside the visible part.
    stories->scrollToItem(found.first());
    QTest::mouseClick(stories->viewport(), Qt::LeftButton, Qt::NoModifier,
                      stories->visualItemRect(found.first()).center());

    for (const auto &[editor, text] :
         {std::pair{"responseEdit", typedCodes}, std::pair{"noteEdit", typedNote}}) {
        auto *edit = child<QTextEdit>(editor);
        edit->setFocus();
        // Ctrl+End puts the cursor behind any text already there, so the typing appends; the
        // leading space in typedCodes separates the new codes from it.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    settle();
    return saveWidget(&m_window, QStringLiteral("coding"));
}

bool ScreenshotTour::leaveSubject()
{
    bool promptSaved = false;
    {
        // The inner block ends the watch before the window is activated and the next subject
        // clicked, so it cannot act on a later modal window.
        const auto watch = onNextModalWindow([this, &promptSaved](QWidget *prompt) {
            promptSaved = saveScreenOverWindow(QStringLiteral("scored-prompt"));
            QTest::keyClick(prompt, Qt::Key_Return);
        });
        if (!clickSubject(subjectToLeaveFor))
            return false;
    }
    // clickSubject() also succeeds when no prompt appears, so the flag is what proves the prompt
    // was seen and saved.
    if (!promptSaved)
        return fail("no picture of the scored prompt");
    // Ctrl makes the click add to the selection rather than replace it.
    return activateWindow() && clickSubject(subjectAlsoSelected, Qt::ControlModifier);
}

bool ScreenshotTour::showExportPage()
{
    auto *tabs = child<QTabWidget>("tabWidget");
    // Looked up by its page widget, so the click does not depend on the order of the tabs.
    clickTab(tabs, tabs->indexOf(child<QWidget>("TabTextExport")));
    return saveWidget(&m_window, QStringLiteral("export"));
}

bool ScreenshotTour::showSettings()
{
    bool tabsSaved = false;
    const auto watch = onNextModalWindow([this, &tabsSaved](QWidget *dialog) {
        if (auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"))) {
            tabsSaved = tabs->count() > 0;
            for (int index = 0; index < tabs->count(); ++index) {
                clickTab(tabs, index);
                const QString name = QStringLiteral("settings-") + tabs->tabText(index).toLower();
                // saveWidget() stands on the left of && so that the remaining tabs are still saved
                // after one fails, while the failure sticks. A tab labelled "General" would go to
                // settings-general.png.
                tabsSaved = saveWidget(dialog, name) && tabsSaved;
            }
        }
        // Sent even if no tab widget was found, since the dialog has to close before the click
        // that opened it can return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>("settingsButton"), Qt::LeftButton);
    return tabsSaved || fail("no picture of the settings tabs");
}

bool ScreenshotTour::clickSubject(const QString &subjectId, Qt::KeyboardModifiers modifiers)
{
    const DataModel *model = dataView()->dataModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const SubjectFile *subject = DataModel::subjectFile(index);
        // Rows without a subject file are passed over; the first row with a matching id wins.
        if (!subject || subject->subjectId != subjectId)
            continue;
        dataView()->scrollTo(index);
        QTest::mouseClick(dataView()->viewport(), Qt::LeftButton, modifiers,
                          dataView()->visualRect(index).center());
        settle();
        return true;
    }
    return fail("a subject of the tour is not loaded");
}

// With no window manager on the display, a closed window hands the keyboard
// to nobody; the main window takes it back as it would on a desktop.
bool ScreenshotTour::activateWindow()
{
    m_window.activateWindow();
    return QTest::qWaitForWindowActive(&m_window) || fail("the main window cannot be activated");
}

bool ScreenshotTour::save(const QPixmap &picture, const QString &name)
{
    const QString path = m_outputDir.filePath(name + QStringLiteral(".png"));
    // The .png ending selects the format. The output folder must already exist, as saving does not
    // create it.
    if (picture.isNull() || !picture.save(path)) {
        qCritical("screenshots: cannot write %s", qPrintable(path));
        return false;
    }
    qInfo("%s", qPrintable(path));
    return true;
}

bool ScreenshotTour::saveWidget(QWidget *widget, const QString &name)
{
    // Renders the widget itself with its children, so other windows lying over it do not show up.
    return save(widget->grab(), name);
}

bool ScreenshotTour::saveScreenOverWindow(const QString &name)
{
    // Includes the window frame, and is read from the screen so that a prompt in front is part of
    // the picture.
    const QRect area = m_window.frameGeometry();
    return save(m_window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                name);
}

template<typename T>
T *ScreenshotTour::child(const char *objectName) const
{
    // Searches all descendants for a match of both type and object name, and gives null if there
    // is none.
    return m_window.findChild<T *>(QLatin1String(objectName));
}

DataView *ScreenshotTour::dataView() const
{
    return child<DataView>("dataView");
}
