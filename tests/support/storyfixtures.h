#pragma once

// Fixtures of the tests below the window: the default row filter in the
// settings, and subject records made from story lines without a file.

#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QList>
#include <QSettings>
#include <QStringList>

namespace StoryFixtures {

// Stories are the rows whose trialcode contains "story".
inline void useDefaultRowFilter()
{
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp,
                            SettingsKeys::rowFilterRegExp.defaultValue);
}

// A story line: file name, subject, trialcode, block number, response.
using Stories = QList<QStringList>;

inline const QStringList header = {
    QStringLiteral("date"),      QStringLiteral("time"),     QStringLiteral("subject"),
    QStringLiteral("blocknum"),  QStringLiteral("trialnum"), QStringLiteral("blockcode"),
    QStringLiteral("trialcode"), QStringLiteral("response"),
};

// Records in the order in which their file and subject first appear.
inline QList<SubjectFile> records(const Stories &stories)
{
    QList<SubjectFile> result;
    QStringList keys;
    for (const QStringList &story : stories) {
        const QStringList row = {
            QStringLiteral("3/5/2011"), QStringLiteral("10:22:31"), story.at(1), story.at(3),
            QStringLiteral("1"),        QStringLiteral("stories"),  story.at(2), story.at(4)};
        const QString key = story.at(1) + QLatin1Char('/') + story.at(0);
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys << key;
            result << SubjectFile(header, row, QStringLiteral("/data/") + story.at(0));
        } else {
            result[at].rows << row;
        }
    }
    return result;
}

} // namespace StoryFixtures
