/*
 * Shows several dialogs and the main window on a small offscreen display and checks that each fits
 * the free area and leaves no control out of reach. main() sets up the display and its scale from
 * the environment before the application exists, and initTestCase() confirms that this took
 * effect, since the later results depend on it. checkFits() is the common step: it shows a window,
 * compares its frame with the screen, and has lostControls() go through the tab pages and put the
 * visible controls to reachable(). One run covers one screen.
 */
#include "codingwindowtesting.h"
#include "core/coding/settingssnapshot.h"
#include "core/settings/settingskeys.h"
#include "gui/agreement/comparescorersdialog.h"
#include "gui/agreement/consensuseditdialog.h"
#include "gui/help/userguidedialog.h"
#include "gui/history/storyhistorydialog.h"
#include "gui/scores/scoresexportdialog.h"
#include "gui/settings/settings.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace CodingWindowTesting;

// Run once on each screen the CMake file names: QUILLMAR_SCREEN is "WIDTHxHEIGHT@SCALE".
namespace {

// Whether the scorer can reach the control: inside the window, or inside a
// scroll area that scrolls to it.
bool reachable(const QWidget *control, const QWidget *window)
{
    // Climbs from the control to the window, which must be one of its ancestors for mapTo() to
    // work.
    for (const QWidget *parent = control->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        // Beyond its parent's edge a control is cut off.
        const QRect inParent(control->mapTo(parent, QPoint(0, 0)), control->size());
        // Only the centre has to lie inside the parent, so a control may jut out a little: 20
        // pixels high at y = 90 in a parent 105 high, its centre is at 99 and it passes. The last
        // check is stricter and wants the whole control inside the window.
        if (!parent->rect().contains(inParent.center()))
            return false;
        // A scroll area's content sits in the viewport, which sits in the area, so the area is two
        // levels above the content.
        const QWidget *viewport = parent->parentWidget();
        const auto *area =
            viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
        // The climb ends at the content of a scroll area. Where the control lies in the window
        // does not matter then, because scrolling can bring it into view.
        if (area && area->widget() == parent)
            return true;
    }
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->rect().contains(inWindow);
}

// Every control that the window shows, on every page of its tabs.
QStringList lostControls(QWidget *window)
{
    QStringList lost;
    const QList<QTabWidget *> tabWidgets = window->findChildren<QTabWidget *>();
    const auto check = [&] {
        // Collected anew on each call, so widgets made while pages are being turned are looked at
        // too.
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (const QWidget *widget : widgets) {
            const bool control = qobject_cast<const QAbstractButton *>(widget) ||
                                 qobject_cast<const QLineEdit *>(widget) ||
                                 qobject_cast<const QComboBox *>(widget) ||
                                 qobject_cast<const QAbstractSpinBox *>(widget) ||
                                 qobject_cast<const QTextEdit *>(widget);
            // Controls on a page that is not in front are hidden and skipped here; they get their
            // turn when the loop below brings their page forward.
            if (control && widget->isVisibleTo(window) && widget->isVisible() &&
                !reachable(widget, window))
                lost.append(widget->objectName());
        }
    };
    // Covers a window without tabs, and one with tabs as it first opens.
    check();
    for (QTabWidget *tabs : tabWidgets) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            // Lets the new page be laid out before positions are read from it.
            QCoreApplication::processEvents();
            check();
        }
    }
    // A control outside the tabs is looked at again for each page, so it could be listed several
    // times.
    lost.removeDuplicates();
    return lost;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogsFitTheScreen_data();
    void dialogsFitTheScreen();
    void mainWindowFitsTheScreen();

private:
    // A failed check returns from this helper only, so the calling test goes on with its next
    // line.
    static void checkFits(QWidget *window)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QRect available = window->screen()->availableGeometry();
        // The frame is compared and not just the inside, so a title bar beyond the edge counts
        // too.
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(available.width())
                                .arg(available.height())));
        // Comparing the joined names makes a failure print which controls were lost.
        QCOMPARE(lostControls(window).join(QLatin1Char(' ')), QString());
    }

    QTemporaryDir m_dir;
};

void TestScreenFit::initTestCase()
{
    // Qt reports sizes after scaling, so a screen 1600 pixels wide at scale 2 measures 800.
    const QSize expected =
        qgetenv("QUILLMAR_SCREEN").startsWith("1600") ? QSize(800, 500) : QSize(1280, 720);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), expected);
}

void TestScreenFit::dialogsFitTheScreen_data()
{
    // The rows hold functions that make the dialogs, not the dialogs themselves: this code runs
    // before the first row is tested, while a dialog must be made after its row's settings exist.
    // The type is spelled out in each row because it has to match the column's, which a bare
    // lambda would not.
    QTest::addColumn<std::function<QWidget *()>>("make");
    const QString folder = m_dir.path();
    QTest::newRow("settings") << std::function<QWidget *()>([] { return new Settings; });
    // The folder is captured by value, since the lambda is called after this function has
    // returned.
    QTest::newRow("scores export")
        << std::function<QWidget *()>([folder] { return new ScoresExportDialog(12, 3, folder); });
    QTest::newRow("story history") << std::function<QWidget *()>([] {
        return new StoryHistoryDialog(QStringLiteral("story1 of subject 201"), {},
                                      {{QStringLiteral("response"), QStringLiteral("text")}});
    });
    QTest::newRow("user guide") << std::function<QWidget *()>([] { return new UserGuideDialog; });
    // Eight characters 100 times make a story of 800, long enough to ask for more room than a
    // short one would.
    QTest::newRow("consensus edit") << std::function<QWidget *()>(
        [] { return new ConsensusEditDialog(QStringLiteral("a story ").repeated(100)); });
}

void TestScreenFit::dialogsFitTheScreen()
{
    QFETCH(std::function<QWidget *()>, make);
    QTemporaryDir dir;
    // Declared before the dialog, so the settings exist when it is made and outlive it: locals are
    // destroyed in reverse order.
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    std::unique_ptr<QWidget> dialog(make());
    checkFits(dialog.get());
}

// With a subject shown, at the size of a first start.
void TestScreenFit::mainWindowFitsTheScreen()
{
    // The sample data's codes and group names.
    Session session({{SettingsKeys::legalCodes(0).key, QStringLiteral("aff1 aff2 aff3")},
                     {SettingsKeys::legalCodes(1).key, QStringLiteral("ach1 ach2 ach3")},
                     {SettingsKeys::legalCodes(2).key, QStringLiteral("pow1 pow2 pow3")},
                     {SettingsKeys::groupName(0).key, QStringLiteral("Affiliation")},
                     {SettingsKeys::groupName(1).key, QStringLiteral("Achievement")},
                     {SettingsKeys::groupName(2).key, QStringLiteral("Power")}});
    const QString response =
        QStringLiteral("The young boxer stares at the floor. =pow3 ").repeated(8);
    session.drop(
        {session.dataFile(QStringLiteral("a.dat"),
                          {row(QStringLiteral("201"), QStringLiteral("story1"), response),
                           row(QStringLiteral("201"), QStringLiteral("story2"), response)})});
    session.clickSubject(0);
    MainWindow &window = session.window();
    window.restoreWindowState();
    QCoreApplication::processEvents();
    checkFits(&window);
    auto *content = session.widget<QScrollArea>("contentScrollArea");
    // Nothing scrolls sideways; on the small screen at 1x the response and
    // the note are in view without scrolling.
    QTRY_VERIFY(!content->horizontalScrollBar()->isVisible());
    // A scroll bar can also be hidden by its policy while the content is cut off, so the widths
    // are compared too.
    QVERIFY(content->widget()->width() <= content->viewport()->width());
    // The codes panel shows its codes and counts whole: nothing scrolls sideways.
    auto *panel = session.widget<QWidget>("codesPanel");
    auto *codes = panel->findChild<QScrollArea *>();
    // Two things are needed: the content gets at least its smallest useful width, and the viewport
    // is wide enough to show that much.
    QVERIFY(codes->widget()->width() >= codes->widget()->minimumSizeHint().width());
    QVERIFY(codes->viewport()->width() >= codes->widget()->minimumSizeHint().width());
    // A scaled screen has fewer logical pixels, 800 by 500 at scale 2, so the two editors need not
    // both be in view there.
    if (window.devicePixelRatio() > 1)
        return;
    for (QWidget *editor : {static_cast<QWidget *>(session.responseEdit()),
                            static_cast<QWidget *>(session.noteEdit())}) {
        // Worked out anew on each try, because the layout may still move the editor while
        // QTRY_VERIFY2 waits.
        const auto shown = [&] {
            return QRect(editor->mapTo(content->viewport(), QPoint(0, 0)), editor->size());
        };
        QTRY_VERIFY2(content->viewport()->rect().contains(shown()),
                     qPrintable(editor->objectName()));
    }
}

// Written out because QTEST_MAIN would build the application itself and leave no place to set the
// environment first.
int main(int argc, char **argv)
{
    // The screen is the platform's: set before the application starts.
    const QByteArray screen = qgetenv("QUILLMAR_SCREEN");
    // For "1600x1000@2" the size is "1600x1000" and the scale "2". The size also names the JSON
    // file that describes the screen to the offscreen platform, so a new size needs a file of that
    // name among the fixtures.
    const QByteArray size = screen.left(screen.indexOf('@'));
    const QByteArray scale = screen.mid(screen.indexOf('@') + 1);
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" QUILLMAR_FIXTURES "/screens/" + size + ".json");
    qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
