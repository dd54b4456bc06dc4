// Any file-name pattern and any field values: the name of a response file
// never holds a path separator, and exporting the story writes at most that
// one file, inside the chosen folder, and nothing anywhere else.
//
// Input: the pattern on the first line, then one line per required field.

#include "core/coding/settingssnapshot.h"
#include "core/data/subjectfile.h"
#include "core/export/responsefiles.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fuzztesting.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

using namespace FuzzTesting;

namespace {

constexpr QDir::Filters everyEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The chosen folder sits alone inside a folder of its own, so that anything
// written beside it or above it shows.
const QString surroundings = scratchPath(QStringLiteral("surroundings"));
const QString chosenFolder = surroundings + QStringLiteral("/chosen");

SubjectFile storyOf(const QStringList &values)
{
    SubjectFile subject(AppConstants::requiredFields, values, QStringLiteral("/nowhere/fuzz.dat"));
    subject.setStoryFilter(SettingsSnapshot::fromSettings().storyFilter());
    return subject;
}

void requireOnlyInsideChosenFolder(const QString &name, const QStringList &failures)
{
    require(QDir(surroundings).entryList(everyEntry) == QStringList{QStringLiteral("chosen")},
            "the export wrote outside the chosen folder");
    const QStringList written = QDir(chosenFolder).entryList(everyEntry);
    require(written.isEmpty() || written == QStringList{name},
            "the export wrote a file of another name");
    require(!failures.isEmpty() || written == QStringList{name},
            "the export reported success without the file");
    const QString resolved = QFileInfo(QDir(chosenFolder).filePath(name)).absoluteFilePath();
    require(!failures.isEmpty() || QFileInfo(resolved).absolutePath() == chosenFolder,
            "the written name resolves outside the chosen folder");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    useDefaultSettings();
    // Every row is a story, so that the one row of the record is story 0.
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fields = lines(data, size, int(AppConstants::requiredFields.size()) + 1);
    appSettings()->setValue(SettingsKeys::exportCode, fields.first());
    const SubjectFile subject = storyOf(fields.mid(1));

    const QString name =
        ResponseFiles::exportFileName(subject, 0, SettingsSnapshot::fromSettings().exportCode());
    require(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')),
            "the file name holds a path separator");

    QDir(surroundings).removeRecursively();
    require(QDir().mkpath(chosenFolder), "cannot make the chosen folder");
    const QStringList failures = ResponseFiles::exportResponseFiles(
        subject, QDir(chosenFolder), SettingsSnapshot::fromSettings().exportCode());
    requireOnlyInsideChosenFolder(name, failures);
    if (failures.isEmpty()) {
        require(readFile(QDir(chosenFolder).filePath(name)) ==
                    subject.value(0, QStringLiteral("response")).toUtf8(),
                "the response file does not hold the response");
    }
    return 0;
}
