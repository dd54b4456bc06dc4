/*
 * Writes small data files into a temporary folder and runs DatParser over them: check() judges the
 * content, table() splits it into fields, and loadInto() groups the rows into one SubjectFile per
 * subject in a SubjectMap. Records from one file share a DataFile, which holds the journal, so the
 * last tests follow how long that object lives and what a load leaves on disk. The folder and the
 * services are shared by the test functions, so a new test needs file names of its own.
 */
#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/loadedfileindex.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "datafiletesting.h"
#include "subjectkeytesting.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace DataFileTesting;

class TestDatParser : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void unreadableFileLeavesErrorAlone();
    void table_data();
    void table();
    void groupsRowsBySubject();
    void keepsRowsWithoutSubjectInOneRecord();
    void refusesFileAlreadyLoaded_data();
    void refusesFileAlreadyLoaded();
    void refusesSubjectKeysOfAnotherFile();
    void loadsSameNameFromAnotherFolderWithOtherSubjects();
    void fileGoesWithItsLastSubject_data();
    void fileGoesWithItsLastSubject();
    void readOnlyLoadReadsNoJournalMadeAfterIt();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    QTemporaryDir m_dir;
    DefaultFilterSettings m_settings;
};

namespace {

// Put into the message before check() runs. Finding it again afterwards shows that check() wrote
// nothing, which an empty string could not tell apart from a cleared message.
const QString untouched = QStringLiteral("earlier text");
const QString inconsistent = QStringLiteral("Table not consistet. (Tabs/Newlines messed up?)");
const QString headerOnly = QStringLiteral("Not enough data in file (only a header?)");

} // namespace

void TestDatParser::check_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    const QByteArray row = line("s1", "story1", "text");
    QTest::newRow("header and a row") << header + "\r\n" + row << true << untouched;
    QTest::newRow("final line end") << header + "\r\n" + row + "\r\n" << true << untouched;
    QTest::newRow("a field too many") << header + "\r\n" + row + "\textra" << false << inconsistent;
    QTest::newRow("a field missing")
        << header + "\r\n" + row + "\r\n" + row.left(row.lastIndexOf('\t')) << false
        << inconsistent;
    // The first line end closes the row, the second closes a line with nothing on it. That line
    // counts as a row of one field, so the widths no longer agree.
    QTest::newRow("empty line after the last row") << header + "\r\n" + row + "\r\n\r\n"
                                                   << false << inconsistent;
    QTest::newRow("header only") << header << false << headerOnly;
    QTest::newRow("header only with its line end") << header + "\n" << false << headerOnly;
    QTest::newRow("header and an empty line") << header + "\n\n" << false << inconsistent;
    // Header and row both have six fields, so the table is consistent and check() gets as far as
    // the names. It gathers the missing ones, one to a line, instead of stopping at the first.
    QTest::newRow("missing blocknum and response")
        << QByteArray("date\ttime\tsubject\ttrialnum\tblockcode\ttrialcode\n"
                      "d\tt\ts1\t1\tstories\tstory1")
        << false
        << QStringLiteral("File not compatible:\nfield 'blocknum' is missing \n"
                          "field 'response' is missing \n");
    // Refused without a message, so a caller has to go by the returned value and not by the text.
    QTest::newRow("empty file") << QByteArray() << false << untouched;
    QTest::newRow("field names in another letter case")
        << QByteArray("Date\tTime\tSubject\tBlocknum\tTrialnum\tBlockcode\tTRIALCODE\tResponse\n") +
               row
        << true << untouched;
    QTest::newRow("UTF-8 byte-order mark")
        << "\xEF\xBB\xBF" + header + "\r\n" + row << true << untouched;
    const QString text = QString::fromLatin1(header + "\r\n" + row);
    QTest::newRow("UTF-16 little endian")
        << "\xFF\xFE" + utf16(text, QSysInfo::LittleEndian) << true << untouched;
    QTest::newRow("UTF-16 big endian")
        << "\xFE\xFF" + utf16(text, QSysInfo::BigEndian) << true << untouched;
}

void TestDatParser::check()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QFETCH(QString, error);

    const DatParser parser(writeFile(m_dir.filePath(QStringLiteral("check.dat")), content));
    QString reported = untouched;
    QCOMPARE(parser.check(reported), valid);
    QCOMPARE(reported, error);
}

void TestDatParser::unreadableFileLeavesErrorAlone()
{
    for (const QString &path : {m_dir.filePath(QStringLiteral("missing.dat")), m_dir.path()}) {
        const DatParser parser(path);
        QString reported = untouched;
        QVERIFY(!parser.check(reported));
        QCOMPARE(reported, untouched);
        // An unreadable file gives a table without even a header row, so a caller must not take
        // table().first() before it knows that the file could be read.
        QVERIFY(parser.table().isEmpty());
    }
}

void TestDatParser::table_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QStringList>>("table");

    const QList<QStringList> plain = {{"a", "b", "c"}, {"1", "", "3"}};
    QTest::newRow("LF") << QByteArray("a\tb\tc\n1\t\t3") << plain;
    QTest::newRow("CR LF") << QByteArray("a\tb\tc\r\n1\t\t3\r\n") << plain;
    QTest::newRow("lone CR stays in its field")
        << QByteArray("a\tb\tc\r\n1\tx\ry\t3")
        << QList<QStringList>{{"a", "b", "c"}, {"1", "x\ry", "3"}};
    QTest::newRow("CR at the end of the file stays")
        << QByteArray("a\tb\tc\n1\t2\t3\r")
        << QList<QStringList>{{"a", "b", "c"}, {"1", "2", "3\r"}};
    // The line end takes a single CR with it. Of the two before the LF the first stays, which
    // makes the third name "c\r".
    QTest::newRow("CR before the line end's CR stays")
        << QByteArray("a\tb\tc\r\r\n1\t2\t3")
        << QList<QStringList>{{"a", "b", "c\r"}, {"1", "2", "3"}};
    // The length has to be given, as QByteArray would otherwise stop at the NUL: 6 bytes for the
    // first line with its LF and 7 for the second make 13. The expected field gets its length of 3
    // for the same reason.
    QTest::newRow("NUL keeps the rest of its line")
        << QByteArray("a\tb\tc\n1\tx\0y\t3", 13)
        << QList<QStringList>{{"a", "b", "c"}, {"1", QString::fromLatin1("x\0y", 3), "3"}};
    QTest::newRow("empty line is one empty field")
        << QByteArray("a\tb\n\n1\t2") << QList<QStringList>{{"a", "b"}, {""}, {"1", "2"}};
    // The literal is split after the mark because a hex escape takes in the hex digits that follow
    // it, and the "a" of the first name is one.
    QTest::newRow("UTF-8 byte-order mark is not part of the first name")
        << QByteArray("\xEF\xBB\xBF"
                      "a\tb\n\xC3\xA4\t\xE2\x80\x9C")
        << QList<QStringList>{{"a", "b"}, {QStringLiteral("ä"), QStringLiteral("“")}};
    // 0x93 cannot start a UTF-8 character, so the bytes are read as Windows-1252, where 0x93 and
    // 0x94 are curly quotes. 0x81 has no character there and is kept as U+0081 rather than
    // dropped.
    QTest::newRow("Windows-1252 quotes and Latin-1 letters")
        << QByteArray("a\tb\n\x93x\x94\t\xE4\x81")
        << QList<QStringList>{{"a", "b"}, {QStringLiteral("“x”"), QStringLiteral("ä\u0081")}};
    QTest::newRow("UTF-16 little endian")
        << QByteArray("\xFF\xFE"
                      "a\0\t\0b\0\r\0\n\0\xE4\0\t\0\x1C\x20",
                      18)
        << QList<QStringList>{{"a", "b"}, {QStringLiteral("ä"), QStringLiteral("“")}};
}

void TestDatParser::table()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QStringList>, table);

    const DatParser parser(writeFile(m_dir.filePath(QStringLiteral("table.dat")), content));
    QCOMPARE(parser.table(), table);
}

void TestDatParser::groupsRowsBySubject()
{
    const QString path =
        writeFile(m_dir.filePath(QStringLiteral("two.dat")),
                  header + "\r\n" + line("b", "story1", "b1") + "\r\n" + line("a", "story1", "a1") +
                      "\r\n" + line("b", "story2", "b2"));
    DatParser parser(path);
    // subjectKeys() follows the order of first appearance in the file, b before a, and names b
    // once despite its two rows. The map below sorts its keys, so a comes first there.
    QCOMPARE(SubjectKeyTesting::joinedKeys(parser.subjectKeys()),
             (QStringList{"btwo.dat", "atwo.dat"}));

    SubjectMap subjects;
    parser.loadInto(subjects);
    QCOMPARE(SubjectKeyTesting::joinedKeys(subjects.keys()), (QStringList{"atwo.dat", "btwo.dat"}));
    const SubjectFile &b = subjects.value({"b", "two.dat"});
    QCOMPARE(b.subjectId, QStringLiteral("b"));
    QCOMPARE(b.filePath, path);
    QCOMPARE(b.header, parser.table().first());
    // Row 0 of the table is the header, so b has rows 1 and 3 and a has row 2. A record gathers
    // rows that are not adjacent and keeps them in file order.
    QCOMPARE(b.rows, (QList<QStringList>{parser.table().at(1), parser.table().at(3)}));
    QCOMPARE(subjects.value({"a", "two.dat"}).rows, QList<QStringList>{parser.table().at(2)});
    QVERIFY(b.dataFile);
    QCOMPARE(subjects.value({"a", "two.dat"}).dataFile, b.dataFile);
}

void TestDatParser::keepsRowsWithoutSubjectInOneRecord()
{
    const QString path = writeFile(m_dir.filePath(QStringLiteral("blank.dat")),
                                   header + "\n" + line("", "story1", "x") + "\n" +
                                       line("s", "story1", "y") + "\n" + line("", "story2", "z"));
    DatParser parser(path);
    QCOMPARE(SubjectKeyTesting::joinedKeys(parser.subjectKeys()),
             (QStringList{"blank.dat", "sblank.dat"}));
    SubjectMap subjects;
    parser.loadInto(subjects);
    const SubjectFile &blank = subjects.value({"", "blank.dat"});
    QVERIFY(blank.subjectId.isEmpty());
    QVERIFY(blank.dataFile);
    QCOMPARE(blank.rows, (QList<QStringList>{parser.table().at(1), parser.table().at(3)}));
    QCOMPARE(blank.storyCount(), 2);
}

void TestDatParser::refusesFileAlreadyLoaded_data()
{
    QTest::addColumn<QString>("sameFile");
    QTest::newRow("same path") << QStringLiteral("one.dat");
    QTest::newRow("another spelling of the path") << QStringLiteral("sub/../one.dat");
}

void TestDatParser::refusesFileAlreadyLoaded()
{
    QFETCH(QString, sameFile);
    // The folder must exist, because some systems resolve "sub/.." only through a real folder.
    // QTemporaryDir::filePath() leaves the ".." in, so the parser gets another string for the same
    // file.
    QDir().mkpath(m_dir.filePath(QStringLiteral("sub")));
    const QString path = writeFile(m_dir.filePath(QStringLiteral("one.dat")),
                                   header + "\n" + line("s", "story1", "x"));
    SubjectMap subjects;
    QVERIFY(load(services.context(), path, subjects));

    DatParser again(m_dir.filePath(sameFile));
    // conflictWith() gives the reason, but loadInto() does not depend on the caller asking first:
    // called in spite of the conflict, it leaves the map with its one record and that record with
    // its one row.
    QCOMPARE(again.conflictWith(subjects), LoadedFileIndex::alreadyLoadedReason());
    again.loadInto(subjects);
    QCOMPARE(subjects.size(), 1);
    QCOMPARE(subjects.first().rows.size(), 1);
}

void TestDatParser::refusesSubjectKeysOfAnotherFile()
{
    const QString first = writeFile(m_dir.filePath(QStringLiteral("a/same.dat")),
                                    header + "\n" + line("s", "story1", "first"));
    // A key is the subject id with the file name, without the folder, so s of both files has the
    // key {"s", "same.dat"}. Subject t is free, but the file is refused as a whole and t must not
    // appear either.
    const QString second = writeFile(m_dir.filePath(QStringLiteral("b/same.dat")),
                                     header + "\n" + line("t", "story1", "own") + "\n" +
                                         line("s", "story1", "second"));
    SubjectMap subjects;
    QVERIFY(load(services.context(), first, subjects));
    const SubjectMap before = subjects;

    DatParser parser(second);
    QCOMPARE(parser.conflictWith(subjects), LoadedFileIndex::keysTakenReason());
    parser.loadInto(subjects);
    QCOMPARE(subjects.keys(), before.keys());
    QCOMPARE(subjects.first().rows, before.first().rows);
    QCOMPARE(subjects.first().filePath, first);
}

void TestDatParser::loadsSameNameFromAnotherFolderWithOtherSubjects()
{
    const QString first = writeFile(m_dir.filePath(QStringLiteral("c/same.dat")),
                                    header + "\n" + line("s", "story1", "first"));
    const QString second = writeFile(m_dir.filePath(QStringLiteral("d/same.dat")),
                                     header + "\n" + line("t", "story1", "second"));
    SubjectMap subjects;
    // A default-constructed record holds its key for nobody.
    subjects.insert({"t", "same.dat"}, SubjectFile());
    // These files share a name but no key, so both fit in one map. The record put in beforehand
    // must give way to the one read from the second file.
    QVERIFY(load(services.context(), first, subjects));
    QVERIFY(load(services.context(), second, subjects));
    QCOMPARE(subjects.value({"s", "same.dat"}).filePath, first);
    QCOMPARE(subjects.value({"t", "same.dat"}).filePath, second);
}

// journalled asks for a first pass that writes and so leaves a journal behind; written says how
// the pass after it opens the file.
void TestDatParser::fileGoesWithItsLastSubject_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("journalled");
    QTest::newRow("written") << true << false;
    QTest::newRow("read only, with a journal") << false << true;
    QTest::newRow("read only, without a journal") << false << false;
}

// The journal keeps the records as loaded, which must not keep the file that
// holds the journal. A program that only reads attaches no journal where
// there is none, and leaves the folder as it was.
void TestDatParser::fileGoesWithItsLastSubject()
{
    QFETCH(bool, written);
    QFETCH(bool, journalled);
    const QTemporaryDir folder;
    const QByteArray loaded =
        header + "\r\n" + line("s", "story1", "one") + "\r\n" + line("t", "story1", "two");
    const QByteArray changed =
        header + "\r\n" + line("s", "story1", "changed") + "\r\n" + line("t", "story1", "two");
    const QString path = writeFile(folder.filePath(QStringLiteral("held.dat")), loaded);
    // Loads, changes the first story where written, and lets the file go.
    const auto loadAndLetGo = [&](JournalAccess access, bool change) {
        // The map is local, so the lambda decides when the file is let go. A failed QVERIFY
        // returns from the lambda alone, and the test goes on after the call.
        SubjectMap subjects;
        QVERIFY(load(services.context(), path, subjects, access));
        // A weak pointer watches the DataFile without keeping it alive. The strong one made in the
        // next line ends with its statement, or the wait below could not succeed.
        const QWeakPointer<DataFile> file = subjects.first().dataFile;
        QVERIFY(file.toStrongRef()->recorder());
        if (change) {
            // The journal's start reads the records as loaded.
            SubjectFile &first = subjects.first();
            first.setValue(0, QStringLiteral("response"), QStringLiteral("changed"));
            first.save();
            QTRY_COMPARE(readFile(path), changed);
        }
        subjects.clear();
        QTRY_VERIFY(file.isNull());
    };
    // This pass also changes the file, so the read-only pass that follows must find the bytes of
    // changed there and not those of loaded.
    if (journalled)
        loadAndLetGo(JournalAccess::ReadWrite, true);
    // Hidden entries are listed too, so that a hidden file made by a read-only load would be
    // noticed.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    loadAndLetGo(written ? JournalAccess::ReadWrite : JournalAccess::ReadOnly, written);
    if (!written) {
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QCOMPARE(readFile(path), journalled ? changed : loaded);
    }
}

// What another program records after a load that found no journal is not
// the history of the rows this one holds.
void TestDatParser::readOnlyLoadReadsNoJournalMadeAfterIt()
{
    const QTemporaryDir folder;
    const QString path = writeFile(folder.filePath(QStringLiteral("later.dat")),
                                   header + "\r\n" + line("s", "story1", "one"));
    SubjectMap reader;
    QVERIFY(load(services.context(), path, reader, JournalAccess::ReadOnly));
    // A plain pointer that owns nothing. The DataFile in reader holds the journal, so reader must
    // keep its record until the last check.
    ChangeJournal *journal = FileJournal::of(*reader.first().dataFile);
    QVERIFY(journal);
    {
        // A map of its own lets the same path be loaded a second time, as conflicts are judged
        // against the map passed in. The block ends the writer's records before the reader's
        // journal is asked.
        SubjectMap writer;
        QVERIFY(load(services.context(), path, writer, JournalAccess::ReadWrite));
        writer.first().setValue(0, QStringLiteral("response"), QStringLiteral("later"));
        writer.first().save();
        QTRY_COMPARE(readFile(path), header + "\r\n" + line("s", "story1", "later"));
        // Shows that something was really recorded, without which the empty list below would prove
        // nothing.
        QVERIFY(!FileJournal::of(*writer.first().dataFile)->entries().isEmpty());
    }
    QCOMPARE(journal->entries().size(), 0);
    QCOMPARE(journal->readFailure(), QString());
}

QTEST_GUILESS_MAIN(TestDatParser)
#include "tst_datparser.moc"
