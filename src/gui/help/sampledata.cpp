/*
 * Serves the sample from the program's Qt resources: the .dat files are copied out into a folder,
 * and the settings.ini beside them is opened as a settings store of its own. Comparing and
 * applying go through every sample key under "codes/", while hasCodes and codeList look only at
 * the legal codes of each group. Nothing is kept between calls.
 */
#include "gui/help/sampledata.h"

#include "core/settings/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

const QString sampleFolder = QStringLiteral(":/samples");
const QString sampleSettings = QStringLiteral(":/samples/settings.ini");

// The keys of the sample's settings that hold codes, colours and group names.
QStringList codeKeys(const QSettings &sample)
{
    QStringList keys;
    for (const QString &key : sample.allKeys()) {
        if (key.startsWith(QStringLiteral("codes/")))
            keys.append(key);
    }
    return keys;
}

} // namespace

QStringList SampleData::copyTo(const QString &folder)
{
    QStringList copies;
    const QStringList names =
        QDir(sampleFolder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString copy = QDir(folder).filePath(name);
        // QFile::copy does not overwrite, so a file of the same name already in the folder fails
        // the whole call; copies made before the failure stay there. A copy taken from the
        // resources starts out read-only, hence the permissions.
        if (!QFile::copy(QDir(sampleFolder).filePath(name), copy) ||
            !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther))
            return {};
        copies.append(copy);
    }
    return copies;
}

bool SampleData::codesDifferIn(const QSettings &store)
{
    const QSettings sample(sampleSettings, QSettings::IniFormat);
    for (const QString &key : codeKeys(sample)) {
        // Only the sample's keys are looked at: a key missing from the store reads as an empty
        // string, and a key that only the store has makes no difference.
        if (store.value(key).toString() != sample.value(key).toString())
            return true;
    }
    return false;
}

bool SampleData::hasCodes(const QSettings &store)
{
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        // A group holding nothing but blanks counts as having no codes.
        if (!store.value(SettingsKeys::legalCodes(group)).toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

void SampleData::applyCodesTo(QSettings &store)
{
    const QSettings sample(sampleSettings, QSettings::IniFormat);
    for (const QString &key : codeKeys(sample))
        store.setValue(key, sample.value(key));
}

QString SampleData::codeList()
{
    const QSettings sample(sampleSettings, QSettings::IniFormat);
    QStringList codes;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QString groupCodes = sample.value(SettingsKeys::legalCodes(group)).toString();
        if (!groupCodes.isEmpty())
            codes.append(groupCodes);
    }
    return codes.join(QLatin1Char(' '));
}
