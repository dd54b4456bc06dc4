/*
 * Runs the command line program as a process of its own on a small study and compares the whole
 * folder tree before and after. For each test init builds the study, a second scoring in a
 * subfolder, an output folder beside it and the settings file that cli passes to each run. Where a
 * history is needed, importEdit has the program write one, and only then may setFoldersWritable
 * take the write permission away. The last test writes a journal in this process, damages its
 * bytes and expects the commands to fail without changing it.
 */
#include "clitesting.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

// The commands of quillmar-cli that only read data files leave their folders
// exactly as they found them, hidden files included, with or without
// journals and in folders without write permission; the history is read
// where it is; and a history that cannot be read whole fails the command.
class TestReadOnlyCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readingLeavesTheFoldersAsTheyWere_data();
    void readingLeavesTheFoldersAsTheyWere();
    void readOnlyFolderKeepsItsHistory();
    void historyThatCannotBeReadWholeFails_data();
    void historyThatCannotBeReadWholeFails();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    using Run = CliTesting::Run;

    // The first argument has to be the command, since the settings option is put in right behind
    // it.
    Run cli(const QStringList &arguments) const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList dataFiles() const { return {path("study/a.dat"), path("study/b.dat")}; }
    void importEdit();
    void setFoldersWritable(bool writable);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settings;
};

namespace {

using DataFileTesting::readFile;
using DataFileTesting::writeFile;

// Nine columns parted by tabs; a row whose note is empty therefore still ends in a tab.
const QByteArray header =
    "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\tnote";

// Two subjects, and a practice row that the story filter in the settings is there to leave out.
// The lines are joined by \r\n, with none after the last.
const QByteArray twoSubjects =
    header + "\r\n"
             "3/5/2011\t10:22:31\t17\t1\t1\tintro\tpractice\tnot =ach a story\t\r\n"
             "3/5/2011\t10:22:31\t17\t2\t2\tstories\tstory1\tHe wanted =ach to win =pow\t\r\n"
             "3/5/2011\t10:22:31\t9\t2\t1\tstories\tstory1\tShe did not care =aff\tfine";

const QByteArray oneSubject = header + "\r\n"
                                       "4/5/2011\t09:00:00\t10\t1\t1\tstories\tstory1\tA "
                                       "story =ach\t\r\n"
                                       "4/5/2011\t09:00:00\t10\t1\t2\tstories\tstory3\tno "
                                       "codes here\t";

// The first line names file, subject and story, and the new response follows. It changes the words
// and adds a code, so history and changed-words both have something to report, each in its own
// form.
const QByteArray editedStory3 = "#response: b.dat/10/story3\n"
                                "now =pow with other words\n";

bool runsAsRoot()
{
    // The effective user counts, as the system checks permissions against it; root is not held
    // back by a missing write permission.
    return geteuid() == 0;
}

} // namespace

void TestReadOnlyCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path("study/a.dat"), twoSubjects);
    writeFile(path("study/b.dat"), oneSubject);
    // The second scoring lacks the =pow codes, so that the agreement command has a difference to
    // find. The replacement works on a copy, as replace changes the array it is called on.
    writeFile(path("study/expert/a.dat"), QByteArray(twoSubjects).replace("=pow", ""));
    writeFile(path("study/expert/b.dat"), oneSubject);
    // Results go beside the study and not into it, otherwise a command that writes a report would
    // alter the tree that is compared.
    QVERIFY(QDir().mkpath(path("out")));
    m_settings = path("settings.ini");
    // The values reach the file at the latest when this object is destroyed at the end of init,
    // before the program first reads them.
    QSettings store(m_settings, QSettings::IniFormat);
    store.setValue(SettingsKeys::rowFilterField.key, QStringLiteral("trialcode"));
    store.setValue(SettingsKeys::rowFilterRegExp.key, QStringLiteral("story*"));
    store.setValue(SettingsKeys::codeSyntax.key, QStringLiteral("=[code]"));
    store.setValue(SettingsKeys::legalCodes(0).key, QStringLiteral("ach aff"));
    store.setValue(SettingsKeys::legalCodes(1).key, QStringLiteral("pow"));
}

void TestReadOnlyCommands::cleanup()
{
    // Comes first because files in a folder without write permission cannot be deleted, and the
    // temporary folder would be left behind. It also runs after a test that failed or was skipped
    // halfway.
    setFoldersWritable(true);
    m_dir.reset();
}

TestReadOnlyCommands::Run TestReadOnlyCommands::cli(const QStringList &arguments) const
{
    QProcess process;
    // The study is the working folder, so tests can name files as "b.dat" and find the same short
    // name in the output.
    process.setWorkingDirectory(path("study"));
    // The data location, where journals of read-only folders would go: here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path("xdg"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMAR_CLI),
                  QStringList{arguments.first(), QStringLiteral("--settings"), m_settings} +
                      arguments.mid(1));
    Run run;
    // A run that does not start, takes longer than a minute or crashes returns the Run as it was
    // created, without exit code or output from the process.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A change written by the program that writes: the journals beside the files.
void TestReadOnlyCommands::importEdit()
{
    writeFile(path("edited.txt"), editedStory3);
    // Both files are given, but the text names only b.dat, so the journal checked below is the one
    // of that file.
    const Run import = cli(QStringList{"import-text", "--from", path("edited.txt")} + dataFiles());
    QCOMPARE(import.exitCode, 0);
    QVERIFY(QFileInfo::exists(path("study/.b.dat.quillmar-history")));
}

void TestReadOnlyCommands::setFoldersWritable(bool writable)
{
    // Permission to execute stays, because without it a folder cannot be entered and its files
    // cannot be opened, which would test something else.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // Only the folders change. The files keep their permissions, so what is prevented is creating,
    // renaming and deleting entries, a new journal among them.
    for (const QString &folder : {path("study"), path("study/expert")})
        QFile::setPermissions(folder, writable ? readOnly | QFileDevice::WriteOwner : readOnly);
}

void TestReadOnlyCommands::readingLeavesTheFoldersAsTheyWere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    // The options stand before the data files. The commands that produce files are pointed to the
    // output folder outside the study.
    const QList<QPair<QString, QStringList>> commands = {
        {"check", {}},          {"count-table", {}},
        {"clipboard-text", {}}, {"scores", {"--level", "story", "-o", "../out/scores.csv"}},
        {"check-codes", {}},    {"export-responses", {"--to", "../out"}},
        {"history", {}},        {"changed-words", {}},
    };
    // These names are more than labels: the test compares them to decide how to prepare the
    // folder. Eight commands and agreement in three folders make 27 rows.
    for (const char *folder : {"new files", "with journals", "without write permission"}) {
        for (const auto &[command, options] : commands) {
            QTest::addRow("%s, %s", qPrintable(command), folder)
                << QStringList{command} + options + QStringList{"a.dat", "b.dat"}
                << QString::fromLatin1(folder);
        }
        // Kept apart from the list because its files belong to the options --a and --b and do not
        // simply follow at the end.
        QTest::addRow("agreement, %s", folder)
            << QStringList{"agreement", "--a",   "a.dat",
                           "--a",       "b.dat", "--b",
                           "expert",    "-o",    "../out/report.tsv"}
            << QString::fromLatin1(folder);
    }
}

void TestReadOnlyCommands::readingLeavesTheFoldersAsTheyWere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    // The journal has to be made while the folder can still be written, so this comes before the
    // permission is taken away.
    if (folder != QLatin1String("new files"))
        importEdit();
    if (folder == QLatin1String("without write permission")) {
        if (runsAsRoot())
            QSKIP("root writes into folders without write permission; run the tests as another "
                  "user (scripts/test.sh does so when started as root)");
        setFoldersWritable(false);
    }
    // Taken after the preparation, so that only the command under test can cause a difference.
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(path("study"));
    // The preparation may have created the data location already, so the state is remembered and
    // not just expected to be absent.
    const bool hadDataLocation = QFileInfo::exists(path("xdg"));

    const Run run = cli(arguments);
    // Exit code 2 is accepted beside 0, since it is what changed-words returns when it has found
    // some; 1 stands for a failure. The error output is shown if the check fails.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 2, run.err.constData());
    // Run twice: a second run finds nothing the first one left.
    QCOMPARE(cli(arguments).exitCode, run.exitCode);
    QCOMPARE(FixtureFiles::treeOf(path("study")), before);
    QCOMPARE(QFileInfo::exists(path("xdg")), hadDataLocation);
}

// After chmod a-w on a scored folder the history beside the files is read,
// as it is: nothing in the data location takes its place.
void TestReadOnlyCommands::readOnlyFolderKeepsItsHistory()
{
    if (runsAsRoot())
        QSKIP("root writes into folders without write permission; run the tests as another "
              "user (scripts/test.sh does so when started as root)");
    importEdit();
    setFoldersWritable(false);
    const Run changed = cli({"changed-words", "b.dat"});
    QCOMPARE(changed.err, QByteArray());
    // The new response holds "now =pow with other words", but the code is left out here as it is
    // not the participant's. The history below gives the same response with its code.
    QCOMPARE(changed.out, QByteArray("file\tsubject\ttrialcode\toccurrence\toriginal\tnow\n"
                                     "b.dat\t10\tstory3\t1\tno codes here\tnow with other "
                                     "words\n"));
    QCOMPARE(changed.exitCode, 2);
    const Run history = cli({"history", "b.dat"});
    QCOMPARE(history.exitCode, 0);
    // Only the end of the output is compared, from the file name of the last entry on; what stands
    // before it is left open.
    QVERIFY(history.out.endsWith("\tb.dat\t10\tstory3\t1\tresponse\tcli\tno codes here\tnow "
                                 "=pow with other words\n"));
    QVERIFY(!QFileInfo::exists(path("xdg")));
}

void TestReadOnlyCommands::historyThatCannotBeReadWholeFails_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("damage");
    for (const char *command : {"history", "changed-words"}) {
        // The first kind spoils one page of a real journal, the second leaves nothing that could
        // be opened as a database.
        for (const char *damage : {"last page", "not a database"})
            QTest::addRow("%s, %s", command, damage)
                << QString::fromLatin1(command) << QString::fromLatin1(damage);
    }
}

// A journal whose last page cannot be read once gave all entries but the
// last ones and a success; an unusable one no history and a success, so
// that "no changed words" read as true. Neither command sets the journal
// aside: it only reads.
void TestReadOnlyCommands::historyThatCannotBeReadWholeFails()
{
    QFETCH(QString, command);
    QFETCH(QString, damage);
    const QString journal = path("study/.b.dat.quillmar-history");
    {
        // The block makes sure that all objects using the journal are gone before its bytes are
        // read and replaced. The settings file is the one the program gets, so both see the same
        // rows.
        AppSettings settings(m_settings);
        SubjectMap subjects;
        QVERIFY(DataFileTesting::load(services.context(), path("study/b.dat"), subjects));
        // Enough entries for many pages; the last one on the last page written.
        for (int i = 0; i < 400; ++i) {
            subjects.first().setValue(0, QStringLiteral("response"),
                                      QStringLiteral("change %1 of many, long enough to fill a "
                                                     "page of the journal with few of them")
                                          .arg(i));
        }
        subjects.first().setValue(0, QStringLiteral("response"), QStringLiteral("the last one"));
    }
    // No write-ahead log may be left: entries could still be in it, and the damage to the main
    // file would then miss them.
    QVERIFY(!QFileInfo::exists(journal + QStringLiteral("-wal")));
    QByteArray bytes = readFile(journal);
    if (damage == QLatin1String("last page")) {
        // The last occurrence leads to the page with the newest entry. Its start is found by
        // taking off the remainder: a text at 10000 has the remainder 1808, so its page of 4096
        // bytes begins at 8192.
        const qsizetype at = bytes.lastIndexOf("the last one");
        // The first page must be spared, as it holds the header of the database; damage there
        // would make the file unusable as a whole, which is the other case.
        QVERIFY(at > 4096);
        // The page's header: the table's other pages stay readable.
        bytes.replace(at - at % 4096, 12, QByteArray(12, '\xff'));
    } else {
        bytes = QByteArray(8192, 'x');
    }
    writeFile(journal, bytes);
    // Taken with the damaged journal in place, so the comparison at the end also fails if the
    // command repairs, renames or deletes it.
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(path("study"));

    const Run run = cli({command, "b.dat"});
    QCOMPARE(run.exitCode, 1);
    // The message has to name the command and the file; the reason in the brackets is left open,
    // as it differs with the damage.
    QVERIFY2(run.err.contains("quillmar-cli " + command.toUtf8() +
                              ": b.dat: the history cannot be read: the journal could not be "
                              "used ("),
             run.err.constData());
    QCOMPARE(FixtureFiles::treeOf(path("study")), before);
}

// No window is needed, so the test runs without a display.
QTEST_GUILESS_MAIN(TestReadOnlyCommands)
#include "tst_readonlycommands.moc"
