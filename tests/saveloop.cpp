// Saves one data file again and again until it is killed: the response of
// its first story becomes "version 1", "version 2", ... with a save each time.
// Prints "loaded" once the file is loaded and "saved" after the first save, so
// that the test knows how long a save takes here. Used by tst_savefaults,
// which owns the settings file, since a killed process cleans nothing up.
//
//   saveloop DATAFILE SETTINGSFILE

#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 64;
    AppSettings settings(arguments.at(2));
    appSettings()->setValue(SettingsKeys::rowFilterField, SettingsKeys::Defaults::rowFilterField);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp, SettingsKeys::Defaults::rowFilterRegExp);

    SubjectMap subjects;
    DatParser parser(arguments.at(1));
    QString error;
    if (!parser.canLoadInto(subjects, error))
        return 1;
    parser.loadInto(subjects);
    if (subjects.size() != 1)
        return 1;
    SubjectFile &record = subjects.first();

    const auto save = [&record](int version) {
        record.setValue(0, QStringLiteral("response"), QStringLiteral("version %1").arg(version));
    };
    std::puts("loaded");
    std::fflush(stdout);
    save(1);
    std::puts("saved");
    std::fflush(stdout);
    for (int version = 2;; ++version)
        save(version);
}
