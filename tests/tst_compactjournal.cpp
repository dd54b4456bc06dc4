/*
 * Checks that a change journal gives back each recorded text exactly, both for entries written
 * here and for entries taken over from the older table layout. init() gives each test an empty
 * temporary folder and the paths in it; the test then writes a data file and makes changes through
 * ChangeJournal, a loaded SubjectFile, the coding window or a helper process. Results are read
 * back with a separate read-only ChangeJournal in readEntries() and with plain SQL in
 * queryJournal(). Both work on the file on disk, so most tests first let go of what they used for
 * writing. The tests of the older layout build it by hand with makeJournalOfTheVersionBefore() and
 * compare later readings with one taken before the first write.
 */
#include "codingwindowtesting.h"
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/journallocation.h"
#include "core/history/storydigest.h"
#include "datafiletesting.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

// How the journal stores its entries: every text read back exactly as it
// was recorded, a damaged chain read as a failure and never as a wrong
// text, and a journal of the version before read as it is, then stored
// compactly at the first write, also when that write is killed.
class TestCompactJournal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name. init() and cleanup() run around each data row as well as
    // each plain test, so a row that damages its journal leaves nothing for the next one.
    void initTestCase();
    void init();
    void cleanup();
    void textsReadBackAsRecorded_data();
    void textsReadBackAsRecorded();
    void longHistoryOfOneFieldReadsBack();
    void damagedChainIsAFailure_data();
    void damagedChainIsAFailure();
    void journalOfTheVersionBeforeIsReadAsItIs();
    void journalOfTheVersionBeforeIsUpgradedAtTheFirstWrite();
    void killedUpgradeLeavesAJournalThatReads();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    // The file of m_file's stories, with originals and bursts in a journal
    // of the version before, as that version made it.
    void makeJournalOfTheVersionBefore(int stories, int burstsPerStory);
    QVariant queryJournal(const QString &statement);
    QList<HistoryEntry> readEntries(QString *failure = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    // The upgrade test resets this early, before it opens its window session; the reset in
    // cleanup() then finds an empty pointer and does nothing.
    std::unique_ptr<DataFileTesting::DefaultFilterSettings> m_settings;
    QString m_folder;
    QString m_file;
    // Asked of JournalLocation instead of being put together here, so that the SQL probes open the
    // same file as the program.
    QString m_journal;
};

namespace {

// These are the names the journal keeps in its field column; longHistoryOfOneFieldReadsBack()
// spells one of them out in its SQL as well.
const QString response = QStringLiteral("response");
const QString note = QStringLiteral("note");

// A story of about 1.5 KB, different for each seed.
QString story(int seed, int bytes = 1500)
{
    static const QStringList words =
        QStringLiteral("the ship sailed into a storm and the captain thought "
                       "of his family while the crew worked hard all night "
                       "until morning came")
            .split(u' ');
    // A fixed seed gives the same words on each call, so a test can call story(0) again and
    // compare it with what went into the fixture.
    QRandomGenerator random(quint32(seed + 1));
    QString text;
    // Whole words are added until the size is reached and the last space is trimmed, so the length
    // is close to the one asked for but not exact: 1500 gives 1499 to 1506 characters, the longest
    // word having seven letters. The words are ASCII, so characters and bytes are the same number.
    while (text.size() < bytes)
        text += words.at(random.bounded(int(words.size()))) + u' ';
    return text.trimmed();
}

// Stories count from 0 here and from 1 in their trial codes: lineOf(2, text) is the line of
// story3.
QByteArray lineOf(int story, const QString &response)
{
    // The tab at the end opens the cell of the note column and leaves it empty.
    return DataFileTesting::line("s", "story" + QByteArray::number(story + 1), response.toUtf8()) +
           '\t';
}

// With an empty note, which the window would add otherwise.
QByteArray dataFileOf(const QStringList &responses)
{
    // The header gets the note column that the tab at the end of each line stands for; without it,
    // lines and header would differ in their number of cells.
    QByteArrayList lines = {DataFileTesting::header + "\tnote"};
    for (int i = 0; i < responses.size(); ++i)
        lines.append(lineOf(i, responses.at(i)));
    // There is no line break after the last line. Split at the line feeds, three stories give the
    // header at index 0 and story3 at index 3, without a carriage return, which the upgrade test
    // relies on when it replaces that line.
    return lines.join("\r\n");
}

// Ids and order count too, so an upgrade that renumbered or moved entries would not pass. A null
// and an empty text compare as equal here; textsReadBackAsRecorded() tells them apart with
// isNull().
bool sameEntries(const QList<HistoryEntry> &a, const QList<HistoryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const HistoryEntry &x = a.at(i);
        const HistoryEntry &y = b.at(i);
        if (x.id != y.id || x.time != y.time || x.story != y.story || x.field != y.field ||
            x.before != y.before || x.after != y.after || x.origin != y.origin ||
            x.target != y.target || x.session != y.session)
            return false;
    }
    return true;
}

// The tables of the version before, as it made them.
const QStringList tablesOfTheVersionBefore = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY, "
                   "time TEXT NOT NULL, subject TEXT NOT NULL, trialcode TEXT NOT NULL, "
                   "occurrence INTEGER NOT NULL, field TEXT NOT NULL, "
                   "value_before TEXT NOT NULL, value_after TEXT NOT NULL, "
                   "origin TEXT NOT NULL, target INTEGER NOT NULL DEFAULT 0, "
                   "session TEXT NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS entries_by_story ON entries "
                   "(subject, trialcode, occurrence, field, id)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS stories (subject TEXT NOT NULL, "
                   "trialcode TEXT NOT NULL, occurrence INTEGER NOT NULL, "
                   "original BLOB NOT NULL, row BLOB NOT NULL, "
                   "PRIMARY KEY (subject, trialcode, occurrence))"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS agreement (id INTEGER PRIMARY KEY "
                   "CHECK (id = 1), file_stamp TEXT NOT NULL, stories TEXT NOT NULL)"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS entry_added AFTER INSERT ON entries "
                   "BEGIN DELETE FROM agreement; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS entry_continued AFTER UPDATE ON entries "
                   "BEGIN DELETE FROM agreement; END"),
    QStringLiteral("PRAGMA user_version=3"),
};

// Shared by all handmade entries, so that they read as one session, and not as one the program
// under test has started itself.
const QString earlierSession = QStringLiteral("00000000-0000-4000-8000-000000000003");

} // namespace

void TestCompactJournal::initTestCase()
{
    // Qt then uses test locations for the standard paths, which keeps what the tests write apart
    // from the user's own settings and data. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCompactJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<DataFileTesting::DefaultFilterSettings>();
    m_folder = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(m_folder));
    // Just the path is set: each test writes a data file of its own before it opens a journal.
    m_file = m_folder + QStringLiteral("/s.dat");
    m_journal = JournalLocation::besideDataFile(m_file);
}

void TestCompactJournal::cleanup()
{
    // The reverse order of init(): the folder is removed last, when nothing set up after it is
    // left.
    m_settings.reset();
    m_dir.reset();
}

// Runs one statement on the journal file and returns the first column of the first row. A
// statement without rows, such as the UPDATE and DELETE of the damage rows, gives an invalid
// QVariant, which the caller ignores.
QVariant TestCompactJournal::queryJournal(const QString &statement)
{
    QVariant value;
    {
        // The connection and the query live in a block of their own because removeDatabase() may
        // be called only when no object uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "probe");
        db.setDatabaseName(m_journal);
        // qFatal() stands in for QVERIFY, whose bare return does not compile in a function that
        // returns a value. It ends the whole test program.
        if (!db.open())
            qFatal("cannot open the journal");
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        if (query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

QList<HistoryEntry> TestCompactJournal::readEntries(QString *failure)
{
    // The data file must exist by now, since canonicalFilePath() gives an empty string for a
    // missing one.
    ChangeJournal journal(m_file, QFileInfo(m_file).canonicalFilePath(), JournalAccess::ReadOnly,
                          services.history);
    const QList<HistoryEntry> entries = journal.entries();
    // Asked after entries(), because it is that reading whose failure the caller wants to know. An
    // empty text means that there was none.
    if (failure)
        *failure = journal.readFailure();
    return entries;
}

// Ids follow the order of insertion: first two originals for each story, then the bursts, round by
// round over all stories. With 3 stories and 4 bursts, entries 1 to 6 are originals, 7 to 9 the
// first burst of each story, and 18 is the last burst of story3. The tests pick entries by these
// positions.
void TestCompactJournal::makeJournalOfTheVersionBefore(int stories, int burstsPerStory)
{
    QStringList responses;
    for (int i = 0; i < stories; ++i)
        responses.append(story(i));
    FixtureFiles::writeFile(m_file, dataFileOf(responses));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "before");
        db.setDatabaseName(m_journal);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // SQLite cannot change to this mode inside a transaction, so it is set before the
        // transaction begins. The mode stays with the file for later connections.
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // One transaction for everything, so that the many inserts do not each wait for a commit
        // of their own.
        QVERIFY(db.transaction());
        for (const QString &statement : tablesOfTheVersionBefore)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO entries (time, subject, trialcode, "
                                      "occurrence, field, value_before, value_after, origin, "
                                      "target, session) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Counts on over all entries, so each gets a time one second after the last. The largest
        // fixture here has 880 entries and ends at 09:14:39; the format has room for one hour.
        int second = 0;
        const auto add = [&](int i, const QString &field, const QString &before,
                             const QString &after, const QString &origin) {
            // The values are bound by position and must stay in the order of the columns named in
            // the INSERT above.
            for (const QVariant &value :
                 {QVariant(QStringLiteral("2026-11-02T09:%1:%2.000Z")
                               .arg(second / 60, 2, 10, QLatin1Char('0'))
                               .arg(second % 60, 2, 10, QLatin1Char('0'))),
                  QVariant(QStringLiteral("s")), QVariant(QStringLiteral("story%1").arg(i + 1)),
                  QVariant(1), QVariant(field), QVariant(before), QVariant(after), QVariant(origin),
                  QVariant(0), QVariant(earlierSession)})
                insert.addBindValue(value);
            ++second;
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        };
        QSqlQuery digest(db);
        digest.prepare(QStringLiteral("INSERT INTO stories (subject, trialcode, occurrence, "
                                      "original, row) VALUES ('s', ?, 1, ?, ?)"));
        // The digests must be taken in this loop, while responses still holds the original texts;
        // the bursts below change the list in place.
        for (int i = 0; i < stories; ++i) {
            // Originals were stored once, as their value after.
            add(i, response, QString(""), responses.at(i), QStringLiteral("original"));
            // The empty note gets an original too, which is why the tests count two originals for
            // each story.
            add(i, note, QString(""), QString(""), QStringLiteral("original"));
            const QString trialcode = QStringLiteral("story%1").arg(i + 1);
            digest.addBindValue(trialcode);
            digest.addBindValue(StoryDigest::ofText(responses.at(i)));
            digest.addBindValue(StoryDigest::ofCells(
                {QStringLiteral("2024-05-01"), QStringLiteral("10:00:00"), QStringLiteral("s"),
                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("stories"), trialcode}));
            QVERIFY2(digest.exec(), qPrintable(digest.lastError().text()));
        }
        for (int burst = 0; burst < burstsPerStory; ++burst) {
            // The stories take turns within a round, so consecutive entries belong to different
            // stories and the entry a text builds on is not the one just before it in the table.
            for (int i = 0; i < stories; ++i) {
                const QString before = responses.at(i);
                // The place moves from the start towards the end: with 4 bursts it is at 0, a
                // quarter, half and three quarters of the text. The first burst is thus at
                // position 0, where the reading test expects it.
                responses[i].insert(int(before.size() * burst / burstsPerStory), " =ach1");
                add(i, response, before, responses.at(i), QStringLiteral("typing"));
            }
        }
        QVERIFY(db.commit());
    }
    // Possible only here, after the block has destroyed the connection and both prepared queries.
    QSqlDatabase::removeDatabase(QStringLiteral("before"));
    // The file as the last entries left it.
    FixtureFiles::writeFile(m_file, dataFileOf(responses));
}

void TestCompactJournal::textsReadBackAsRecorded_data()
{
    QTest::addColumn<QString>("original");
    // The full text after each keystroke, not the keys themselves. The test adds a paste after the
    // last one.
    QTest::addColumn<QStringList>("keystrokes");

    // Long enough that storing the text a second time would go far beyond the 200 bytes the size
    // check allows on top of one copy.
    const QString long1 = story(1, 9600);
    // The burst ends where it began, with an empty text, so the paste after it is recorded with an
    // empty value before.
    QTest::newRow("empty text") << QString() << QStringList{"a", "ab", ""};
    QTest::newRow("non-ASCII text")
        << QStringLiteral("Grüße, Œuvre — ça va 😀 日本")
        // The second keeps the first's high surrogate and changes its low one.
        << QStringList{QStringLiteral("Grüße, Œuvre — ça va 😁 日本"),
                       QStringLiteral("Grüße, Œuvre — ça va 😁 日本語 ß"), QStringLiteral("ü")};
    QTest::newRow("long story, burst at the end")
        << long1 << QStringList{long1 + " =", long1 + " =a", long1 + " =ach1"};
    QTest::newRow("burst at the start")
        << long1 << QStringList{"=" + long1, "=a" + long1, "=aff2 " + long1};
    QTest::newRow("burst in the middle")
        << long1
        << QStringList{QString(long1).insert(4000, " ="), QString(long1).insert(4000, " =po"),
                       QString(long1).insert(4000, " =pow3")};
    // The gap grows as with Backspace: first character 100 goes, then 99 as well, and then 3000
    // characters from position 50 on. Each state is made from a new copy of the original.
    QTest::newRow("burst that deletes")
        << long1
        << QStringList{QString(long1).remove(100, 1), QString(long1).remove(99, 2),
                       QString(long1).remove(50, 3000)};
    // An entry that changes nothing still has to be kept and read back, as the test asks for at
    // least one typing entry between original and paste.
    QTest::newRow("identical before and after") << long1 << QStringList{long1, long1};
    // The two texts come from different seeds. Both stored as plain text would take about 12600
    // bytes, above the limit of about 9800 that the size check sets here.
    QTest::newRow("paste over the whole story") << long1 << QStringList{story(2, 3000)};
}

// Every keystroke of a burst continues one entry; what a second program
// reads is what was recorded, byte for byte, through every way of reading.
void TestCompactJournal::textsReadBackAsRecorded()
{
    QFETCH(QString, original);
    QFETCH(QStringList, keystrokes);
    FixtureFiles::writeFile(m_file, dataFileOf({original}));
    const StoryKey key{QStringLiteral("s"), QStringLiteral("story1"), 1};
    QList<HistoryEntry> recorded;
    {
        // This journal closes at the end of the block, so the readings below come from the file
        // and not from anything the writer still holds.
        ChangeJournal journal(m_file, QFileInfo(m_file).canonicalFilePath(),
                              JournalAccess::ReadWrite, services.history);
        HistoryEntry first;
        first.story = key;
        first.field = response;
        // An original has the same text on both sides, and has to read back that way, although the
        // journal need not store it twice.
        first.before = original;
        first.after = original;
        first.origin = ChangeOrigin::Original;
        QList<HistoryEntry> originals = {first};
        QVERIFY(journal.recordAll(originals));
        recorded.append(originals);
        QString before = original;
        for (const QString &typed : std::as_const(keystrokes)) {
            HistoryEntry entry;
            entry.story = key;
            entry.field = response;
            // Each entry begins with the text the last one ended with, which lets them form one
            // chain: in the first row, empty to "a", "a" to "ab", and "ab" to empty.
            entry.before = before;
            entry.after = typed;
            entry.origin = ChangeOrigin::Typing;
            QVERIFY(journal.record(entry));
            before = typed;
        }
        // A pasted text after the burst is an entry of its own.
        journal.endBurst();
        HistoryEntry pasted;
        pasted.story = key;
        pasted.field = response;
        pasted.before = before;
        pasted.after = before + QStringLiteral(" =ach1");
        pasted.origin = ChangeOrigin::Paste;
        QVERIFY(journal.record(pasted));
    }
    const QString last = keystrokes.last() + QStringLiteral(" =ach1");

    // One entry for the burst, or more where a slow moment split it.
    ChangeJournal reader(m_file, QFileInfo(m_file).canonicalFilePath(), JournalAccess::ReadOnly,
                         services.history);
    // The journal holds one field of one story, so reading all entries and reading those of the
    // story must give the same sequence.
    const QList<QList<HistoryEntry>> readings = {reader.entries(), reader.entriesOf(key)};
    for (const QList<HistoryEntry> &read : readings) {
        QCOMPARE(reader.readFailure(), QString());
        // The original, at least one typing entry and the paste.
        QVERIFY(read.size() >= 3);
        QCOMPARE(read.first().origin, ChangeOrigin::Original);
        QCOMPARE(read.first().before, original);
        QCOMPARE(read.first().after, original);
        for (int i = 1; i < read.size(); ++i) {
            // No gap in the chain, however many entries the burst became. For the first typing
            // entry this compares with the original.
            QCOMPARE(read.at(i).before, read.at(i - 1).after);
            if (i < read.size() - 1) {
                QCOMPARE(read.at(i).origin, ChangeOrigin::Typing);
                // A split can fall after any keystroke, so an entry in between may end with any of
                // the texts; the last typing entry is held to the last keystroke below.
                QVERIFY(keystrokes.contains(read.at(i).after));
            }
        }
        QCOMPARE(read.at(read.size() - 2).after, keystrokes.last());
        QCOMPARE(read.last().origin, ChangeOrigin::Paste);
        QCOMPARE(read.last().after, last);
        // Empty, never null, as entries of the version before read.
        for (const HistoryEntry &entry : read)
            QVERIFY(!entry.before.isNull() && !entry.after.isNull());
    }
    // The newest entry read alone must still have its full text before, although nothing before it
    // was asked for.
    const QList<HistoryEntry> recent = reader.recentChanges(1);
    QCOMPARE(recent.size(), 1);
    QCOMPARE(recent.first().before, keystrokes.last());
    QCOMPARE(recent.first().after, last);
    QList<HistoryEntry> latest;
    reader.forEachLatestEntry([&latest](const HistoryEntry &entry) { latest.append(entry); });
    // One field has entries, so the callback is expected once, with the paste.
    QCOMPARE(latest.size(), 1);
    QCOMPARE(latest.first().before, keystrokes.last());
    QCOMPARE(latest.first().after, last);
    QCOMPARE(reader.originals().first().after, original);
    // Asked again because the check in the loop came before these three ways of reading.
    QCOMPARE(reader.readFailure(), QString());

    // Nothing is stored twice: the burst and the paste keep their change.
    const qsizetype longest = std::max(original.toUtf8().size(), last.toUtf8().size());
    // The cast makes LENGTH count bytes; for a text value SQLite would count characters, which are
    // fewer in the non-ASCII row.
    const qint64 stored =
        queryJournal(QStringLiteral("SELECT SUM(LENGTH(CAST(value_before AS BLOB)) + "
                                    "LENGTH(CAST(value_after AS BLOB))) FROM entries"))
            .toLongLong();
    // For a story of 9600 bytes the limit is about 9800, whereas original, burst and paste each
    // with their full text would take about 28800. Texts under 200 bytes are let through, as the
    // allowance would say nothing about them.
    QVERIFY2(
        stored <= longest + 200 || longest < 200,
        qPrintable(QStringLiteral("%1 bytes stored for texts of %2").arg(stored).arg(longest)));
}

// Beyond the links that lead to a before stored whole, and back again.
void TestCompactJournal::longHistoryOfOneFieldReadsBack()
{
    const QString original = story(7);
    FixtureFiles::writeFile(m_file, dataFileOf({original}));
    SubjectMap subjects;
    QVERIFY(DataFileTesting::load(services.context(), m_file, subjects));
    // A reference into the map, not to be used after the clear() below.
    SubjectFile &record = subjects.first();
    QStringList values = {original};
    for (int change = 0; change < 100; ++change) {
        QString value = values.last();
        // The place of the change wanders from the start of the text to near its end, and the
        // number in it makes each of the 100 texts different.
        value.insert(int(value.size() * change / 100), QStringLiteral(" =c%1").arg(change));
        // The origin alternates from change to change. The comparison with values below needs an
        // entry for each one, so changes joined into one entry would fail it.
        record.setValue(0, response, value, change % 2 ? ChangeOrigin::Menu : ChangeOrigin::Paste);
        values.append(value);
    }
    // Lets go of the loaded file before the journal is read by a second reader.
    subjects.clear();
    QString failure;
    const QList<HistoryEntry> all = readEntries(&failure);
    QCOMPARE(failure, QString());
    QStringList afters;
    for (const HistoryEntry &entry : all) {
        if (entry.field != response)
            continue;
        // The first response entry is the original and has no entry to follow.
        if (!afters.isEmpty())
            QCOMPARE(entry.before, afters.last());
        afters.append(entry.after);
    }
    QCOMPARE(afters, values);
    // Depths from 0 to 16 make runs of at most 17 entries, so 100 changes need at least 100 / 17 =
    // 5 entries at depth 0, which the next check asks for.
    QVERIFY(queryJournal(QStringLiteral("SELECT MAX(depth) FROM entries")).toInt() <= 16);
    QVERIFY(queryJournal(QStringLiteral("SELECT COUNT(*) FROM entries WHERE "
                                        "field = 'response' AND depth = 0"))
                .toInt() >= 100 / 17);
}

void TestCompactJournal::damagedChainIsAFailure_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("a change that no longer fits")
        << "UPDATE entries SET value_after = 'x' WHERE id = 4";
    // Entry 4 builds on entry 3, so its text can no longer be put together.
    QTest::newRow("the entry a link leads to is gone") << "DELETE FROM entries WHERE id = 3";
    // Entry 1 exists and is a response too, so the link can be followed; that the text it leads to
    // is the wrong one has to be noticed from the text.
    QTest::newRow("a link to another entry") << "UPDATE entries SET before_of = 1 WHERE id = 4";
    QTest::newRow("a damaged original")
        << "UPDATE entries SET value_after = CAST(substr(value_after, 1, 40) || 'xxxx' AS BLOB) "
           "WHERE id = 1";
    // Entry 5 itself builds on entry 4, so following both links without a check would go round in
    // a circle.
    QTest::newRow("a link to a later entry") << "UPDATE entries SET before_of = 5 WHERE id = 4";
}

// Entries 1 and 2 are the originals, 3 to 5 changes of the response, each
// building on the one before.
void TestCompactJournal::damagedChainIsAFailure()
{
    QFETCH(QString, damage);
    const QString original = story(3);
    FixtureFiles::writeFile(m_file, dataFileOf({original}));
    QStringList values = {original};
    {
        // The file is loaded and changed in a block, so that it is let go of before the SQL below
        // alters the journal.
        SubjectMap subjects;
        QVERIFY(DataFileTesting::load(services.context(), m_file, subjects));
        for (const char *code : {" =a1", " =b2", " =c3"}) {
            values.append(values.last() + QLatin1String(code));
            subjects.first().setValue(0, response, values.last());
        }
    }
    // Two originals and three changes. It makes sure that each code became an entry of its own,
    // since the damage statements name entries by id.
    QCOMPARE(queryJournal(QStringLiteral("SELECT COUNT(*) FROM entries")).toInt(), 5);
    QVERIFY(queryJournal(QStringLiteral("SELECT packing & 4 FROM entries WHERE id = 4")).toInt());
    queryJournal(damage);

    QString failure;
    // A failed reading may still give entries; the loop below checks those it gave.
    const QList<HistoryEntry> read = readEntries(&failure);
    QVERIFY(failure.contains(QStringLiteral("cannot be read back")));
    // What was read before the damage is right; nothing after it is given.
    for (const HistoryEntry &entry : read) {
        // Entry 1 is the original, values[0]; entry 2 is the note and is skipped; entries 3, 4 and
        // 5 hold values[1], [2] and [3], hence the id less two.
        if (entry.field == response)
            QCOMPARE(entry.after, values.at(entry.id == 1 ? 0 : entry.id - 2));
    }
}

// Read by a program that only reads, a journal of the version before is
// left as it is and reads as it did.
void TestCompactJournal::journalOfTheVersionBeforeIsReadAsItIs()
{
    makeJournalOfTheVersionBefore(3, 4);
    // Taken before the journal is opened for reading, so that the last line of the test can show
    // that reading changed nothing in the folder.
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_folder);
    QString failure;
    const QList<HistoryEntry> read = readEntries(&failure);
    QCOMPARE(failure, QString());
    QCOMPARE(read.size(), 3 * 2 + 3 * 4);
    QCOMPARE(read.first().origin, ChangeOrigin::Original);
    // The fixture stores an original with an empty value before; the reader has to fill in the
    // text.
    QCOMPARE(read.first().before, story(0));
    QCOMPARE(read.first().after, story(0));
    // Index 6 is entry 7, the first after the six originals: the first burst of story1, put in at
    // position 0.
    QCOMPARE(read.at(6).before, story(0));
    QCOMPARE(read.at(6).after, QString(story(0)).insert(0, " =ach1"));
    QCOMPARE(FixtureFiles::treeOf(m_folder), before);
}

// The first change stores the entries of the version before compactly, and
// every one reads back as it did; Undo in the window takes back the change
// and then an entry of the earlier session.
void TestCompactJournal::journalOfTheVersionBeforeIsUpgradedAtTheFirstWrite()
{
    makeJournalOfTheVersionBefore(3, 4);
    // The measure for everything below, so it has to be read before the window makes its first
    // write.
    const QList<HistoryEntry> earlier = readEntries();
    QCOMPARE(earlier.size(), 18);
    // No cast is needed here: the older columns hold ASCII text, in which characters and bytes are
    // the same number.
    const qint64 earlierBytes = queryJournal(QStringLiteral("SELECT SUM(LENGTH(value_before) + "
                                                            "LENGTH(value_after)) FROM entries"))
                                    .toLongLong();
    const QByteArray lastFile = FixtureFiles::readFile(m_file);
    // The fourth burst of story3, which the second Undo has to take back.
    const HistoryEntry undone = earlier.last();
    m_settings.reset();
    {
        CodingWindowTesting::Session session;
        session.drop({m_file});
        session.clickSubject(0);
        CodingWindowTesting::Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
        // Waits for the save; the journal is looked at once the change has reached the data file.
        QTRY_VERIFY(SubjectListTesting::readFile(m_file) != lastFile);

        QCOMPARE(queryJournal(QStringLiteral("PRAGMA user_version")).toInt(), 4);
        // The older tables have no such column, and on them this query would end the program. The
        // version is therefore checked first.
        QCOMPARE(queryJournal(QStringLiteral("SELECT COUNT(*) FROM entries "
                                             "WHERE after_digest IS NULL"))
                     .toInt(),
                 0);
        // Before, each burst held its text twice: 12 bursts and 3 originals came to about 40800
        // bytes. Less than half of that must be left, the new entry included.
        QVERIFY(queryJournal(QStringLiteral("SELECT SUM(LENGTH(CAST(value_before AS BLOB)) + "
                                            "LENGTH(CAST(value_after AS BLOB))) FROM entries"))
                    .toLongLong() < earlierBytes / 2);
        const QList<HistoryEntry> now = readEntries();
        QCOMPARE(now.size(), earlier.size() + 1);
        QVERIFY(sameEntries(now.mid(0, earlier.size()), earlier));
        // The fixture has no exclamation mark of its own, so taking out the typed one must give
        // the text before.
        QCOMPARE(QString(now.last().after).remove(u'!'), now.last().before);

        // The change, then the last burst of the earlier session, in story3.
        session.storyList()->setFocus();
        QTest::keyClick(session.storyList(), Qt::Key_Z, Qt::ControlModifier);
        // The first Undo must restore the file byte for byte. Waiting for it also keeps the second
        // key press from coming before the first has been saved.
        QTRY_COMPARE(SubjectListTesting::readFile(m_file), lastFile);
        QTest::keyClick(session.storyList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undone.story.trialcode, QStringLiteral("story3"));
        QList<QByteArray> lines = lastFile.split('\n');
        // Index 0 is the header, so index 3 is story3. Its text goes back to what it was before
        // the last burst, and all other bytes of the file stay.
        lines[3] = lineOf(2, undone.before);
        QTRY_COMPARE(SubjectListTesting::readFile(m_file), lines.join('\n'));
    }
    QString failure;
    const QList<HistoryEntry> last = readEntries(&failure);
    QCOMPARE(failure, QString());
    QVERIFY(sameEntries(last.mid(0, earlier.size()), earlier));
    // The typed change and two Undo entries: taking back a change adds an entry and leaves the
    // earlier ones in place.
    QCOMPARE(last.size(), earlier.size() + 3);
    QCOMPARE(last.last().origin, ChangeOrigin::Undo);
    QCOMPARE(last.last().after, undone.before);
}

// A program killed at any moment of its first write, which upgrades the
// journal, leaves one that the next start reads whole: upgraded or not, its
// entries are the earlier ones, and the next change is recorded after them.
void TestCompactJournal::killedUpgradeLeavesAJournalThatReads()
{
    constexpr int kills = 12;
    const QString settings = m_dir->filePath(QStringLiteral("saveloop.ini"));
    // A failure names its seed; QUILLMAR_TEST_SEED gives it back to replay the kills.
    bool seedGiven = false;
    // An unset variable, or one that is no decimal number, leaves seedGiven false, and the
    // system's generator gives the seed.
    const quint32 givenSeed = qgetenv("QUILLMAR_TEST_SEED").toUInt(&seedGiven);
    const quint32 seed = seedGiven ? givenSeed : QRandomGenerator::system()->generate();
    qInfo("kill moments from seed %u (QUILLMAR_TEST_SEED=%u to replay them)", seed, seed);
    QRandomGenerator random(seed);
    // 880 entries, far more than in the other tests, so that the upgrade takes long enough for
    // kills to fall within it.
    makeJournalOfTheVersionBefore(40, 20);
    const QString fixture = m_dir->filePath(QStringLiteral("fixture"));
    QVERIFY(QDir().mkpath(fixture));
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    // The fixture is copied before any reader opens the journal, so each run starts from the same
    // untouched files.
    for (const QString &name : names)
        QVERIFY(QFile::copy(m_folder + u'/' + name, fixture + u'/' + name));
    const QList<HistoryEntry> earlier = readEntries();
    QCOMPARE(earlier.size(), 40 * 2 + 40 * 20);

    qint64 writeMicroseconds = 0;
    // Counts the first run too, which is not killed; the closing message takes one off for it.
    int upgraded = 0;
    for (int kill = 0; kill <= kills; ++kill) {
        // Everything goes, also a log or index the killed run left: beside a fresh copy of the
        // journal they would belong to another state of it.
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(m_folder + u'/' + name));
        for (const QString &name : names)
            QVERIFY(QFile::copy(fixture + u'/' + name, m_folder + u'/' + name));
        QProcess saver;
        saver.start(QStringLiteral(QUILLMAR_SAVELOOP),
                    {m_file, settings, QStringLiteral("0"), QStringLiteral("killed")});
        // The helper says that it has loaded the file and then waits for a line, so the time
        // measured below is that of the write and not of starting up.
        QVERIFY(saver.waitForReadyRead());
        QCOMPARE(saver.readLine(), QByteArray("loaded\n"));
        QElapsedTimer write;
        saver.write("go\n");
        QVERIFY(saver.waitForBytesWritten());
        write.start();
        // The first run is not killed: it tells how long the write takes here.
        if (kill == 0) {
            QVERIFY(saver.waitForReadyRead());
            // At least 1, because bounded() needs a limit above zero.
            writeMicroseconds = std::max<qint64>(write.nsecsElapsed() / 1000, 1);
            QCOMPARE(saver.readLine(), QByteArray("saved\n"));
            QVERIFY(saver.waitForFinished());
            QCOMPARE(saver.exitCode(), 0);
        } else {
            // The moment is spread evenly over the time the first run needed, so kills can come
            // before, during or after the upgrade.
            QThread::usleep(random.bounded(writeMicroseconds));
            ::kill(pid_t(saver.processId()), SIGKILL);
            // The journal is read once the process is gone, and with it its locks on the file.
            QVERIFY(saver.waitForFinished());
        }

        QString failure;
        const QList<HistoryEntry> read = readEntries(&failure);
        QCOMPARE(failure, QString());
        // The change of the killed run was either recorded or not; any other number would mean
        // entries lost or written twice.
        QVERIFY2(read.size() == earlier.size() || read.size() == earlier.size() + 1,
                 qPrintable(QString::number(read.size())));
        QVERIFY(sameEntries(read.mid(0, earlier.size()), earlier));
        const int version = queryJournal(QStringLiteral("PRAGMA user_version")).toInt();
        QVERIFY(version == 3 || version == 4);
        upgraded += version == 4;

        SubjectMap subjects;
        QVERIFY(DataFileTesting::load(services.context(), m_file, subjects));
        subjects.first().setValue(0, response, QStringLiteral("after the kill"));
        // Closes the file, so that the reading below sees what the next start would find.
        subjects.clear();
        const QList<HistoryEntry> after = readEntries(&failure);
        QCOMPARE(failure, QString());
        QVERIFY(sameEntries(after.mid(0, earlier.size()), earlier));
        QCOMPARE(after.last().after, QStringLiteral("after the kill"));
        // Whatever state the kill left, one more write must end with an upgraded journal.
        QCOMPARE(queryJournal(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    }
    qInfo("%d of %d journals were upgraded before the kill (a write takes %lld us here)",
          upgraded - 1, kills, writeMicroseconds);
}

// Makes an application with widgets, which the test that opens the coding window needs.
QTEST_MAIN(TestCompactJournal)
#include "tst_compactjournal.moc"
