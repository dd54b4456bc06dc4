// Saves one data file on behalf of tst_savefaults, which owns the settings
// file, since a killed process cleans nothing up.
//
//   saveloop DATAFILE SETTINGSFILE
// saves again and again until it is killed: the response of the first story
// becomes "version 1", "version 2", ... with a save each time. Prints "loaded"
// once the file is loaded and "saved" after the first save, so that the test
// knows how long a save takes here.
//
//   saveloop DATAFILE SETTINGSFILE STORY RESPONSE
// loads the file, prints "loaded", waits for a line on standard input, then
// saves RESPONSE into story STORY (from 0) once and prints "saved", or
// "failed: " and the reason and exits with 1.

#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "support/loadservices.h"
#include "support/storyfixtures.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const QString responseField = QStringLiteral("response");

void print(const QByteArray &line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

[[noreturn]] void saveForever(SubjectFile &record)
{
    const auto save = [&record](int version) {
        record.setValue(0, responseField, QStringLiteral("version %1").arg(version));
    };
    print("loaded");
    save(1);
    print("saved");
    for (int version = 2;; ++version)
        save(version);
}

int saveOnce(SubjectFile &record, int story, const QString &response)
{
    QString failure;
    QObject::connect(record.saveStatus, &SaveStatus::saveFailed,
                     [&failure](const QString &, const QString &reason) { failure = reason; });
    print("loaded");
    std::string go;
    std::getline(std::cin, go);
    record.setValue(story, responseField, response);
    if (!failure.isEmpty()) {
        print("failed: " + failure.toUtf8());
        return 1;
    }
    print("saved");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 5)
        return 64;
    AppSettings settings(arguments.at(2));
    StoryFixtures::useDefaultRowFilter();

    // Before the records, whose file reports its saves and journal to it.
    LoadServices services;
    SubjectMap subjects;
    DatParser parser(arguments.at(1), StoryFilter::defaults(), services.context());
    QString error;
    if (!parser.canLoadInto(subjects, error))
        return 1;
    parser.loadInto(subjects, JournalAccess::ReadWrite);
    if (subjects.size() != 1)
        return 1;
    SubjectFile &record = subjects.first();
    if (arguments.size() == 3)
        saveForever(record);
    return saveOnce(record, arguments.at(3).toInt(), arguments.at(4));
}
