#pragma once

// Helpers shared by the data file tests: lines of the required fields, text
// as UTF-16, fixture files written and read back, and a settings store with
// the default story filter.

#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "support/loadservices.h"
#include "support/storyfixtures.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

namespace DataFileTesting {

using FixtureFiles::readFile;
using FixtureFiles::writeFile;

// The required fields, with the subject third and the response last.
inline const QByteArray header =
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse";

// A data line of that header.
inline QByteArray line(const QByteArray &subject, const QByteArray &trialcode,
                       const QByteArray &response)
{
    return "2024-05-01\t10:00:00\t" + subject + "\t1\t1\tstories\t" + trialcode + "\t" + response;
}

// text as UTF-16 code units in the given byte order, without a byte-order mark.
inline QByteArray utf16(const QString &text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

// A settings store in its own folder with the story filter the settings
// dialog stores by default.
class DefaultFilterSettings
{
public:
    DefaultFilterSettings()
        : m_settings(m_dir.filePath(QStringLiteral("settings.ini")))
    {
        StoryFixtures::useDefaultRowFilter();
    }

private:
    QTemporaryDir m_dir;
    AppSettings m_settings;
};

// Reads, checks and loads one file into subjects, as a program that writes
// it does unless journals says otherwise, its stories under the row filter
// given, its saves and journal reporting through context; false when it
// cannot load.
inline bool load(const LoadContext &context, const QString &path, SubjectMap &subjects,
                 JournalAccess journals = JournalAccess::ReadWrite,
                 const StoryFilter &stories = StoryFilter::defaults())
{
    DatParser parser(path, stories, context);
    QString error;
    if (!parser.check(error) || !parser.conflictWith(subjects).isEmpty())
        return false;
    parser.loadInto(subjects, journals);
    return true;
}

} // namespace DataFileTesting
