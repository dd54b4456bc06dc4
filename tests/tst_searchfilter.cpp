/*
 * Tries the subject list's search on a real, visible view: a text goes in through applyFilter(),
 * the rows not hidden are read back, and deleting, the context menu and dragging are used while a
 * filter holds. init() gives each test a folder, settings and view of its own, and loadFixture()
 * drops two files whose six rows the expected lists count on. Filtering hides rows and does not
 * renumber them, so row 3 is 201beta whether it shows or not. Only placeholderStaysVisible() works
 * on an empty list.
 */
#include "core/data/edit.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "subjectkeytesting.h"
#include "subjectlisttesting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SubjectListTesting;

namespace {

const QStringList withNote = header + QStringList{QStringLiteral("note")};

// The trialcode story1 makes this row a story. A subject without stories is built with row() and
// another trialcode, as loadFixture() does for 103.
QStringList storyRow(const QString &subject, const QString &response,
                     const QString &note = QString())
{
    return row(subject, QStringLiteral("story1"), response, {note});
}

} // namespace

class TestSearchFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterShowsMatchingSubjects_data();
    void filterShowsMatchingSubjects();
    void placeholderStaysVisible();
    void deleteActsOnVisibleSelectionAndKeepsFilter();
    void contextMenuActsOnVisibleSelection();
    void dragKeepsTheFilter();
    void typingOnNarrowsAndSeesEdits();

private:
    void loadFixture();
    QList<int> visibleRows() const;
    void select(const QList<int> &rows);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataView> m_view;
    QString m_alpha;
    QString m_beta;
};

void TestSearchFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    useDefaultRowFilter();
    m_view = std::make_unique<DataView>();
    // High enough for the six rows of the fixture to be in view, which select() needs in order to
    // click on them.
    m_view->resize(400, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestSearchFilter::cleanup()
{
    // Taken down in the reverse order of init(): the view first, then the settings, then the
    // folder with their file.
    m_view.reset();
    m_settings.reset();
    m_dir.reset();
}

// Rows: 0 101alpha, 1 102alpha, 2 103alpha (no stories), 3 201beta,
// 4 202beta, 5 203beta.
void TestSearchFilter::loadFixture()
{
    // The texts are chosen for the searches. 101 holds "cat" after a blank and 102 holds it alone,
    // so " cat" tells them apart, and 103 has it only in a practice row. 201 and 203 hold 101,
    // another subject's id, in their responses, and the capital in "Lonely" tests that case is
    // ignored.
    m_alpha =
        writeFile(m_dir->filePath(QStringLiteral("alpha.dat")),
                  table(withNote, {storyRow(QStringLiteral("101"), QStringLiteral("the cat sat")),
                                   storyRow(QStringLiteral("102"), QStringLiteral("cat")),
                                   row(QStringLiteral("103"), QStringLiteral("practice"),
                                       QStringLiteral("cat"), {QString()})}));
    m_beta = writeFile(
        m_dir->filePath(QStringLiteral("beta.dat")),
        table(withNote,
              {storyRow(QStringLiteral("201"), QStringLiteral("a dog 101")),
               storyRow(QStringLiteral("202"), QStringLiteral("bird"), QStringLiteral("Lonely")),
               storyRow(QStringLiteral("203"), QStringLiteral("101 again"))}));
    QMimeData data;
    data.setUrls(fileUrls({m_alpha, m_beta}));
    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    // Three subjects from each of two files; the row numbers in the tests rest on this count and
    // order.
    QCOMPARE(m_view->model()->rowCount(), 6);
}

QList<int> TestSearchFilter::visibleRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_view->model()->rowCount(); ++row) {
        // The model counts hidden rows too, so the view has to be asked about each one.
        if (!m_view->isRowHidden(row))
            rows.append(row);
    }
    return rows;
}

// The first click has no modifier and replaces an earlier selection; the others hold Ctrl and add
// to it. The rows must be in view, so the tests call this before they filter.
void TestSearchFilter::select(const QList<int> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QRect rect = m_view->visualRect(m_view->model()->index(rows.at(i), 0));
        QVERIFY(m_view->viewport()->rect().contains(rect.center()));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
    }
}

void TestSearchFilter::filterShowsMatchingSubjects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("visible");

    const QList<int> all{0, 1, 2, 3, 4, 5};
    QTest::newRow("empty") << QString() << all;
    // Blanks alone count as no search, yet the blank in " cat" below is part of the text and rules
    // out row 1, whose response is just "cat".
    QTest::newRow("blanks only") << QStringLiteral("   ") << all;
    QTest::newRow("capitals find lower case") << QStringLiteral("CAT") << QList<int>{0, 1};
    QTest::newRow("leading blank kept") << QStringLiteral(" cat") << QList<int>{0};
    QTest::newRow("file name part, also without stories")
        << QStringLiteral("ALPH") << QList<int>{0, 1, 2};
    // Row 0 matches by its id, rows 3 and 5 by "a dog 101" and "101 again".
    QTest::newRow("subject id, and responses holding it")
        << QStringLiteral("101") << QList<int>{0, 3, 5};
    QTest::newRow("note") << QStringLiteral("lonely") << QList<int>{4};
    QTest::newRow("trialcode") << QStringLiteral("story1") << QList<int>{0, 1, 3, 4, 5};
    QTest::newRow("rows outside stories are not searched")
        << QStringLiteral("practice") << QList<int>{};
    // As a pattern, c.t would find "cat". The next row shows the dot taken as itself: it is found
    // in alpha.dat and beta.dat.
    QTest::newRow("plain text, not a pattern") << QStringLiteral("c.t") << QList<int>{};
    QTest::newRow("dot in every file name") << QStringLiteral(".") << all;
    QTest::newRow("pattern characters") << QStringLiteral("(*") << QList<int>{};
}

void TestSearchFilter::filterShowsMatchingSubjects()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, visible);
    loadFixture();
    // Hides all rows first, so a text that should show them has to bring them back and cannot pass
    // just because nothing changed.
    m_view->applyFilter(QStringLiteral("nothing holds this"));
    QCOMPARE(visibleRows(), QList<int>{});

    m_view->applyFilter(text);
    QCOMPARE(visibleRows(), visible);
}

void TestSearchFilter::placeholderStaysVisible()
{
    // With no files loaded the list still has one row, which a search must not hide.
    m_view->applyFilter(QStringLiteral("anything"));
    QCOMPARE(visibleRows(), QList<int>{0});
}

void TestSearchFilter::deleteActsOnVisibleSelectionAndKeepsFilter()
{
    loadFixture();
    const QByteArray alphaBytes = readFile(m_alpha);
    const QByteArray betaBytes = readFile(m_beta);
    // The selection is made before filtering, so rows 1 and 2 are selected but hidden when Delete
    // is pressed. Only 0 and 3 are both selected and visible and may go; row 5 shows but is not
    // selected. 203 then moves up from row 5 to row 3.
    select({0, 1, 2, 3});
    m_view->applyFilter(QStringLiteral("101"));
    QCOMPARE(visibleRows(), QList<int>({0, 3, 5}));

    QTest::keyClick(m_view.get(), Qt::Key_Delete);

    QCOMPARE(SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys()),
             QStringList({QStringLiteral("102alpha.dat"), QStringLiteral("103alpha.dat"),
                          QStringLiteral("202beta.dat"), QStringLiteral("203beta.dat")}));
    // Still filtered by "101": only 203 shows, and it becomes the selected row.
    QCOMPARE(visibleRows(), QList<int>{3});
    QCOMPARE(m_view->currentIndex().row(), 3);
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    QCOMPARE(selected, QModelIndexList{m_view->model()->index(3, 0)});
    // Deleting takes subjects off the list and leaves the files on disk as they were.
    QCOMPARE(readFile(m_alpha), alphaBytes);
    QCOMPARE(readFile(m_beta), betaBytes);
}

void TestSearchFilter::contextMenuActsOnVisibleSelection()
{
    loadFixture();
    select({0, 1});
    // Only "the cat sat" contains this, so 102 stays selected but hidden.
    m_view->applyFilter(QStringLiteral("the"));
    QCOMPARE(visibleRows(), QList<int>{0});
    // Made after the clicks and the filter, so it counts only the signals that the menu causes.
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);

    {
        MenuChooser chooser(Scored);
        openContextMenu(m_view.get());
    }

    QCOMPARE(selection.count(), 1);
    QCOMPARE(selection.first().first().value<QModelIndexList>(),
             QModelIndexList{m_view->model()->index(0, 0)});
    QCOMPARE(m_view->model()->index(0, 0).data(DataModel::ScoredRole).toInt(), 1);
    QCOMPARE(m_view->model()->index(1, 0).data(DataModel::ScoredRole).toInt(), 0);
    // Marking 101 adds a scored column to the whole file: true in its own row and empty in the
    // others, the practice row included.
    const QStringList scored = withNote + QStringList{QStringLiteral("scored")};
    QCOMPARE(readFile(m_alpha),
             table(scored,
                   {storyRow(QStringLiteral("101"), QStringLiteral("the cat sat")) +
                        QStringList{QStringLiteral("true")},
                    storyRow(QStringLiteral("102"), QStringLiteral("cat")) + QStringList{QString()},
                    row(QStringLiteral("103"), QStringLiteral("practice"), QStringLiteral("cat"),
                        {QString(), QString()})}));
}

// A longer text searches only the rows that still match, yet a story edited
// in between is searched again.
void TestSearchFilter::typingOnNarrowsAndSeesEdits()
{
    loadFixture();
    m_view->applyFilter(QStringLiteral("ca"));
    QCOMPARE(visibleRows(), QList<int>({0, 1}));
    m_view->applyFilter(QStringLiteral("cat"));
    QCOMPARE(visibleRows(), QList<int>({0, 1}));
    m_view->applyFilter(QStringLiteral("cat s"));
    QCOMPARE(visibleRows(), QList<int>({0}));

    // Row 3 is 201, hidden by the current search. The edit gives it a text that the next search
    // should find.
    const SubjectHandle dog = DataModel::handle(m_view->dataModel()->index(3, 0));
    QVERIFY(!dog.isNull());
    m_view->dataModel()->document().apply(
        Edit::setValue(dog, 0, QStringLiteral("response"), QStringLiteral("a cat sleeps")));
    // This continues "cat s", which left only row 0. Looking at that row alone would find nothing,
    // so the edited row has to be searched as well.
    m_view->applyFilter(QStringLiteral("cat sl"));
    QCOMPARE(visibleRows(), QList<int>({3}));
    // A shorter text can match rows that the longer one ruled out, so rows 0 and 1 have to come
    // back.
    m_view->applyFilter(QStringLiteral("c"));
    QCOMPARE(visibleRows(), QList<int>({0, 1, 3}));
}

void TestSearchFilter::dragKeepsTheFilter()
{
    loadFixture();
    m_view->applyFilter(QStringLiteral("beta"));
    QCOMPARE(visibleRows(), QList<int>({3, 4, 5}));

    QMimeData data;
    data.setUrls(fileUrls({m_alpha}));
    // The drag enters and leaves without a drop, so the feedback shown meanwhile has to give way
    // to the filtered list.
    dragEnter(m_view->viewport(), &data);
    QVERIFY(m_view->isShowingFeedback());
    dragLeave(m_view->viewport());
    // The search still shown in its field holds again once the feedback is gone.
    QCOMPARE(visibleRows(), QList<int>({3, 4, 5}));

    // Clearing the search shows the same six rows: the drag neither added nor removed a subject.
    m_view->applyFilter(QString());
    QCOMPARE(visibleRows(), QList<int>({0, 1, 2, 3, 4, 5}));
}

QTEST_MAIN(TestSearchFilter)
#include "tst_searchfilter.moc"
