/*
 * Checks how FileLauncher shows a file in the file manager and opens a file, for Windows, macOS
 * and freedesktop desktops, without starting a real program. RecordingLauncher overrides the two
 * calls that would leave the process and keeps their arguments for the tests to compare. On
 * freedesktop desktops the launcher first asks a file manager over D-Bus and falls back to opening
 * the folder, so initTestCase starts a private bus once for the whole run. Tests that need this
 * bus are skipped when m_busAddress is empty.
 */
#include "gui/subjects/filelauncher.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// Keeps what would have left the program instead of starting it.
class RecordingLauncher : public FileLauncher
{
public:
    using FileLauncher::FileLauncher;

    // One pair of program and arguments for each start, in call order.
    QList<QPair<QString, QStringList>> programs;
    QList<QUrl> urls;

protected:
    void startProgram(const QString &program, const QStringList &arguments) override
    {
        programs.append({program, arguments});
    }
    void openUrl(const QUrl &url) override { urls.append(url); }
};

// Gives a connection that is not connected, because nothing listens at this address. The launcher
// then has no bus to ask, and the session bus of whoever runs the tests stays out of it.
QDBusConnection unconnectedBus()
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/quillmar-bus"),
                                         QStringLiteral("unconnected"));
}

} // namespace

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    // The slot is exported under this name and with these parameter types, a string list and a
    // string. Changing either would change the D-Bus signature, and the launcher's call would no
    // longer find it.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

class TestFileLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void showInFileManager_data();
    void showInFileManager();
    void openGivesFileUrl_data();
    void openGivesFileUrl();
    void freedesktopFileManagerIsAskedOverDBus();
    void folderOpensWhenNoFileManagerAnswers();
    void folderOpensWithoutBus();

private:
    QTemporaryDir m_busDir;
    std::unique_ptr<QProcess> m_busDaemon;
    // Stays empty when dbus-daemon is not installed or does not start in time.
    QString m_busAddress;
};

void TestFileLauncher::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    // A bus of its own that starts no services, so no real file manager opens.
    const QString config = m_busDir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<busconfig><type>session</type><listen>unix:dir=" + m_busDir.path().toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>");
    // Closed before the daemon starts, so that it finds the whole configuration on disk.
    file.close();
    m_busDaemon = std::make_unique<QProcess>();
    // --nofork keeps the daemon in the process that m_busDaemon controls, so cleanupTestCase can
    // end it. --print-address writes the address to standard output, where its first line is read
    // below.
    m_busDaemon->start(daemon, {QStringLiteral("--config-file=") + config,
                                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (m_busDaemon->waitForStarted() && m_busDaemon->waitForReadyRead())
        m_busAddress = QString::fromUtf8(m_busDaemon->readLine()).trimmed();
}

void TestFileLauncher::cleanupTestCase()
{
    if (m_busDaemon) {
        m_busDaemon->terminate();
        m_busDaemon->waitForFinished();
    }
}

void TestFileLauncher::showInFileManager_data()
{
    QTest::addColumn<FileLauncher::Desktop>("desktop");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    // The switch and the path form one argument, with backslashes in place of the slashes that Qt
    // uses.
    QTest::newRow("windows") << FileLauncher::Desktop::Windows
                             << QStringLiteral("C:/Data/study 1/s 01.dat")
                             << QStringLiteral("explorer.exe")
                             << QStringList{QStringLiteral("/select,C:\\Data\\study 1\\s 01.dat")};
    // The path must arrive as one argument with its spaces and semicolon untouched; a shell would
    // split it and run the rest as a command.
    QTest::newRow("macos") << FileLauncher::Desktop::MacOS
                           << QStringLiteral("/Users/me/study 1/s; rm -rf ~.dat")
                           << QStringLiteral("open")
                           << QStringList{QStringLiteral("-R"),
                                          QStringLiteral("/Users/me/study 1/s; rm -rf ~.dat")};
}

void TestFileLauncher::showInFileManager()
{
    QFETCH(FileLauncher::Desktop, desktop);
    QFETCH(QString, path);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    RecordingLauncher launcher(desktop, unconnectedBus());
    launcher.showInFileManager(path);
    QCOMPARE(launcher.programs.size(), 1);
    QCOMPARE(launcher.programs.first().first, program);
    QCOMPARE(launcher.programs.first().second, arguments);
    QVERIFY(launcher.urls.isEmpty());
}

void TestFileLauncher::openGivesFileUrl_data()
{
    QTest::addColumn<FileLauncher::Desktop>("desktop");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    // A bare # would start the fragment of a URL and cut the path short, so it must become %23;
    // likewise the % in the next row must become %25.
    QTest::newRow("windows") << FileLauncher::Desktop::Windows
                             << QStringLiteral("C:/Data/s 01#2.dat")
                             << QStringLiteral("file:///C:/Data/s%2001%232.dat");
    QTest::newRow("unix") << FileLauncher::Desktop::Freedesktop
                          << QStringLiteral("/home/me/s 01%.dat")
                          << QStringLiteral("file:///home/me/s%2001%25.dat");
}

void TestFileLauncher::openGivesFileUrl()
{
    QFETCH(FileLauncher::Desktop, desktop);
    QFETCH(QString, path);
    QFETCH(QString, url);
    RecordingLauncher launcher(desktop, unconnectedBus());
    launcher.open(path);
    QCOMPARE(launcher.urls, QList<QUrl>{QUrl(url)});
    QVERIFY(launcher.programs.isEmpty());
}

void TestFileLauncher::freedesktopFileManagerIsAskedOverDBus()
{
    if (m_busAddress.isEmpty())
        QSKIP("needs dbus-daemon for a private bus");
    // Qt hands back an existing connection when a name is reused, so the service and the launcher
    // take different names. The call then passes through the daemon, as it would between two
    // programs.
    QDBusConnection serviceBus =
        QDBusConnection::connectToBus(m_busAddress, QStringLiteral("file-manager"));
    FakeFileManager fileManager;
    QVERIFY(serviceBus.registerService(fileManagerService));
    QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                      QDBusConnection::ExportAllSlots));

    RecordingLauncher launcher(
        FileLauncher::Desktop::Freedesktop,
        QDBusConnection::connectToBus(m_busAddress, QStringLiteral("launcher")));
    launcher.showInFileManager(QStringLiteral("/data/study 1/s#1.dat"));

    // The call reaches the slot through the event loop, so the test has to wait for it. The list
    // holds one URL, with the space and the # escaped.
    QTRY_COMPARE(fileManager.shown,
                 QList<QStringList>{{QStringLiteral("file:///data/study%201/s%231.dat")}});
    QCOMPARE(fileManager.startupIds, QStringList{QString()});
    // Give a wrongly sent fallback the chance to show.
    QTest::qWait(50);
    QVERIFY(launcher.urls.isEmpty());
    QVERIFY(launcher.programs.isEmpty());

    // The later tests use the same bus, and folderOpensWhenNoFileManagerAnswers needs this name to
    // have no owner.
    serviceBus.unregisterService(fileManagerService);
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

void TestFileLauncher::folderOpensWhenNoFileManagerAnswers()
{
    if (m_busAddress.isEmpty())
        QSKIP("needs dbus-daemon for a private bus");
    // Here the bus works but nobody owns the file manager's name, so the launcher must fall back
    // after the failed call and open the folder, not the file.
    RecordingLauncher launcher(
        FileLauncher::Desktop::Freedesktop,
        QDBusConnection::connectToBus(m_busAddress, QStringLiteral("lonely")));
    launcher.showInFileManager(QStringLiteral("/data/study 1/s.dat"));
    QTRY_COMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/study 1"))});
    QVERIFY(launcher.programs.isEmpty());
}

void TestFileLauncher::folderOpensWithoutBus()
{
    // Without a connection there is no reply to wait for, yet the result must be the same: the
    // parent folder is opened.
    RecordingLauncher launcher(FileLauncher::Desktop::Freedesktop, unconnectedBus());
    launcher.showInFileManager(QStringLiteral("/data/s.dat"));
    QTRY_COMPARE(launcher.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data"))});
}

QTEST_GUILESS_MAIN(TestFileLauncher)
#include "tst_filelauncher.moc"
