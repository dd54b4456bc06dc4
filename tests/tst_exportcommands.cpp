/*
 * Drives ExportCommands with a real DataView in a shown window: files are loaded by a simulated
 * drop, rows selected by simulated clicks, one or two commands called, and then the clipboard, the
 * files on disk and the dialogs that appeared are compared. A modal dialog blocks the command that
 * opened it, so a ModalAnswerer must exist before the call; its timer fires inside the dialog's
 * own event loop, records the dialog and closes it. init() builds settings, window, view and
 * commands anew for each row, and cleanup() takes them down in reverse order. A test that changes
 * a setting has to pass a new snapshot to the commands afterwards.
 */
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "gui/mainwindow/exportcommands.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "matchlimittesting.h"
#include "subjectkeytesting.h"
#include "support/storyfixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// What a modal dialog looked like when it was answered.
struct SeenDialog
{
    // One of "message", "save" or "directory". For a message box the folder, filters and
    // showDirsOnly keep their defaults; for a file dialog the text and plainBox do.
    QString kind;
    QString title;
    QString text;
    QString directory;
    QStringList nameFilters;
    // A message box with no icon, only its OK button and its text shown as plain text.
    bool plainBox = false;
    bool showDirsOnly = false;
    // The tests expect a parent on the file dialogs and none on the message box of
    // copyToClipboard().
    bool hasParent = false;
};

// Answers every modal dialog a command opens while it runs: message boxes
// with their OK button, file dialogs with the path set beforehand (cancelled
// when it is empty). Each dialog is recorded.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        // Connecting by member function pointer needs no declared slot, so the class does without
        // Q_OBJECT.
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        // Repeats, because one command may open several dialogs in turn. Qt holds back further
        // ticks of a timer while its handler still runs, so answer() must return before the next
        // dialog can be met.
        m_timer.start(10);
    }

    void setFileDialogAnswer(const QString &path) { m_fileDialogAnswer = path; }
    const QList<SeenDialog> &seen() const { return m_seen; }
    // Keeps the order in which the boxes appeared and leaves file dialogs out, so index 1 is the
    // second message box even if a file dialog came between.
    QStringList messages() const
    {
        QStringList texts;
        for (const SeenDialog &dialog : m_seen) {
            if (dialog.kind == QLatin1String("message"))
                texts << dialog.text;
        }
        return texts;
    }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Each dialog gets one answer. A file dialog's click is queued without delay and so
        // normally runs before the next tick 10 ms later; a dialog that is still active then is
        // rejected, without being recorded again.
        if (modal == m_lastAnswered) {
            // The answer did not close it; give up rather than hang the test.
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        m_lastAnswered = modal;
        // A modal widget that is neither a message box nor a file dialog is not recorded; the next
        // tick rejects it.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_seen.append(seenBox(box));
            // A replacement the file dialog asks about is confirmed.
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Recorded before it is answered, because answerFileDialog() may change the folder,
            // and the tests want the one the command opened it with.
            m_seen.append(seenFileDialog(dialog));
            answerFileDialog(dialog, dialog->acceptMode() == QFileDialog::AcceptSave);
        }
    }

    static SeenDialog seenBox(const QMessageBox *box)
    {
        SeenDialog seen;
        seen.kind = QStringLiteral("message");
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.plainBox = box->icon() == QMessageBox::NoIcon && box->buttons().size() == 1 &&
                        box->textFormat() == Qt::PlainText;
        seen.hasParent = box->parentWidget() != nullptr;
        return seen;
    }

    static SeenDialog seenFileDialog(const QFileDialog *dialog)
    {
        SeenDialog seen;
        // Anything but a save dialog is called "directory" here; showDirsOnly is what shows that
        // folders were asked for.
        seen.kind = dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save")
                                                                    : QStringLiteral("directory");
        seen.title = dialog->windowTitle();
        seen.directory = dialog->directory().path();
        seen.nameFilters = dialog->nameFilters();
        seen.showDirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        seen.hasParent = dialog->parentWidget() != nullptr;
        return seen;
    }

    // Types the answer as a scorer would: a folder is entered, a file name typed.
    void answerFileDialog(QFileDialog *dialog, bool save)
    {
        // Escape opens no further dialog, so it can be sent at once instead of being queued as the
        // click below is.
        if (m_fileDialogAnswer.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // The line edit and button box are children of Qt's own widget dialog and are found by
        // name and type; a native dialog has neither, so these tests depend on the widget one
        // being used.
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (save) {
            fileName->setText(m_fileDialogAnswer);
        } else {
            // With the name field empty, Open accepts the folder the dialog is in, so the folder
            // is entered first and any leftover name cleared.
            dialog->setDirectory(m_fileDialogAnswer);
            fileName->clear();
        }
        // Clicked once this answer returned, so that a box the click opens
        // (replace the file?) is answered as well.
        QTimer::singleShot(0,
                           dialog->findChild<QDialogButtonBox *>()->button(
                               save ? QDialogButtonBox::Save : QDialogButtonBox::Open),
                           &QAbstractButton::click);
    }

    QTimer m_timer;
    QString m_fileDialogAnswer;
    // Becomes null when the dialog is destroyed, so a later dialog at the same address is not
    // taken for the one already answered.
    QPointer<QWidget> m_lastAnswered;
    QList<SeenDialog> m_seen;
};

// A file that cannot be opened reads as "(missing)" rather than as nothing, so it never passes for
// an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestExportCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyToClipboard_data();
    void copyToClipboard();
    void pasteBackUnchangedLeavesFilesAsTheyWere();
    void pasteWritesEditedValues();
    void responseFilesIntoChosenFolder_data();
    void responseFilesIntoChosenFolder();
    void responseFilesCancelled();
    void responseFileFailuresShown();
    void countTableIntoChosenFile_data();
    void countTableIntoChosenFile();
    void countTableCancelled();
    void countTableWithoutSubjectsAsksNothing();
    void countTableFailureShown();
    void countTableNeverOverADataFile();
    void countTableStoppedAtASlowPattern();

private:
    QString writeDataFile(const QString &name, const QStringList &lines);
    void loadFixtures();
    void dropFiles(const QStringList &paths);
    void clickRows(const QList<int> &rows);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child; usable from init() until cleanup() resets the window.
    DataView *m_view = nullptr;
    std::unique_ptr<ExportCommands> m_commands;
    // Paths in the order dropped, a.dat at 0 and b.dat at 1; empty unless the test called
    // loadFixtures().
    QStringList m_fixtures;
};

namespace {

const QString header =
    QStringLiteral("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse\tnote");

// Fills the nine columns in the order of header. Every line has blocknum 2, which is the 2 in the
// blocknum columns of the expected count tables. The arg() call with four values replaces all
// markers in one pass, so a "%1" within a response would stay as it is.
QString dataLine(const QString &subject, const QString &trialcode, const QString &response,
                 const QString &note = QString())
{
    return QStringLiteral("3/5/2011\t10:22:31\t%1\t2\t1\tstories\t%2\t%3\t%4")
        .arg(subject, trialcode, response, note);
}

} // namespace

QString TestExportCommands::writeDataFile(const QString &name, const QStringList &lines)
{
    return FixtureFiles::writeFile(m_dir->filePath(name),
                                   FixtureFiles::dataFileBytes(header, lines, u"\r\n"));
}

void TestExportCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Has to exist before the lines below, which set their values through appSettings(); its file
    // lies in the temporary folder.
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
    // Subject 1 and story1 give 1_story1.txt, the form of name the response file tests expect.
    appSettings()->setValue(SettingsKeys::exportCode, QStringLiteral("[subject]_[trialcode].txt"));
    appSettings()->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    // The one legal code and the one word below are what give the expected tables their columns
    // story1_A1 and story1_wc_boat.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("A1"));
    appSettings()->setValue(SettingsKeys::words, QStringLiteral("boat"));

    m_window = std::make_unique<QWidget>();
    m_view = new DataView(m_window.get());
    (new QVBoxLayout(m_window.get()))->addWidget(m_view);
    // High enough for the few rows to lie inside the viewport, where clickRows() and dropFiles()
    // aim.
    m_window->resize(300, 600);
    m_window->show();
    // Click and drop positions are taken from the viewport, whose geometry holds only once the
    // window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_commands = std::make_unique<ExportCommands>(m_window.get(), m_view);
    // The commands work from this snapshot; a value set later reaches them through another
    // setSettings() call.
    m_commands->setSettings(SettingsSnapshot::fromSettings());
}

void TestExportCommands::cleanup()
{
    // The commands were given the window and the view, so they go first; the window then deletes
    // the view, and the settings go before the folder that holds their file.
    m_commands.reset();
    m_window.reset();
    m_settings.reset();
    m_dir.reset();
    m_fixtures.clear();
}

void TestExportCommands::dropFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData mimeData;
    mimeData.setUrls(urls);
    const QPoint position = m_view->viewport()->rect().center();
    QDragEnterEvent enter(position, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the events and mimeData may live on the stack.
    // The enter comes before the drop as in a real drag, and both go to the viewport, where an
    // item view takes its drag events.
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(position, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    // Loading may outlast the drop, so the event loop is run until it ends. A failed check in a
    // helper returns from the helper only: the calling test goes on, though it is reported as
    // failed.
    QTRY_VERIFY(!m_view->isLoading());
}

// Rows 0 to 2: subject 1 of a.dat, subject 2 of a.dat, subject 3 of b.dat.
void TestExportCommands::loadFixtures()
{
    // The lines cover special cases: subject 1's stories are not adjacent, "intro" turns up in no
    // expected output, and story2 has an empty response with a note of two blanks, which is copied
    // without a "#note" line.
    m_fixtures = {
        writeDataFile(QStringLiteral("a.dat"),
                      {dataLine("1", "story1", "He took the boat =A1.", "check"),
                       dataLine("1", "intro", "-"), dataLine("2", "story1", "No boat."),
                       dataLine("1", "story2", "", "  ")}),
        writeDataFile(QStringLiteral("b.dat"), {dataLine("3", "story1", "Three.")}),
    };
    dropFiles(m_fixtures);
    // Each key is the subject followed by the file name. The order is checked here because the
    // tests address subjects by row number.
    QCOMPARE(SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys()),
             QStringList({"1a.dat", "2a.dat", "3b.dat"}));
}

// Clicks the first row, then control-clicks the others, as a scorer would.
void TestExportCommands::clickRows(const QList<int> &rows)
{
    // The plain first click replaces the selection and each control-click adds to it. The order
    // matters to the exports: {2, 0} puts subject 3 before subject 1. An empty list clicks
    // nothing, which also works with no file loaded.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QRect rect = m_view->visualRect(m_view->model()->index(rows.at(i), 0));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
    }
}

void TestExportCommands::copyToClipboard_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    const QString allCopied =
        QStringLiteral("All data was copied to the clipboard.\nGo paste it somewhere!");
    const QString selectedCopied =
        QStringLiteral("The selected data was copied to the clipboard.\nGo paste it somewhere!");
    // A block is the "#response" line, a "#note" line if there is a note, the text and a blank
    // line. The empty story2 therefore ends in three line feeds: one after its heading, one for
    // the empty text, one for the blank line.
    const QString subject1 = QStringLiteral("#response: a.dat/1/story1\n#note: check\n"
                                            "He took the boat =A1.\n\n"
                                            "#response: a.dat/1/story2\n\n\n");
    const QString subject2 = QStringLiteral("#response: a.dat/2/story1\nNo boat.\n\n");
    const QString subject3 = QStringLiteral("#response: b.dat/3/story1\nThree.\n\n");

    // With all set, neither the filter, which leaves only subject 3 in view, nor the selected row
    // narrows the copy.
    QTest::newRow("all, filter-hidden rows included")
        << true << QStringLiteral("Three") << QList<int>{2} << true
        << subject1 + subject2 + subject3 << allCopied;
    QTest::newRow("selected, in selection order")
        << true << QString() << QList<int>{2, 0} << false << subject3 + subject1 << selectedCopied;
    // Copying nothing still empties the clipboard and shows the usual message.
    QTest::newRow("nothing selected")
        << true << QString() << QList<int>{} << false << QString() << selectedCopied;
    QTest::newRow("nothing loaded")
        << false << QString() << QList<int>{} << true << QString() << allCopied;
}

void TestExportCommands::copyToClipboard()
{
    QFETCH(bool, load);
    QFETCH(QString, filter);
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, all);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    if (load)
        loadFixtures();
    // Clicked before filtering, because the row numbers count the unfiltered list.
    clickRows(selectedRows);
    m_view->applyFilter(filter);
    // Rows that expect empty text need something to be replaced; otherwise a command that did
    // nothing would pass.
    QApplication::clipboard()->setText(QStringLiteral("what was there before"));

    ModalAnswerer answerer;
    m_commands->copyToClipboard(all);

    QCOMPARE(QApplication::clipboard()->text(), expected);
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &box = answerer.seen().first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QString());
    QVERIFY(box.plainBox);
    QVERIFY(!box.hasParent);
}

void TestExportCommands::pasteBackUnchangedLeavesFilesAsTheyWere()
{
    loadFixtures();
    const QByteArray a = contentOf(m_fixtures.at(0));
    const QByteArray b = contentOf(m_fixtures.at(1));
    ModalAnswerer answerer;

    m_commands->copyToClipboard(true);
    m_commands->pasteFromClipboard();

    // Message 0 is the box of the copy, message 1 that of the paste. value() yields an empty
    // string if the second box never came, so the comparison fails instead of stopping the
    // program.
    QCOMPARE(answerer.messages().value(1),
             QStringLiteral("Please note:\nWarning, response ignored (empty): "
                            "#response: a.dat/1/story2"));
    QCOMPARE(contentOf(m_fixtures.at(0)), a);
    QCOMPARE(contentOf(m_fixtures.at(1)), b);
}

void TestExportCommands::pasteWritesEditedValues()
{
    loadFixtures();
    QApplication::clipboard()->setText(QStringLiteral("#response: b.dat/3/story1\n#note: ok\n"
                                                      "Three\tboats.\n"));
    ModalAnswerer answerer;

    m_commands->pasteFromClipboard();

    QCOMPARE(answerer.messages(), QStringList{"Data pasted. \nAll should be fine!"});
    // The pasted tab would split the response into two columns, so it is expected back as a space:
    // "Three\tboats." becomes "Three boats.", with the line end after it dropped and the note
    // filled in.
    QCOMPARE(contentOf(m_fixtures.at(1)),
             QByteArray(header.toUtf8() + "\r\n" +
                        dataLine("3", "story1", "Three boats.", "ok").toUtf8()));
}

void TestExportCommands::responseFilesIntoChosenFolder_data()
{
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("all") << QList<int>{} << true
                         << QStringList{"1_story1.txt", "1_story2.txt", "2_story1.txt",
                                        "3_story1.txt"};
    QTest::newRow("selected") << QList<int>{2} << false << QStringList{"3_story1.txt"};
    // The folder is still asked for, as the test counts one dialog here too, but nothing is
    // written into it.
    QTest::newRow("nothing selected") << QList<int>{} << false << QStringList{};
}

void TestExportCommands::responseFilesIntoChosenFolder()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, all);
    QFETCH(QStringList, files);

    loadFixtures();
    clickRows(selectedRows);
    const QString output = m_dir->filePath(QStringLiteral("out"));
    // Made beforehand, because the answerer enters this folder in the dialog.
    QVERIFY(QDir().mkpath(output));
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(output);

    m_commands->exportResponseFiles(all);

    // The one dialog is the folder choice, so a successful export shows no message.
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &dialog = answerer.seen().first();
    QCOMPARE(dialog.kind, QStringLiteral("directory"));
    QCOMPARE(dialog.title, QStringLiteral("Choose Directory"));
    QVERIFY(dialog.showDirsOnly);
    QVERIFY(dialog.hasParent);
    // entryList() sorts by name, so the expected lists have to be sorted as well.
    QCOMPARE(QDir(output).entryList(QDir::Files), files);
    if (files.contains(QStringLiteral("3_story1.txt")))
        QCOMPARE(contentOf(output + QStringLiteral("/3_story1.txt")), QByteArray("Three."));
}

void TestExportCommands::responseFilesCancelled()
{
    loadFixtures();
    // Folders are listed along with files, so a folder made by a cancelled export would show up
    // too. With no answer set, the answerer presses Escape.
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ModalAnswerer answerer;

    m_commands->exportResponseFiles(true);

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.messages(), QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestExportCommands::responseFileFailuresShown()
{
    loadFixtures();
    clickRows({0});
    // The response itself becomes the file name. Subject 1's story1 gives "He took the boat =A1.",
    // which can be written; the empty story2 gives an empty name, so its path ends at the slash
    // and fails. One file and one message are expected: the failure does not undo the file that
    // worked.
    appSettings()->setValue(SettingsKeys::exportCode, QStringLiteral("[response]"));
    m_commands->setSettings(SettingsSnapshot::fromSettings());
    const QString output = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(output));
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(output);

    m_commands->exportResponseFiles(false);

    QCOMPARE(answerer.messages(), QStringList{"Cannot write file: " + output + "/"});
    QCOMPARE(QDir(output).entryList(QDir::Files), QStringList{"He took the boat =A1."});
}

void TestExportCommands::countTableIntoChosenFile_data()
{
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QByteArray>("expected");

    // All blocknum columns come first, then the word counts story by story, then the codes.
    // Subject 1's story1, "He took the boat =A1.", gives 4 words, 1 boat and 1 A1, the code not
    // counting as a word. Subject 2 has no story2: its blocknum stays empty while its counts are
    // 0.
    const QByteArray columns = "filename\tsubject\tstory1_blocknum\tstory2_blocknum\tstory1_wc"
                               "\tstory1_wc_boat\tstory2_wc\tstory2_wc_boat\tstory1_A1\tstory2_A1";
    QTest::newRow("all") << QList<int>{} << true
                         << columns + "\na.dat\t1\t2\t2\t4\t1\t0\t0\t1\t0"
                                      "\na.dat\t2\t2\t\t2\t1\t0\t0\t0\t0"
                                      "\nb.dat\t3\t2\t\t1\t0\t0\t0\t0\t0";
    // The rows follow the order of selection, subject 3 before subject 2. Neither has a story2, so
    // its columns are absent altogether.
    QTest::newRow("selected")
        << QList<int>{2, 1} << false
        << QByteArray("filename\tsubject\tstory1_blocknum\tstory1_wc\tstory1_wc_boat\tstory1_A1"
                      "\nb.dat\t3\t2\t1\t0\t0\na.dat\t2\t2\t2\t1\t0");
}

void TestExportCommands::countTableIntoChosenFile()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, all);
    QFETCH(QByteArray, expected);

    loadFixtures();
    clickRows(selectedRows);
    const QString table = m_dir->filePath(QStringLiteral("table.txt"));
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(table);

    m_commands->exportCountTable(all);

    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &dialog = answerer.seen().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Choose output file"));
    // The dialog is expected to open in the folder of the data files, which both fixtures share.
    QCOMPARE(dialog.directory, QFileInfo(m_fixtures.value(all ? 0 : 1)).absolutePath());
    QCOMPARE(dialog.nameFilters, QStringList{"Text files (*.txt *.tsv)"});
    QVERIFY(dialog.hasParent);
    QFile file(table);
    // Text mode turns CR LF into a plain line feed on reading, so the expected text holds
    // whichever line end was written.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll(), expected);
}

void TestExportCommands::countTableCancelled()
{
    loadFixtures();
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ModalAnswerer answerer;

    m_commands->exportCountTable(true);

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.messages(), QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestExportCommands::countTableWithoutSubjectsAsksNothing()
{
    // Two cases in one: everything asked for with nothing loaded, then the selection asked for
    // with nothing selected. One answerer watches both.
    ModalAnswerer answerer;
    m_commands->exportCountTable(true);
    loadFixtures();
    m_commands->exportCountTable(false);
    // Leaves time for about five ticks of the answerer, so a dialog opened late would still be
    // recorded.
    QTest::qWait(50);
    QCOMPARE(answerer.seen().size(), 0);
}

void TestExportCommands::countTableFailureShown()
{
    loadFixtures();
    // b.dat is a file, so a path that goes through it as a folder cannot be opened for writing.
    const QString notAFolder = m_fixtures.at(1);
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(notAFolder + QStringLiteral("/table.dat"));

    m_commands->exportCountTable(true);

    QCOMPARE(answerer.messages(), QStringList{"Cannot write file :("});
}

// Even when the scorer types a loaded data file's name and confirms the
// replacement, the file stays as it is.
void TestExportCommands::countTableNeverOverADataFile()
{
    loadFixtures();
    const QString dataFile = m_fixtures.at(0);
    const QByteArray before = contentOf(dataFile);
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(dataFile);

    m_commands->exportCountTable(true);

    // The last message is taken, because the file dialog's own question about replacing the file
    // may come before it and is recorded too.
    QCOMPARE(answerer.messages().last(),
             QDir::toNativeSeparators(dataFile) +
                 QStringLiteral(" is one of the data files; an export never writes over one."));
    QCOMPARE(contentOf(dataFile), before);
}

// Each search of the code syntax fails over a long run of letters; the
// matching of the story stops at its limit, and no file is asked for or written.
void TestExportCommands::countTableStoppedAtASlowPattern()
{
    // A named object, because a temporary would be gone before the export runs.
    const MatchLimitForTest limit;
    // A run of letters a can be split into ones and twos in many ways: four letters already in 5,
    // and each further letter adds more, as in the Fibonacci series. When no code follows the run,
    // a backtracking search may try them all before it fails.
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("(a|aa)+[code]"));
    m_commands->setSettings(SettingsSnapshot::fromSettings());
    QString slow;
    // Each of the eight rounds is 1200 letters a, a y that keeps the run from matching, and then
    // "aA1", which does match.
    for (int i = 0; i < 8; ++i)
        slow += QString(1200, QLatin1Char('a')) + QStringLiteral("y aA1 ");
    // Subject 1's short story is matched without trouble, so the message has to name subject 2 to
    // point at the right one.
    const QString dataFile =
        writeDataFile(QStringLiteral("a.dat"),
                      {dataLine("1", "story1", "He won aA1."), dataLine("2", "story1", slow)});
    dropFiles({dataFile});
    const QByteArray before = contentOf(dataFile);
    const QString table = m_dir->filePath(QStringLiteral("table.txt"));
    ModalAnswerer answerer;
    answerer.setFileDialogAnswer(table);

    m_commands->exportCountTable(true);

    // A path was set for a file dialog all the same: had one opened, it would count as a second
    // dialog and the table might exist below.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().kind, QStringLiteral("message"));
    const QString message = answerer.messages().first();
    // Only the start and the end of the message are compared; the pattern it quotes in between is
    // left open.
    QVERIFY2(message.startsWith(QStringLiteral("Matching story 1 (story1) of subject 2 in ") +
                                QDir::toNativeSeparators(dataFile) +
                                QStringLiteral(" took longer than %1 s and was stopped at the "
                                               "pattern \"")
                                    .arg(MatchLimitForTest::seconds())),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(" No table was written.")), qPrintable(message));
    QVERIFY(!QFile::exists(table));
    QCOMPARE(contentOf(dataFile), before);
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

// The view, the dialogs and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"
