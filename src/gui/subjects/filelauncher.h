#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Hands data files to the desktop: shows a file selected in the file manager,
// the platform's own way, or opens it with the application registered for it.
// Everything leaves the program through startProgram() and openUrl(), which
// tests replace to see what would be started.
class FileLauncher : public QObject
{
    Q_OBJECT

public:
    enum class Desktop
    {
        Windows,
        MacOS,
        Freedesktop
    };

    static Desktop currentDesktop();

    explicit FileLauncher(QObject *parent = nullptr);
    // The freedesktop file manager is asked over the given bus.
    FileLauncher(Desktop desktop, const QDBusConnection &bus, QObject *parent = nullptr);

    void showInFileManager(const QString &filePath);
    void open(const QString &filePath);

protected:
    // Starts a program detached from this one, with an argument list and no shell.
    virtual void startProgram(const QString &program, const QStringList &arguments);
    virtual void openUrl(const QUrl &url);

private:
    // Asks the file manager to show the file; opens its folder when nobody answers.
    void showOverDBus(const QString &filePath);

    Desktop m_desktop;
    QDBusConnection m_bus;
};
