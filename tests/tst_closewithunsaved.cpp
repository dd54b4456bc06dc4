/*
 * Drives a real coding window through a save that fails and then closes it, checking what the box
 * about unsaved stories says and what each answer does to the file, the clipboard and the window.
 * A row writes a story file, lets a first edit be saved, injects a fault and types a second edit
 * that cannot be saved. A timer-driven answerer has to be in place before the closing shortcut is
 * sent. The file size limit belongs to the whole process, so it is put back after every run.
 */
#include "codingwindowtesting.h"
#include "core/data/savestatus.h"

#include <QClipboard>
#include <QPushButton>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace CodingWindowTesting;

// Closing the window after saves failed, as after a full disk while typing:
// the window asks, and each answer does what it says.
class TestCloseWithUnsaved : public QObject
{
    Q_OBJECT

public:
    enum Fault
    {
        // Writes past the file's size fail, as on a full disk.
        FileSizeLimit,
        FileRemoved,
    };
    // Registers the enum as a meta type, which the Fault column of the test data needs.
    Q_ENUM(Fault)

private slots:
    void initTestCase();
    void cleanup();
    void closingAsksAboutUnsavedStories_data();
    void closingAsksAboutUnsavedStories();
    void closingWithEverythingSavedAsksNothing();

private:
    void inject(Fault fault);
    void lift(Fault fault);

    QTemporaryDir m_dir;
    // Set by each test once its file is written; inject() measures or removes the file found here.
    QString m_path;
    // The limits the process started with, read once in initTestCase() and used for every restore.
    rlimit m_fileSizeLimit{};
};

namespace {

const QList<QStringList> storyRows = extended({
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("A girl sings.")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("Rain fell.")),
    row(QStringLiteral("1"), QStringLiteral("story3"), QStringLiteral("The boy waits.")),
});

// Rows that are no stories, so that the file is larger than anything else
// the test process writes while the file size is limited.
QList<QStringList> withOtherRows(QList<QStringList> rows)
{
    // Appended after the stories, so rows 0 to 2 remain the three stories that the tests click and
    // edit.
    for (int i = 0; i < 300; ++i)
        rows.append(row(QStringLiteral("1"), QStringLiteral("instructions"),
                        QStringLiteral("no story here"), {QString()}));
    return rows;
}

const QString firstEdit = QStringLiteral("A girl sings. =ach1");
const QString secondEdit = QStringLiteral("Rain fell. =pow2");

// The file with only the first edit, as it stands when the fault begins. It is built from
// storyRows and firstEdit while the program starts, so it has to stay below them.
const QByteArray savedVersion =
    table(withNote, withOtherRows(withResponse(storyRows, 0, firstEdit)));
const QByteArray bothEdits = table(
    withNote, withOtherRows(withResponse(withResponse(storyRows, 0, firstEdit), 1, secondEdit)));

// Answers the window's box about unsaved stories with the named button;
// before that, runs beforeAnswer.
class UnsavedBoxAnswerer
{
public:
    // The object has to exist before quit() is called, and button has to outlive it, because only
    // the pointer is kept.
    UnsavedBoxAnswerer(const char *button, std::function<void()> beforeAnswer = {})
    {
        // The timer fires while the box runs its own event loop, and a tick that finds no such box
        // does nothing. One entry in texts stands for one box answered.
        QObject::connect(&m_timer, &QTimer::timeout, [this, button, beforeAnswer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() ||
                box->objectName() != QLatin1String("unsavedStoriesBox"))
                return;
            texts.append(box->text());
            // Runs before the click, so a fault lifted here is already gone when the button's
            // action starts.
            if (beforeAnswer)
                beforeAnswer();
            QTest::mouseClick(box->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        });
        m_timer.start(10);
    }

    QStringList texts;

private:
    QTimer m_timer;
};

void quit(MainWindow &window)
{
    // A box that closed may leave the window inactive, where its shortcuts do not reach.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
}

} // namespace

void TestCloseWithUnsaved::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_fileSizeLimit), 0);
    // Past the limit a write fails with EFBIG instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestCloseWithUnsaved::cleanup()
{
    // Runs after every row, also when a check ended the test early; a limit left behind would make
    // the next row's larger writes fail.
    setrlimit(RLIMIT_FSIZE, &m_fileSizeLimit);
}

void TestCloseWithUnsaved::inject(Fault fault)
{
    switch (fault) {
    case FileSizeLimit: {
        rlimit limit = m_fileSizeLimit;
        // With the limit at the present size, a file of that length can still be written but a
        // longer one cannot, and the second edit adds six characters. Only the soft limit drops,
        // so it may be raised again up to the unchanged hard limit.
        limit.rlim_cur = rlim_t(QFileInfo(m_path).size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        break;
    }
    case FileRemoved:
        QVERIFY(QFile::remove(m_path));
        break;
    }
}

void TestCloseWithUnsaved::lift(Fault fault)
{
    // A removed file has nothing to restore. Calling this twice does no harm, which the keep
    // trying row relies on.
    if (fault == FileSizeLimit)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &m_fileSizeLimit), 0);
}

void TestCloseWithUnsaved::closingAsksAboutUnsavedStories_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("button");
    // Empty means that the clipboard must still hold the text put there before closing.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("staysOpen");

    // Story 1 was saved before the fault, so with the file still there only story 2 is left to
    // copy.
    const QString story2 = QStringLiteral("#response: pse.dat/1/story2\nRain fell. =pow2\n\n");
    // The saved edit is gone with the file, so every story is unsaved.
    const QString everyStory =
        QStringLiteral("#response: pse.dat/1/story1\nA girl sings. =ach1\n\n") + story2 +
        QStringLiteral("#response: pse.dat/1/story3\nThe boy waits.\n\n");

    QTest::newRow("keep trying") << FileSizeLimit << QByteArray("keepTryingButton") << QString()
                                 << true;
    QTest::newRow("copy") << FileSizeLimit << QByteArray("copyUnsavedStoriesButton") << story2
                          << true;
    QTest::newRow("quit anyway") << FileSizeLimit << QByteArray("quitAnywayButton") << QString()
                                 << false;
    QTest::newRow("copy, file removed")
        << FileRemoved << QByteArray("copyUnsavedStoriesButton") << everyStory << true;
}

void TestCloseWithUnsaved::closingAsksAboutUnsavedStories()
{
    QFETCH(Fault, fault);
    QFETCH(QByteArray, button);
    QFETCH(QString, clipboard);
    QFETCH(bool, staysOpen);

    Session session;
    m_path = SubjectListTesting::writeFile(m_dir.filePath(QStringLiteral("pse.dat")),
                                           table(withNote, withOtherRows(storyRows)));
    session.drop({m_path});
    session.clickSubject(0);
    session.clickStory(0);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =ach1"));
    // The first edit has to be on disk before the fault, or story 1 would count as unsaved too.
    QCOMPARE(readFile(m_path), savedVersion);

    inject(fault);
    session.clickStory(1);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =pow2"));
    readFile(m_path);
    QVERIFY(!session.dataView()->saveStatus().lastFailure(m_path).isEmpty());

    // A marker that shows whether an answer touched the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const bool keepsTrying = button == "keepTryingButton";
    UnsavedBoxAnswerer answerer(button.constData(), [&] {
        // Room on the disk again: the saves tried again succeed.
        if (keepsTrying)
            lift(fault);
    });
    // The checks below do not wait, so the box has to be answered within this call.
    quit(session.window());

    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().contains(QDir::toNativeSeparators(m_path)));
    QCOMPARE(session.window().isVisible(), staysOpen);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             clipboard.isEmpty() ? QStringLiteral("before") : clipboard);
    lift(fault);
    // Saves that failed must leave the previous version whole, neither cut short nor partly
    // overwritten. A removed file has no content to compare.
    if (fault == FileSizeLimit)
        QCOMPARE(readFile(m_path), keepsTrying ? bothEdits : savedVersion);
    // The text stays in the window either way.
    QCOMPARE(
        session.dataView()->dataModel()->subjects().first().value(1, QStringLiteral("response")),
        secondEdit);
    // After the successful retry nothing is unsaved: the second attempt closes the window, and the
    // count stays at the one box from before.
    if (keepsTrying) {
        quit(session.window());
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(!session.window().isVisible());
    }
}

void TestCloseWithUnsaved::closingWithEverythingSavedAsksNothing()
{
    Session session;
    m_path = SubjectListTesting::writeFile(m_dir.filePath(QStringLiteral("pse.dat")),
                                           table(withNote, withOtherRows(storyRows)));
    session.drop({m_path});
    session.clickSubject(0);
    session.clickStory(0);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" =ach1"));
    // Would answer a box that should not appear, so that a failure shows up in texts instead of
    // blocking the test.
    UnsavedBoxAnswerer answerer("keepTryingButton");
    quit(session.window());
    QVERIFY(answerer.texts.isEmpty());
    QVERIFY(!session.window().isVisible());
    QCOMPARE(readFile(m_path), savedVersion);
}

QTEST_MAIN(TestCloseWithUnsaved)
#include "tst_closewithunsaved.moc"
