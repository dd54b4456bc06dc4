/*
 * Drives a coding window through a Session: data files are written and dropped on it, a search is
 * typed, and the tests read back what the window shows. Rows are judged by whether the data view
 * hides them, stories by the story list and the response and note fields. The first test opens
 * something more while a search stands. The second hides the subject whose story is open, brings
 * it back, and then compares the data file on disk. In both, the files are loaded before the
 * search is typed.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

using namespace CodingWindowTesting;

namespace {

// Both subjects give the same response, so a search for one word of it shows both rows or hides
// both.
QList<QStringList> twoSubjects(const QString &first, const QString &second, const QString &response)
{
    return {row(first, QStringLiteral("story1"), response),
            row(second, QStringLiteral("story1"), response)};
}

} // namespace

// The search typed into the field holds for the list whatever is opened, and
// the Coding page shows no story of a subject the search hides.
class TestSearchKept : public QObject
{
    Q_OBJECT

private slots:
    void openingKeepsTheSearch_data();
    void openingKeepsTheSearch();
    void hiddenSubjectShowsNoStory();

private:
    // The numbers are rows of the model, not places on the screen, so hidden rows leave gaps: of
    // six rows with 2 and 3 hidden, the result is {0, 1, 4, 5}.
    static QList<int> shownRows(const DataView *view)
    {
        QList<int> rows;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (!view->isRowHidden(row))
                rows.append(row);
        }
        return rows;
    }
    // Replaces the whole search by key events. The Backspace on the selection is what empties the
    // field when text is empty, since keyClicks then sends nothing.
    static void typeSearch(Session &session, const QString &text)
    {
        auto *search = session.widget<QLineEdit>("searchEdit");
        search->setFocus();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClicks(search, text);
    }
};

void TestSearchKept::openingKeepsTheSearch_data()
{
    // Decides the way of the second opening: false drops a new file, true picks a file that is
    // already loaded from the recent menu.
    QTest::addColumn<bool>("reopenLoaded");
    QTest::newRow("another file") << false;
    QTest::newRow("a loaded file from Open Recent") << true;
}

void TestSearchKept::openingKeepsTheSearch()
{
    QFETCH(bool, reopenLoaded);
    Session session;
    const QString cargo = session.dataFile(
        QStringLiteral("a.dat"),
        twoSubjects(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("the cargo ship")));
    // Neither response here contains "cargo", so the search hides rows 2 and 3 and leaves 0 and 1
    // from a.dat.
    const QString other = session.dataFile(
        QStringLiteral("b.dat"),
        twoSubjects(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("a quiet day")));
    session.drop({cargo, other});
    QCOMPARE(session.dataView()->model()->rowCount(), 4);
    typeSearch(session, QStringLiteral("cargo"));
    QCOMPARE(shownRows(session.dataView()), QList<int>({0, 1}));

    // Made after the first drop and before the second opening, so the one signal awaited below
    // belongs to the second opening.
    QSignalSpy loaded(session.dataView(), &DataView::loadingFinished);
    BoxAnswerer boxes;
    if (reopenLoaded) {
        auto *recent = session.widget<QMenu>("menuOpenRecent");
        // Stands in for opening the menu, which the test never pops up. The entries are read after
        // it.
        emit recent->aboutToShow();
        QAction *entry = nullptr;
        for (QAction *action : recent->actions()) {
            // Only the end of the entry is compared, so text in front of the path does no harm.
            // The path needs native separators to match.
            if (action->text().endsWith(QDir::toNativeSeparators(other)))
                entry = action;
        }
        QVERIFY(entry);
        entry->trigger();
    } else {
        const QString third = session.dataFile(
            QStringLiteral("c.dat"),
            twoSubjects(QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("more cargo")));
        session.drop({third});
    }
    // One signal is awaited in both cases, the refused file included.
    QTRY_COMPARE(loaded.size(), 1);
    // A loaded file is refused, with a box; the list stays as it was.
    QCOMPARE(boxes.texts.size(), reopenLoaded ? 1 : 0);
    const int rows = session.dataView()->model()->rowCount();
    // The new file's subjects take rows 4 and 5, and both match "cargo". Rows 2 and 3 have to stay
    // hidden between them.
    const QList<int> expected = reopenLoaded ? QList<int>{0, 1} : QList<int>{0, 1, 4, 5};
    QCOMPARE(shownRows(session.dataView()), expected);
    QCOMPARE(session.widget<QLineEdit>("searchEdit")->text(), QStringLiteral("cargo"));
    // Gives "Subjects (2 of 4):" for the refused file and "Subjects (4 of 6):" for the new one.
    QCOMPARE(session.widget<QGroupBox>("groupBoxDataView")->title(),
             QStringLiteral("Subjects (%1 of %2):").arg(expected.size()).arg(rows));
}

void TestSearchKept::hiddenSubjectShowsNoStory()
{
    Session session;
    const QString path = session.dataFile(
        QStringLiteral("a.dat"),
        {row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("the cargo ship")),
         row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("a quiet day"))});
    session.drop({path});
    session.clickSubject(1);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("a quiet day"));
    session.noteEdit()->setFocus();
    // Nothing here saves the note before the search hides its subject. The file comparison at the
    // end shows that it was kept.
    QTest::keyClicks(session.noteEdit(), QStringLiteral("calm"));

    typeSearch(session, QStringLiteral("cargo"));
    QCOMPARE(shownRows(session.dataView()), QList<int>{0});
    QCOMPARE(session.storyList()->count(), 0);
    QCOMPARE(session.responseEdit()->toPlainText(), QString());
    QCOMPARE(session.noteEdit()->toPlainText(), QString());

    // Typing on reaches no story of the hidden subject.
    QTest::keyClicks(session.widget<QLineEdit>("searchEdit"), QStringLiteral(" "));
    // Emptying the search brings both rows back, and subject 2 is open again with its note,
    // without another click.
    typeSearch(session, QString());
    QCOMPARE(shownRows(session.dataView()), QList<int>({0, 1}));
    QCOMPARE(session.storyLabels(), QStringList{QStringLiteral("story1")});
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("a quiet day"));
    QCOMPARE(session.noteEdit()->toPlainText(), QStringLiteral("calm"));
    // Has to come before the file is read, because the comparison needs the note on disk.
    session.dataView()->dataModel()->finishSaves();
    QCOMPARE(readFile(path),
             table(withNote, {row(QStringLiteral("1"), QStringLiteral("story1"),
                                  QStringLiteral("the cargo ship"), {QString()}),
                              row(QStringLiteral("2"), QStringLiteral("story1"),
                                  QStringLiteral("a quiet day"), {QStringLiteral("calm")})}));
}

QTEST_MAIN(TestSearchKept)
#include "tst_searchkept.moc"
