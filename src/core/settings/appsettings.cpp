#include "core/settings/appsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>

namespace {

AppSettings *current = nullptr;
std::atomic<quint64> reads{0};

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

bool isNumber(int typeId)
{
    return typeId == QMetaType::Int || typeId == QMetaType::UInt || typeId == QMetaType::LongLong ||
           typeId == QMetaType::ULongLong || typeId == QMetaType::Double;
}

// An INI file keeps every plain value as text, so text is read as whatever
// plain type is asked for; a rectangle, a list or bytes are no such value.
bool holdsTypeOf(const QVariant &stored, const QVariant &wanted)
{
    const int storedType = stored.metaType().id();
    const int wantedType = wanted.metaType().id();
    if (storedType == wantedType)
        return true;
    if (storedType == QMetaType::QString) {
        bool readable = wantedType == QMetaType::Bool;
        if (wantedType == QMetaType::Double)
            stored.toString().toDouble(&readable);
        else if (isNumber(wantedType))
            stored.toString().toLongLong(&readable);
        return readable;
    }
    if (wantedType == QMetaType::QString || wantedType == QMetaType::Bool)
        return storedType == QMetaType::Bool || isNumber(storedType);
    return isNumber(wantedType) && isNumber(storedType);
}

} // namespace

AppSettings::AppSettings(const QString &filePath)
    : m_store(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    restoreGeneralGroup(*m_store);
    current = this;
}

AppSettings::~AppSettings()
{
    if (current == this)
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

QVariant AppSettings::storedValue(const QString &key, const QVariant &defaultValue)
{
    ++reads;
    const QVariant stored = appSettings()->value(key);
    if (!stored.isValid() && !appSettings()->contains(key))
        return defaultValue;
    if (holdsTypeOf(stored, defaultValue)) {
        QVariant converted = stored;
        converted.convert(defaultValue.metaType());
        return converted;
    }
    const QMutexLocker locker(&current->m_ignoredMutex);
    if (!current->m_ignoredKeys.contains(key)) {
        current->m_ignoredKeys.insert(key);
        qWarning().noquote() << "ignored setting" << key;
    }
    return defaultValue;
}

quint64 AppSettings::readCount()
{
    return reads.load();
}

QSettings *appSettings()
{
    Q_ASSERT_X(current, "appSettings", "no AppSettings object is alive");
    return current->store();
}
