/*
 * Deletes data files from the subject list the way a user would and checks the boxes, the disk and
 * the list afterwards. Each test writes files into a temporary folder, drops them onto a shown
 * DataView, selects subjects by id and picks Delete from the context menu while prepared answers
 * go to the message boxes. The texts of those boxes come back from deleteSelected() for
 * comparison. XDG_DATA_HOME points into the temporary folder before anything is deleted, so the
 * trash under test lies there and not in the user's home.
 */
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "gui/subjects/filedeleter.h"
#include "subjectlisttesting.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace SubjectListTesting;

namespace {

// One line of the file list in the question: the full path, with the separators of the platform.
QString entry(const QString &path)
{
    return QStringLiteral("   -> ") + QDir::toNativeSeparators(path);
}

} // namespace

class TestFileDeleter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionNamesEachFileAndTheSubjectsThatGoToo();
    void trashedFileKeepsItsBytes();
    void freshAccountGetsATrash();
    void failedTrashAsksBeforeRemovingForGood_data();
    void failedTrashAsksBeforeRemovingForGood();
    void failedRemovalIsReportedWithItsReason();

private:
    QString write(const QString &name, const QStringList &subjects);
    void load(const QStringList &paths);
    void selectSubjects(const QStringList &ids);
    QStringList listedSubjects() const;
    // Matches the XDG_DATA_HOME that init() sets; freshAccountGetsATrash() sets another one and
    // spells out its own path.
    QString trashFolder() const { return m_dir->filePath(QStringLiteral("data/Trash")); }
    QStringList deleteSelected(const QList<QMessageBox::StandardButton> &answers);

    // The order matters on destruction, which runs backwards: the view goes first, then the
    // settings, then the folder with their file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataView> m_view;
};

void TestFileDeleter::init()
{
    if (!FileDeleter::platformHasTrash())
        QSKIP("this platform has no trash");
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data"))));
    // The freedesktop.org trash lies in the Trash folder under XDG_DATA_HOME. The variable holds
    // for the whole process and one test changes it, so it is set anew for each test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    useDefaultRowFilter();
    m_view = std::make_unique<DataView>();
    m_view->resize(400, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestFileDeleter::cleanup()
{
    // Taken down in the reverse order of init(): the view, then the settings, then the folder.
    m_view.reset();
    m_settings.reset();
    // m_dir is still null if init() skipped before making it. Where a test took the write
    // permission from "locked", it is given back, or the file inside could not be removed with the
    // folder. In the other tests there is no such folder and the failed call does no harm.
    if (m_dir)
        QFile::setPermissions(m_dir->filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

QString TestFileDeleter::write(const QString &name, const QStringList &subjects)
{
    QList<QStringList> rows;
    // One row for each subject, so a file written with A, B and C shows up as three subjects
    // sharing one path.
    for (const QString &subject : subjects)
        rows.append(row(subject, QStringLiteral("story1"), QStringLiteral("text")));
    return writeFile(m_dir->filePath(name), table(header, rows));
}

void TestFileDeleter::load(const QStringList &paths)
{
    QMimeData data;
    data.setUrls(fileUrls(paths));
    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    // A box here would mean that the file was not taken as good data. A failed QVERIFY leaves only
    // this helper: the test is marked as failed, but its function goes on.
    QVERIFY(answerer.texts.isEmpty());
}

void TestFileDeleter::selectSubjects(const QStringList &ids)
{
    // Start from nothing, because the Select flag below adds to the selection; that is also what
    // lets several ids stay selected together.
    m_view->clearSelection();
    for (int row = 0; row < m_view->model()->rowCount(); ++row) {
        const QModelIndex index = m_view->model()->index(row, 0);
        if (ids.contains(DataModel::subjectFile(index)->subjectId))
            m_view->selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

QStringList TestFileDeleter::listedSubjects() const
{
    QStringList ids;
    for (const SubjectFile &subject : m_view->dataModel()->subjects())
        ids.append(subject.subjectId);
    // Sorted, so that comparisons do not depend on the order of the list.
    ids.sort();
    return ids;
}

QStringList TestFileDeleter::deleteSelected(const QList<QMessageBox::StandardButton> &answers)
{
    // Both helpers have to stand before the menu opens, since a menu or modal box runs its own
    // event loop and holds up the code that opened it. The answers are meant for the boxes in the
    // order they appear.
    MenuChooser chooser(Delete);
    ModalBoxAnswerer answerer(answers);
    openContextMenu(m_view.get());
    return answerer.texts;
}

void TestFileDeleter::questionNamesEachFileAndTheSubjectsThatGoToo()
{
    const QString session = write(QStringLiteral("session.dat"),
                                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QString single = write(QStringLiteral("single.dat"), {QStringLiteral("D")});
    load({session, single});
    // A is one of three subjects in session.dat, so the question has to name B and C as going too;
    // D is alone in its file and gets no such note.
    selectSubjects({QStringLiteral("A"), QStringLiteral("D")});

    const QStringList texts = deleteSelected({QMessageBox::Cancel});

    QCOMPARE(texts, QStringList{QStringLiteral("Do you really want to move the selected files to "
                                               "the trash?\n\n") +
                                entry(session) +
                                QStringLiteral(" (2 more subject(s) in this file, not selected, "
                                               "would go too: B, C)\n") +
                                entry(single)});
    // After Cancel both files stay and so do all four subjects, the three of session.dat and the
    // one of single.dat.
    QVERIFY(QFile::exists(session));
    QCOMPARE(listedSubjects().size(), 4);
}

void TestFileDeleter::trashedFileKeepsItsBytes()
{
    const QString path = write(QStringLiteral("a.dat"), {QStringLiteral("1")});
    const QByteArray bytes = readFile(path);
    load({path});
    selectSubjects({QStringLiteral("1")});

    // One box means that a move to the trash that works asks nothing further.
    QCOMPARE(deleteSelected({QMessageBox::Ok}).size(), 1);

    QVERIFY(!QFile::exists(path));
    // The trash keeps the contents under files/ and a .trashinfo of the same name under info/,
    // which records where the file came from.
    QCOMPARE(readFile(trashFolder() + QStringLiteral("/files/a.dat")), bytes);
    QVERIFY(QFile::exists(trashFolder() + QStringLiteral("/info/a.dat.trashinfo")));
    QVERIFY(listedSubjects().isEmpty());
}

// An account whose data folder (~/.local/share) was never made: the folder
// is made, as desktop programs do, and the file goes to the trash in it,
// with no line on the terminal.
void TestFileDeleter::freshAccountGetsATrash()
{
    const QString dataHome = m_dir->filePath(QStringLiteral("fresh/.local/share"));
    // Replaces the folder set by init(). This one is not created here, which is the point of the
    // test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString path = write(QStringLiteral("a.dat"), {QStringLiteral("1")});
    const QByteArray bytes = readFile(path);
    load({path});
    selectSubjects({QStringLiteral("1")});
    // Static, because a lambda turned into a plain function pointer cannot capture a local
    // variable. It outlives the call, hence the clear().
    static QStringList messages;
    messages.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // The test platform's own warnings are none of the program's lines.
            if (type == QtDebugMsg || !text.startsWith(QLatin1String("This plugin")))
                messages.append(text);
        });

    const QStringList texts = deleteSelected({QMessageBox::Ok});

    // Put back before the checks: a failed QCOMPARE returns at once and would leave the handler in
    // place for the following tests.
    qInstallMessageHandler(before);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(messages, QStringList());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readFile(dataHome + QStringLiteral("/Trash/files/a.dat")), bytes);
    QVERIFY(listedSubjects().isEmpty());
}

void TestFileDeleter::failedTrashAsksBeforeRemovingForGood_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("secondAnswer");
    // Only the answer to the second box varies; the first question is answered with Ok in both
    // rows.
    QTest::newRow("delete for good") << QMessageBox::Ok;
    QTest::newRow("keep") << QMessageBox::Cancel;
}

// A trash that cannot be made (here a file stands where its folder would be).
void TestFileDeleter::failedTrashAsksBeforeRemovingForGood()
{
    QFETCH(QMessageBox::StandardButton, secondAnswer);
    writeFile(trashFolder(), "not a folder");
    const QString path = write(QStringLiteral("a.dat"), {QStringLiteral("1")});
    const QByteArray bytes = readFile(path);
    load({path});
    selectSubjects({QStringLiteral("1")});

    const QStringList texts = deleteSelected({QMessageBox::Ok, secondAnswer});

    QCOMPARE(texts.size(), 2);
    // Start and end are compared apart, so anything the system adds after the reason is left open.
    // This box names the file without its folder, unlike the first question.
    QVERIFY2(texts.at(1).startsWith(QStringLiteral("These files could not be moved to the "
                                                   "trash:\n\n   -> a.dat:\n          no trash "
                                                   "folder could be found")),
             qPrintable(texts.at(1)));
    QVERIFY(texts.at(1).endsWith(
        QStringLiteral("\n\nDelete them for good instead? They cannot be restored then.")));
    // Nothing is left where Qt puts a file it finds no trash for.
    QVERIFY(!QFileInfo::exists(QStringLiteral("files/a.dat")));
    if (secondAnswer == QMessageBox::Ok) {
        QVERIFY(!QFile::exists(path));
        QVERIFY(listedSubjects().isEmpty());
    } else {
        // Declining the second question must leave the bytes as they were and the subject in the
        // list.
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(listedSubjects(), QStringList{QStringLiteral("1")});
    }
}

void TestFileDeleter::failedRemovalIsReportedWithItsReason()
{
    if (geteuid() == 0)
        QSKIP("root may remove files from a read-only folder");
    const QString path = write(QStringLiteral("locked/a.dat"), {QStringLiteral("1")});
    load({path});
    // On Unix, removing or renaming a file needs write permission on its folder, not on the file.
    // Without it both the move to the trash and the removal fail. The file has to be written
    // before this step, and the execute permission stays so that it can still be reached.
    QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::ExeOwner));
    selectSubjects({QStringLiteral("1")});

    // Three boxes: the question about the trash, the offer to delete for good, and the report of
    // the failure, which also has to be closed.
    const QStringList texts = deleteSelected({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});

    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(2), QStringLiteral("The following files could not be deleted:\n\n   -> "
                                         "a.dat:\n          Permission denied"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(listedSubjects(), QStringList{QStringLiteral("1")});
}

// QTEST_MAIN makes a QApplication, which the widgets here need.
QTEST_MAIN(TestFileDeleter)
#include "tst_filedeleter.moc"
