/*
 * Drives a DataView the way a user does, with drags, drops, clicks and keys, and compares the
 * resulting list, feedback text, message boxes, selection and files on disk. Qt Test calls init()
 * and cleanup() around each test run, and once per row of a table filled by a function ending in
 * _data, so no run sees the files, settings or view of another. Files are written into the
 * temporary directory, handed over by dropFiles(), a hand-made drag or openFiles(), and read back
 * through listedKeys(), selectedRows() and feedback(). Some results arrive later than the call
 * that causes them; those are awaited with QTRY macros instead of being read at once.
 */
#include "core/data/datafile.h"
#include "core/data/edit.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "gui/subjects/infodatamodel.h"
#include "subjectkeytesting.h"
#include "subjectlisttesting.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>
#include <unistd.h>

using namespace SubjectListTesting;

namespace {

// Keeps the feedback text of every paint of the list.
class FeedbackPaints : public QObject
{
public:
    // The filter sits on the viewport because a scroll area draws its content there; on the view
    // itself it would not see the list being painted.
    explicit FeedbackPaints(DataView *view)
        : m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }

    // Runs before the viewport handles the paint, so the text kept is the one the feedback model
    // holds at the moment of drawing. Reading feedback() afterwards would show only the latest
    // text.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts.append(m_view->feedback()->index(0, 0).data(Qt::UserRole).toString());
        // Returning true would swallow the event, and nothing would be drawn.
        return false;
    }

    // One entry per paint, oldest first, with repeats kept, so comparing the whole list also
    // checks how often the view was painted.
    QStringList texts;

private:
    // Not owned, and read at every paint, so the view has to outlive the filter's use.
    DataView *m_view;
};

} // namespace

// The private slots are what Qt Test runs, in the order declared here. Helpers that a test calls
// itself belong in the plain private section below, where the test runner does not look for them.
class TestDataView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithPlaceholderAndNoSelection();
    void dragShowsFeedback_data();
    void dragShowsFeedback();
    void dragWithoutUrlsAsksForLocalFiles();
    void checkingIsShownWhileFilesAreRead();
    void conflictingFilesAreRefused_data();
    void conflictingFilesAreRefused();
    void dropLoadsFilesAsCopy();
    void dropReportsFilesThatCannotBeLoaded();
    void dropOfNonLocalUrlIsReportedOnceWithItsUrl();
    void openFilesLoadsAndReportsAsDrop();
    void loadingShowsProgressAndEscCancels();
    void fileChangedBetweenDragAndDropIsReadAgain_data();
    void fileChangedBetweenDragAndDropIsReadAgain();
    void dropIsOneChangeOfTheList();
    void longListsAreShortened_data();
    void longListsAreShortened();
    void dropWithoutUrlsKeepsSubjects();
    void notWritableFileIsReportedAndLoaded();
    void dropReselectsSubjectsOfLastFile_data();
    void dropReselectsSubjectsOfLastFile();
    void reselectingManySubjectsIsOneSelectionChange();
    void dropSelectsNothingForUnknownLastFile();
    void deleteKeyRemovesSelectedSubjects_data();
    void deleteKeyRemovesSelectedSubjects();
    void deletingEverySubjectBringsBackPlaceholder();

private:
    QString write(const QString &name, const QList<QStringList> &rows);
    QString validFile(const QString &name, const QStringList &subjects);
    void dropFiles(const QStringList &paths);
    QString feedback() const;
    QStringList listedKeys() const;
    QList<int> selectedRows() const;
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared first, so that even without cleanup() it would be destroyed last, after the view
    // and the settings whose file lies inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataView> m_view;
};

// Compared character by character with the feedback text, so spelling, blanks and line breaks all
// count. The name of the first refused file follows directly, then a line break and the reason.
const QString warningStart =
    QStringLiteral("WARNING: \n The following files will not be loaded: \n");

// A failed check in here keeps the test function from running, so the tests need not check the
// directory or the window again.
void TestDataView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    useDefaultRowFilter();
    m_view = std::make_unique<DataView>();
    // The size matters to tests that use positions: clickRow() needs rows 0 to 4 inside the
    // viewport, while the 300 rows of reselectingManySubjectsIsOneSelectionChange() must not all
    // fit.
    m_view->resize(400, 480);
    m_view->show();
    // Paint events and row positions depend on a window that is really on screen, so the tests
    // start only after that.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestDataView::cleanup()
{
    // Reverse order of creation: the view goes while its settings still exist, and the directory
    // goes last because it holds the settings file and the data files.
    m_view.reset();
    m_settings.reset();
    m_dir.reset();
}

// Returns the full path for use in a drop. Using a name again in the same test addresses the same
// path, which is how fileChangedBetweenDragAndDropIsReadAgain() gives a file new content.
QString TestDataView::write(const QString &name, const QList<QStringList> &rows)
{
    return writeFile(m_dir->filePath(name), table(header, rows));
}

// Each subject gets exactly one row with the same story, so the names alone decide the listed keys
// and the file's size. For example {"9", "7"} in a.dat is later listed as 7a.dat and 9a.dat.
QString TestDataView::validFile(const QString &name, const QStringList &subjects)
{
    QList<QStringList> rows;
    for (const QString &subject : subjects)
        rows.append(row(subject, QStringLiteral("story1"), QStringLiteral("once")));
    return write(name, rows);
}

// Callers check the list straight after this returns, without waiting. The mime data lives only
// for the duration of the call.
void TestDataView::dropFiles(const QStringList &paths)
{
    QMimeData data;
    data.setUrls(fileUrls(paths));
    drop(m_view->viewport(), &data);
}

// Reads the feedback model directly, whether or not the view is showing it just now. A test that
// cares about what is on screen has to check isShowingFeedback() or model() as well.
QString TestDataView::feedback() const
{
    return m_view->feedback()->index(0, 0).data(Qt::UserRole).toString();
}

// A key is the subject id followed by the file name, so subject 1 of s.dat reads 1s.dat. The keys
// come in text order, which puts 10b.dat before 7a.dat. The placeholder row of an empty list has
// no key, so the result is then empty.
QStringList TestDataView::listedKeys() const
{
    return SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys());
}

QList<int> TestDataView::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // selectedIndexes() promises no order, so the rows are sorted to make them comparable with a
    // fixed list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Does not scroll: the row must already be in view. A row outside fails the test here, instead of
// sending a click that hits nothing and leaves a puzzling selection behind.
void TestDataView::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = m_view->visualRect(m_view->model()->index(row, 0));
    QVERIFY(m_view->viewport()->rect().contains(rect.center()));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void TestDataView::startsWithPlaceholderAndNoSelection()
{
    QCOMPARE(m_view->model(), m_view->dataModel());
    // The one row is the placeholder. A row count of 1 therefore fits both an empty list and a
    // list of one subject, which is why other tests also look at listedKeys().
    QCOMPARE(m_view->model()->rowCount(), 1);
    // With selection switched off, a click cannot select the placeholder as if it were a subject.
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(!m_view->isSelectionRectVisible());
    QCOMPARE(m_view->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(m_view->acceptDrops());
}

// Names and contents belong together by position: contents.at(i) is written to names.at(i). The
// message is the complete expected text, so a valid file next to a bad one must not be mentioned
// in it.
void TestDataView::dragShowsFeedback_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<QString>("message");

    const QByteArray good = table(header, {row(QStringLiteral("1"), QStringLiteral("story1"))});
    const QByteArray good2 = table(header, {row(QStringLiteral("2"), QStringLiteral("story1"))});
    QTest::newRow("two valid files")
        << QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}
        << QList<QByteArray>{good, good2} << QStringLiteral("All files understood!");
    QTest::newRow("header only")
        << QStringList{QStringLiteral("head.dat")} << QList<QByteArray>{table(header, {})}
        << warningStart + QStringLiteral("head.dat\nNot enough data in file (only a header?)");
    // The added line has three cells, fewer than the header has fields, so the rows no longer have
    // equal length. Only torn.dat is named, although a.dat is dragged with it.
    QTest::newRow("inconsistent and valid")
        << QStringList{QStringLiteral("a.dat"), QStringLiteral("torn.dat")}
        << QList<QByteArray>{good, good + "\r\nonly\tthree\tcells"}
        << warningStart +
               QStringLiteral("torn.dat\nTable not consistet. (Tabs/Newlines messed up?)");
    // Header and row are both cut to their first six cells. The table stays consistent that way,
    // and the refusal comes from the missing fields and not from the shape of the table.
    QTest::newRow("missing fields")
        << QStringList{QStringLiteral("old.dat")}
        << QList<QByteArray>{table(header.mid(0, 6), {row(QStringLiteral("1"), {}).mid(0, 6)})}
        << warningStart + QStringLiteral("old.dat\nFile not compatible:\nfield 'trialcode' is "
                                         "missing \nfield 'response' is missing \n");
}

void TestDataView::dragShowsFeedback()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, contents);
    QFETCH(QString, message);
    QStringList paths;
    for (int i = 0; i < names.size(); ++i)
        paths.append(writeFile(m_dir->filePath(names.at(i)), contents.at(i)));
    QMimeData data;
    data.setUrls(fileUrls(paths));

    // The view switches to the feedback within the call, but the verdict on the files comes later.
    // Hence the plain checks for the switch and the waiting comparison for the text.
    dragEnter(m_view->viewport(), &data);
    QVERIFY(m_view->isShowingFeedback());
    QCOMPARE(m_view->feedback()->rowCount(), 1);
    QTRY_COMPARE(feedback(), message);

    // Leaving puts the subject model back and loads nothing, even when all the files were
    // understood.
    dragLeave(m_view->viewport());
    QCOMPARE(m_view->model(), m_view->dataModel());
    QVERIFY(!m_view->isShowingFeedback());
    QVERIFY(listedKeys().isEmpty());
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::NoSelection);
}

void TestDataView::dragWithoutUrlsAsksForLocalFiles()
{
    QMimeData data;
    data.setText(QStringLiteral("a story"));
    dragEnter(m_view->viewport(), &data);
    // Compared without waiting: there are no files to read, so the answer has to be there as soon
    // as the drag enters.
    QCOMPARE(feedback(), QStringLiteral("you can only drop local files here!"));
    dragLeave(m_view->viewport());
    QCOMPARE(m_view->model(), m_view->dataModel());
    QVERIFY(!m_view->isShowingFeedback());
}

void TestDataView::checkingIsShownWhileFilesAreRead()
{
    QMimeData data;
    data.setUrls(fileUrls({validFile(QStringLiteral("a.dat"), {QStringLiteral("1")})}));
    // Installed before the drag enters, since the paint it looks for happens during that call.
    FeedbackPaints paints(m_view.get());
    dragEnter(m_view->viewport(), &data);
    // Exactly one paint must have happened by the time dragEnter() returns. If the text were only
    // set and the drawing left to the event loop, the list would still be empty here.
    QCOMPARE(paints.texts, QStringList{QStringLiteral("checking files..")});
    QTRY_COMPARE(feedback(), QStringLiteral("All files understood!"));
}

// An empty otherFolder means that the very same path is used twice; otherwise a second file named
// s.dat is written into that folder.
void TestDataView::conflictingFilesAreRefused_data()
{
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<QString>("otherFolder");

    QTest::newRow("file already loaded") << true << QString();
    QTest::newRow("same file twice in one drop") << false << QString();
    QTest::newRow("same name, other folder, loaded") << true << QStringLiteral("copy");
    QTest::newRow("same name, other folder, same drop") << false << QStringLiteral("copy");
}

// Both files yield the key 1s.dat, because a key holds the file name without its folder. The list
// cannot tell them apart, so the second one has to be refused, with the same reason during the
// drag and after the drop.
void TestDataView::conflictingFilesAreRefused()
{
    QFETCH(bool, loadFirst);
    QFETCH(QString, otherFolder);
    const QString first = validFile(QStringLiteral("s.dat"), {QStringLiteral("1")});
    // The copy gets another story, so its content differs from the first file and the refusal
    // cannot rest on equal bytes.
    const QString second =
        otherFolder.isEmpty()
            ? first
            : writeFile(m_dir->filePath(otherFolder + QStringLiteral("/s.dat")),
                        table(header, {row(QStringLiteral("1"), QStringLiteral("story9"))}));
    const QByteArray firstBytes = readFile(first);
    const QByteArray secondBytes = readFile(second);
    // When the first file is loaded beforehand, only the second is dragged and the conflict is
    // with the list. Otherwise both are dragged and the conflict lies within the drop itself.
    const QStringList dragged = loadFirst ? QStringList{second} : QStringList{first, second};
    if (loadFirst)
        dropFiles({first});

    QMimeData data;
    data.setUrls(fileUrls(dragged));
    dragEnter(m_view->viewport(), &data);
    // The final text is not known in advance, so the test waits for the interim one to go away.
    QTRY_VERIFY(feedback() != QStringLiteral("checking files.."));
    const QString message = feedback();
    QVERIFY2(message.startsWith(warningStart + QStringLiteral("s.dat\n")), qPrintable(message));
    // Skips the six characters of "s.dat" and its line break; what remains is the reason, which
    // must be a single non-empty line.
    const QString reason = message.mid(warningStart.size() + 6);
    QVERIFY(!reason.trimmed().isEmpty());
    QVERIFY2(!reason.contains(QLatin1Char('\n')), qPrintable(reason));
    dragLeave(m_view->viewport());

    // Created before the drop, so that it catches the boxes raised while the drop is handled.
    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("The following files contain error and will note be "
                                        "loaded:\n\n   -> s.dat:\n          ") +
                         reason});
    QCOMPARE(listedKeys(), QStringList{QStringLiteral("1s.dat")});
    const SubjectFile *subject = DataModel::subjectFile(m_view->dataModel()->index(0, 0));
    // The file that came first stays, with its single row; nothing of the refused one is merged
    // into it.
    QCOMPARE(subject->filePath, first);
    QCOMPARE(subject->rows.size(), 1);
    // Neither loading nor refusing may write to the files.
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(readFile(second), secondBytes);
}

void TestDataView::dropLoadsFilesAsCopy()
{
    const QString a =
        validFile(QStringLiteral("a.dat"), {QStringLiteral("9"), QStringLiteral("7")});
    const QString b = validFile(QStringLiteral("b.dat"), {QStringLiteral("10")});
    // Counts how often the list reports a change: two files in one drop must give one signal, not
    // two.
    QSignalSpy changed(m_view->dataModel(), &DataModel::dataChanged);
    QMimeData data;
    data.setUrls(fileUrls({a, b}));

    ModalBoxAnswerer answerer;
    // Moving is offered and proposed, but the files are only read.
    QCOMPARE(drop(m_view->viewport(), &data, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction),
             Qt::CopyAction);

    QVERIFY(answerer.texts.isEmpty());
    QCOMPARE(m_view->model(), m_view->dataModel());
    QCOMPARE(listedKeys(), QStringList({QStringLiteral("10b.dat"), QStringLiteral("7a.dat"),
                                        QStringLiteral("9a.dat")}));
    QCOMPARE(m_view->model()->rowCount(), 3);
    QCOMPARE(changed.count(), 1);
    // The second argument is the bottom right index. Row 2 is the last of three rows, so the
    // signal reaches to the end of the list.
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(m_view->isSelectionRectVisible());
}

void TestDataView::dropReportsFilesThatCannotBeLoaded()
{
    const QString headerOnly =
        writeFile(m_dir->filePath(QStringLiteral("head.dat")), table(header, {}));
    // A single cell under the full header makes the table inconsistent.
    const QString torn = writeFile(m_dir->filePath(QStringLiteral("torn.dat")),
                                   table(header, {{QStringLiteral("x")}}));
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);

    ModalBoxAnswerer answerer;
    dropFiles({headerOnly, torn});

    // Both files share one box, in the order they were dropped. Without a valid file the list
    // keeps its placeholder, stays unselectable and sends no selection signal.
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral(
                 "The following files contain error and will note be loaded:\n\n"
                 "   -> head.dat:\n          Not enough data in file (only a header?)\n"
                 "   -> torn.dat:\n          Table not consistet. (Tabs/Newlines messed up?)")});
    QCOMPARE(answerer.titles, QStringList{QString()});
    QVERIFY(listedKeys().isEmpty());
    QCOMPARE(m_view->model()->rowCount(), 1);
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(m_view->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(selection.count(), 0);
}

// A remote address has no usable local file name, so the whole URL stands in its place. The valid
// local file in the same drop is still loaded, so one bad entry does not reject the rest.
void TestDataView::dropOfNonLocalUrlIsReportedOnceWithItsUrl()
{
    const QString url = QStringLiteral("https://example.org/remote.dat");
    const QString reason =
        QStringLiteral("This is no file on this computer; only local files can be loaded.");
    QMimeData data;
    data.setUrls({QUrl(url),
                  QUrl::fromLocalFile(validFile(QStringLiteral("a.dat"), {QStringLiteral("1")}))});

    dragEnter(m_view->viewport(), &data);
    QTRY_COMPARE(feedback(), warningStart + url + QLatin1Char('\n') + reason);
    dragLeave(m_view->viewport());

    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("The following files contain error and will note be "
                                        "loaded:\n\n   -> ") +
                         url + QStringLiteral(":\n          ") + reason});
    QCOMPARE(listedKeys(), QStringList{QStringLiteral("1a.dat")});
}

// Mixes one valid file, one without data, one that does not exist and the valid one again, to
// cover each kind of outcome in a single call.
void TestDataView::openFilesLoadsAndReportsAsDrop()
{
    const QString a = validFile(QStringLiteral("a.dat"), {QStringLiteral("1")});
    const QString headerOnly =
        writeFile(m_dir->filePath(QStringLiteral("head.dat")), table(header, {}));
    const QString missing = m_dir->filePath(QStringLiteral("gone.dat"));
    QSignalSpy finished(m_view.get(), &DataView::loadingFinished);

    ModalBoxAnswerer answerer;
    m_view->openFiles({a, headerOnly, missing, a});
    // openFiles() returns before the files are read, so the boxes and the list may be checked only
    // after this signal.
    QTRY_COMPARE(finished.count(), 1);

    // The box about write access comes before the one about errors. The missing file appears in
    // both, as it can be neither written nor read.
    QCOMPARE(answerer.texts,
             QStringList({QStringLiteral("The following files are not writable:\n\n"
                                         "   -> gone.dat\n\nEditing will not work for those "
                                         "files!"),
                          QStringLiteral("The following files contain error and will note be "
                                         "loaded:\n\n"
                                         "   -> head.dat:\n          Not enough data in file "
                                         "(only a header?)\n"
                                         "   -> gone.dat:\n          No such file.\n"
                                         "   -> a.dat:\n          This file is already "
                                         "loaded.")}));
    QCOMPARE(listedKeys(), QStringList{QStringLiteral("1a.dat")});
    QTRY_COMPARE(finished.count(), 1);
    const auto outcomes = finished.first().at(0).value<QList<FileSetLoader::Outcome>>();
    // Each path passed in has its own outcome at its own position, refused ones included: 1 is the
    // header-only file, 2 the missing one and 3 the repeated a.dat.
    QCOMPARE(outcomes.size(), 4);
    QCOMPARE(outcomes.at(0).path, a);
    QVERIFY(outcomes.at(0).isLoaded());
    QCOMPARE(outcomes.at(0).subjectKeys, (QList<SubjectKey>{{"1", "a.dat"}}));
    QVERIFY(outcomes.at(0).writable || geteuid() == 0);
    QCOMPARE(outcomes.at(1).reason, QStringLiteral("Not enough data in file (only a header?)"));
    QVERIFY(!outcomes.at(2).writable);
    QCOMPARE(outcomes.at(3).reason, QStringLiteral("This file is already loaded."));
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Named twice, the file has one journal, which its first change makes
    // with the originals recorded once; loading made none.
    Document &document = m_view->dataModel()->document();
    const SubjectFile &loaded = document.subjects().first();
    // Without this the last comparison could pass with no originals at all, since two times zero
    // is zero.
    QVERIFY(loaded.storyCount() > 0);
    QCOMPARE(FileJournal::of(*loaded.dataFile)->originals().size(), 0);
    QVERIFY(!QFileInfo::exists(QFileInfo(a).absolutePath() +
                               QStringLiteral("/.a.dat.quillmar-history")));
    document.apply(Edit::setValue(document.handleOf(document.subjects().firstKey()), 0,
                                  QStringLiteral("response"), QStringLiteral("Changed")));
    // Two originals belong to each story. Recording them once for each mention of the file would
    // give four per story.
    QCOMPARE(FileJournal::of(*loaded.dataFile)->originals().size(), 2 * loaded.storyCount());
}

void TestDataView::loadingShowsProgressAndEscCancels()
{
    const QString a = validFile(QStringLiteral("a.dat"), {QStringLiteral("1")});
    QSignalSpy finished(m_view.get(), &DataView::loadingFinished);

    ModalBoxAnswerer answerer;
    m_view->openFiles({a});
    // The test does not go back to the event loop between openFiles() and the Esc key, so it still
    // finds the loading under way.
    QVERIFY(m_view->isLoading());
    QCOMPARE(feedback(), QStringLiteral("loading files.. (Esc cancels)"));
    QVERIFY(m_view->feedback()->index(0, 0).data(InfoDataModel::ProgressRole).isValid());
    QTest::keyClick(m_view.get(), Qt::Key_Escape);

    QVERIFY(!m_view->isLoading());
    QCOMPARE(m_view->model(), m_view->dataModel());
    QVERIFY(!m_view->isShowingFeedback());
    QCOMPARE(finished.count(), 1);
    // Cancelling also ends in loadingFinished, with an outcome for the path that was not read, so
    // a listener gets its answer either way.
    const auto outcomes = finished.first().at(0).value<QList<FileSetLoader::Outcome>>();
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().reason, QStringLiteral("Loading was cancelled."));
    // The worker's late result is dropped.
    QTest::qWait(200);
    // The file is valid and would have been listed as 1a.dat. An empty list, no box and no second
    // signal show that the cancelled loading has no after-effect.
    QVERIFY(listedKeys().isEmpty());
    QVERIFY(answerer.texts.isEmpty());
    QCOMPARE(finished.count(), 1);
}

// The file starts with subject 1. Subjects 22 and 33 make it longer, while 9 replaces one
// character by another and keeps the byte count, so size alone cannot give that change away.
void TestDataView::fileChangedBetweenDragAndDropIsReadAgain_data()
{
    QTest::addColumn<QStringList>("subjectsAfter");
    QTest::addColumn<bool>("keepModificationTime");
    QTest::newRow("other size") << QStringList{QStringLiteral("22"), QStringLiteral("33")} << false;
    // As cp -p or touch -r leave it: only the change time tells.
    QTest::newRow("same size and modification time") << QStringList{QStringLiteral("9")} << true;
}

// The drag read the file already; a change on disk since makes the drop read
// it again, so that the list never holds rows the file no longer has.
void TestDataView::fileChangedBetweenDragAndDropIsReadAgain()
{
    QFETCH(QStringList, subjectsAfter);
    QFETCH(bool, keepModificationTime);
    const QString path = validFile(QStringLiteral("a.dat"), {QStringLiteral("1")});
    // Taken before the file is rewritten, so that the old time can be put back afterwards.
    const QDateTime modified = QFileInfo(path).lastModified();
    QMimeData data;
    data.setUrls(fileUrls({path}));
    dragEnter(m_view->viewport(), &data);
    // The drag must have finished reading the old content before the file changes. Otherwise it
    // could pick up the new content itself, and the drop would have nothing to notice.
    QTRY_COMPARE(feedback(), QStringLiteral("All files understood!"));
    validFile(QStringLiteral("a.dat"), subjectsAfter);
    if (keepModificationTime) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Setting the modification time needs an open file. The system's change time cannot be set
        // this way and moves on with the call, so it remains the one sign of the change.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    ModalBoxAnswerer answerer;
    // No drag leave is sent in between, so the drop follows directly on the drag whose reading is
    // now out of date. The loading is then awaited explicitly.
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &event);
    QTRY_VERIFY(!m_view->isLoading());
    QStringList expected;
    for (const QString &subject : std::as_const(subjectsAfter))
        expected.append(subject + QStringLiteral("a.dat"));
    QCOMPARE(listedKeys(), expected);
    QVERIFY(answerer.texts.isEmpty());
}

// However many files a drop holds, the list takes in their subjects as one
// change, so that the window lays out its rows once.
void TestDataView::dropIsOneChangeOfTheList()
{
    // Fills the list first, so the counted drop adds to existing subjects and does not replace the
    // placeholder.
    dropFiles({validFile(QStringLiteral("a.dat"), {QStringLiteral("1")})});
    QSignalSpy resets(m_view->dataModel(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(m_view->dataModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy layouts(m_view->dataModel(), &QAbstractItemModel::layoutChanged);
    dropFiles({validFile(QStringLiteral("b.dat"), {QStringLiteral("2"), QStringLiteral("3")}),
               validFile(QStringLiteral("c.dat"), {QStringLiteral("4")}),
               validFile(QStringLiteral("d.dat"), {QStringLiteral("5")})});
    QCOMPARE(listedKeys(), QStringList({QStringLiteral("1a.dat"), QStringLiteral("2b.dat"),
                                        QStringLiteral("3b.dat"), QStringLiteral("4c.dat"),
                                        QStringLiteral("5d.dat")}));
    // It does not matter which of the three signals the model uses, only that there is one in
    // total. Adding b.dat, c.dat and d.dat one by one would give three.
    QCOMPARE(resets.count() + inserts.count() + layouts.count(), 1);
}

// The rows sit on both sides of two limits: 15 and 16 around the first, 19 and 20 around the
// second. 25 shows that the number of entries does not grow further there.
void TestDataView::longListsAreShortened_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("ellipsis");

    QTest::newRow("15 shown whole") << 15 << 15 << false;
    QTest::newRow("16 cut to 15") << 16 << 15 << true;
    QTest::newRow("19 cut to 15") << 19 << 15 << true;
    QTest::newRow("20 cut to 20") << 20 << 20 << true;
    QTest::newRow("25 cut to 20") << 25 << 20 << true;
}

void TestDataView::longListsAreShortened()
{
    QFETCH(int, files);
    QFETCH(int, shown);
    QFETCH(bool, ellipsis);
    // Missing files are neither writable nor loadable: each lands in both boxes.
    QStringList paths;
    QStringList entries;
    for (int i = 0; i < files; ++i) {
        // Numbers are padded to two digits, so 7 gives missing07.dat.
        const QString name = QStringLiteral("missing%1.dat").arg(i, 2, 10, QLatin1Char('0'));
        paths.append(m_dir->filePath(name));
        if (i < shown)
            entries.append(QStringLiteral("   -> ") + name);
    }
    if (ellipsis)
        entries.append(QStringLiteral(".."));

    ModalBoxAnswerer answerer;
    dropFiles(paths);

    QCOMPARE(answerer.texts.size(), 2);
    QCOMPARE(answerer.texts.at(0),
             QStringLiteral("The following files are not writable:\n\n") +
                 entries.join(QLatin1Char('\n')) +
                 QStringLiteral("\n\nEditing will not work for those files!"));
    const QString errors = answerer.texts.at(1);
    // The first box is compared as a whole; here the reasons stand between the names, so the
    // entries are counted by their arrows instead.
    QCOMPARE(errors.count(QStringLiteral("   -> ")), shown);
    // Counting starts at 0: with 15 shown, missing14.dat is the last entry and missing15.dat must
    // not appear.
    QVERIFY(errors.contains(
        QStringLiteral("   -> missing%1.dat:\n").arg(shown - 1, 2, 10, QLatin1Char('0'))));
    QVERIFY(!errors.contains(QStringLiteral("missing%1.dat").arg(shown, 2, 10, QLatin1Char('0'))));
    QCOMPARE(errors.endsWith(QStringLiteral("\n..")), ellipsis);
}

// A drop without files is turned down as a whole: it reports IgnoreAction, raises no box and
// leaves the loaded subject and the selection mode as they were.
void TestDataView::dropWithoutUrlsKeepsSubjects()
{
    dropFiles({validFile(QStringLiteral("a.dat"), {QStringLiteral("1")})});
    QMimeData text;
    text.setText(QStringLiteral("not a file"));

    ModalBoxAnswerer answerer;
    QCOMPARE(drop(m_view->viewport(), &text), Qt::IgnoreAction);
    QVERIFY(answerer.texts.isEmpty());
    QCOMPARE(m_view->model(), m_view->dataModel());
    QCOMPARE(listedKeys(), QStringList{QStringLiteral("1a.dat")});
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TestDataView::notWritableFileIsReportedAndLoaded()
{
    // Permission bits do not keep root from writing, so the file would not count as read-only.
    if (geteuid() == 0)
        QSKIP("root may write read-only files");
    const QString path = validFile(QStringLiteral("ro.dat"), {QStringLiteral("1")});
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));

    ModalBoxAnswerer answerer;
    dropFiles({path});
    // A missing write permission is a warning and no error: there is no second box, and the file
    // is listed, with its row marked as not writable.
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("The following files are not writable:\n\n"
                                                        "   -> ro.dat\n\nEditing will not work "
                                                        "for those files!")});
    QCOMPARE(listedKeys(), QStringList{QStringLiteral("1ro.dat")});
    QVERIFY(!m_view->model()->index(0, 0).data(DataModel::WritableRole).toBool());
}

void TestDataView::dropReselectsSubjectsOfLastFile_data()
{
    QTest::addColumn<QString>("lastId");
    // The column holds the row expected to be selected, with -1 for none. Row 0 is 1a.dat, rows 1
    // to 30 are 2_00 to 2_29 of b.dat, and 3a.dat follows at row 31.
    QTest::addColumn<int>("selected");
    // 1a.dat, the thirty subjects of b.dat, then 3a.dat.
    QTest::newRow("the subject shown last") << QStringLiteral("3") << 31;
    // Settings of a version that kept only the file.
    QTest::newRow("no subject stored") << QString() << 0;
    // Subject 2 is not in a.dat. The similar names 2_00 to 2_29 of b.dat must not be taken for it.
    QTest::newRow("subject gone from the file") << QStringLiteral("2") << -1;
}

// Only the subject shown last comes back selected, not the others of its file.
void TestDataView::dropReselectsSubjectsOfLastFile()
{
    QFETCH(QString, lastId);
    QFETCH(int, selected);
    const QString a =
        validFile(QStringLiteral("a.dat"), {QStringLiteral("1"), QStringLiteral("3")});
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("2_%1").arg(i, 2, 10, QLatin1Char('0')));
    const QString b = validFile(QStringLiteral("b.dat"), many);
    appSettings()->setValue(SettingsKeys::lastSubject, a);
    // Left out entirely when empty, so the setting is absent and not present with an empty value.
    if (!lastId.isEmpty())
        appSettings()->setValue(SettingsKeys::lastSubjectId, lastId);
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);

    dropFiles({a, b});

    QCOMPARE(selectedRows(), selected < 0 ? QList<int>() : QList<int>{selected});
    // With nothing selected the spy may be empty, and last() must not be called on an empty list.
    if (selected < 0)
        return;
    QCOMPARE(selection.last().first().value<QModelIndexList>().size(), 1);
    const QRect shown = m_view->visualRect(m_view->model()->index(selected, 0));
    QVERIFY(m_view->viewport()->rect().intersects(shown));
}

// A file of more subjects than the list shows: the window is told once, and
// the subject shown last is scrolled into view.
void TestDataView::reselectingManySubjectsIsOneSelectionChange()
{
    QStringList many;
    // Padding to three digits makes the text order equal to the numeric order, so subject 299 is
    // row 299. Unpadded, 299 would sort before 3.
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString path = validFile(QStringLiteral("many.dat"), many);
    appSettings()->setValue(SettingsKeys::lastSubject, path);
    appSettings()->setValue(SettingsKeys::lastSubjectId, QStringLiteral("299"));
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);

    dropFiles({path});

    // One signal for 300 new rows, and it carries a single index: the selection is not built up
    // row by row.
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().first().value<QModelIndexList>().size(), 1);
    QCOMPARE(selectedRows(), QList<int>{299});
    const QRect last = m_view->visualRect(m_view->model()->index(299, 0));
    // A partly visible row is enough; the check is that the list scrolled down to it.
    QVERIFY(m_view->viewport()->rect().intersects(last));
}

// The stored path is not among the dropped files, so no subject is picked as a substitute, not
// even the first one.
void TestDataView::dropSelectsNothingForUnknownLastFile()
{
    appSettings()->setValue(SettingsKeys::lastSubject, m_dir->filePath(QStringLiteral("gone.dat")));
    dropFiles({validFile(QStringLiteral("a.dat"), {QStringLiteral("1"), QStringLiteral("2")})});
    QVERIFY(m_view->selectionModel()->selectedIndexes().isEmpty());
}

// Clicked and current count from 0, the row names from 1. In these cases the current row ends up
// where the subject clicked first stood, or on the last row if that place is gone. Clicking 1 then
// 4 gives row 1, now c; clicking 4 then 1 gives row 2, which is d, because only three rows remain.
void TestDataView::deleteKeyRemovesSelectedSubjects_data()
{
    QTest::addColumn<QList<int>>("clicked");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("current");

    QTest::newRow("rows 2 and 5") << QList<int>{1, 4}
                                  << QStringList{QStringLiteral("a"), QStringLiteral("c"),
                                                 QStringLiteral("d")}
                                  << 1;
    QTest::newRow("rows 5 and 2") << QList<int>{4, 1}
                                  << QStringList{QStringLiteral("a"), QStringLiteral("c"),
                                                 QStringLiteral("d")}
                                  << 2;
    QTest::newRow("last row") << QList<int>{4}
                              << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                             QStringLiteral("c"), QStringLiteral("d")}
                              << 3;
}

void TestDataView::deleteKeyRemovesSelectedSubjects()
{
    QFETCH(QList<int>, clicked);
    QFETCH(QStringList, remaining);
    QFETCH(int, current);
    const QString path = validFile(QStringLiteral("f.dat"), {"a", "b", "c", "d", "e"});
    const QByteArray bytes = readFile(path);
    dropFiles({path});
    // The first click selects one row; the Control key adds later ones without dropping it.
    for (int i = 0; i < clicked.size(); ++i)
        clickRow(clicked.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    // Installed after the clicks, so that it records only what the Delete key causes.
    QSignalSpy selection(m_view.get(), &DataView::selectionChangedSignal);

    QTest::keyClick(m_view.get(), Qt::Key_Delete);

    QStringList ids;
    for (const SubjectFile &subject : std::as_const(m_view->dataModel()->subjects()))
        ids.append(subject.subjectId);
    QCOMPARE(ids, remaining);
    QCOMPARE(m_view->currentIndex().row(), current);
    QCOMPARE(selectedRows(), QList<int>{current});
    QVERIFY(!selection.isEmpty());
    // The last signal has to name the row that is selected in the end, as a listener relies on it
    // to follow the selection.
    QCOMPARE(selection.last().first().value<QModelIndexList>(),
             QModelIndexList{m_view->model()->index(current, 0)});
    // Delete takes subjects out of the list only; the file keeps their rows.
    QCOMPARE(readFile(path), bytes);
}

void TestDataView::deletingEverySubjectBringsBackPlaceholder()
{
    dropFiles({validFile(QStringLiteral("f.dat"), {QStringLiteral("a"), QStringLiteral("b")})});
    clickRow(0);
    // Shift extends the selection from row 0 to row 1, so both subjects go with one key press.
    clickRow(1, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);

    QCOMPARE(m_view->model()->rowCount(), 1);
    // The placeholder may be the current row, but it stands for no subject, so code that asks for
    // its subject has to expect a null pointer.
    QCOMPARE(DataModel::subjectFile(m_view->currentIndex()), nullptr);
    QVERIFY(!m_view->model()->index(0, 0).data(DataModel::EmptyHintRole).toString().isEmpty());

    // Delete again with only the placeholder left changes nothing.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->model()->rowCount(), 1);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class. Without it the meta-object code that the test runner
// needs would be missing at link time.
QTEST_MAIN(TestDataView)
#include "tst_dataview.moc"
