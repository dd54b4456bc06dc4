/*
 * Shows files in the file manager and opens them with their application. The desktop given at
 * construction selects the route at run time: a detached program for Windows and macOS, a D-Bus
 * call for the rest. If that call cannot be made or fails, the folder is opened instead.
 */
#include "gui/subjects/filelauncher.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString showItemsMethod = QStringLiteral("ShowItems");

// What QDir::toNativeSeparators gives on Windows, on every platform.
QString windowsPath(const QString &path)
{
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

FileLauncher::Desktop FileLauncher::currentDesktop()
{
#if defined(Q_OS_WIN)
    return Desktop::Windows;
#elif defined(Q_OS_MACOS)
    return Desktop::MacOS;
#else
    return Desktop::Freedesktop;
#endif
}

FileLauncher::FileLauncher(QObject *parent)
    : FileLauncher(currentDesktop(), QDBusConnection::sessionBus(), parent)
{}

FileLauncher::FileLauncher(Desktop desktop, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_bus(bus)
{}

void FileLauncher::showInFileManager(const QString &filePath)
{
    switch (m_desktop) {
    case Desktop::Windows:
        // Explorer expects the path directly after the comma, so both form one argument:
        // C:/data/a.txt becomes /select,C:\data\a.txt.
        startProgram(QStringLiteral("explorer.exe"),
                     {QStringLiteral("/select,") + windowsPath(filePath)});
        break;
    case Desktop::MacOS:
        startProgram(QStringLiteral("open"), {QStringLiteral("-R"), filePath});
        break;
    case Desktop::Freedesktop:
        showOverDBus(filePath);
        break;
    }
}

void FileLauncher::open(const QString &filePath)
{
    openUrl(QUrl::fromLocalFile(filePath));
}

void FileLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    QProcess::startDetached(program, arguments);
}

void FileLauncher::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void FileLauncher::showOverDBus(const QString &filePath)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
    if (!m_bus.isConnected()) {
        openUrl(folder);
        return;
    }
    // The interface has the same name as the service, so one constant serves for both.
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService, fileManagerPath,
                                                       fileManagerService, showItemsMethod);
    // ShowItems takes URIs and not paths, hence the encoded form, in which a space becomes %20.
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager that is still starting must not freeze the list.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // With this object as context, a reply that comes after its destruction calls nothing, so the
    // lambda can use this.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, folder](QDBusPendingCallWatcher *finished) {
                if (finished->isError())
                    openUrl(folder);
                // Deleted later because the watcher is still emitting its signal here.
                finished->deleteLater();
            });
}
