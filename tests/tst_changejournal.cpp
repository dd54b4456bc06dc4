/*
 * Runs a data file of three stories through loading, changing and saving, and compares what its
 * change journal then holds. Before each test init() writes a fresh s.dat into a temporary folder;
 * loadFile() loads it into m_subjects, setValue() on the record journals and saves a change, and
 * entries() reads the journal back through the same loaded file. A further loadFile() drops the
 * loaded record first, so it stands for the next run of the program. Tests that move, replace or
 * inspect files from outside mostly clear m_subjects beforehand, so that no journal of theirs is
 * still open. Expected counts build on six originals, a response and a note for each of three
 * stories, so the first change makes entry seven.
 */
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/historystatus.h"
#include "core/history/journallocation.h"
#include "datafiletesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DataFileTesting;

// The change journal of a data file: what it records for every kind of
// change, the originals, reconciliation at the first change, that reading
// leaves the journal and its folder alone, and every way it can fail without
// holding up the save of the data file.
class TestChangeJournal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a test with data, so no test sees the files or journals of another's folder.
    void init();
    void cleanup();
    void originalsAreRecordedOnceAtTheFirstChange();
    // A function whose name ends in _data fills the table for the test of the same name, which
    // then runs once per row and takes its values with QFETCH.
    void everyOriginIsRecordedBeforeTheSave_data();
    void everyOriginIsRecordedBeforeTheSave();
    void removedFieldsAreRecordedPerStory();
    void typingIsOneEntryPerBurst();
    void fileChangedOutsideIsReconciledAndNewStoriesGetOriginals();
    void readingLeavesTheFolderAsItWas_data();
    void readingLeavesTheFolderAsItWas();
    void changesSinceTheLastLoadAreReconciled_data();
    void changesSinceTheLastLoadAreReconciled();
    void noteOfAnEarlierVersionGoesAtTheFirstChange();
    void folderMovedWithItsJournalKeepsTheHistory();
    void fileRenamedWithItsJournalKeepsTheHistory();
    void journalOfAnotherFileIsSetAside_data();
    void journalOfAnotherFileIsSetAside();
    void fileEditedElsewhereKeepsItsJournal_data();
    void fileEditedElsewhereKeepsItsJournal();
    void readOnlyFolderKeepsTheJournalInTheDataLocation();
    void readOnlyFolderReadsTheJournalBesideTheFile();
    void damagedJournalIsReadAsAFailureAndSetAsideAtTheFirstChange();
    void lockedJournalDoesNotHoldUpTheSave();
    void fullDiskDoesNotStopTheSave();
    void journalWithoutAWorkingLogIsOff_data();
    void journalWithoutAWorkingLogIsOff();
    void twoConnectionsLoseNoEntry();
    void journalMadeByManyAtOnceKeepsEveryEntry();
    void manyFilesKeepTheirJournalsWithinTheFileLimit();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    // The reference points into m_subjects and holds only until the next loadFile() or clear().
    SubjectFile &loadFile(JournalAccess journals = JournalAccess::ReadWrite);
    // Needs a loaded file, since it asks the journal attached to the first record of m_subjects.
    QList<HistoryEntry> entries();
    // Runs statement on the journal of m_file through a connection of its own.
    QVariant queryJournal(const QString &statement);
    // Makes the journal of m_file one of the schema before the stories' digests.
    void makeJournalOfEarlierVersion();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    // Holds the loaded records, and through them their data files and journals. Clearing it is how
    // a test ends one run of the program before the next begins.
    SubjectMap m_subjects;
    // The row filter the loads take.
    StoryFilter m_stories;
    // A test that moves the folder or renames the file must update these two, because loadFile(),
    // queryJournal() and cleanup() find everything through them.
    QString m_folder;
    QString m_file;
};

namespace {

// The two fields the journal keeps of each story. Originals come in this order, response before
// note.
const QString response = QStringLiteral("response");
const QString note = QStringLiteral("note");

// Stories story1 (twice) and story2 of subject s, and a row that is no story.
QByteArray threeStories(const QByteArray &firstResponse = "The first story")
{
    // Story numbers given to setValue() skip the intro row: 0 and 1 are the two story1 rows and 2
    // is story2, although story2 stands in the fourth row. The last part of a story key counts
    // repeats of a trialcode, so story 1 has the key s, story1, 2.
    return QByteArrayList{header, line("s", "story1", firstResponse),
                          line("s", "intro", "no story"), line("s", "story1", "The second story"),
                          line("s", "story2", "The third story")}
        .join("\n");
}

// The next study's file of the same name: its participant wrote other
// stories under the same subject and trialcodes, in another session or in
// one of the same date and time (as files exported from a database may have).
QByteArray nextStudy(bool sameSession)
{
    // The same subject, trialcodes and order as threeStories(), so the story keys of both files
    // are equal and only the rows' date and time or the responses can tell them apart.
    QByteArray bytes =
        QByteArrayList{header, line("s", "story1", "A ship in a storm"),
                       line("s", "intro", "no story"), line("s", "story1", "Two friends meet"),
                       line("s", "story2", "The end of the day")}
            .join("\n");
    // Date and time are neighbouring cells, so one replacement over the joined bytes changes the
    // session in every row.
    return sameSession ? bytes : bytes.replace("2024-05-01\t10:00:00", "2025-03-12\t14:31:07");
}

// The execute bit stays, because without it a folder cannot be entered and even reading the files
// in it would fail. Only making, renaming and removing names in it is refused.
const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions writable = readOnly | QFileDevice::WriteOwner;

} // namespace

// Builds the state every test starts from: a valid temporary folder, default settings, the default
// filter and s.dat with three stories, but nothing loaded and no journal.
void TestChangeJournal::init()
{
    // Points the standard locations at Qt's test folders, so that journals kept in the data
    // location do not land among the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<DefaultFilterSettings>();
    // Set anew for each test, since one row of changesSinceTheLastLoadAreReconciled widens the
    // filter's expression.
    m_stories = StoryFilter::defaults();
    m_folder = m_dir->filePath(QStringLiteral("data"));
    m_file = writeFile(m_folder + QStringLiteral("/s.dat"), threeStories());
}

// Also runs after a failed check has left a test early, so what a test changed in the folder's
// permissions is put right here and not only at the test's own end.
void TestChangeJournal::cleanup()
{
    // The order matters: the records go first because they hold files of the folder open, then the
    // folder is made writable, because the temporary folder cannot delete the contents of a
    // read-only one, and the folder itself goes last.
    m_subjects.clear();
    QFile::setPermissions(m_folder, writable);
    m_settings.reset();
    m_dir.reset();
}

SubjectFile &TestChangeJournal::loadFile(JournalAccess journals)
{
    // Without this the map would still hold the record of the previous load, with its values and
    // its open journal, and the test would not see what a new run reads from disk.
    m_subjects.clear();
    // A failure ends the whole program, because QVERIFY returns without a value and so cannot be
    // used in a function that must return a reference.
    if (!load(services.context(), m_file, m_subjects, journals, m_stories) || m_subjects.isEmpty())
        qFatal("cannot load the fixture");
    return m_subjects.first();
}

QList<HistoryEntry> TestChangeJournal::entries()
{
    // Reads through the window's own kind of journal object and not from the file directly, so the
    // result includes the journal's decision whether the entries apply to this data file.
    return FileJournal::of(*m_subjects.first().dataFile)->entries();
}

QVariant TestChangeJournal::queryJournal(const QString &statement)
{
    // Stays invalid for statements that give no row, such as DROP or DELETE; otherwise it takes
    // the first column of the first row.
    QVariant value;
    {
        // The inner block destroys the query and the database object before removeDatabase(),
        // which would otherwise warn that the connection is still in use. The name can then be
        // used again by the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "probe");
        db.setDatabaseName(JournalLocation::besideDataFile(m_file));
        if (!db.open())
            qFatal("cannot open the journal");
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("%s", qPrintable(query.lastError().text()));
        if (query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

// Callers clear m_subjects first, so that no open journal holds the tables being dropped or
// carries on with the newer schema it has already seen.
void TestChangeJournal::makeJournalOfEarlierVersion()
{
    queryJournal(QStringLiteral("DROP TABLE stories"));
    queryJournal(QStringLiteral("DELETE FROM agreement"));
    // SQLite keeps user_version in the file's header for the application's own use. Set back to 2,
    // it makes the journal present itself as the schema that has no stories table.
    queryJournal(QStringLiteral("PRAGMA user_version=2"));
    QFile::remove(JournalLocation::besideDataFile(m_file) + QStringLiteral("-agreed"));
}

void TestChangeJournal::originalsAreRecordedOnceAtTheFirstChange()
{
    const QString journal = m_folder + QStringLiteral("/.s.dat.quillmar-history");
    loadFile();
    // Loading alone neither records the originals nor makes the journal file; both wait for the
    // first change.
    QCOMPARE(entries().size(), 0);
    QVERIFY(!QFileInfo::exists(journal));
    m_subjects.first().setValue(2, note, QStringLiteral("First change"));
    QVERIFY(QFileInfo::exists(journal));
    const QList<HistoryEntry> first = entries();
    // Three stories times two fields give six originals, at 0 to 5, and the change itself follows
    // at 6. The response of story n is at 2n and its note at 2n + 1, so story2 has 4 and 5.
    QCOMPARE(first.size(), 7);
    // setValue() was given no origin here, and such a change counts as one made from a menu.
    QCOMPARE(first.last().origin, ChangeOrigin::Menu);
    QCOMPARE(first.last().after, QStringLiteral("First change"));
    const QList<StoryKey> keys = {{"s", "story1", 1}, {"s", "story1", 2}, {"s", "story2", 1}};
    const QStringList responses = {"The first story", "The second story", "The third story"};
    for (int story = 0; story < 3; ++story) {
        const HistoryEntry &ofResponse = first.at(2 * story);
        QCOMPARE(ofResponse.origin, ChangeOrigin::Original);
        QCOMPARE(ofResponse.story, keys.at(story));
        QCOMPARE(ofResponse.field, response);
        QCOMPARE(ofResponse.after, responses.at(story));
        QCOMPARE(first.at(2 * story + 1).field, note);
        QCOMPARE(first.at(2 * story + 1).after, QString());
    }
    // Times are kept in UTC with milliseconds, so entries made in different time zones still
    // compare.
    QVERIFY(QDateTime::fromString(first.first().time, Qt::ISODateWithMs).isValid());
    QVERIFY(first.first().time.endsWith(u'Z'));

    // Two more runs, one change each. Were the originals recorded again at each run's first
    // change, there would be far more than 7 + 2 = 9 entries.
    loadFile().setValue(0, response, QStringLiteral("Changed"));
    loadFile().setValue(0, response, QStringLiteral("Changed again"));
    const QList<HistoryEntry> later = entries();
    QCOMPARE(later.size(), 9);
    QCOMPARE(later.mid(0, 7).size(), first.size());
    QCOMPARE(later.at(0).after, QStringLiteral("The first story"));
    // The before value comes from the file as the previous run saved it.
    QCOMPARE(later.at(8).before, QStringLiteral("Changed"));
}

void TestChangeJournal::everyOriginIsRecordedBeforeTheSave_data()
{
    QTest::addColumn<ChangeOrigin>("origin");
    QTest::addColumn<QString>("name");
    QTest::newRow("typing") << ChangeOrigin::Typing << "typing";
    QTest::newRow("paste") << ChangeOrigin::Paste << "paste";
    QTest::newRow("menu") << ChangeOrigin::Menu << "menu";
    QTest::newRow("undo") << ChangeOrigin::Undo << "undo";
    QTest::newRow("redo") << ChangeOrigin::Redo << "redo";
    QTest::newRow("restore") << ChangeOrigin::Restore << "restore";
    QTest::newRow("cli") << ChangeOrigin::Cli << "cli";
}

void TestChangeJournal::everyOriginIsRecordedBeforeTheSave()
{
    QFETCH(ChangeOrigin, origin);
    QFETCH(QString, name);
    SubjectFile &record = loadFile();
    // The 3 is a target passed along with the origin, to be found unchanged in the entry. The
    // value holds a tab and a backslash to show that the journal keeps text exactly, whatever the
    // file's format can hold.
    record.setValue(1, response, QStringLiteral("A\tnew\\one"), {origin, 3});
    const HistoryEntry last = entries().last();
    QCOMPARE(ChangeOrigins::name(last.origin), name);
    QCOMPARE(last.story, (StoryKey{"s", "story1", 2}));
    QCOMPARE(last.field, response);
    QCOMPARE(last.before, QStringLiteral("The second story"));
    QCOMPARE(last.after, QStringLiteral("A\tnew\\one"));
    QCOMPARE(last.target, 3);
    QCOMPARE(last.session, services.history.session());
    // The tab has become a space here, because a tab separates the cells of the data file; the
    // backslash is written as it is. The journal entry above still has the tab.
    QVERIFY(readFile(m_file).contains("A new\\one"));

    // A value set to what it is already changes nothing and records nothing.
    const qsizetype count = entries().size();
    record.setValue(1, response, record.value(1, response), origin);
    QCOMPARE(entries().size(), count);
}

void TestChangeJournal::removedFieldsAreRecordedPerStory()
{
    SubjectFile &record = loadFile();
    record.setValue(0, note, QStringLiteral("first note"));
    record.setValue(2, note, QStringLiteral("third note"));
    record.removeField(note);
    record.save();
    // Six originals and two notes make eight, and removing the field adds two more, at 8 and 9.
    // The second story had no note, so its removal changes nothing and gets no entry.
    const QList<HistoryEntry> all = entries();
    QCOMPARE(all.size(), 10);
    QCOMPARE(all.at(8).story, (StoryKey{"s", "story1", 1}));
    QCOMPARE(all.at(8).before, QStringLiteral("first note"));
    QCOMPARE(all.at(8).after, QString());
    QCOMPARE(all.at(9).story, (StoryKey{"s", "story2", 1}));
    QCOMPARE(all.at(9).origin, ChangeOrigin::Menu);
}

void TestChangeJournal::typingIsOneEntryPerBurst()
{
    SubjectFile &record = loadFile();
    const QString before = record.value(0, response);
    for (const char *typed : {"The first story.", "The first story. A", "The first story. AB"})
        record.setValue(0, response, QString::fromUtf8(typed), ChangeOrigin::Typing);
    QList<HistoryEntry> all = entries();
    // The three typed values have become one entry after the six originals. Its before is the
    // value ahead of the first keystroke and its after that of the last, so undoing it would undo
    // the whole burst.
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.last().before, before);
    QCOMPARE(all.last().after, QStringLiteral("The first story. AB"));

    // A cursor jump, another field, another story and a pause each start anew.
    record.endTypingBurst();
    record.setValue(0, response, QStringLiteral("X The first story. AB"), ChangeOrigin::Typing);
    record.setValue(0, note, QStringLiteral("n"), ChangeOrigin::Typing);
    record.setValue(2, response, QStringLiteral("Third"), ChangeOrigin::Typing);
    // The change after the pause has the same story, field and origin as the one before it, so the
    // time between them is all that can make it an entry of its own.
    QThread::msleep(1100);
    record.setValue(2, response, QStringLiteral("Third!"), ChangeOrigin::Typing);
    all = entries();
    // Seven entries from before, then 7 after the ended burst, 8 for the note, 9 for the other
    // story and 10 after the pause.
    QCOMPARE(all.size(), 11);
    QCOMPARE(all.at(7).before, QStringLiteral("The first story. AB"));
    QCOMPARE(all.at(10).before, QStringLiteral("Third"));
    QCOMPARE(all.at(10).after, QStringLiteral("Third!"));
}

void TestChangeJournal::fileChangedOutsideIsReconciledAndNewStoriesGetOriginals()
{
    loadFile().setValue(0, response, QStringLiteral("Scored =aff1"));
    // The file is let go before it is rewritten, so that the edit falls between two runs.
    m_subjects.clear();
    writeFile(m_file, threeStories("Edited elsewhere") + "\n" + line("s", "story3", "A new one"));
    // Brought in line by the first change, not by the load.
    loadFile();
    // Still the seven entries of the run before, although the file now differs from them and has a
    // fourth story.
    QCOMPARE(entries().size(), 7);
    m_subjects.first().setValue(1, note, QStringLiteral("After the edit"));
    const QList<HistoryEntry> all = entries();
    // The first change adds four entries: the reconciliation of the edited response at 7, the
    // originals of story3's response and note at 8 and 9, and the change itself at 10. It comes
    // last because its before value must follow from a journal that already agrees with the file.
    QCOMPARE(all.size(), 11);
    QCOMPARE(all.at(10).after, QStringLiteral("After the edit"));
    QCOMPARE(all.at(7).origin, ChangeOrigin::Reconcile);
    QCOMPARE(all.at(7).story, (StoryKey{"s", "story1", 1}));
    QCOMPARE(all.at(7).before, QStringLiteral("Scored =aff1"));
    QCOMPARE(all.at(7).after, QStringLiteral("Edited elsewhere"));
    QCOMPARE(all.at(8).origin, ChangeOrigin::Original);
    QCOMPARE(all.at(8).story, (StoryKey{"s", "story3", 1}));
    QCOMPARE(all.at(8).after, QStringLiteral("A new one"));
    QVERIFY(readFile(m_file).contains("Edited elsewhere"));
}

// A program that only reads, and one that writes but makes no change, read
// an existing journal and leave it, its folder and the data location as
// they were: no journal is made, no log, index or note is left.
void TestChangeJournal::readingLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<JournalAccess>("access");
    QTest::addColumn<bool>("withJournal");
    QTest::newRow("only reads, no journal") << JournalAccess::ReadOnly << false;
    QTest::newRow("only reads, a journal") << JournalAccess::ReadOnly << true;
    QTest::newRow("writes, no change, no journal") << JournalAccess::ReadWrite << false;
    QTest::newRow("writes, no change, a journal") << JournalAccess::ReadWrite << true;
}

void TestChangeJournal::readingLeavesTheFolderAsItWas()
{
    QFETCH(JournalAccess, access);
    QFETCH(bool, withJournal);
    if (withJournal)
        loadFile().setValue(0, response, QStringLiteral("Changed before"));
    // Closing the journal's last connection makes SQLite fold its log into the journal and remove
    // the log and its index, so the tree taken next shows the folder at rest.
    m_subjects.clear();
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);
    const QString dataLocation = QFileInfo(JournalLocation::inDataLocation(m_file)).absolutePath();
    // Remembered and not assumed absent, because another test may already have made the data
    // location.
    const bool hadDataLocation = QFileInfo::exists(dataLocation);

    SubjectFile &record = loadFile(access);
    ChangeJournal *journal = FileJournal::of(*record.dataFile);
    // With a journal there are six originals and one change. The changes leave out the originals,
    // and story 0 has three entries: the originals of its response and note, and its changed
    // response.
    QCOMPARE(journal->entries().size(), withJournal ? 7 : 0);
    QCOMPARE(journal->originals().size(), withJournal ? 6 : 0);
    QCOMPARE(journal->recentChanges(10).size(), withJournal ? 1 : 0);
    QCOMPARE(journal->entriesOf(record.storyKey(0)).size(), withJournal ? 3 : 0);
    QCOMPARE(journal->readFailure(), QString());
    // Compared while the journal is open and again after it is closed, since either opening or
    // closing a SQLite file can leave something behind.
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);
    m_subjects.clear();
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);
    QCOMPARE(QFileInfo::exists(dataLocation), hadDataLocation);

    // A program that only reads records nothing, should it ever change a value.
    if (access == JournalAccess::ReadOnly) {
        HistoryEntry typed;
        typed.story = {"s", "story2", 1};
        typed.field = response;
        typed.after = QStringLiteral("Typed");
        typed.origin = ChangeOrigin::Typing;
        // The refusal is a false result and not a failed program. The journal is asked directly
        // here, because a change through the record would also save the data file and alter the
        // tree.
        QVERIFY(!FileJournal::of(*loadFile(access).dataFile)->record(typed));
        m_subjects.clear();
        QCOMPARE(FixtureFiles::treeOf(m_folder), before);
    }
}

// The file's stamp tells apart an edit that kept its size and modification
// time; an entry of a program killed before its save, or a story that the
// row filter newly takes in, void the agreement too.
void TestChangeJournal::changesSinceTheLastLoadAreReconciled_data()
{
    // The change column selects a branch of the test; the others give the story and the entry
    // expected for it. In the last row before and after are equal, because an original entry
    // carries its value in both.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("trialcode");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("edit keeping size and time") << "edit"
                                                << "story1"
                                                << "reconcile"
                                                << "The first story"
                                                << "Edited outside!";
    QTest::newRow("entry never saved") << "entry"
                                       << "story2"
                                       << "reconcile"
                                       << "Never saved"
                                       << "The third story";
    QTest::newRow("journal of an earlier version, new row filter") << "filter"
                                                                   << "intro"
                                                                   << "original"
                                                                   << "no story"
                                                                   << "no story";
}

void TestChangeJournal::changesSinceTheLastLoadAreReconciled()
{
    QFETCH(QString, change);
    QFETCH(QString, trialcode);
    const StoryKey story{QStringLiteral("s"), trialcode, 1};
    loadFile().setValue(1, note, QStringLiteral("The journal's first change"));
    QCOMPARE(entries().size(), 7);
    if (change == QLatin1String("edit")) {
        // In place, with the modification time set back to the nanosecond.
        struct stat before
        {};
        // Taken before the file is opened for writing, so that both times can be put back
        // afterwards.
        QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &before), 0);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(readFile(m_file).indexOf("The first story")));
        // Old and new text are both 15 bytes long, so overwriting in place moves nothing and
        // leaves the size as it was.
        QCOMPARE(file.write("Edited outside!"), 15);
        file.close();
        // utimensat() takes the access time first and the modification time second. The system
        // still moves the file's change time on, which a program cannot set back this way.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(m_file).constData(), times, 0), 0);
    } else if (change == QLatin1String("entry")) {
        // A second journal object records an entry with no data file behind it, as a program would
        // that was killed between journalling a change and saving it. The file still says "The
        // third story".
        ChangeJournal killed(m_file, QFileInfo(m_file).canonicalFilePath(),
                             JournalAccess::ReadWrite, services.history);
        HistoryEntry entry;
        entry.story = story;
        entry.field = response;
        entry.after = QStringLiteral("Never saved");
        entry.origin = ChangeOrigin::Typing;
        QVERIFY(killed.record(entry));
    } else {
        // Dropping the tables needs the journal free of this program's own connection.
        m_subjects.clear();
        queryJournal(QStringLiteral("DROP TABLE agreement"));
        queryJournal(QStringLiteral("DROP TRIGGER entry_added"));
        queryJournal(QStringLiteral("DROP TRIGGER entry_continued"));
        queryJournal(QStringLiteral("PRAGMA user_version=1"));
        // The intro row now counts as a story, one the journal has never seen, so it is owed
        // originals and not a reconciliation.
        m_stories.regExp = QStringLiteral("story|intro");
    }
    // The load reads; the next change brings the journal in line first.
    loadFile();
    // Seven entries, or eight with the one never saved; the load has added none.
    QCOMPARE(entries().size(), change == QLatin1String("entry") ? 8 : 7);
    m_subjects.first().setValue(1, note, QStringLiteral("The next change"));
    const QList<HistoryEntry> all = entries();
    QCOMPARE(all.last().after, QStringLiteral("The next change"));
    // A reconciliation is one entry just before the change, so second from the end: with "edit"
    // there are 9 entries and it is at 7. With "filter" the originals of response and note both
    // precede the change, so the response is third from the end, at 7 of 10.
    const HistoryEntry &last = all.at(all.size() - (change == QLatin1String("filter") ? 3 : 2));
    QCOMPARE(last.story, story);
    QCOMPARE(last.field, response);
    QTEST(ChangeOrigins::name(last.origin), "origin");
    QTEST(last.before, "before");
    QTEST(last.after, "after");
    // In line with the file, the next run's first change adds only itself.
    loadFile().setValue(1, note, QStringLiteral("And another"));
    // Any entry beyond this one would mean that the change before had left journal and file in
    // disagreement.
    QCOMPARE(entries().size(), all.size() + 1);
}

// Earlier versions noted beside the journal that it agreed with the file,
// and trusted the note at their next load: the first change of this one,
// which voids any agreement, takes the note away; reading leaves it.
void TestChangeJournal::noteOfAnEarlierVersionGoesAtTheFirstChange()
{
    loadFile().setValue(0, response, QStringLiteral("Changed before"));
    m_subjects.clear();
    // In this test the name means the path of that note and hides the field name used elsewhere.
    const QString note = JournalLocation::besideDataFile(m_file) + QStringLiteral("-agreed");
    writeFile(note, "quillmar agreement 1\nstamp\nstories");
    loadFile();
    QCOMPARE(entries().size(), 7);
    QVERIFY(QFileInfo::exists(note));
    m_subjects.first().setValue(0, response, QStringLiteral("Changed now"));
    QVERIFY(!QFileInfo::exists(note));
}

void TestChangeJournal::folderMovedWithItsJournalKeepsTheHistory()
{
    loadFile().setValue(0, response, QStringLiteral("Before the move"));
    // The journal is closed before its folder moves, so that its log has been folded into it and
    // the move carries everything.
    m_subjects.clear();
    const QString moved = m_dir->filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(m_folder, moved));
    // From here on cleanup() and the helpers work on the new place.
    m_folder = moved;
    m_file = moved + QStringLiteral("/s.dat");
    loadFile();
    const QList<HistoryEntry> all = entries();
    // The history is found beside the file at its new path, though it was recorded under the old
    // one, and the move adds no entry.
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.last().after, QStringLiteral("Before the move"));
}

void TestChangeJournal::fileRenamedWithItsJournalKeepsTheHistory()
{
    loadFile().setValue(0, response, QStringLiteral("Before the rename"));
    m_subjects.clear();
    const QString renamed = m_folder + QStringLiteral("/t.dat");
    QVERIFY(QFile::rename(m_file, renamed));
    // The journal's name is derived from the data file's, so t.dat only finds its history when
    // both are renamed.
    QVERIFY(QFile::rename(JournalLocation::besideDataFile(m_file),
                          JournalLocation::besideDataFile(renamed)));
    m_file = renamed;
    loadFile();
    const QList<HistoryEntry> all = entries();
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.first().after, QStringLiteral("The first story"));
    QCOMPARE(all.last().after, QStringLiteral("Before the rename"));
}

void TestChangeJournal::journalOfAnotherFileIsSetAside_data()
{
    QTest::addColumn<bool>("earlierVersion");
    QTest::addColumn<bool>("sameSession");
    // Its stories' rows tell the files apart.
    QTest::newRow("another session") << false << false;
    // Where the rows do not, or the journal has none, the responses do.
    QTest::newRow("the same session's date and time") << false << true;
    QTest::newRow("another session, journal of the version before") << true << false;
}

// The data file was deleted, its hidden journal stayed, and the next study's
// file of that name came in: nothing of the old participant's text is read as
// the new file's history, reading leaves the old journal as it is, and the
// first change keeps it aside and gives the new file its own originals.
void TestChangeJournal::journalOfAnotherFileIsSetAside()
{
    QFETCH(bool, earlierVersion);
    QFETCH(bool, sameSession);
    loadFile().setValue(0, response, QStringLiteral("Scored =aff1"));
    m_subjects.clear();
    if (earlierVersion)
        makeJournalOfEarlierVersion();
    // Removes the data file alone; the hidden journal stays in the folder under the name the next
    // s.dat will look for.
    QVERIFY(QFile::remove(m_file));
    writeFile(m_file, nextStudy(sameSession));
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);

    // The start shared by the warnings of the read-only and the writing load; only their endings
    // differ, as the first cannot set the journal aside later.
    const QString ignored =
        QStringLiteral("^The history of .*s\\.dat was written for another file of that name: "
                       "its stories do not match\\. Nothing of .*\\.s\\.dat\\.quillmar-history "
                       "applies to this file");
    // Besides keeping the warning out of the log, this expects it: Qt Test fails a test whose
    // ignored message never comes.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(ignored + QStringLiteral(", and it is left as it is\\.$")));
    ChangeJournal *read = FileJournal::of(*loadFile(JournalAccess::ReadOnly).dataFile);
    QCOMPARE(read->entries().size(), 0);
    QCOMPARE(read->originals().size(), 0);
    QCOMPARE(read->recentChanges(10).size(), 0);
    // A journal that belongs to another file is not a failed read. It looks like an empty history,
    // and the status message is what explains it.
    QCOMPARE(read->readFailure(), QString());
    QVERIFY(services.history.message(m_file).contains(QStringLiteral("left as it is")));
    m_subjects.clear();
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(ignored + QStringLiteral("; the first change sets it "
                                                                     "aside and starts a new "
                                                                     "one\\.$")));
    SubjectFile &record = loadFile();
    // Story 0 has the same key as in the old study, so asking by key is where the earlier
    // participant's text would most easily slip through.
    QCOMPARE(FileJournal::of(*record.dataFile)->entriesOf(record.storyKey(0)).size(), 0);
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The history of .*s\\.dat was "
                                                           "written for another file of that "
                                                           "name: its stories do not match\\. "
                                                           "It was set aside as ")));
    record.setValue(1, note, QStringLiteral("The first change"));
    // The names begin with a dot, so the listing finds them only with QDir::Hidden.
    const QStringList setAside = QDir(m_folder).entryList(
        {QStringLiteral(".s.dat.quillmar-history.other-file-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(setAside.size(), 1);
    // Said until the next change.
    QVERIFY(services.history.message(m_file).contains(setAside.first()));
    QStringList afters;
    const QList<HistoryEntry> all = entries();
    // A new journal, so again six originals and the change, with none of the seven old entries
    // carried over.
    QCOMPARE(all.size(), 7);
    for (const HistoryEntry &entry : all.mid(0, 6)) {
        QCOMPARE(entry.origin, ChangeOrigin::Original);
        if (entry.field == response)
            afters.append(entry.after);
    }
    QCOMPARE(afters, (QStringList{"A ship in a storm", "Two friends meet", "The end of the day"}));
    QCOMPARE(all.last().origin, ChangeOrigin::Menu);
    QCOMPARE(all.last().after, QStringLiteral("The first change"));
    // The old journal's last value for this key must not come back into the record or the file as
    // though the file had lost it.
    QCOMPARE(record.value(0, response), QStringLiteral("A ship in a storm"));
    QVERIFY(!readFile(m_file).contains("Scored"));
    QVERIFY(readFile(m_file).contains("\tA ship in a storm"));

    // The old journal, whole.
    const QString oldJournal = m_folder + QLatin1Char('/') + setAside.first();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "set aside");
        db.setDatabaseName(oldJournal);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Newest entry first: the last thing scored in the old study must still be in the journal
        // set aside.
        QVERIFY(query.exec(QStringLiteral("SELECT value_after FROM entries ORDER BY id DESC")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Scored =aff1"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("set aside"));
}

void TestChangeJournal::fileEditedElsewhereKeepsItsJournal_data()
{
    QTest::addColumn<bool>("earlierVersion");
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<QString>("firstNow");

    // A copy coded in another program and copied back.
    QByteArray everyStory = threeStories("The =ach1 first story");
    everyStory.replace("The second story", "The second =aff2story")
        .replace("The third story", "=pow The third story");
    QTest::newRow("every story coded elsewhere") << false << everyStory << "The =ach1 first story";
    QTest::newRow("every story coded elsewhere, journal of the version before")
        << true << everyStory << "The =ach1 first story";
    QTest::newRow("one story rewritten, journal of the version before")
        << true << threeStories("First, edited") << "First, edited";
}

// Another program's edit of the file's stories is reconciled as always, at
// the first change; a journal of the version before gains its stories'
// digests then.
void TestChangeJournal::fileEditedElsewhereKeepsItsJournal()
{
    QFETCH(bool, earlierVersion);
    QFETCH(QByteArray, edited);
    QFETCH(QString, firstNow);
    loadFile().setValue(0, response, QStringLiteral("Scored =aff1"));
    m_subjects.clear();
    if (earlierVersion)
        makeJournalOfEarlierVersion();
    writeFile(m_file, edited);
    // Read before the first change, the journal is the file's.
    QCOMPARE(FileJournal::of(*loadFile(JournalAccess::ReadOnly).dataFile)->entries().size(), 7);
    QVERIFY(services.history.message(m_file).isEmpty());
    loadFile().setValue(1, note, QStringLiteral("After the edit"));
    const QList<HistoryEntry> all = entries();
    QCOMPARE(all.last().after, QStringLiteral("After the edit"));
    QCOMPARE(all.first().after, QStringLiteral("The first story"));
    QCOMPARE(all.at(6).after, QStringLiteral("Scored =aff1"));
    // Searched for and not taken by position, because the number of reconciled stories depends on
    // the row: all three were coded or only one was edited.
    const auto reconciled = std::find_if(all.cbegin(), all.cend(), [](const HistoryEntry &entry) {
        return entry.origin == ChangeOrigin::Reconcile && entry.story == StoryKey{"s", "story1", 1};
    });
    QVERIFY(reconciled != all.cend());
    QCOMPARE(reconciled->before, QStringLiteral("Scored =aff1"));
    QCOMPARE(reconciled->after, firstNow);
    // The dot after "history" matches the names of journals set aside, which go on with
    // .other-file or .damaged, but neither the journal itself nor SQLite's files, which go on with
    // a hyphen.
    QCOMPARE(QDir(m_folder).entryList({QStringLiteral(".s.dat.quillmar-history.*")},
                                      QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(services.history.message(m_file).isEmpty());
    // One row for each of the three stories, including those journals whose stories table had been
    // dropped.
    QCOMPARE(
        queryJournal(QStringLiteral("SELECT COUNT(*) FROM stories WHERE length(row) > 0")).toInt(),
        3);
}

void TestChangeJournal::readOnlyFolderKeepsTheJournalInTheDataLocation()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(QFile::setPermissions(m_folder, readOnly));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The history of .* "
                                                                         "is kept in ")));
    SubjectFile &record = loadFile();
    // The canonical path is used because this location is worked out from the file's path, and a
    // temporary folder may be reached through a symbolic link.
    const QString journal = JournalLocation::inDataLocation(QFileInfo(m_file).canonicalFilePath());
    QCOMPARE(entries().size(), 0);
    QVERIFY(!QFileInfo::exists(journal));
    // The file is written in place.
    record.setValue(0, response, QStringLiteral("Changed in a read-only folder"));
    QCOMPARE(FileJournal::of(*record.dataFile)->path(), journal);
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(services.history.message(m_file).contains(QDir::toNativeSeparators(journal)));
    QCOMPARE(entries().size(), 7);
    // Nothing was tried and left half done beside the file.
    QVERIFY(!QFileInfo::exists(JournalLocation::besideDataFile(m_file)));

    // The folder writable again, the history goes on where it is.
    QVERIFY(QFile::setPermissions(m_folder, writable));
    loadFile().setValue(0, response, QStringLiteral("Changed in a writable folder"));
    // Seven entries and the new change. A second journal beside the file would have split the
    // history, starting over with originals of its own.
    QCOMPARE(entries().size(), 8);
    QCOMPARE(entries().at(0).after, QStringLiteral("The first story"));
    QVERIFY(!QFileInfo::exists(JournalLocation::besideDataFile(m_file)));
    // This journal lies outside the temporary folder, so nothing else removes it; it is closed
    // first.
    m_subjects.clear();
    QFile::remove(journal);
}

// A folder made read-only after scoring (or mounted read-only) keeps its
// history: the journal beside the file is read, the data location is
// neither read nor written, and a change cannot be journalled there.
void TestChangeJournal::readOnlyFolderReadsTheJournalBesideTheFile()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders, so its folders are never read-only; run the "
              "tests as another user");
    loadFile().setValue(0, response, QStringLiteral("Scored =aff1"));
    m_subjects.clear();
    const QString journal = JournalLocation::besideDataFile(m_file);
    const QString elsewhere =
        JournalLocation::inDataLocation(QFileInfo(m_file).canonicalFilePath());
    QVERIFY(QFile::setPermissions(m_folder, readOnly));
    // Taken after the permissions are set and the journal closed, so any difference later comes
    // from the run under test.
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);

    SubjectFile &record = loadFile();
    const QList<HistoryEntry> all = entries();
    QCOMPARE(FileJournal::of(*record.dataFile)->path(), journal);
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.first().after, QStringLiteral("The first story"));
    QCOMPARE(all.last().after, QStringLiteral("Scored =aff1"));
    // Reading works in full here, so there is nothing to tell the user until a change has to be
    // journalled.
    QCOMPARE(services.history.message(m_file), QString());

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: the "
                                                           "folder .* is read-only; its journal "
                                                           "is only read$")));
    // The folder refuses new names, but the data file itself may still be written, so the save
    // succeeds where the journal entry cannot.
    record.setValue(0, response, QStringLiteral("Saved in place"));
    QVERIFY(readFile(m_file).contains("Saved in place"));
    m_subjects.clear();
    QMap<QString, QByteArray> after = FixtureFiles::treeOf(m_folder);
    // The data file was meant to change, so it is left out on both sides; all else, the journal
    // included, must be equal byte for byte.
    after.remove(QStringLiteral("s.dat"));
    QMap<QString, QByteArray> expected = before;
    expected.remove(QStringLiteral("s.dat"));
    QCOMPARE(after, expected);
    QVERIFY(!QFileInfo::exists(elsewhere));
}

// Reading a damaged journal is a failure that says why; only a change, which
// writes, sets it aside and starts a new one with the originals as loaded.
void TestChangeJournal::damagedJournalIsReadAsAFailureAndSetAsideAtTheFirstChange()
{
    const QString journal = JournalLocation::besideDataFile(m_file);
    // These bytes lack the header SQLite files begin with, so the file cannot be opened as a
    // database at all.
    const QByteArray damaged(8192, 'x');
    writeFile(journal, damaged);
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: the "
                                                           "journal could not be used")));
    SubjectFile &record = loadFile();
    // No entries alone could also mean a new file; the failure text tells the two apart.
    QCOMPARE(entries().size(), 0);
    QVERIFY(FileJournal::of(*record.dataFile)
                ->readFailure()
                .startsWith(QStringLiteral("the journal could not be used (")));
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("was damaged; it was "
                                                                         "set aside as ")));
    record.setValue(1, note, QStringLiteral("The first change"));
    const QList<HistoryEntry> started = entries();
    QCOMPARE(started.size(), 7);
    QCOMPARE(started.first().after, QStringLiteral("The first story"));
    QCOMPARE(started.last().after, QStringLiteral("The first change"));
    const QStringList setAside = QDir(m_folder).entryList(
        {QStringLiteral(".s.dat.quillmar-history.damaged-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(setAside.size(), 1);
    // The name ends in a time of eight digits, T, six digits and Z.
    QVERIFY(QRegularExpression(QStringLiteral("damaged-\\d{8}T\\d{6}Z$"))
                .match(setAside.first())
                .hasMatch());
    // Set aside means renamed whole, so whatever could still be recovered from it is not lost.
    QCOMPARE(readFile(m_folder + QLatin1Char('/') + setAside.first()), damaged);
    record.setValue(0, response, QStringLiteral("Still journalled"));
    QCOMPARE(entries().last().after, QStringLiteral("Still journalled"));
}

void TestChangeJournal::lockedJournalDoesNotHoldUpTheSave()
{
    SubjectFile &record = loadFile();
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(JournalLocation::besideDataFile(m_file));
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // No change has been made yet, so this is a new database without a write-ahead log, where
        // an exclusive transaction keeps out readers as well as writers.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: ")));
        QElapsedTimer timer;
        timer.start();
        record.setValue(0, response, QStringLiteral("Saved all the same"));
        // Far beyond the journal's own short wait, far below SQLite's usual
        // 5 s: a busy machine cannot stretch one into the other.
        QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(readFile(m_file).contains("Saved all the same"));
        QVERIFY(services.history.message(m_file).startsWith(QStringLiteral("History is off for ")));
        // Ends the transaction while the connection still exists, so the journal is free for the
        // change below.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));

    // Tried again at the next change.
    record.setValue(0, response, QStringLiteral("Journalled again"));
    // The change made under the lock has no entry of its own, but its value is not lost: it is the
    // before of this one.
    QCOMPARE(entries().last().before, QStringLiteral("Saved all the same"));
    QCOMPARE(entries().last().after, QStringLiteral("Journalled again"));
    QCOMPARE(services.history.message(m_file), QString());
}

void TestChangeJournal::fullDiskDoesNotStopTheSave()
{
    SubjectFile &record = loadFile();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error, as it would on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Room for the data file, none for the journal's log to grow into.
    rlimit limit = saved;
    // The limit applies to each file by itself. The new response is only five bytes longer than
    // the old, so the data file stays within the 512 spare bytes. Only the soft limit is lowered,
    // since a lowered hard limit could not be raised again without privileges.
    limit.rlim_cur = rlim_t(readFile(m_file).size() + 512);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: ")));
    record.setValue(0, response, QStringLiteral("Saved on a full disk"));
    // Put back before any check, because a failing QVERIFY leaves the function and the following
    // tests would run under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY(readFile(m_file).contains("Saved on a full disk"));

    record.setValue(2, response, QStringLiteral("Room again"));
    QCOMPARE(entries().last().after, QStringLiteral("Room again"));
    // A journal that works again takes its warning back.
    QCOMPARE(services.history.message(m_file), QString());
}

void TestChangeJournal::journalWithoutAWorkingLogIsOff_data()
{
    QTest::addColumn<bool>("journalExists");
    QTest::newRow("new journal") << false;
    QTest::newRow("journal kept before") << true;
}

// Where the write-ahead log's shared index cannot be made (here a folder
// holds its name, which the journal refuses before SQLite could only read
// it): the history is off and says why, and the save goes on.
void TestChangeJournal::journalWithoutAWorkingLogIsOff()
{
    QFETCH(bool, journalExists);
    const QString journal = JournalLocation::besideDataFile(m_file);
    if (journalExists) {
        loadFile().setValue(0, response, QStringLiteral("Journalled"));
        QCOMPARE(entries().last().after, QStringLiteral("Journalled"));
        m_subjects.clear();
        // Closing the journal normally removes this file already. One left over would take the
        // name the folder below needs.
        QFile::remove(journal + QStringLiteral("-shm"));
    }
    QVERIFY(QDir().mkdir(journal + QStringLiteral("-shm")));

    // Set up before the load, so that it catches the warning whether the load or the change gives
    // it.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^History is off for .*s\\.dat: ")));
    SubjectFile &record = loadFile();
    record.setValue(0, response, QStringLiteral("Saved without a history"));
    QVERIFY(readFile(m_file).contains("Saved without a history"));
    QVERIFY2(services.history.message(m_file).contains(
                 QDir::toNativeSeparators(journal + QStringLiteral("-shm")) +
                 QStringLiteral(" is no regular file")),
             qPrintable(services.history.message(m_file)));
}

// Another Quillmar on the same file has a journal connection of its own.
void TestChangeJournal::twoConnectionsLoseNoEntry()
{
    loadFile();
    // Made directly and not through a load, so it knows the journal but none of the file's stories
    // or their originals.
    ChangeJournal second(m_file, QFileInfo(m_file).canonicalFilePath(), JournalAccess::ReadWrite,
                         services.history);
    ChangeJournal *first = FileJournal::of(*m_subjects.first().dataFile);
    constexpr int rounds = 50;
    for (int i = 0; i < rounds; ++i) {
        // The two connections take turns, so each must go on from what the other has just written.
        for (ChangeJournal *journal : {first, &second}) {
            HistoryEntry entry;
            entry.story = {"s", "story2", 1};
            entry.field = response;
            entry.after = QString::number(i);
            // Menu changes stay separate entries, whereas typing of the same story and field would
            // run together and spoil the count.
            entry.origin = ChangeOrigin::Menu;
            QVERIFY(journal->record(entry));
        }
    }
    // The first entry of the window's journal brought its originals.
    QCOMPARE(second.entries().size(), 6 + 2 * rounds);
}

// Programs that make a new journal at one moment each record their change:
// none finds the journal locked by the others' making.
void TestChangeJournal::journalMadeByManyAtOnceKeepsEveryEntry()
{
    constexpr int rounds = 20;
    constexpr int writers = 4;
    for (int round = 0; round < rounds; ++round) {
        // A new file for each round, since a journal can be made only once and the collision being
        // tested happens only then.
        const QString file =
            writeFile(m_folder + QStringLiteral("/made%1.dat").arg(round), threeStories());
        std::mutex mutex;
        std::condition_variable allOpen;
        int open = 0;
        // One char per writer, because std::vector<bool> packs its values into shared bits and
        // threads writing to different elements would disturb each other.
        std::vector<char> recorded(writers, 0);
        // Each writer stands for a program of its own, with its own status.
        std::vector<std::unique_ptr<HistoryStatus>> statuses;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int writer = 0; writer < writers; ++writer) {
            statuses.push_back(std::make_unique<HistoryStatus>());
            HistoryStatus *status = statuses.back().get();
            // The writer's number and status are copied, as both change or end with the loop pass;
            // the rest is shared by reference and outlives the threads, which are waited for
            // below.
            threads.emplace_back(QThread::create([&, writer, status] {
                // Made inside the thread, because a Qt database connection may only be used in the
                // thread that created it.
                ChangeJournal journal(file, QFileInfo(file).canonicalFilePath(),
                                      JournalAccess::ReadWrite, *status);
                {
                    // A barrier: each writer counts itself and waits until the count is 4, and the
                    // last one wakes the others. The block gives up the lock before the recording,
                    // which would otherwise go on one writer at a time.
                    std::unique_lock<std::mutex> lock(mutex);
                    ++open;
                    allOpen.notify_all();
                    allOpen.wait(lock, [&] { return open == writers; });
                }
                HistoryEntry entry;
                entry.story = {"s", "story2", 1};
                entry.field = response;
                entry.after = QString::number(writer);
                entry.origin = ChangeOrigin::Menu;
                recorded[writer] = journal.record(entry);
            }));
            threads.back()->start();
        }
        // Every thread must have ended before the results are read and before the variables they
        // refer to go away.
        for (const auto &thread : threads)
            QVERIFY(thread->wait());
        for (int writer = 0; writer < writers; ++writer)
            QVERIFY2(recorded[writer], qPrintable(QStringLiteral("round %1, writer %2: %3")
                                                      .arg(round)
                                                      .arg(writer)
                                                      .arg(statuses[writer]->message(file))));
        ChangeJournal reader(file, QFileInfo(file).canonicalFilePath(), JournalAccess::ReadOnly,
                             services.history);
        // One entry for each writer and no originals, because no data file was loaded through
        // which the journal could learn them.
        QCOMPARE(reader.entries().size(), writers);
    }
}

// Each open journal holds three files; far more data files than the process
// may hold open each keep a working journal.
void TestChangeJournal::manyFilesKeepTheirJournalsWithinTheFileLimit()
{
    constexpr int files = 120;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        // Each file has a single story, so its journal will hold two originals and one change.
        paths.append(writeFile(
            m_folder + QStringLiteral("/many%1.dat").arg(i),
            QByteArrayList{header, line(QByteArray::number(i), "story1", "a")}.join("\n")));
    }
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit limit = saved;
    // Each entry of /proc/self/fd is a descriptor open now, so about 80 remain to be opened. 120
    // journals with three files each would need 360.
    limit.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).count() + 80);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    m_subjects.clear();
    // The files all load into one map without clearing it, so every record and its journal object
    // exist at the same time.
    for (const QString &path : std::as_const(paths))
        load(services.context(), path, m_subjects);
    // The changes come in a second pass, with all files loaded, so that journals must give up
    // their files to let others open.
    for (auto record = m_subjects.begin(); record != m_subjects.end(); ++record)
        record->setValue(0, response, QStringLiteral("b"));
    // Restored before the checks, which themselves open journals and may leave the function.
    setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(m_subjects.size(), files);
    for (const SubjectFile &record : std::as_const(m_subjects)) {
        // An empty message means that history was not switched off for this file for want of a
        // descriptor.
        QCOMPARE(services.history.message(record.filePath), QString());
        const QList<HistoryEntry> kept = FileJournal::of(*record.dataFile)->entries();
        // The originals of response and note, then the change to "b".
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept.last().after, QStringLiteral("b"));
    }
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestChangeJournal)
#include "tst_changejournal.moc"
