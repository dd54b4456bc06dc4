/*
 * Runs the window twice over one settings file and one data file and compares what the second run
 * shows with what the first was left at. The lambda start() makes the store, then the window,
 * drops the data file on it and hands both back, so that each run owns its pair. The first run has
 * to be over, window and store, before the second opens the same settings file.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"

#include <memory>

using namespace CodingWindowTesting;

// The next start comes back to the subject and the story shown last: only
// that subject selected, though its file holds another, and the caret in
// its response.
class TestLastStory : public QObject
{
    Q_OBJECT

private slots:
    void nextStartShowsTheStoryShownLast_data();
    void nextStartShowsTheStoryShownLast();
};

void TestLastStory::nextStartShowsTheStoryShownLast_data()
{
    // Both numbers count from 0 and point into the rows below: subject 1, story 1 is the text
    // "b2". Since every response is different, the text alone tells which story is shown.
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("story");
    QTest::addColumn<QString>("response");
    QTest::newRow("second subject, second story") << 1 << 1 << QStringLiteral("b2");
    QTest::newRow("first subject, first story") << 0 << 0 << QStringLiteral("a1");
    QTest::newRow("first subject, third story") << 0 << 2 << QStringLiteral("a3");
}

void TestLastStory::nextStartShowsTheStoryShownLast()
{
    QFETCH(int, subject);
    QFETCH(int, story);
    QFETCH(QString, response);
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
    const QList<QStringList> rows = {
        row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("a1")),
        row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("a2")),
        row(QStringLiteral("1"), QStringLiteral("story3"), QStringLiteral("a3")),
        row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("b1")),
        row(QStringLiteral("2"), QStringLiteral("story2"), QStringLiteral("b2")),
    };
    const QString path =
        SubjectListTesting::writeFile(dir.filePath(QStringLiteral("a.dat")), table(header, rows));
    const auto start = [&] {
        auto settings = std::make_unique<AppSettings>(settingsPath);
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->activateWindow();
        // QVERIFY leaves with a bare return, which start() cannot do as it returns a value, so the
        // check sits in a lambda of its own.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }();
        auto *view = window->findChild<DataView *>(QStringLiteral("dataView"));
        QMimeData data;
        data.setUrls(SubjectListTesting::fileUrls({path}));
        SubjectListTesting::drop(view->viewport(), &data);
        return std::make_pair(std::move(settings), std::move(window));
    };
    {
        auto [settings, window] = start();
        auto *view = window->findChild<DataView *>(QStringLiteral("dataView"));
        auto *stories = window->findChild<QListWidget *>(QStringLiteral("listWidget"));
        // Answers a question the clicks may bring up, which would otherwise block the test.
        BoxAnswerer answerer;
        // Item views take their mouse events on the viewport, and visualRect() is in its
        // coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(subject, 0)).center());
        QTest::mouseClick(stories->viewport(), Qt::LeftButton, Qt::NoModifier,
                          stories->visualItemRect(stories->item(story)).center());
        // Makes sure the first run really stood on this story, or the comparison after the restart
        // would mean nothing.
        QCOMPARE(stories->currentRow(), story);
        // The window goes here and the store at the end of the block, so the window still has its
        // store while it closes.
        window.reset();
    }
    auto [settings, window] = start();
    auto *view = window->findChild<DataView *>(QStringLiteral("dataView"));
    QModelIndexList selected = view->selectionModel()->selectedIndexes();
    // The dropped file holds two subjects, and a single index means that just one of them is
    // selected.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), subject);
    auto *stories = window->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QCOMPARE(stories->currentRow(), story);
    auto *responseEdit = window->findChild<ResponseEdit *>(QStringLiteral("responseEdit"));
    QCOMPARE(responseEdit->toPlainText(), response);
    QCOMPARE(QApplication::focusWidget(), responseEdit);
}

QTEST_MAIN(TestLastStory)
#include "tst_laststory.moc"
