#include "codingwindowtesting.h"
#include "core/data/datafile.h"
#include "core/data/savestatus.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/journallocation.h"
#include "gui/subjects/datamodel.h"

#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace CodingWindowTesting;

namespace {

const QList<QStringList> stories = {
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("A girl sings.")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("Rain.")),
};

// The bytes on disk as they are now, without waiting for any save.
QByteArray bytesNow(const QString &path)
{
    return FixtureFiles::readFile(path);
}

// Loads a file of stories and shows its first one; returns the file's path.
QString openFirstStory(Session &session)
{
    const QString path = session.dataFile(QStringLiteral("a.dat"), stories);
    session.drop({path});
    session.clickSubject(0);
    return path;
}

} // namespace

// The window hands every keystroke to the save worker of its data file and
// returns; these tests check the moments at which the worker must have
// written everything, reading the bytes without waiting for it.
class TestBackgroundSaves : public QObject
{
    Q_OBJECT

private slots:
    void quitWritesWhatWasTyped();
    void removingTheSubjectWritesWhatWasTyped();
    void failedSaveIsShownAsBefore();
    void journalHoldsTheChangeBeforeTheWorkerWrites();
    void typingGoesOnWhileTheJournalStarts();
};

void TestBackgroundSaves::quitWritesWhatWasTyped()
{
    Session session;
    const QString path = openFirstStory(session);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" And dances."));
    session.window().close();
    QVERIFY(bytesNow(path).contains("A girl sings. And dances."));
}

void TestBackgroundSaves::removingTheSubjectWritesWhatWasTyped()
{
    Session session;
    const QString path = openFirstStory(session);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Twice."));
    session.clickSubject(0);
    QTest::keyClick(session.dataView(), Qt::Key_Delete);
    QVERIFY(session.dataView()->dataModel()->subjects().isEmpty());
    QVERIFY(bytesNow(path).contains("A girl sings. Twice."));
}

// The label says what it said when the window saved by itself.
void TestBackgroundSaves::failedSaveIsShownAsBefore()
{
    Session session;
    const QString path = openFirstStory(session);
    // Showing the story saved it; that save is over before the file goes.
    session.dataView()->dataModel()->finishSaves();
    QVERIFY(QFile::remove(path));
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    auto *label = session.widget<QLabel>("saveStatusLabel");
    QTRY_COMPARE(label->text(), QStringLiteral("Not saved: a.dat: The file no longer exists."));
    QVERIFY(label->isVisible());
    QCOMPARE(session.dataView()->saveStatus().lastFailure(path),
             QStringLiteral("The file no longer exists."));
    QVERIFY(!QFile::exists(path));
}

// A change is in the journal before the worker writes it: a save cut off by
// a crash is put right from the journal.
void TestBackgroundSaves::journalHoldsTheChangeBeforeTheWorkerWrites()
{
    if (!ChangeJournal::isEnabled())
        QSKIP("the journal is off");
    Session session;
    const QString path = openFirstStory(session);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("?"));
    const SubjectFile *record =
        DataModel::subjectFile(session.dataView()->dataModel()->index(0, 0));
    QVERIFY(record && record->dataFile && FileJournal::of(*record->dataFile));
    const QList<HistoryEntry> entries = FileJournal::of(*record->dataFile)->entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().after, QStringLiteral("A girl sings.?"));
    QVERIFY(readFile(path).contains("A girl sings.?"));
}

// The first change of a loaded file starts its journal, which waits here for
// another program's lock as it would for that program's long start: the
// keystrokes return all the same, and the save waits for the journal.
void TestBackgroundSaves::typingGoesOnWhileTheJournalStarts()
{
    if (!ChangeJournal::isEnabled())
        QSKIP("the journal is off");
    Session session;
    const QString path = openFirstStory(session);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    session.clickSubject(0);
    QTest::keyClick(session.dataView(), Qt::Key_Delete);
    QVERIFY(session.dataView()->dataModel()->subjects().isEmpty());
    session.drop({path});
    session.clickSubject(0);
    const SubjectFile *record =
        DataModel::subjectFile(session.dataView()->dataModel()->index(0, 0));
    QVERIFY(record && record->dataFile && FileJournal::of(*record->dataFile));
    ChangeJournal *journal = FileJournal::of(*record->dataFile);
    const QString otherProgram = QStringLiteral("other program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherProgram);
        other.setDatabaseName(JournalLocation::besideDataFile(path));
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

        Session::typeAtEnd(session.responseEdit(), QStringLiteral(" Yes"));
        QVERIFY(journal->isStarting());
        QVERIFY(!bytesNow(path).contains("Yes"));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(otherProgram);

    session.dataView()->dataModel()->finishSaves();
    QVERIFY(!journal->isStarting());
    QVERIFY(bytesNow(path).contains("A girl sings.! Yes"));
    // In the order typed, none lost: each entry goes on from the one before.
    QString expectedBefore = QStringLiteral("A girl sings.!");
    const QList<HistoryEntry> entries = journal->entries();
    const auto typed = std::find_if(entries.cbegin(), entries.cend(), [](const HistoryEntry &e) {
        return e.origin == ChangeOrigin::Typing && e.before == QStringLiteral("A girl sings.!");
    });
    QVERIFY(typed != entries.cend());
    for (auto entry = typed; entry != entries.cend(); ++entry) {
        QCOMPARE(entry->origin, ChangeOrigin::Typing);
        QCOMPARE(entry->before, expectedBefore);
        expectedBefore = entry->after;
    }
    QCOMPARE(expectedBefore, QStringLiteral("A girl sings.! Yes"));
}

QTEST_MAIN(TestBackgroundSaves)
#include "tst_backgroundsaves.moc"
