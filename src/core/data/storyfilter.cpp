/*
 * Builds the filter from the default values of its two settings.
 */
#include "core/data/storyfilter.h"

#include "core/settings/settingskeys.h"

StoryFilter StoryFilter::defaults()
{
    return {SettingsKeys::rowFilterField.defaultValue, SettingsKeys::rowFilterRegExp.defaultValue};
}
