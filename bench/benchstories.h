#pragma once

// The scored-story data set that the count-table and the scores benchmarks share:
// subjects with a number of stories, each after a few other trials, and legal
// codes A1..An, B1..Bn, ... in the groups the benchmark uses.

#include "benchdata.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>

namespace BenchStories {

struct Shape
{
    int subjects = 0;
    int storiesPerSubject = 0;
    int otherRowsPerStory = 0;
};

inline const QString header = QStringLiteral(
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tlatency\tresponse");

inline void writeDataFile(const QString &path, int firstSubject, const Shape &shape,
                          const std::function<QString(int variant)> &response)
{
    QStringList lines = {header};
    for (int s = 0; s < shape.subjects; ++s) {
        const QString subject = QString::number(firstSubject + s);
        int trial = 0;
        for (int story = 0; story < shape.storiesPerSubject; ++story) {
            for (int other = 0; other < shape.otherRowsPerStory; ++other) {
                lines << QStringLiteral(
                             "2024-05-01\t10:00:00\t%1\t%2\t%3\tpractice\tfixation\t350\t0")
                             .arg(subject)
                             .arg(story + 1)
                             .arg(++trial);
            }
            lines << QStringLiteral("2024-05-01\t10:00:00\t%1\t%2\t%3\tstories\tstory%4\t9000\t%5")
                         .arg(subject)
                         .arg(story + 1)
                         .arg(++trial)
                         .arg(story + 1)
                         .arg(response(firstSubject + s + story));
        }
    }
    BenchData::writeBytes(path, lines.join(QStringLiteral("\r\n")).toUtf8());
}

// The default row filter and code syntax, the codes of the groups and the counted words.
inline void storeCodes(int groups, int codesPerGroup, const QString &words)
{
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp,
                            SettingsKeys::rowFilterRegExp.defaultValue);
    appSettings()->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    for (int group = 0; group < groups; ++group) {
        QStringList codes;
        for (int code = 1; code <= codesPerGroup; ++code)
            codes << QStringLiteral("%1%2").arg(QChar(u'A' + group)).arg(code);
        appSettings()->setValue(SettingsKeys::legalCodes(group), codes.join(QLatin1Char(' ')));
    }
    appSettings()->setValue(SettingsKeys::words, words);
}

} // namespace BenchStories
