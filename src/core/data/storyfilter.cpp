/*
 * Takes the filter's field and expression from the settings together.
 */
#include "core/data/storyfilter.h"

#include "core/settings/settingskeys.h"

StoryFilter StoryFilter::current()
{
    return {SettingsKeys::rowFilterField.value(), SettingsKeys::rowFilterRegExp.value()};
}
