#include "core/settings/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings *current = nullptr;

// Qt's INI writer stores the group "general" as the section [%General] and
// reads it back as "General/...". Move such keys back under "general/" so the
// store reads what it wrote; removing them first keeps the section single.
void restoreGeneralGroup(QSettings &store)
{
    store.beginGroup(QStringLiteral("General"));
    const QStringList keys = store.childKeys();
    store.endGroup();
    for (const QString &key : keys) {
        const QString written = QStringLiteral("General/") + key;
        const QVariant value = store.value(written);
        store.remove(written);
        store.setValue(QStringLiteral("general/") + key, value);
    }
}

// A program unpacked into a folder of the user's own on Windows keeps its
// settings beside it. Elsewhere a writable program folder is no such sign: it
// is /usr/bin for root, or the inside of a signed macOS bundle.
bool isPortableInstall()
{
#ifdef Q_OS_WIN
    return QFileInfo(QCoreApplication::applicationDirPath()).isWritable();
#else
    return false;
#endif
}

} // namespace

AppSettings::AppSettings(const QString &filePath)
    : m_store(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    restoreGeneralGroup(*m_store);
    current = m_store.get();
}

AppSettings::~AppSettings()
{
    if (current == m_store.get())
        current = nullptr;
    m_store->sync();
}

QString AppSettings::defaultFilePath()
{
    const QString fileName = QStringLiteral("settings.ini");
    const QString besideExecutable =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(besideExecutable) || isPortableInstall())
        return besideExecutable;
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configDir);
    return configDir + QLatin1Char('/') + fileName;
}

QSettings *appSettings()
{
    Q_ASSERT_X(current, "appSettings", "no AppSettings object is alive");
    return current;
}
