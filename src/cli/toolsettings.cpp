/*
 * Copies a settings file into a temporary folder and opens the settings store on that copy, so
 * that whatever the run stores lands in the copy. open() works in a fixed order: folder, copy,
 * store, status check, first-start values. It stops at the first failure with error set.
 */
#include "cli/toolsettings.h"

#include "core/settings/firststartsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

bool ToolSettings::open(const QString &filePath, QString &error)
{
    if (!m_copyDir.isValid()) {
        error = QStringLiteral("cannot create a temporary folder: %1").arg(m_copyDir.errorString());
        return false;
    }
    // Only a file the caller named must exist; the default one may be missing.
    const bool given = !filePath.isEmpty();
    const QString source = given ? filePath : AppSettings::defaultFilePath();
    const QString copy = m_copyDir.filePath(QStringLiteral("settings.ini"));
    if (!copySettingsFile(source, copy, given, error))
        return false;

    m_settings = std::make_unique<AppSettings>(copy);
    if (appSettings()->status() != QSettings::NoError) {
        error = QStringLiteral("%1 is not a settings file").arg(source);
        return false;
    }
    // As the window reads them once it has started.
    FirstStartSettings::store();
    return true;
}

// The bytes alone are copied: a read-only source must not make the copy
// read-only too.
bool ToolSettings::copySettingsFile(const QString &source, const QString &target, bool mustExist,
                                    QString &error)
{
    // Stays empty when a default file is missing, so the copy becomes an empty file and the store
    // has no values to read from it.
    QByteArray content;
    if (QFileInfo::exists(source)) {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            error = QStringLiteral("cannot read the settings file %1: %2")
                        .arg(source, file.errorString());
            return false;
        }
    } else if (mustExist) {
        error = QStringLiteral("the settings file %1 does not exist").arg(source);
        return false;
    }
    QFile copy(target);
    // A short write counts as a failure, and the flush brings out errors of buffered data before
    // the store reads the copy.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(content) != content.size() ||
        !copy.flush()) {
        error = QStringLiteral("cannot copy the settings file: %1").arg(copy.errorString());
        return false;
    }
    return true;
}
