/*
 * Loads two files through two separate LoadServices, edits a record and watches with signal spies
 * which status object hears of it. A save is done when setValue() returns, so its signal and the
 * file can be checked at once, while journal entries come later and are waited for. init() loads
 * both files before each test and cleanup() drops the subjects first, since their files report to
 * the services.
 */
#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/history/filejournal.h"
#include "core/history/journallocation.h"
#include "datafiletesting.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace DataFileTesting;

// Each program owns the status objects its files report to: a file's saves
// and journal report to those of the load that read it and to no other, and
// a load that hands in no history attaches no journal.
class TestLoadContext : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savesReportToTheirOwnStatus();
    void journalReportsToItsOwnStatus();
    void loadWithoutHistoryKeepsNoJournal_data();
    void loadWithoutHistoryKeepsNoJournal();

private:
    // Before the subjects, whose files report to them.
    LoadServices m_first;
    LoadServices m_second;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    SubjectMap m_firstSubjects;
    SubjectMap m_secondSubjects;
    QString m_firstFile;
    QString m_secondFile;
};

namespace {

const QString response = QStringLiteral("response");

QByteArray oneStory(const QByteArray &subject)
{
    // The header and one story line, joined by CRLF with no line break at the end.
    return QByteArrayList{header, line(subject, "story1", "The story")}.join("\r\n");
}

} // namespace

void TestLoadContext::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<DefaultFilterSettings>();
    m_firstFile = writeFile(m_dir->filePath(QStringLiteral("a.dat")), oneStory("a"));
    m_secondFile = writeFile(m_dir->filePath(QStringLiteral("b.dat")), oneStory("b"));
    QVERIFY(load(m_first.context(), m_firstFile, m_firstSubjects));
    QVERIFY(load(m_second.context(), m_secondFile, m_secondSubjects));
}

void TestLoadContext::cleanup()
{
    // The subjects go first, while the directory with their files still exists.
    m_firstSubjects.clear();
    m_secondSubjects.clear();
    m_settings.reset();
    m_dir.reset();
}

void TestLoadContext::savesReportToTheirOwnStatus()
{
    // Made after the loads in init(), so the spies see nothing but what the edits below cause.
    QSignalSpy firstSaved(&m_first.saves, &SaveStatus::saveSucceeded);
    QSignalSpy secondSaved(&m_second.saves, &SaveStatus::saveSucceeded);
    m_firstSubjects.first().setValue(0, response, QStringLiteral("Coded =ach1"));
    QCOMPARE(firstSaved.size(), 1);
    QCOMPARE(firstSaved.first().first().toString(), m_firstFile);
    QCOMPARE(secondSaved.size(), 0);

    // A failure stays with the status of its own file's load.
    QVERIFY(QFile::remove(m_secondFile));
    // Has to be announced before the save: the warning is then expected, and the test also fails
    // if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saving .* failed: ")));
    m_secondSubjects.first().setValue(0, response, QStringLiteral("Coded =pow1"));
    QCOMPARE(m_second.saves.lastFailure(m_secondFile),
             QStringLiteral("The file no longer exists."));
    // The first status is asked about the second file and must know of no failure.
    QVERIFY(m_first.saves.lastFailure(m_secondFile).isEmpty());
    QCOMPARE(firstSaved.size(), 1);
}

void TestLoadContext::journalReportsToItsOwnStatus()
{
    QSignalSpy firstRecorded(&m_first.history, &HistoryStatus::entryRecorded);
    QSignalSpy secondRecorded(&m_second.history, &HistoryStatus::entryRecorded);
    m_firstSubjects.first().setValue(0, response, QStringLiteral("Coded =ach1"));
    // The start records the originals first; the edit's entry comes last.
    QTRY_VERIFY(!firstRecorded.isEmpty());
    const auto last = firstRecorded.last();
    QCOMPARE(last.first().toString(), m_firstFile);
    // The signal carries the path of the file first and the entry second.
    const HistoryEntry entry = last.at(1).value<HistoryEntry>();
    QCOMPARE(entry.after, QStringLiteral("Coded =ach1"));
    QCOMPARE(entry.session, m_first.history.session());
    // Without this, the session check above would also hold for an entry that carried the other
    // program's session.
    QVERIFY(m_first.history.session() != m_second.history.session());
    QCOMPARE(secondRecorded.size(), 0);
}

void TestLoadContext::loadWithoutHistoryKeepsNoJournal_data()
{
    QTest::addColumn<bool>("withHistory");
    QTest::newRow("with a history") << true;
    QTest::newRow("without one") << false;
}

void TestLoadContext::loadWithoutHistoryKeepsNoJournal()
{
    QFETCH(bool, withHistory);
    const QString path = writeFile(m_dir->filePath(QStringLiteral("c.dat")), oneStory("c"));
    // Declared before the subjects, so that it outlives the file that reports to it.
    SaveStatus saves;
    // A null second member is a load without history. The status is a local one in both rows, so
    // saving is tested apart from the journal.
    const LoadContext context{&saves, withHistory ? &m_first.journals : nullptr};
    SubjectMap subjects;
    QVERIFY(load(context, path, subjects));
    SubjectFile &record = subjects.first();
    QCOMPARE(FileJournal::of(*record.dataFile) != nullptr, withHistory);

    QSignalSpy saved(&saves, &SaveStatus::saveSucceeded);
    record.setValue(0, response, QStringLiteral("Coded =aff1"));
    // Saving works the same with and without a history; only the journal beside the data file
    // depends on it.
    QCOMPARE(saved.size(), 1);
    QVERIFY(readFile(path).contains("Coded =aff1"));
    QCOMPARE(QFile::exists(JournalLocation::besideDataFile(path)), withHistory);
}

// No widget is used, so a plain core application is enough; it still gives the event loop the
// waiting needs.
QTEST_GUILESS_MAIN(TestLoadContext)
#include "tst_loadcontext.moc"
