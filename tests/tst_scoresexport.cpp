/*
 * Drives the export commands the way a scorer would and compares the files and messages that come
 * out, byte for byte where the format is text. Each test gets a fresh temporary directory,
 * settings, window and ExportCommands. Most tests first drop two small data files on the subject
 * list, then build a DialogAnswerer and only then call the export. That order matters because the
 * export blocks in modal dialogs, and the answerer's timer is what fills them in and closes them.
 * The expected texts shared by several tests stand as constants ahead of the test class.
 */
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fixturefiles.h"
#include "gui/mainwindow/exportcommands.h"
#include "gui/scores/scoresexportdialog.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "subjectkeytesting.h"
#include "support/storyfixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Answers the modal dialogs of a command while it runs: the scores dialog by
// the scorer's steps given, message boxes with OK (their texts are kept),
// file dialogs with the path given.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(std::function<void(ScoresExportDialog *)> fillIn)
        : m_fillIn(std::move(fillIn))
    {
        // Connecting to a member function pointer needs no slot declaration, so this class does
        // without Q_OBJECT. The timer keeps firing inside the nested event loop of a modal dialog,
        // which is how answer() runs while the export call is still blocked.
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_timer.start(10);
    }

    void setFileDialogAnswer(const QString &path) { m_fileDialogAnswer = path; }
    int scoresDialogs() const { return m_scoresDialogs; }
    const QStringList &messages() const { return m_messages; }
    const QStringList &fileDialogFilters() const { return m_fileDialogFilters; }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A dialog still in front one tick after it was answered did not close on that answer, for
        // instance because a check in the steps failed and returned early. Rejecting it lets the
        // blocked command return, so the test ends with a failed comparison and does not hang.
        if (modal == m_lastAnswered) {
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        m_lastAnswered = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_messages << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The lookup relies on Qt's own widget-based file dialog, whose name field has the
            // object name fileNameEdit. A native dialog has no such child widgets.
            m_fileDialogFilters << files->nameFilters();
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(m_fileDialogAnswer);
            files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        } else if (auto *scores = qobject_cast<ScoresExportDialog *>(modal)) {
            // Once the steps have opened and closed a file dialog, m_lastAnswered no longer points
            // at the scores dialog, so the check at the top lets it pass. This guard then keeps
            // the steps from being started a second time.
            if (m_fillingIn)
                return;
            ++m_scoresDialogs;
            // Run from a timer of its own, so that this one answers the file
            // dialog the steps may open (a timer does not fire within itself).
            m_fillingIn = true;
            // The dialog is the context object, so the steps are dropped if it is destroyed before
            // they start.
            QTimer::singleShot(0, scores, [this, scores] {
                m_fillIn(scores);
                m_fillingIn = false;
            });
        }
    }

    std::function<void(ScoresExportDialog *)> m_fillIn;
    QTimer m_timer;
    QString m_fileDialogAnswer;
    // A QPointer turns null when its dialog is deleted, so a later dialog created at the same
    // address is not taken for one already answered.
    QPointer<QWidget> m_lastAnswered;
    int m_scoresDialogs = 0;
    bool m_fillingIn = false;
    QStringList m_messages;
    QStringList m_fileDialogFilters;
};

// Searches all levels of children by object name. A missing widget aborts the whole test program,
// so callers use the result without a null check.
template<typename Widget>
Widget *child(QWidget *dialog, const char *name)
{
    auto *widget = dialog->findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the dialog", name);
    return widget;
}

// Moves a combo box down by steps with the arrow key, as a scorer would.
void choose(QWidget *dialog, const char *combo, int steps)
{
    auto *box = child<QComboBox>(dialog, combo);
    // Steps count from the entry that is current now, not from the top. Two calls on one box add
    // up: 2 steps and then 1 more end on the fourth entry.
    box->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void typeFile(QWidget *dialog, const QString &path)
{
    auto *edit = child<QLineEdit>(dialog, "editFile");
    edit->setFocus();
    // The field comes prefilled with a path, so it is emptied first; otherwise the new path would
    // be typed into the old one.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, path);
}

void clickExport(QWidget *dialog)
{
    QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

const QString header =
    QStringLiteral("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse");

QString dataLine(const QString &subject, const QString &trialcode, const QString &response)
{
    // The eight fields must stay in the order of the header above. Block number 2 is fixed here
    // and comes back in the blocknum column of the expected tables. The three-argument arg() fills
    // all places in one pass, so a % sign in a response is not replaced again.
    return QStringLiteral("3/5/2011\t10:22:31\t%1\t2\t1\tstories\t%2\t%3")
        .arg(subject, trialcode, response);
}

// The second story's codes stand in one sentence: one is scored.
const QByteArray storyCsv = "file,subject,trialcode,occurrence,position,blocknum,wc,sentences,"
                            "A1,Group_1_sum,Group_1_codes\r\n"
                            "a.dat,1,story1,1,1,2,4,1,1,1,1\r\n"
                            "a.dat,1,story1,2,2,2,1,1,2,1,2\r\n"
                            "a.dat,2,story1,1,1,2,2,1,0,0,0\r\n";

// The one story is "Again. =A1 =A1": two codes in one sentence, of which one is scored, leaving 2
// - 1 = 1 code too many. In storyCsv that shows as A1 = 2, Group_1_codes = 2, but Group_1_sum = 1.
const QString ruleBreak = QStringLiteral(
    "Stories with codes against the scoring rule \"oncePerSentence\": 1, with 1 such codes. The "
    "code columns and the _codes columns count them; the _sum columns and the sentence rows do "
    "not. check-codes lists them.");
const QString written = QStringLiteral("The scores were written, but note:\n\n");

} // namespace

// QTest runs each private slot as a test, with init() before and cleanup() after it, and repeats
// this for each row that the matching _data slot supplies. No test therefore sees files, settings
// or subjects left by another.
class TestScoresExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesTheChosenLevelAndFormat_data();
    void writesTheChosenLevelAndFormat();
    void selectedSubjectsOnly();
    void browsingOffersTheFormatsFiles();
    void theFileFollowsTheFormat();
    void cancelWritesNothing();
    void noSubjectsNoDialog();
    void failureShownAndNoFileLeft();
    void codebookBesideTheScores();
    void codebookNeverWritesThroughALink();
    void countTableWarnsOfLeftOutStories();

private:
    // Kept outside the slots section, since QTest would otherwise run it as a test. Tests that
    // need an empty subject list simply do not call it.
    void loadFixtures();
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child widget, so it is never deleted directly and is not valid once
    // cleanup() has reset the window.
    DataView *m_view = nullptr;
    std::unique_ptr<ExportCommands> m_commands;
};

void TestScoresExport::init()
{
    // Comes first because path() reads m_dir, and the settings file on the next lines already lies
    // in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(path(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
    appSettings()->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    // Makes A1 the one code set here as legal; it is the code used in the fixture stories and the
    // A1 column of the expected tables.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("A1"));

    m_window = std::make_unique<QWidget>();
    m_view = new DataView(m_window.get());
    (new QVBoxLayout(m_window.get()))->addWidget(m_view);
    m_window->resize(300, 600);
    m_window->show();
    // The tests click on rows by their position and send key presses to widgets, which calls for a
    // window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_commands = std::make_unique<ExportCommands>(m_window.get(), m_view);
    // Done after the values above are stored, so that the commands work with them.
    m_commands->setSettings(SettingsSnapshot::fromSettings());
}

void TestScoresExport::cleanup()
{
    // Goes from user to used: the commands were given pointers to the window and the view, the
    // window deletes the view, and the settings file lies in the directory that is removed last.
    m_commands.reset();
    m_window.reset();
    m_settings.reset();
    m_dir.reset();
}

// Subject 1 has two stories story1, subject 3 none; rows 0 to 2 of the list.
void TestScoresExport::loadFixtures()
{
    // Subject 1 tells two stories of 4 words and 1 word, subject 2 one story of 2 words without a
    // code. Subject 3 has only an intro trial, which does not count as a story, so it tests the
    // empty cells.
    const QStringList files = {
        FixtureFiles::writeFile(
            path(QStringLiteral("a.dat")),
            FixtureFiles::dataFileBytes(header,
                                        {dataLine("1", "story1", "He took the boat =A1."),
                                         dataLine("1", "story1", "Again. =A1 =A1"),
                                         dataLine("2", "story1", "No boat.")},
                                        u"\r\n")),
        FixtureFiles::writeFile(
            path(QStringLiteral("b.dat")),
            FixtureFiles::dataFileBytes(header, {dataLine("3", "intro", "ok")}, u"\r\n"))};
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    QMimeData mimeData;
    mimeData.setUrls(urls);
    const QPoint position = m_view->viewport()->rect().center();
    // The files come in as a drop on the viewport, sent directly as events; the enter event goes
    // first, as in a real drag. Since sendEvent() returns only after handling, the mime data may
    // live on the stack.
    QDragEnterEvent enter(position, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(position, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    // Loading can go on after the drop has returned, so the event loop is run until the view
    // reports the end.
    QTRY_VERIFY(!m_view->isLoading());
    // Fixes the order of the rows as well as their content: selectedSubjectsOnly() counts on row 1
    // being subject 2 of a.dat.
    QCOMPARE(SubjectKeyTesting::joinedKeys(m_view->dataModel()->subjects().keys()),
             QStringList({"1a.dat", "2a.dat", "3b.dat"}));
}

void TestScoresExport::writesTheChosenLevelAndFormat_data()
{
    // Steps down from the first entry of each combo box. Levels are 0 story, 1 subject, 2
    // sentence; formats are 0 csv, 1 tsv, 2 Excel, 3 SPSS.
    QTest::addColumn<int>("levelSteps");
    QTest::addColumn<int>("formatSteps");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QString>("fileName");
    // The whole file for the text formats, but only the leading signature for the Excel and SPSS
    // files.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("story, csv") << 0 << 0 << false << "s.csv" << storyCsv
                                << QStringList{written + ruleBreak};
    QTest::newRow("story, csv with a byte-order mark")
        << 0 << 0 << true << "s.csv" << QByteArray("\xef\xbb\xbf") + storyCsv
        << QStringList{written + ruleBreak};
    // The second story1 has two codes in its only sentence, yet Group_1 is 1, because a sentence
    // is scored once.
    QTest::newRow("sentence, tsv")
        << 2 << 1 << false << "s.tsv"
        << QByteArray("file\tsubject\ttrialcode\toccurrence\tsentence\twc\tGroup_1\r\n"
                      "a.dat\t1\tstory1\t1\t1\t4\t1\r\n"
                      "a.dat\t1\tstory1\t2\t1\t1\t1\r\n"
                      "a.dat\t2\tstory1\t1\t1\t2\t0\r\n")
        << QStringList{written + ruleBreak};
    // Two subjects with stories make no regression; subject 3 has empty cells.
    const QStringList fewSubjects = {
        written +
        "The residual columns are empty: the regression on word count needs at least 3 subjects "
        "with stories.\n\n" +
        ruleBreak};
    // Subject 1 adds up its stories: wc 4 + 1 = 5, sum 1 + 1 = 2, codes 1 + 2 = 3, and per1000 is
    // 2 / 5 * 1000 = 400. Subject 2 has real zeros, while subject 3, with 0 stories, has blanks
    // from wc on.
    QTest::newRow("subject, csv")
        << 1 << 0 << false << "s.csv"
        << QByteArray("file,subject,stories,wc,Group_1_sum,Group_1_codes,Group_1_per1000,"
                      "Group_1_resid,Group_1_resid_robust\r\n"
                      "a.dat,1,2,5,2,3,400,,\r\n"
                      "a.dat,2,1,2,0,0,0,,\r\n"
                      "b.dat,3,0,,,,,,\r\n")
        << fewSubjects;
    QTest::newRow("subject, excel")
        << 1 << 2 << false << "s.xlsx" << QByteArray("PK\x03\x04") << fewSubjects;
    QTest::newRow("subject, spss")
        << 1 << 3 << false << "s.sav" << QByteArray("$FL2") << fewSubjects;
}

void TestScoresExport::writesTheChosenLevelAndFormat()
{
    QFETCH(int, levelSteps);
    QFETCH(int, formatSteps);
    QFETCH(bool, byteOrderMark);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, start);
    QFETCH(QStringList, messages);
    loadFixtures();
    const QByteArray dataBefore = FixtureFiles::readFile(path("a.dat"));

    // Capturing by reference works because the steps run inside exportScores() below, while the
    // locals of this test are still alive.
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        choose(dialog, "comboLevel", levelSteps);
        choose(dialog, "comboFormat", formatSteps);
        auto *bom = child<QCheckBox>(dialog, "checkByteOrderMark");
        // The byte-order mark is offered for csv and tsv only. A failed QCOMPARE leaves just this
        // lambda; the answerer then rejects the open dialog and the comparisons after the export
        // fail too.
        QCOMPARE(bom->isEnabled(), formatSteps < 2);
        if (byteOrderMark)
            QTest::mouseClick(bom, Qt::LeftButton, {}, QPoint(5, bom->height() / 2));
        // Typed after the format is chosen, because a change of format also changes the suffix in
        // the file field.
        typeFile(dialog, path(fileName));
        clickExport(dialog);
    });
    m_commands->exportScores();

    QCOMPARE(answerer.scoresDialogs(), 1);
    QCOMPARE(answerer.messages(), messages);
    // Hides the message prefix of the same name for the rest of this function.
    const QByteArray written = FixtureFiles::readFile(path(fileName));
    // Both binary signatures are 4 bytes long and each expected text is far longer, so 8 tells the
    // two kinds apart.
    if (start.size() > 8)
        QCOMPARE(written, start);
    else
        QVERIFY(written.startsWith(start));
    // An export must leave the scorer's data file as it was.
    QCOMPARE(FixtureFiles::readFile(path("a.dat")), dataBefore);
}

void TestScoresExport::selectedSubjectsOnly()
{
    loadFixtures();
    // Row 1 is subject 2, whose single story has no codes. The scoring rule is not broken in it,
    // so the message expected below has no note.
    const QRect row = m_view->visualRect(m_view->model()->index(1, 0));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());

    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        auto *all = child<QRadioButton>(dialog, "radioAllSubjects");
        auto *selected = child<QRadioButton>(dialog, "radioSelectedSubjects");
        QCOMPARE(all->text(), QStringLiteral("&All subjects (3)"));
        QCOMPARE(selected->text(), QStringLiteral("&Selected subjects (1)"));
        // Clicks near the left edge, on the button's indicator, since the middle of a wide widget
        // may lie outside the part that reacts to clicks.
        QTest::mouseClick(selected, Qt::LeftButton, {}, QPoint(5, selected->height() / 2));
        typeFile(dialog, path("s.csv"));
        clickExport(dialog);
    });
    m_commands->exportScores();

    // No warning: the export says that it is done, and where.
    QCOMPARE(answerer.messages(), QStringList{"The scores were written to " +
                                              QDir::toNativeSeparators(path("s.csv")) + "."});
    QCOMPARE(FixtureFiles::readFile(path("s.csv")),
             QByteArray("file,subject,trialcode,occurrence,position,blocknum,wc,sentences,A1,"
                        "Group_1_sum,Group_1_codes\r\n"
                        "a.dat,2,story1,1,1,2,2,1,0,0,0\r\n"));
}

void TestScoresExport::browsingOffersTheFormatsFiles()
{
    loadFixtures();
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        choose(dialog, "comboFormat", 3);
        // This click returns only after the file dialog has closed. Meanwhile the answerer's timer
        // enters the path set below, so the next line can already check it.
        QTest::mouseClick(child<QPushButton>(dialog, "buttonBrowse"), Qt::LeftButton);
        QCOMPARE(dialog->filePath(), path("chosen.sav"));
        clickExport(dialog);
    });
    answerer.setFileDialogAnswer(path("chosen.sav"));
    m_commands->exportScores();

    QCOMPARE(answerer.fileDialogFilters(), QStringList{"SPSS data (*.sav)"});
    QVERIFY(FixtureFiles::readFile(path("chosen.sav")).startsWith("$FL2"));
}

void TestScoresExport::theFileFollowsTheFormat()
{
    // Three subjects, none of them selected. The dialog is never run modally, so no answerer is
    // needed here.
    ScoresExportDialog dialog(3, 0, m_dir->path());
    auto *edit = child<QLineEdit>(&dialog, "editFile");
    QCOMPARE(QDir::fromNativeSeparators(edit->text()), path("scores.csv"));
    QVERIFY(!child<QRadioButton>(&dialog, "radioSelectedSubjects")->isEnabled());
    choose(&dialog, "comboFormat", 2);
    // A suffix that belongs to a format is exchanged for the new one: scores.csv becomes
    // scores.xlsx.
    QCOMPARE(dialog.filePath(), path("scores.xlsx"));
    typeFile(&dialog, path("results.txt"));
    choose(&dialog, "comboFormat", 1);
    // The suffix .txt belongs to none of the formats, so it is kept as part of the name and .sav
    // is added after it. The single step leads on from Excel to SPSS.
    QCOMPARE(dialog.filePath(), path("results.txt.sav"));
    QCOMPARE(dialog.format(), ScoreFileFormat::Sav);

    // A name of blanks only counts as no name, and the export button is disabled.
    typeFile(&dialog, QStringLiteral("  "));
    QVERIFY(
        !child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestScoresExport::cancelWritesNothing()
{
    loadFixtures();
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        // A valid path is entered first, so that a file written in spite of the Escape key would
        // be found by the last check.
        typeFile(dialog, path("s.csv"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_commands->exportScores();

    QCOMPARE(answerer.scoresDialogs(), 1);
    QCOMPARE(answerer.messages(), QStringList());
    QVERIFY(!QFileInfo::exists(path("s.csv")));
}

void TestScoresExport::noSubjectsNoDialog()
{
    // No subjects were loaded, so these steps should not run. If a dialog did open, they would
    // close it and the count below would fail.
    DialogAnswerer answerer([](ScoresExportDialog *dialog) { dialog->reject(); });
    m_commands->exportScores();

    QCOMPARE(answerer.scoresDialogs(), 0);
    QCOMPARE(answerer.messages(),
             QStringList{"There are no subjects to export. Drop data files on the subject list "
                         "first."});
}

void TestScoresExport::failureShownAndNoFileLeft()
{
    loadFixtures();
    // The folder does not exist, and the last check makes sure that the failed export has not
    // created it.
    const QString target = path("missing/s.sav");
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        choose(dialog, "comboFormat", 3);
        typeFile(dialog, target);
        clickExport(dialog);
    });
    m_commands->exportScores();

    QCOMPARE(answerer.messages().size(), 1);
    // Only the start is compared, because the reason after the colon can differ between systems.
    QVERIFY2(answerer.messages().first().startsWith("Cannot write " +
                                                    QDir::toNativeSeparators(target) + ": "),
             qPrintable(answerer.messages().first()));
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void TestScoresExport::codebookBesideTheScores()
{
    loadFixtures();
    const QByteArray data = FixtureFiles::readFile(path("a.dat"));
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        typeFile(dialog, path("s.csv"));
        clickExport(dialog);
    });
    m_commands->exportScores();

    // The fixture breaks the scoring rule once.
    QCOMPARE(answerer.messages(), QStringList{written + ruleBreak});
    QCOMPARE(FixtureFiles::readFile(path("s.csv")), storyCsv);
    // The codebook takes the full name of the scores file plus .codebook.txt, and its lines end in
    // CRLF like those of the csv file.
    const QStringList codebook =
        QString::fromUtf8(FixtureFiles::readFile(path("s.csv.codebook.txt")))
            .split(QStringLiteral("\r\n"));
    QVERIFY2(codebook.first().startsWith("Quillmar " QUILLMAR_VERSION ", scores per story, "),
             qPrintable(codebook.join('\n')));
    QVERIFY(codebook.contains("Group_1_sum: Group 1 imagery, scored once per sentence, in "
                              "the story"));
    // Size and hash are worked out here from the bytes read before the export, so the codebook
    // must describe exactly the file that was scored.
    QVERIFY(codebook.contains(
        QStringLiteral("Data file: a.dat, %1 bytes, SHA-256 %2")
            .arg(data.size())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()))));
    // Counts subject 3 too, although it has no stories.
    QVERIFY(codebook.contains("Subjects: 3"));
}

// The codebook's place is checked as the scores' is, before anything is written.
void TestScoresExport::codebookNeverWritesThroughALink()
{
    loadFixtures();
    const QByteArray data = FixtureFiles::readFile(path("a.dat"));
    // The link stands where the codebook would go and points at the data file, so writing through
    // it would overwrite the scorer's data.
    QVERIFY(QFile::link(path("a.dat"), path("s.csv.codebook.txt")));
    DialogAnswerer answerer([&](ScoresExportDialog *dialog) {
        typeFile(dialog, path("s.csv"));
        clickExport(dialog);
    });
    m_commands->exportScores();

    QCOMPARE(answerer.messages(),
             QStringList{QDir::toNativeSeparators(path("s.csv.codebook.txt")) +
                         " is a symbolic link; an export never writes through one."});
    // The scores file has a free path of its own, yet it must not appear either: the refusal
    // covers both files.
    QVERIFY(!QFileInfo::exists(path("s.csv")));
    QCOMPARE(FixtureFiles::readFile(path("a.dat")), data);
}

void TestScoresExport::countTableWarnsOfLeftOutStories()
{
    loadFixtures();
    // This command asks only for a file, so the steps for a scores dialog are empty.
    DialogAnswerer answerer([](ScoresExportDialog *) {});
    answerer.setFileDialogAnswer(path("table.dat"));
    m_commands->exportCountTable(true);

    // The story left out is subject 1's second story1, "Again. =A1 =A1". The row of subject 1
    // therefore shows wc 4 and A1 1 from the first story alone, not the totals 5 and 3.
    QCOMPARE(answerer.messages(),
             QStringList{"1 later story that shares a trialcode with an earlier story of its "
                         "subject is left out of the count table, which counts the first story "
                         "of each trialcode. The scores export counts every story."});
    // The table itself is as it always was: the first story1 of subject 1 only.
    QCOMPARE(
        FixtureFiles::readFile(path("table.dat")),
        QByteArray("filename\tsubject\tstory1_blocknum\tstory1_wc\tstory1_wc_nicht\tstory1_A1\n"
                   "a.dat\t1\t2\t4\t0\t1\n"
                   "a.dat\t2\t2\t2\t0\t0\n"
                   "b.dat\t3\t\t0\t0\t0"));
}

// Supplies main() with an application object for the widgets. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestScoresExport)
#include "tst_scoresexport.moc"
