/*
 * Tests the list model behind the subject list without a view: data files are parsed and loaded,
 * and then rows, roles, signals, removal and handles are checked. An empty model still has one
 * row, a placeholder with a hint, and tests have to allow for it when they count rows. Most tests
 * write a small file, load it through the model and read values back by role, comparing them at
 * times with the record found by its key. A model tester is attached for the whole of each test,
 * so a breach of Qt's model rules fails it even where no comparison looks for one.
 */
#include "core/data/datparser.h"
#include "gui/subjects/datamodel.h"
#include "subjectkeytesting.h"
#include "subjectlisttesting.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SubjectListTesting;

class TestDataModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyModelShowsPlaceholder();
    void rowsFollowKeyOrder();
    void rolesDescribeSubject();
    void scoredRole_data();
    void scoredRole();
    void hasNotesRole_data();
    void hasNotesRole();
    void removeSubjectsRemovesExactlyTheGivenRows();
    void removingLastSubjectBringsBackPlaceholder();
    void handlesSurviveLoadsAndRemovals();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void load(const QString &path);
    // Gives the address of the model's own record, so a test can check that two ways of finding a
    // subject lead to the same object and not to an equal copy.
    const SubjectFile *stored(const SubjectKey &key);

    // One folder serves all tests of this class, unlike the model. Files stay behind between
    // tests, so each test uses file names of its own.
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataModel> m_model;
    // Declared after the model it watches, so that it is destroyed first.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestDataModel::init()
{
    QVERIFY(m_dir.isValid());
    m_settings = std::make_unique<AppSettings>(m_dir.filePath(QStringLiteral("settings.ini")));
    useDefaultRowFilter();
    m_model = std::make_unique<DataModel>();
    // In this mode a broken model rule is reported as a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// The tester has to go before the model, and the model before the settings.
void TestDataModel::cleanup()
{
    m_tester.reset();
    m_model.reset();
    m_settings.reset();
}

QString TestDataModel::write(const QString &name, const QByteArray &bytes)
{
    return writeFile(m_dir.filePath(name), bytes);
}

// Wraps a single file in the list the model expects and demands exactly one outcome for it.
// Calling it again adds to what is loaded, which the ordering test uses. A failed check returns
// from this helper only, not from the test.
void TestDataModel::load(const QString &path)
{
    QList<QSharedPointer<DatParser>> files;
    files.append(QSharedPointer<DatParser>(new DatParser(path)));
    const QList<FileSetLoader::Outcome> outcomes = m_model->load(files);
    QCOMPARE(outcomes.size(), 1);
    // Prints the loader's own reason, so a refused file explains itself in the test log.
    QVERIFY2(outcomes.first().isLoaded(), qPrintable(outcomes.first().reason));
}

const SubjectFile *TestDataModel::stored(const SubjectKey &key)
{
    const auto entry = m_model->subjects().constFind(key);
    return entry == m_model->subjects().cend() ? nullptr : &entry.value();
}

// The placeholder answers the hint role but has no title, handle or record. Code that walks the
// rows must therefore expect a null record.
void TestDataModel::emptyModelShowsPlaceholder()
{
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(m_model->columnCount(), 1);
    const QModelIndex placeholder = m_model->index(0, 0);
    QCOMPARE(placeholder.data(DataModel::EmptyHintRole).toString(),
             QStringLiteral("Drop inqusit output files here!"));
    QVERIFY(!placeholder.data(DataModel::SubjectHandleRole).isValid());
    QVERIFY(!placeholder.data(DataModel::SubjectTitleRole).isValid());
    QCOMPARE(DataModel::subjectFile(placeholder), nullptr);
}

// Subject ids are ordered as text, so "10" comes before "7" and "9". The same id in two files
// gives two rows, ordered by file name, and the second load sorts its rows in among the first
// ones.
void TestDataModel::rowsFollowKeyOrder()
{
    load(write(QStringLiteral("a.dat"),
               table(header, {row(QStringLiteral("9"), QStringLiteral("story1")),
                              row(QStringLiteral("7"), QStringLiteral("story1"))})));
    load(write(QStringLiteral("b.dat"),
               table(header, {row(QStringLiteral("10"), QStringLiteral("story1")),
                              row(QStringLiteral("7"), QStringLiteral("story1"))})));

    QStringList listed;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex index = m_model->index(r, 0);
        // Real rows must not answer the hint role, since that is what tells them from the
        // placeholder.
        QVERIFY(!index.data(DataModel::EmptyHintRole).isValid());
        listed.append(index.data(DataModel::SubjectTitleRole).toString() + QLatin1Char(' ') +
                      QFileInfo(index.data(DataModel::FilePathRole).toString()).fileName());
    }
    QCOMPARE(listed,
             QStringList({QStringLiteral("Subject: 10 b.dat"), QStringLiteral("Subject: 7 a.dat"),
                          QStringLiteral("Subject: 7 b.dat"), QStringLiteral("Subject: 9 a.dat")}));
}

// Subject s1 has three rows in the file, of which two are stories. The practice row does not
// count, so the text says 2 responses.
void TestDataModel::rolesDescribeSubject()
{
    const QString path =
        write(QStringLiteral("roles.dat"),
              table(header, {row(QStringLiteral("s1"), QStringLiteral("story1")),
                             row(QStringLiteral("s1"), QStringLiteral("practice")),
                             row(QStringLiteral("s1"), QStringLiteral("story2")),
                             row(QStringLiteral("s2"), QStringLiteral("story1"))}));
    load(path);
    QCOMPARE(m_model->rowCount(), 2);

    const QModelIndex first = m_model->index(0, 0);
    QCOMPARE(first.data(DataModel::SubjectTitleRole).toString(), QStringLiteral("Subject: s1"));
    QCOMPARE(first.data(DataModel::ResponsesTextRole).toString(), QStringLiteral("2 responses"));
    // The wording has no singular form, so one story also reads "responses".
    QCOMPARE(m_model->index(1, 0).data(DataModel::ResponsesTextRole).toString(),
             QStringLiteral("1 responses"));
    QCOMPARE(first.data(DataModel::StoryCountRole).toInt(), 2);
    QCOMPARE(first.data(DataModel::FilePathRole).toString(), path);
    QVERIFY(first.data(DataModel::WritableRole).toBool());
    QVERIFY(!first.data(DataModel::SubjectIconRole).value<QIcon>().isNull());
    // The standard text role stays empty; the texts are available only through the model's own
    // roles.
    QVERIFY(!first.data(Qt::DisplayRole).isValid());
    QVERIFY(!first.data(DataModel::WordsChangedRole).toBool());
    // A role number the model does not know yields an invalid value rather than a neighbour's.
    QVERIFY(!first.data(DataModel::WordsChangedRole + 1).isValid());
    // Two subjects fill rows 0 and 1, so row 2 lies just past the end.
    QVERIFY(!m_model->index(2, 0).isValid());

    const QVariant handle = first.data(DataModel::SubjectHandleRole);
    QCOMPARE(handle.metaType(), QMetaType::fromType<SubjectHandle>());
    // The handle read from a row must be the one the document gives for the same key, which is
    // made of subject id and file name without its folder.
    QCOMPARE(DataModel::handle(first), m_model->document().handleOf({"s1", "roles.dat"}));
    const SubjectFile *subject = DataModel::subjectFile(first);
    QCOMPARE(subject, stored({"s1", "roles.dat"}));
    QCOMPARE(subject->subjectId, QStringLiteral("s1"));

    // Nothing is cached: an edit of the record shows at the next question.
    QFile::remove(path);
    QVERIFY(!first.data(DataModel::WritableRole).toBool());
}

// The mark is read from the subject's first story row and must be exactly "true". A capital letter
// or a leading blank makes it 0.
void TestDataModel::scoredRole_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("scored");

    const QString s = QStringLiteral("s");
    const QString story = QStringLiteral("story1");
    const QString other = QStringLiteral("practice");
    QTest::newRow("true") << QList<QStringList>{row(s, story, {}, {QStringLiteral("true")})} << 1;
    QTest::newRow("capital T") << QList<QStringList>{row(s, story, {}, {QStringLiteral("True")})}
                               << 0;
    QTest::newRow("leading blank")
        << QList<QStringList>{row(s, story, {}, {QStringLiteral(" true")})} << 0;
    // A mark on a later story has no effect: the first story's cell is empty, so the result is 0.
    QTest::newRow("only later story")
        << QList<QStringList>{row(s, story, {}, {QString()}),
                              row(s, story, {}, {QStringLiteral("true")})}
        << 0;
    // Rows that are no stories are skipped in the search for the first one, so the mark in the
    // second row of the file counts.
    QTest::newRow("first story after other rows")
        << QList<QStringList>{row(s, other, {}, {QString()}),
                              row(s, story, {}, {QStringLiteral("true")})}
        << 1;
    QTest::newRow("no stories") << QList<QStringList>{row(s, other, {}, {QStringLiteral("true")})}
                                << 0;
}

void TestDataModel::scoredRole()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, scored);
    load(write(QStringLiteral("scored.dat"),
               table(header + QStringList{QStringLiteral("scored")}, rows)));
    const QVariant value = m_model->index(0, 0).data(DataModel::ScoredRole);
    // The type is checked apart from the value, because toInt() would accept a bool as well.
    QCOMPARE(value.typeId(), int(QMetaType::Int));
    QCOMPARE(value.toInt(), scored);
}

// Unlike the scored mark, a note counts on whichever story row it stands. A file without the
// column simply has no notes.
void TestDataModel::hasNotesRole_data()
{
    QTest::addColumn<QStringList>("headerNames");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("hasNotes");

    const QString s = QStringLiteral("s");
    const QString story = QStringLiteral("story1");
    const QStringList withNote = header + QStringList{QStringLiteral("note")};
    QTest::newRow("note on second story")
        << withNote
        << QList<QStringList>{row(s, story, {}, {QString()}),
                              row(s, story, {}, {QStringLiteral("see")})}
        << true;
    // Notes are not trimmed: two blanks are a note.
    QTest::newRow("blanks count") << withNote
                                  << QList<QStringList>{row(s, story, {}, {QStringLiteral("  ")})}
                                  << true;
    QTest::newRow("empty notes") << withNote << QList<QStringList>{row(s, story, {}, {QString()})}
                                 << false;
    QTest::newRow("no note column") << header << QList<QStringList>{row(s, story)} << false;
    // A note on a practice row is ignored, as it belongs to no story.
    QTest::newRow("note outside stories")
        << withNote
        << QList<QStringList>{row(s, QStringLiteral("practice"), {}, {QStringLiteral("see")})}
        << false;
}

void TestDataModel::hasNotesRole()
{
    QFETCH(QStringList, headerNames);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, hasNotes);
    load(write(QStringLiteral("notes.dat"), table(headerNames, rows)));
    QCOMPARE(m_model->index(0, 0).data(DataModel::HasNotesRole).toBool(), hasNotes);
}

// Five subjects make rows 0 to 4. Removing rows 3 and 1 must take out d and b and leave a, c and
// e, with each signal sent once and in a fixed order.
void TestDataModel::removeSubjectsRemovesExactlyTheGivenRows()
{
    QList<QStringList> rows;
    for (const char *subject : {"a", "b", "c", "d", "e"})
        rows.append(row(QLatin1String(subject), QStringLiteral("story1")));
    load(write(QStringLiteral("five.dat"), table(header, rows)));

    QStringList order;
    connect(m_model.get(), &DataModel::currentItemDeleted, this,
            [&order] { order.append(QStringLiteral("currentItemDeleted")); });
    // When this signal arrives the rows are already gone, so the range is checked against the new
    // count and ends at row 2. A failed comparison leaves just the lambda, but the missing entry
    // in the recorded order then fails the test too.
    connect(m_model.get(), &DataModel::dataChanged, this,
            [&order, this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                QCOMPARE(topLeft, m_model->index(0, 0));
                QCOMPARE(bottomRight, m_model->index(m_model->rowCount() - 1, 0));
                order.append(QStringLiteral("dataChanged"));
            });

    m_model->removeSubjects({m_model->index(3, 0), m_model->index(1, 0)});

    QCOMPARE(order,
             QStringList({QStringLiteral("currentItemDeleted"), QStringLiteral("dataChanged")}));
    QCOMPARE(SubjectKeyTesting::joinedKeys(m_model->subjects().keys()),
             QStringList({QStringLiteral("afive.dat"), QStringLiteral("cfive.dat"),
                          QStringLiteral("efive.dat")}));
}

// Removing the only subject leaves a row count of 1 again, not 0, because the placeholder takes
// its place.
void TestDataModel::removingLastSubjectBringsBackPlaceholder()
{
    load(write(QStringLiteral("one.dat"),
               table(header, {row(QStringLiteral("only"), QStringLiteral("story1"))})));
    QSignalSpy deleted(m_model.get(), &DataModel::currentItemDeleted);

    m_model->removeSubjects({m_model->index(0, 0)});
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(m_model->rowCount(), 1);
    QVERIFY(!m_model->index(0, 0).data(DataModel::EmptyHintRole).toString().isEmpty());

    // The list may still have the placeholder selected: removing it removes nothing.
    m_model->removeSubjects({m_model->index(0, 0)});
    // The signal is sent even though nothing was removed, so a listener must not take it as proof
    // that the list changed.
    QCOMPARE(deleted.count(), 2);
    QCOMPARE(m_model->rowCount(), 1);
}

// A handle is tied to its subject and not to a row. "m" starts as row 0 and moves to row 50 once
// the ids 0 to 49 are loaded, because digits sort before letters.
void TestDataModel::handlesSurviveLoadsAndRemovals()
{
    load(write(QStringLiteral("m.dat"),
               table(header, {row(QStringLiteral("m"), QStringLiteral("story1"))})));
    const SubjectHandle kept = DataModel::handle(m_model->index(0, 0));
    QVERIFY(!kept.isNull());

    QList<QStringList> rows;
    for (int i = 0; i < 50; ++i)
        rows.append(row(QString::number(i), QStringLiteral("story1")));
    load(write(QStringLiteral("many.dat"), table(header, rows)));
    // Ids sort as text, 0, 1, 10, 11 and so on, so row 10 holds subject 18.
    const SubjectHandle removed = DataModel::handle(m_model->index(10, 0));
    // Shows that the handle works before the removal, so the null result at the end is caused by
    // it.
    QVERIFY(m_model->document().find(removed));
    // Both rows mean positions before the call. If row 0 were taken out first and row 10 then
    // counted afresh, subject 19 would go and 18 would stay, and the last check would fail.
    m_model->removeSubjects({m_model->index(0, 0), m_model->index(10, 0)});

    const SubjectFile *record = m_model->document().find(kept);
    QVERIFY(record);
    // Compares addresses: the handle must lead to the model's own record even after many
    // insertions and a removal.
    QCOMPARE(record, stored({"m", "m.dat"}));
    QCOMPARE(record->subjectId, QStringLiteral("m"));
    QCOMPARE(record->rows.size(), 1);
    // A removed subject's handle names no record, not even another's.
    QCOMPARE(m_model->document().find(removed), nullptr);
}

QTEST_MAIN(TestDataModel)
#include "tst_datamodel.moc"
