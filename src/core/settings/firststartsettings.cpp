/*
 * Reads a fixed group of settings through their typed defaults and writes each result back under
 * its own key, which needs a living AppSettings object.
 */
#include "core/settings/firststartsettings.h"

#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QSettings>

namespace FirstStartSettings {

namespace {

template<typename T>
void storeAsRead(QSettings &store, const Setting<T> &setting)
{
    // A stored value of an unfitting type reads as the default, so the default replaces it here.
    store.setValue(setting, setting.value());
}

} // namespace

void store()
{
    QSettings &store = *appSettings();
    const QString field = SettingsKeys::rowFilterField.value();
    // The empty string is stored rather than the key removed, because a missing key would read as
    // trialcode again.
    store.setValue(SettingsKeys::rowFilterField,
                   AppConstants::requiredFields.contains(field) ? field : QString());
    storeAsRead(store, SettingsKeys::rowFilterRegExp);
    storeAsRead(store, SettingsKeys::sortTrials);
    storeAsRead(store, SettingsKeys::codeSyntax);
    storeAsRead(store, SettingsKeys::words);
    storeAsRead(store, SettingsKeys::exportCode);
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        storeAsRead(store, SettingsKeys::legalCodes(group));
}

} // namespace FirstStartSettings
