#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// Owns the one settings store of the process for as long as it lives; the
// store is reached everywhere through appSettings(). Destroying it writes the
// pending changes to the file.
class AppSettings
{
public:
    explicit AppSettings(const QString &filePath);
    ~AppSettings();

    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    // settings.ini beside the executable when it exists there or, on Windows,
    // that folder is writable (a portable install); otherwise in the per-user
    // configuration folder.
    static QString defaultFilePath();

    QSettings *store() const { return m_store.get(); }

    // The value stored under key in the living store when it has the type of
    // defaultValue (or is text that reads as that type), else defaultValue. A
    // stored value of another type is reported once per store as "ignored
    // setting KEY".
    static QVariant storedValue(const QString &key, const QVariant &defaultValue);
    // How many values storedValue() has read in this process; the tests prove
    // with it that typing reads none.
    static quint64 readCount();

private:
    std::unique_ptr<QSettings> m_store;
    QMutex m_ignoredMutex;
    QSet<QString> m_ignoredKeys;
};

// The store of the living AppSettings object.
QSettings *appSettings();
