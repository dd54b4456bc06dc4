/*
 * Loads a file of two subjects through DatParser into a Document, then changes it by applying Edit
 * values addressed to a SubjectHandle. The tests compare the returned Result, the record in
 * memory, the calls that reached the recorder and the bytes on disk, so a refused edit has to
 * leave no trace in the last two. init() builds a new folder, document and recorder for each test
 * and data row, and load() ties the recorder to the loaded file.
 */
#include "core/data/datafile.h"
#include "core/data/datparser.h"
#include "core/data/document.h"
#include "core/data/edit.h"
#include "core/data/editrecorder.h"
#include "core/data/savestatus.h"
#include "core/settings/appsettings.h"
#include "fixturefiles.h"
#include "support/loadservices.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using FixtureFiles::readFile;
using FixtureFiles::writeFile;

// What a recorder was told, one entry per call.
struct Recorded
{
    // The order of the members matters: recordEdit() fills them by position from a braced list.
    StoryKey story;
    QString field;
    QString before;
    QString after;
    ChangeOrigin origin;
    qint64 target;
};

// Keeps the calls in memory. An edit is already in the list when recordEdit() returns, so there is
// nothing to do in the background or to wait for.
class FakeRecorder : public EditRecorder
{
public:
    void recordEdit(const StoryKey &story, const QString &field, const QString &before,
                    const QString &after, const ChangeCause &cause) override
    {
        edits.append({story, field, before, after, cause.origin, cause.target});
    }
    void endBurst() override { ++bursts; }
    void recordInBackground() override {}
    void waitUntilRecorded() override {}

    QList<Recorded> edits;
    int bursts = 0;
};

const QByteArray header = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse"
                          "\tnote\r\n";
const QByteArray s1story1 = "3/5/2011\t10:22:31\t1\t1\t1\tstories\tstory1\tOne.\tseen\r\n";
// Not a story, so the story index passes over it: for subject 1, index 0 is story1 and index 1 is
// story2, although story2 is the subject's third row.
const QByteArray s1intro = "3/5/2011\t10:22:32\t1\t1\t2\tstories\tintro\tNo story.\t\r\n";
const QByteArray s1story2 = "3/5/2011\t10:22:33\t1\t1\t3\tstories\tstory2\tTwo.\t\r\n";
const QByteArray s2story1 = "3/5/2011\t10:22:34\t2\t1\t1\tstories\tstory1\tOther.\t\r\n";

} // namespace

Q_DECLARE_METATYPE(Document::Result)

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editChangesRecordsAndSaves_data();
    void editChangesRecordsAndSaves();
    void removalRecordsEveryValueAndWrites();
    void refusesWhatItCannotApply_data();
    void refusesWhatItCannotApply();
    void handlesAreNeverGivenTwice();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    SubjectHandle load();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<Document> m_document;
    QSharedPointer<FakeRecorder> m_recorder;
    QString m_path;
};

void TestDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    m_document = std::make_unique<Document>();
    m_recorder = QSharedPointer<FakeRecorder>::create();
    // The last line loses its CR LF, so that a save which adds one at the end of the file would
    // show.
    m_path = writeFile(m_dir->filePath(QStringLiteral("pse.dat")),
                       header + s1story1 + s1intro + s1story2 + s2story1.chopped(2));
}

void TestDocument::cleanup()
{
    // The document goes first, so that it lets go of its files while the folder still exists. The
    // folder goes last because the settings file also has its path there.
    m_document.reset();
    m_recorder.reset();
    m_settings.reset();
    m_dir.reset();
}

// Subject 1 of the file, its edits recorded by the fake.
SubjectHandle TestDocument::load()
{
    // A null handle stands for a failed load, which callers check. A second call after a removal
    // attaches the same recorder again, so its list of edits runs on.
    DatParser parser(m_path, StoryFilter::defaults(), services.context());
    const FileSetLoader::Outcome outcome = m_document->load(parser);
    if (!outcome.isLoaded())
        return {};
    const SubjectHandle subject = m_document->handleOf({QStringLiteral("1"), "pse.dat"});
    if (const SubjectFile *record = m_document->find(subject))
        record->dataFile->attachRecorder(m_recorder);
    return subject;
}

void TestDocument::editChangesRecordsAndSaves_data()
{
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("in place") << false;
    QTest::newRow("in the background") << true;
}

void TestDocument::editChangesRecordsAndSaves()
{
    QFETCH(bool, inBackground);
    const SubjectHandle subject = load();
    QVERIFY(!subject.isNull());
    if (inBackground)
        m_document->find(subject)->dataFile->startSavingInBackground();
    // Made before the edit, since a spy counts just the signals sent after its creation.
    QSignalSpy saved(&services.saves, &SaveStatus::saveSucceeded);

    // Story 2 of the subject is the file's third data line.
    const Document::Result result =
        m_document->apply(Edit::setValue(subject, 1, QStringLiteral("response"),
                                         QStringLiteral("Two, coded."), {ChangeOrigin::Undo, 7}));
    QCOMPARE(result, Document::Result::Applied);
    QCOMPARE(m_document->find(subject)->value(1, QStringLiteral("response")),
             QStringLiteral("Two, coded."));

    QCOMPARE(m_recorder->edits.size(), 1);
    const Recorded &edit = m_recorder->edits.first();
    QCOMPARE(edit.story, (StoryKey{QStringLiteral("1"), QStringLiteral("story2"), 1}));
    QCOMPARE(edit.field, QStringLiteral("response"));
    QCOMPARE(edit.before, QStringLiteral("Two."));
    QCOMPARE(edit.after, QStringLiteral("Two, coded."));
    QCOMPARE(edit.origin, ChangeOrigin::Undo);
    QCOMPARE(edit.target, qint64(7));

    // In the background the write may still be under way here, while the record already has the
    // new text. Both ways of saving must give one signal for the one edit.
    m_document->finishSaves();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toString(), m_path);
    // Only the edited cell differs; the last line keeps its missing line end.
    const QByteArray edited = "3/5/2011\t10:22:33\t1\t1\t3\tstories\tstory2\tTwo, coded.\t\r\n";
    QCOMPARE(readFile(m_path), header + s1story1 + s1intro + edited + s2story1.chopped(2));
}

void TestDocument::removalRecordsEveryValueAndWrites()
{
    const SubjectHandle subject = load();
    QVERIFY(!subject.isNull());

    QCOMPARE(m_document->apply(Edit::removeField(subject, QStringLiteral("note"))),
             Document::Result::Applied);

    // Only the story that held a note has a value to lose.
    QCOMPARE(m_recorder->edits.size(), 1);
    const Recorded &edit = m_recorder->edits.first();
    QCOMPARE(edit.story, (StoryKey{QStringLiteral("1"), QStringLiteral("story1"), 1}));
    QCOMPARE(edit.field, QStringLiteral("note"));
    QCOMPARE(edit.before, QStringLiteral("seen"));
    QCOMPARE(edit.after, QString());
    // The edit was made without a cause, and Menu is what the recorder is then told.
    QCOMPARE(edit.origin, ChangeOrigin::Menu);
    // No row of the file keeps a note, so the column goes from every line.
    QCOMPARE(readFile(m_path),
             QByteArray("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse"
                        "\r\n3/5/2011\t10:22:31\t1\t1\t1\tstories\tstory1\tOne.\r\n"
                        "3/5/2011\t10:22:32\t1\t1\t2\tstories\tintro\tNo story.\r\n"
                        "3/5/2011\t10:22:33\t1\t1\t3\tstories\tstory2\tTwo.\r\n"
                        "3/5/2011\t10:22:34\t2\t1\t1\tstories\tstory1\tOther."));

    // The first removal took the field away, so the same edit now finds nothing. It must say so
    // and record nothing, which leaves the count at 1.
    QCOMPARE(m_document->apply(Edit::removeField(subject, QStringLiteral("note"))),
             Document::Result::NothingToChange);
    QCOMPARE(m_recorder->edits.size(), 1);
}

void TestDocument::refusesWhatItCannotApply_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("story");
    QTest::addColumn<Document::Result>("result");
    // Subject 1 has stories 0 and 1, so 2 is the first index past the end.
    QTest::newRow("story after the last") << QString() << 2 << Document::Result::NoSuchStory;
    QTest::newRow("no story") << QString() << -1 << Document::Result::NoSuchStory;
    // Story 0 would be valid, so in this row and the next two the refusal can come from the handle
    // alone.
    QTest::newRow("subject removed") << "remove" << 0 << Document::Result::SubjectGone;
    QTest::newRow("subject loaded anew") << "reload" << 0 << Document::Result::SubjectGone;
    QTest::newRow("null handle") << "null" << 0 << Document::Result::SubjectGone;
}

void TestDocument::refusesWhatItCannotApply()
{
    QFETCH(QString, how);
    QFETCH(int, story);
    QFETCH(Document::Result, result);
    SubjectHandle subject = load();
    QVERIFY(!subject.isNull());
    // Asked for while the handle is still good, because keyOf() gives an empty key once the
    // subject is removed.
    const SubjectKey key = m_document->keyOf(subject);
    if (how == QLatin1String("remove") || how == QLatin1String("reload"))
        m_document->remove({key});
    if (how == QLatin1String("reload"))
        QVERIFY(load() != subject);
    if (how == QLatin1String("null"))
        subject = SubjectHandle();
    // Taken after the removal and the second load, so that a difference found later can come from
    // apply() alone.
    const QMap<QString, QByteArray> before = FixtureFiles::treeOf(m_dir->path());

    QCOMPARE(m_document->apply(Edit::setValue(subject, story, QStringLiteral("response"),
                                              QStringLiteral("Lost?"))),
             result);

    // With how empty the handle is still good and just the story index was wrong, so the subject
    // must still be found.
    QCOMPARE(m_document->find(subject) != nullptr, how.isEmpty());
    QVERIFY(m_recorder->edits.isEmpty());
    m_document->finishSaves();
    QCOMPARE(FixtureFiles::treeOf(m_dir->path()), before);
    // A subject loaded anew keeps its values as the file holds them.
    if (const SubjectFile *now = m_document->find(m_document->handleOf(key)))
        QCOMPARE(now->value(0, QStringLiteral("response")), QStringLiteral("One."));
}

void TestDocument::handlesAreNeverGivenTwice()
{
    const SubjectHandle first = load();
    const SubjectHandle other = m_document->handleOf({QStringLiteral("2"), "pse.dat"});
    QVERIFY(!first.isNull());
    QVERIFY(!other.isNull());
    QVERIFY(first != other);
    QCOMPARE(m_document->keyOf(other), SubjectKey(QStringLiteral("2"), "pse.dat"));

    m_document->remove({m_document->keyOf(first), m_document->keyOf(other)});
    QCOMPARE(m_document->keyOf(first), SubjectKey());
    QVERIFY(m_document->subjects().isEmpty());
    const SubjectHandle again = load();
    QVERIFY(!again.isNull());
    QVERIFY(again != first);
    QVERIFY(again != other);
    // The new record has the same key as the old one, yet the old handle must not lead to it.
    QCOMPARE(m_document->find(first), nullptr);
    QCOMPARE(m_document->find(again)->subjectId, QStringLiteral("1"));

    // Nor does another document take them for its own subjects.
    Document second;
    DatParser parser(m_path);
    QVERIFY(second.load(parser).isLoaded());
    // The second document holds the same two subjects, and again is still in use in the first one.
    // Finding none of the three shows that handles differ across documents and not just within
    // one.
    QCOMPARE(second.subjects().size(), 2);
    for (const SubjectHandle handle : {first, other, again})
        QCOMPARE(second.find(handle), nullptr);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
