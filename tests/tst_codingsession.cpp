/*
 * Runs the coding session without its window: moving between stories and subjects, searching, undo
 * and redo, and the guard on a participant's words. init() wires models and session into a loop:
 * the session requests a row, a selection model makes it current, and that change calls back into
 * the session, which lists or shows stories. The tests load three small files from a temporary
 * directory, choose a place, call the session and compare the new place, the questions asked or
 * the bytes on disk. cleanup() waits for the saves and then takes the objects down in reverse
 * order.
 */
#include "core/data/datparser.h"
#include "core/data/patternsearcher.h"
#include "core/data/subjectfile.h"
#include "core/history/historystatus.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"
#include "gui/coding/codingsession.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/subjectsearchfilter.h"
#include "subjectlisttesting.h"
#include "support/loadservices.h"
#include "support/storyfixtures.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SubjectListTesting;

namespace {

using Search = CodingSession::Search;

const QStringList withNote = header + QStringList{QStringLiteral("note")};

QStringList story(const QString &subject, const QString &trialcode, const QString &response,
                  const QString &note = QString())
{
    return row(subject, trialcode, response, {note});
}

// Subject 1 lists story1 and story2, subject 2 story1, subject 3 story1 and
// story2; only story1 of subject 3 and story2 of subject 1 have notes.
const QList<QStringList> subject1 = {
    story(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("A cat sat.")),
    story(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("A dog ran."),
          QStringLiteral("noted")),
};
const QList<QStringList> subject2 = {
    story(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("Rain fell.")),
};
const QList<QStringList> subject3 = {
    story(QStringLiteral("3"), QStringLiteral("story1"), QStringLiteral("The sun rose."),
          QStringLiteral("also noted")),
    story(QStringLiteral("3"), QStringLiteral("story2"), QStringLiteral("A bird sang.")),
};

// Where the session stands: the current subject's row in the model and its
// current story row; -1 for none.
struct Place
{
    int subjectRow;
    int storyRow;
    // QCOMPARE needs this to compare two places.
    bool operator==(const Place &other) const
    {
        return subjectRow == other.subjectRow && storyRow == other.storyRow;
    }
};

} // namespace

// Types declared to the meta-type system can be stored in a QVariant, which is how test data
// columns and QFETCH pass their values.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Search)
Q_DECLARE_METATYPE(CodingSession::WordEdit)

namespace QTest {
// QCOMPARE prints places with this when they differ, for example 2/0 for the first story of the
// third subject. The text must come from qstrdup because Qt Test frees it with delete[].
template<>
char *toString(const Place &place)
{
    return qstrdup(QByteArray::number(place.subjectRow) + '/' + QByteArray::number(place.storyRow));
}
} // namespace QTest

// The coding session without a window. Models stand in for the subject list
// and the story list, doing what the window does with the session's requests.
class TestCodingSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each data row, so no
    // row sees the models or files of another.
    void init();
    void cleanup();

    void searchGoesOverWhatTheFilterShows_data();
    void searchGoesOverWhatTheFilterShows();
    void pastTheEndAsksToStartAgain_data();
    void pastTheEndAsksToStartAgain();
    void stepsOverHiddenSubjects();
    void nextUnscoredSubjectGoesRound();
    void searchHitsAreTheFilteredRows_data();
    void searchHitsAreTheFilteredRows();
    void undoAndRedoCrossStoriesAndSubjects();
    void undoOfAStoryGoneDropsTheStep();
    void undoLeavesALaterChangeAlone();
    void guardVerdicts_data();
    void guardVerdicts();
    void allowingWordChangesHoldsForTheStoryOnly();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    void loadThreeSubjects();
    void select(int subjectRow, int storyRow = 0);
    void markScored(int subjectRow);
    Place place() const;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The file's bytes once every save has been written.
    QByteArray bytes(const QString &name) const;

    // Ordered so that objects come after those they refer to: members are destroyed from the last
    // to the first, the same order in which cleanup() resets them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataModel> m_subjects;
    std::unique_ptr<SubjectSearchFilter> m_shown;
    std::unique_ptr<QItemSelectionModel> m_subjectSelection;
    std::unique_ptr<QStandardItemModel> m_stories;
    std::unique_ptr<QItemSelectionModel> m_storySelection;
    std::unique_ptr<CodingSession> m_session;
    // The subjects the session asked about when they were left, and the
    // searches it asked to start again.
    QStringList m_left;
    QList<Search> m_searchesAgain;
    // The answer to the next question whether to start again. It falls back to false once it has
    // been used.
    bool m_startAgain = false;
};

void TestCodingSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Placed in the temporary directory, so that what a test writes to the settings goes away with
    // it.
    m_settings = std::make_unique<AppSettings>(path(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
    m_subjects = std::make_unique<DataModel>();
    // Set before files are loaded, with the same services that loadThreeSubjects() hands to the
    // parsers.
    m_subjects->document().setLoadContext(services.context());
    m_shown = std::make_unique<SubjectSearchFilter>(m_subjects.get());
    // Selects in the full model and not in the filtered one, so the subject rows in these tests
    // are the same whatever the filter hides.
    m_subjectSelection = std::make_unique<QItemSelectionModel>(m_subjects.get());
    m_stories = std::make_unique<QStandardItemModel>();
    m_storySelection = std::make_unique<QItemSelectionModel>(m_stories.get());
    // The session gets the story selection but not the subject selection. It asks for another
    // subject through subjectRequested and learns the outcome from selectSubjects().
    m_session =
        std::make_unique<CodingSession>(m_subjects.get(), m_shown.get(), m_storySelection.get(),
                                        std::make_shared<PatternSearcher>(), services.history);
    // One test object serves all test functions, so what an earlier one recorded would still be
    // here.
    m_left.clear();
    m_searchesAgain.clear();
    m_startAgain = false;

    CodingSession *session = m_session.get();
    // Notes whose subject is being left and answers no, so going through the subjects does not
    // mark them as scored.
    session->setScoredQuestion([this](const SubjectFile &subject) {
        m_left.append(subject.subjectId);
        return false;
    });
    session->setSearchAgainQuestion([this](Search search) {
        m_searchesAgain.append(search);
        // Yes once, so that a search that finds nothing ends.
        return std::exchange(m_startAgain, false);
    });
    // A request becomes a selection, which makes selectionChanged call selectSubjects(). The
    // window's list would take the same path when a user clicks, so select() and the session's own
    // moves run through the same code.
    connect(session, &CodingSession::subjectRequested, this, [this](int row) {
        m_subjectSelection->setCurrentIndex(m_subjects->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
    });
    connect(m_subjectSelection.get(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_session->selectSubjects(m_subjectSelection->selectedIndexes()); });
    // Clearing the model also resets the story selection, which then has no current row. Choosing
    // row 0 afterwards is a real change even if row 0 was current before, and currentChanged is
    // sent for the new subject's story.
    connect(session, &CodingSession::storiesListed, this, [this] {
        m_stories->clear();
        for (const StoryLabels::Label &label : m_session->stories())
            m_stories->appendRow(new QStandardItem(label.text));
    });
    connect(session, &CodingSession::storyRequested, this, [this](int row) {
        m_storySelection->setCurrentIndex(m_stories->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect);
    });
    // The current index is invalid when there is no story to show, and then the session is not
    // called.
    connect(m_storySelection.get(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_session->showStory(current.row());
            });
}

void TestCodingSession::cleanup()
{
    // The model is null if init() returned early because there was no temporary directory.
    // Otherwise pending saves must be written before the directory is removed.
    if (m_subjects)
        m_subjects->finishSaves();
    // The session goes first because it was given plain pointers to the subject model, the filter
    // and the story selection. The directory goes last, as the files of the others are in it.
    m_session.reset();
    m_storySelection.reset();
    m_stories.reset();
    m_subjectSelection.reset();
    m_shown.reset();
    m_subjects.reset();
    m_settings.reset();
    m_dir.reset();
}

// Writes 1.dat, 2.dat and 3.dat and loads them in this order, so subject 1 is in row 0, subject 2
// in row 1 and subject 3 in row 2. A check that fails in here ends this helper and not the test
// that called it.
void TestCodingSession::loadThreeSubjects()
{
    QList<QSharedPointer<DatParser>> files;
    const QList<QList<QStringList>> subjects = {subject1, subject2, subject3};
    for (int i = 0; i < subjects.size(); ++i) {
        const QString file =
            writeFile(path(QStringLiteral("%1.dat").arg(i + 1)), table(withNote, subjects.at(i)));
        files.append(QSharedPointer<DatParser>(
            new DatParser(file, StoryFilter::defaults(), services.context())));
    }
    for (const FileSetLoader::Outcome &outcome : m_subjects->load(files))
        QVERIFY2(outcome.isLoaded(), qPrintable(outcome.reason));
    // Called after the load, when the model has its rows, and before a test selects anything.
    m_session->followLoadedFiles();
    QCOMPARE(m_subjects->rowCount(), 3);
}

// As the subject list's menu marks it, past the session.
void TestCodingSession::markScored(int subjectRow)
{
    // Goes straight to the document, so the session's own markScored() and its return value are
    // not involved.
    m_subjects->document().apply(Edit::setValue(DataModel::handle(m_subjects->index(subjectRow, 0)),
                                                0, FieldNames::scored, FieldNames::scoredValue));
}

// The order matters: selecting the subject refills the story model, and just then does the story
// row exist. Leaving another subject this way also asks the scored question and adds to m_left.
void TestCodingSession::select(int subjectRow, int storyRow)
{
    m_subjectSelection->setCurrentIndex(m_subjects->index(subjectRow, 0),
                                        QItemSelectionModel::ClearAndSelect);
    m_storySelection->setCurrentIndex(m_stories->index(storyRow, 0),
                                      QItemSelectionModel::ClearAndSelect);
}

QByteArray TestCodingSession::bytes(const QString &name) const
{
    m_subjects->finishSaves();
    return FixtureFiles::readFile(path(name));
}

// Looks for the session's own subject in the model instead of reading the selection, so the tests
// see where the session believes it is. The subject row stays -1 when the session has no subject.
Place TestCodingSession::place() const
{
    int subjectRow = -1;
    for (int row = 0; row < m_subjects->rowCount(); ++row) {
        if (m_session->subject() &&
            DataModel::subjectFile(m_subjects->index(row, 0)) == m_session->subject())
            subjectRow = row;
    }
    return {subjectRow, m_session->currentStoryRow()};
}

void TestCodingSession::searchGoesOverWhatTheFilterShows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Place>("from");
    QTest::addColumn<Search>("search");
    QTest::addColumn<Place>("to");
    QTest::addColumn<QStringList>("left");

    const QStringList none;
    // The move stays within subject 1, so nobody is left and no question is asked.
    QTest::newRow("next story in the subject")
        << QString() << Place{0, 0} << Search::NextStory << Place{0, 1} << none;
    QTest::newRow("next story in the next subject")
        << QString() << Place{0, 1} << Search::NextStory << Place{1, 0} << QStringList{"1"};
    // Subject 2 has no story2 and is hidden. The filter hides whole subjects and not single
    // stories, so the search stops at story1 of subject 3 although that is not the story that
    // matched.
    QTest::newRow("a hidden subject is passed by")
        << QStringLiteral("story2") << Place{0, 1} << Search::NextStory << Place{2, 0}
        << QStringList{"1"};
    // Backward the search enters a subject at its last story: from story1 of subject 3 to story2
    // of subject 1.
    QTest::newRow("backward past a hidden subject asks only for the one left")
        << QStringLiteral("story2") << Place{2, 0} << Search::PreviousStory << Place{0, 1}
        << QStringList{"3"};
    // The search starts after the current story, so the note of story2 in subject 1, where it
    // stands, is not found again. Subject 2 has no notes, which leaves story1 of subject 3.
    QTest::newRow("next note skips the subject without one")
        << QString() << Place{0, 1} << Search::NextNote << Place{2, 0} << QStringList{"1"};
    QTest::newRow("previous note")
        << QString() << Place{2, 1} << Search::PreviousNote << Place{2, 0} << none;
    QTest::newRow("previous note in an earlier subject")
        << QString() << Place{2, 0} << Search::PreviousNote << Place{0, 1} << QStringList{"3"};
}

void TestCodingSession::searchGoesOverWhatTheFilterShows()
{
    QFETCH(QString, filter);
    QFETCH(Place, from);
    QFETCH(Search, search);
    QFETCH(Place, to);
    QFETCH(QStringList, left);
    loadThreeSubjects();
    select(from.subjectRow, from.storyRow);
    // Set after the starting place, so that selecting the place does not depend on the filter.
    // Narrowing the list must not ask about the subject shown either, as the next check makes
    // sure.
    m_shown->setSearchText(filter);
    QCOMPARE(m_left, QStringList());

    m_session->search(search, from.subjectRow);
    QCOMPARE(place(), to);
    QCOMPARE(m_left, left);
    // These places are all reached without passing an end, so the question whether to start again
    // must not come.
    QCOMPARE(m_searchesAgain, QList<Search>());
    // The story must be selected and not just current: without a selected story
    // checkResponseEdit() lets every edit pass.
    QVERIFY(m_storySelection->hasSelection());
}

void TestCodingSession::pastTheEndAsksToStartAgain_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<Place>("from");
    QTest::addColumn<bool>("startAgain");
    QTest::addColumn<Place>("to");
    QTest::addColumn<QStringList>("left");

    // After the last story of the last subject a yes leads to the first story of the first. With a
    // no, in the next row, the place stays and subject 3 is not asked about, as it is not left.
    QTest::newRow("yes starts from the top")
        << Search::NextStory << Place{2, 1} << true << Place{0, 0} << QStringList{"3"};
    QTest::newRow("no stays") << Search::NextStory << Place{2, 1} << false << Place{2, 1}
                              << QStringList();
    QTest::newRow("yes starts from the bottom")
        << Search::PreviousStory << Place{0, 0} << true << Place{2, 1} << QStringList{"1"};
    // The notes are at 0/1 and 2/0. From 2/0 none follows, so the search begins again at the top,
    // skips 0/0 and stops at 0/1.
    QTest::newRow("the note search from the top")
        << Search::NextNote << Place{2, 0} << true << Place{0, 1} << QStringList{"3"};
}

void TestCodingSession::pastTheEndAsksToStartAgain()
{
    QFETCH(Search, search);
    QFETCH(Place, from);
    QFETCH(bool, startAgain);
    QFETCH(Place, to);
    QFETCH(QStringList, left);
    loadThreeSubjects();
    select(from.subjectRow, from.storyRow);
    m_startAgain = startAgain;

    m_session->search(search, from.subjectRow);
    // The question comes once and names the search that ran out, so that the window can word it
    // for stories or notes.
    QCOMPARE(m_searchesAgain, QList<Search>{search});
    QCOMPARE(place(), to);
    QCOMPARE(m_left, left);
}

void TestCodingSession::stepsOverHiddenSubjects()
{
    loadThreeSubjects();
    select(0);
    // Hides subject 2, which has no story2, so rows 0 and 2 are left to step through.
    m_shown->setSearchText(QStringLiteral("story2"));

    // The first argument is the direction and the second the row to step from, counted in the full
    // model: from row 0 the next shown row is 2.
    m_session->stepSubject(1, 0);
    QCOMPARE(place(), (Place{2, 0}));
    // Past the last shown subject nothing changes.
    m_session->stepSubject(1, 2);
    QCOMPARE(place(), (Place{2, 0}));
    m_session->stepSubject(-1, 2);
    QCOMPARE(place(), (Place{0, 0}));
    // With nothing selected, the first (or last) shown subject.
    m_session->stepSubject(-1, -1);
    // Backward from no row gives the last shown subject, row 2, and not the first.
    QCOMPARE(place(), (Place{2, 0}));
    // The moves left subject 1, then subject 3, then subject 1 again. The step that found no
    // further subject left nobody and asked nothing.
    QCOMPARE(m_left, (QStringList{"1", "3", "1"}));
}

void TestCodingSession::nextUnscoredSubjectGoesRound()
{
    loadThreeSubjects();
    select(1);
    markScored(2);

    // From row 1 the search comes to row 2, which is scored, and goes on from the top to row 0.
    QVERIFY(m_session->goToNextUnscoredSubject(1));
    QCOMPARE(place().subjectRow, 0);
    QVERIFY(m_session->markScored());
    // The subject is already scored by the call before, and false says that there was nothing to
    // mark.
    QVERIFY(!m_session->markScored());
    QVERIFY(m_session->goToNextUnscoredSubject(0));
    QCOMPARE(place().subjectRow, 1);
    markScored(1);
    // Rows 0, 1 and 2 are all scored by now, so the search goes round once, reports false and
    // leaves the place as it was.
    QVERIFY(!m_session->goToNextUnscoredSubject(1));
    QCOMPARE(place().subjectRow, 1);
}

void TestCodingSession::searchHitsAreTheFilteredRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("nothing typed") << QString() << QList<int>{0, 1, 2};
    QTest::newRow("a response") << QStringLiteral("rain") << QList<int>{1};
    // Case does not matter and part of a note is enough: "noted" is in subject 1 and "also noted"
    // in subject 3.
    QTest::newRow("a note") << QStringLiteral("NOTED") << QList<int>{0, 2};
    QTest::newRow("a file name") << QStringLiteral("3.dat") << QList<int>{2};
    QTest::newRow("no hit") << QStringLiteral("snow") << QList<int>{};
}

void TestCodingSession::searchHitsAreTheFilteredRows()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    loadThreeSubjects();

    m_shown->setSearchText(text);
    QList<int> shown;
    // The filter numbers its own rows from zero, so they are mapped back to the full model before
    // they are compared with the expected ones.
    for (int row = 0; row < m_shown->rowCount(); ++row)
        shown.append(m_shown->mapToSource(m_shown->index(row, 0)).row());
    QCOMPARE(shown, rows);
    // Walking the subjects visits the same rows, the first one first.
    QList<int> visited;
    // Starts from no row and ends when a step stays where it was or shows no subject at all. For
    // "NOTED" the places are 0, then 2, then 2 again, which ends the loop with 0 and 2 visited.
    // For "snow" the first step already finds nothing.
    for (int row = -1;;) {
        m_session->stepSubject(1, row);
        if (place().subjectRow == row || place().subjectRow < 0)
            break;
        row = place().subjectRow;
        visited.append(row);
    }
    QCOMPARE(visited, rows);
}

// Undo takes the scorer to the story it changes, in whichever subject.
void TestCodingSession::undoAndRedoCrossStoriesAndSubjects()
{
    loadThreeSubjects();
    const QByteArray first = bytes(QStringLiteral("1.dat"));
    const QByteArray second = bytes(QStringLiteral("2.dat"));
    select(0, 1);
    m_session->writeShownStory(FieldNames::response, QStringLiteral("A dog ran home."),
                               ChangeOrigin::Typing);
    // Closes the run of typing, so that this change is an undo step of its own and does not wait
    // for more keys.
    m_session->endTypingBurst();
    select(1, 0);
    m_session->writeShownStory(FieldNames::response, QStringLiteral("Rain fell hard."),
                               ChangeOrigin::Typing);
    m_session->endTypingBurst();
    // The step may reach the history a little later, so this keeps events running until the change
    // to 2.dat is the next one to undo.
    QTRY_VERIFY(m_session->nextUndo() &&
                QFileInfo(m_session->nextUndo()->filePath).fileName() == QLatin1String("2.dat"));
    // Made after the two edits, so that their signals are not taken for those of undo.
    QSignalSpy changed(m_session.get(), &CodingSession::storyChanged);

    // Each step tells the window to show the changed story again.
    m_session->undo();
    QCOMPARE(place(), (Place{1, 0}));
    QCOMPARE(bytes(QStringLiteral("2.dat")), second);
    QVERIFY(!changed.isEmpty());
    // Emptied so that the check below speaks for the second undo alone.
    changed.clear();
    m_session->undo();
    QCOMPARE(place(), (Place{0, 1}));
    QCOMPARE(bytes(QStringLiteral("1.dat")), first);
    QVERIFY(!changed.isEmpty());

    // Redo brings back the step undone last, which is the change to 1.dat. The note in the same
    // row must come through unchanged, and 2.dat must stay undone.
    m_session->redo();
    QCOMPARE(place(), (Place{0, 1}));
    QCOMPARE(bytes(QStringLiteral("1.dat")),
             table(withNote, {subject1.at(0),
                              story(QStringLiteral("1"), QStringLiteral("story2"),
                                    QStringLiteral("A dog ran home."), QStringLiteral("noted"))}));
    QCOMPARE(bytes(QStringLiteral("2.dat")), second);
    // Leaving subject 2 for subject 1 asked about subject 2 only.
    QCOMPARE(m_left, (QStringList{"1", "2"}));
}

void TestCodingSession::undoOfAStoryGoneDropsTheStep()
{
    loadThreeSubjects();
    select(1, 0);
    m_session->writeShownStory(FieldNames::response, QStringLiteral("Rain fell hard."),
                               ChangeOrigin::Typing);
    m_session->endTypingBurst();
    QTRY_VERIFY(m_session->nextUndo());
    const QByteArray edited = bytes(QStringLiteral("2.dat"));
    // Moves to another subject first, so the one taken out is not the one being shown.
    select(0, 0);
    // Takes the subject out of the list but leaves 2.dat on disk, where its bytes can still be
    // compared.
    m_subjects->removeSubjects({m_subjects->index(1, 0)});
    QSignalSpy lost(m_session.get(), &CodingSession::stepLost);

    m_session->undo();
    // The step has no story to go to. It is reported once and dropped, so it cannot block a
    // further undo, and the file keeps the edited response.
    QCOMPARE(lost.count(), 1);
    QVERIFY(!m_session->nextUndo());
    QCOMPARE(bytes(QStringLiteral("2.dat")), edited);
}

// A value the file held when it was read again (another program's edit)
// is not overwritten by the step before it.
void TestCodingSession::undoLeavesALaterChangeAlone()
{
    loadThreeSubjects();
    select(1, 0);
    m_session->writeShownStory(FieldNames::response, QStringLiteral("Rain fell hard."),
                               ChangeOrigin::Typing);
    m_session->endTypingBurst();
    QTRY_VERIFY(m_session->nextUndo());
    // Puts a third text over the typed one with the origin Reconcile, which adds no undo step. The
    // history still holds the step from "Rain fell." to "Rain fell hard.", whose result is no
    // longer what the story says.
    m_subjects->document().apply(Edit::setValue(DataModel::handle(m_subjects->index(1, 0)), 0,
                                                FieldNames::response, QStringLiteral("Snow fell."),
                                                ChangeOrigin::Reconcile));
    const QByteArray later = bytes(QStringLiteral("2.dat"));
    QVERIFY(later.contains("Snow fell."));
    QSignalSpy overridden(m_session.get(), &CodingSession::stepOverridden);

    m_session->undo();
    QCOMPARE(overridden.count(), 1);
    // The second argument of the signal tells which way the step was going, undo or redo.
    QCOMPARE(overridden.first().at(1).value<ChangeOrigin>(), ChangeOrigin::Undo);
    QVERIFY(!m_session->nextUndo());
    QCOMPARE(bytes(QStringLiteral("2.dat")), later);
}

void TestCodingSession::guardVerdicts_data()
{
    QTest::addColumn<bool>("protect");
    QTest::addColumn<QString>("after");
    QTest::addColumn<CodingSession::WordEdit>("verdict");

    // The same text as story1 of subject 1, which guardVerdicts() selects. The edits are judged
    // against it, so both must change together.
    const QString story = QStringLiteral("A cat sat.");
    QTest::newRow("off, a word changed")
        << false << QStringLiteral("A dog sat.") << CodingSession::WordEdit::Kept;
    QTest::newRow("a code added") << true << QStringLiteral("A cat sat. =aff1")
                                  << CodingSession::WordEdit::Kept;
    // A code may bring blanks with it: the second blank before =aff1 does not count as a change of
    // the words.
    QTest::newRow("blanks around a code")
        << true << QStringLiteral("A cat  =aff1 sat.") << CodingSession::WordEdit::Kept;
    QTest::newRow("a word changed")
        << true << QStringLiteral("A dog sat.") << CodingSession::WordEdit::Refused;
    // What is missing here is the final full stop, so punctuation is guarded as well as letters.
    QTest::newRow("a letter deleted")
        << true << QStringLiteral("A cat sat") << CodingSession::WordEdit::Refused;
    QTest::newRow("a word added") << true << story + QStringLiteral(" x")
                                  << CodingSession::WordEdit::Refused;
}

void TestCodingSession::guardVerdicts()
{
    QFETCH(bool, protect);
    QFETCH(QString, after);
    QFETCH(CodingSession::WordEdit, verdict);
    loadThreeSubjects();
    // The code must be legal before the guard is tried, so that =aff1 can be taken as a code and
    // not as a new word.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("aff1"));
    appSettings()->setValue(SettingsKeys::protectParticipantText, protect);
    // The session works on a snapshot of the settings, so the values have to be written first and
    // then handed over.
    m_session->setSettings(SettingsSnapshot::fromSettings());
    select(0, 0);

    QCOMPARE(m_session->checkResponseEdit(after), verdict);
    // Without a selected story there is nothing to guard.
    m_storySelection->clearSelection();
    QCOMPARE(m_session->checkResponseEdit(after), CodingSession::WordEdit::Kept);
}

void TestCodingSession::allowingWordChangesHoldsForTheStoryOnly()
{
    loadThreeSubjects();
    appSettings()->setValue(SettingsKeys::protectParticipantText, true);
    m_session->setSettings(SettingsSnapshot::fromSettings());
    select(0, 0);
    // Protection stays switched on in the settings; this lifts it for the story now shown.
    m_session->allowWordChanges(true);
    QVERIFY(m_session->wordChangesAllowed());
    QCOMPARE(m_session->checkResponseEdit(QStringLiteral("A dog sat.")),
             CodingSession::WordEdit::Kept);

    // story2 of the same subject was not released, so turning "A dog ran." into "A cat ran." is
    // refused.
    select(0, 1);
    QVERIFY(!m_session->wordChangesAllowed());
    QCOMPARE(m_session->checkResponseEdit(QStringLiteral("A cat ran.")),
             CodingSession::WordEdit::Refused);
    // The release is remembered while another story is shown and is still there on return, until
    // it is taken back explicitly.
    select(0, 0);
    QVERIFY(m_session->wordChangesAllowed());
    m_session->allowWordChanges(false);
    QCOMPARE(m_session->checkResponseEdit(QStringLiteral("A dog sat.")),
             CodingSession::WordEdit::Refused);
}

QTEST_MAIN(TestCodingSession)
#include "tst_codingsession.moc"
