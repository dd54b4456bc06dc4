#include "subjectlisttesting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program ends after a drop of many unchanged files, whether it is
// closed while they load or once they are loaded: every journal's
// connection is closed before the application ends, on the thread that
// opened it. Each run must merely end; the bound is no speed goal.
class TestQuitAfterDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programEnds_data();
    void programEnds();

private:
    // Runs the window over the files and closes it at moment.
    void runWindow(const QString &moment);

    QTemporaryDir m_dir;
    QStringList m_files;
};

namespace {

constexpr int files = 300;
constexpr int runsPerMoment = 4;
// Minutes beyond any machine's load; a run that never ends fails here.
constexpr int endsWithinMSecs = 60000;

} // namespace

void TestQuitAfterDrop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList header = SubjectListTesting::header + QStringList{QStringLiteral("note")};
    for (int i = 0; i < files; ++i) {
        const QString subject = QString::number(100 + i);
        const QList<QStringList> rows = {
            SubjectListTesting::row(subject, QStringLiteral("story1"), QStringLiteral("A story."),
                                    {QString()}),
            SubjectListTesting::row(subject, QStringLiteral("story2"), QStringLiteral("Another."),
                                    {QString()}),
        };
        m_files.append(SubjectListTesting::writeFile(
            m_dir.filePath(QStringLiteral("data/pse_%1.dat").arg(subject)),
            SubjectListTesting::table(header, rows)));
    }
    // The first load gives every file its journal, so that the runs drop
    // unchanged files.
    runWindow(QStringLiteral("dropped"));
}

void TestQuitAfterDrop::programEnds_data()
{
    QTest::addColumn<QString>("moment");
    for (int run = 1; run <= runsPerMoment; ++run) {
        QTest::addRow("closed at once, run %d", run) << QStringLiteral("opened");
        QTest::addRow("closed while loading, run %d", run) << QStringLiteral("progress");
        QTest::addRow("closed once dropped files loaded, run %d", run) << QStringLiteral("dropped");
    }
}

void TestQuitAfterDrop::programEnds()
{
    QFETCH(QString, moment);
    runWindow(moment);
}

void TestQuitAfterDrop::runWindow(const QString &moment)
{
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       m_dir.filePath(QStringLiteral("user-data")));
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(QUILLMAR_QUITAFTERDROP),
                 QStringList{moment, m_dir.filePath(QStringLiteral("settings.ini"))} + m_files);
    QVERIFY(window.waitForStarted());
    if (!window.waitForFinished(endsWithinMSecs)) {
        window.kill();
        window.waitForFinished();
        QFAIL("the program did not end");
    }
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
}

QTEST_MAIN(TestQuitAfterDrop)
#include "tst_quitafterdrop.moc"
