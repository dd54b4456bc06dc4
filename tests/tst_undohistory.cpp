/*
 * Feeds UndoHistory with hand-made journal entries and checks which step it offers next for undo
 * and redo. Entries of earlier runs go in through replay(), one file at a time, and those of the
 * current run through add(). The history is created with the session name "now", which sets its
 * own entries apart from the replayed ones. No data file is touched: the paths serve only to tell
 * the files apart.
 */
#include "core/history/undohistory.h"

#include <QTest>

// Which entry Undo and Redo take next, replayed from the journals of earlier
// runs and fed with the entries of this one.
class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void replayKeepsWhatEarlierRunsLeftUndoable();
    void thisRunsChangesComeFirstAndRedoFollowsUndo();
    void aGrowingBurstIsOneStep();
    void forgottenFilesLeaveNoStep();
};

namespace {

const QString fileA = QStringLiteral("/data/a.dat");
const QString fileB = QStringLiteral("/data/b.dat");

// The target is the id of the entry that an Undo or Redo entry acts on, and 0 for other changes.
// The default session differs from "now", so an entry counts as an earlier run's unless a test
// says otherwise.
HistoryEntry entry(qint64 id, ChangeOrigin origin, const QString &time, qint64 target = 0,
                   const QString &session = QStringLiteral("earlier"))
{
    HistoryEntry made;
    made.id = id;
    made.origin = origin;
    made.time = time;
    made.target = target;
    made.session = session;
    made.story = {QStringLiteral("1"), QStringLiteral("story1"), 1};
    made.field = QStringLiteral("response");
    return made;
}

// Maps the absence of a step to 0, which no entry in these tests uses as its id.
qint64 idOf(const std::optional<UndoHistory::Step> &step)
{
    return step ? step->entry.id : 0;
}

} // namespace

void TestUndoHistory::replayKeepsWhatEarlierRunsLeftUndoable()
{
    UndoHistory history(QStringLiteral("now"));
    // Entry 4 undoes entry 3, and neither Original nor Reconcile gives a step, so entry 2 is what
    // this file leaves undoable.
    history.replay(fileA, {entry(1, ChangeOrigin::Original, "2026-01-01T10:00:00.000Z"),
                           entry(2, ChangeOrigin::Typing, "2026-01-01T10:00:01.000Z"),
                           entry(3, ChangeOrigin::Menu, "2026-01-01T10:00:03.000Z"),
                           entry(4, ChangeOrigin::Undo, "2026-01-01T10:00:04.000Z", 3),
                           entry(5, ChangeOrigin::Reconcile, "2026-01-01T10:00:05.000Z")});
    history.replay(fileB, {entry(7, ChangeOrigin::Paste, "2026-01-01T10:00:02.000Z")});
    // By time across the files: b's paste came after a's typing.
    QCOMPARE(idOf(history.nextUndo()), 7);
    QVERIFY(history.isFromEarlierRun(*history.nextUndo()));
    // The undo of entry 3 was made in an earlier run, and such an undo is not offered for redo.
    QCOMPARE(idOf(history.nextRedo()), 0);
    // This undo belongs to the current run, so its target 7 becomes redoable, and the next undo
    // moves on to the other file.
    history.add(fileB, entry(8, ChangeOrigin::Undo, "2026-01-01T11:00:00.000Z", 7, "now"));
    QCOMPARE(idOf(history.nextUndo()), 2);
    QCOMPARE(history.nextUndo()->filePath, fileA);
    QCOMPARE(idOf(history.nextRedo()), 7);
}

void TestUndoHistory::thisRunsChangesComeFirstAndRedoFollowsUndo()
{
    UndoHistory history(QStringLiteral("now"));
    history.replay(fileA, {entry(1, ChangeOrigin::Typing, "2026-01-01T10:00:00.000Z")});
    // Its time is an hour before the replayed entry's, yet it must come first: time orders the
    // replayed entries, while a change of this run goes on top.
    history.add(fileB, entry(2, ChangeOrigin::Cli, "2026-01-01T09:00:00.000Z", 0, "now"));
    QCOMPARE(idOf(history.nextUndo()), 2);
    QVERIFY(!history.isFromEarlierRun(*history.nextUndo()));
    history.add(fileB, entry(3, ChangeOrigin::Undo, "2026-01-01T11:00:00.000Z", 2, "now"));
    QCOMPARE(idOf(history.nextUndo()), 1);
    QCOMPARE(idOf(history.nextRedo()), 2);
    // Entry 2 moves back from redo to undo. The step offered is the original change, not the entry
    // that recorded the redo.
    history.add(fileB, entry(4, ChangeOrigin::Redo, "2026-01-01T11:00:01.000Z", 2, "now"));
    QCOMPARE(idOf(history.nextUndo()), 2);
    QCOMPARE(idOf(history.nextRedo()), 0);

    // A new change drops what could be redone.
    history.add(fileB, entry(5, ChangeOrigin::Undo, "2026-01-01T11:00:02.000Z", 2, "now"));
    // The change is made in another file than the undone one, so the redo steps are dropped across
    // files.
    history.add(fileA, entry(6, ChangeOrigin::Restore, "2026-01-01T11:00:03.000Z", 0, "now"));
    QCOMPARE(idOf(history.nextUndo()), 6);
    QCOMPARE(idOf(history.nextRedo()), 0);
}

void TestUndoHistory::aGrowingBurstIsOneStep()
{
    UndoHistory history(QStringLiteral("now"));
    history.add(fileA, entry(1, ChangeOrigin::Typing, "2026-01-01T10:00:00.000Z", 0, "now"));
    history.add(fileA, entry(2, ChangeOrigin::Typing, "2026-01-01T10:00:01.000Z", 0, "now"));
    // Has the id of the first entry again, with a later time and a new text. Adding it must
    // replace the stored entry and bring it to the top, ahead of entry 2.
    HistoryEntry grown = entry(1, ChangeOrigin::Typing, "2026-01-01T10:00:02.000Z", 0, "now");
    grown.after = QStringLiteral("grown");
    history.add(fileA, grown);
    QCOMPARE(idOf(history.nextUndo()), 1);
    QCOMPARE(history.nextUndo()->entry.after, QStringLiteral("grown"));
    history.add(fileA, entry(3, ChangeOrigin::Undo, "2026-01-01T10:00:03.000Z", 1, "now"));
    // Entry 1 is gone after a single undo, which shows that its first form left no step behind.
    QCOMPARE(idOf(history.nextUndo()), 2);
}

void TestUndoHistory::forgottenFilesLeaveNoStep()
{
    UndoHistory history(QStringLiteral("now"));
    history.replay(fileA, {entry(1, ChangeOrigin::Typing, "2026-01-01T10:00:00.000Z")});
    history.add(fileA, entry(2, ChangeOrigin::Typing, "2026-01-01T10:00:01.000Z", 0, "now"));
    history.add(fileB, entry(3, ChangeOrigin::Typing, "2026-01-01T10:00:02.000Z", 0, "now"));
    // Takes entry 3, the newest, with it; the steps of the other file remain.
    history.forget(fileB);
    QCOMPARE(idOf(history.nextUndo()), 2);
    // Removes just this one step, whereas forget() removes those of a whole file, replayed ones
    // included.
    history.drop(*history.nextUndo());
    QCOMPARE(idOf(history.nextUndo()), 1);
    history.forget(fileA);
    QVERIFY(!history.nextUndo());
}

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
