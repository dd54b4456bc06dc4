/*
 * Tests the dialog that compares two scorers' copies of data files, working its widgets with
 * clicks and keys. Before each test the settings and one small study are set up in a temporary
 * folder; the test then builds the dialog on these files and checks the texts, table cells and
 * written files. The expected figures all come from that one study, so a changed response changes
 * numbers in several tests. A modal dialog holds up the call that opens it, so whatever answers it
 * must be in place before the click. Many tests end by comparing the study's files byte for byte
 * with what was written at the start.
 */
#include "core/coding/settingssnapshot.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"
#include "gui/agreement/comparescorersdialog.h"
#include "gui/agreement/consensuseditdialog.h"
#include "gui/agreement/disagreementmodel.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/settings/programtranslation.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "matchlimittesting.h"
#include "subjectlisttesting.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

using DataFileTesting::line;

// Ends each line, the last one too, with a single LF. The test of the written consensus copy
// counts on this: it turns each LF into CR LF and then chops two bytes to drop the end of the last
// row.
QByteArray dataFile(const QList<QByteArray> &lines)
{
    QByteArray content = DataFileTesting::header + '\n';
    for (const QByteArray &dataLine : lines)
        content += dataLine + '\n';
    return content;
}

// Scorer A's and scorer B's copies of one study, and a file only B has.
// Legal codes: group 1 ach1 ach2, group 2 aff1. Counts (A, B):
//
//   subject 1 story1     ach1 2 1     disagreement
//   subject 1 story2     aff1 1 1
//   subject 2 story1     ach2 0 1     disagreement
//   subject 2 story2     ach1 1 1
//   subject 3 story1     no codes
//   subject 3 story1 #2  ach1 3 1     disagreement
//
//   ach1     A 6  B 3  agreements 3   6/9  = 0.67
//   ach2     A 0  B 1  agreements 0   0
//   aff1     A 1  B 1  agreements 1   1
//   group 1  A 6  B 4  agreements 3   6/10 = 0.60
//   group 2  A 1  B 1  agreements 1   1
//   overall  A 7  B 5  agreements 4   8/12 = 0.67
//
// Group 1 per subject: A 2 1 3, B 1 2 1. Grand mean 5/3; subject means 1.5
// 1.5 2: MSR = (1/3)/2 = 1/6; scorer means 2 and 4/3: MSC = 2/3; SST = 10/3,
// SSE = 10/3 - 1/3 - 2/3 = 7/3, MSE = 7/6. ICC(2,1) = (1/6 - 7/6) /
// (1/6 + 7/6 + 2 (2/3 - 7/6) / 3) = -1. Pearson's r = -1 / sqrt(2 * 2/3) = -0.87.
// Group 2 per subject: A 1 0 0, B 1 0 0: both measures 1.
// Kappa on the stories that have a code: ach1 and aff1 agree on every
// story (1), ach2 is B's once (0); group 1 is A's in 3 stories and B's in
// those and one more: po = 5/6, pe = (3 × 4 + 3 × 2)/36, kappa = 12/18.
// psych::ICC gives group 1 the interval [-1.40, 0.70]; three subjects are
// too few for r's.
const QByteArray studyByA = dataFile({
    line("1", "story1", "=ach1 won =ach1"),
    line("1", "story2", "=aff1 met"),
    line("2", "story1", "plain"),
    line("2", "story2", "=ach1 tried"),
    line("3", "story1", "ran"),
    line("3", "story1", "=ach1 =ach1 =ach1 ran"),
});
// The rows run parallel to scorer A's: same subjects and story names in the same order, with
// responses that differ only in their codes. Subject 3 has story1 twice, so only the order tells
// the two apart. A row added on one side needs its counterpart on the other.
const QByteArray studyByB = dataFile({
    line("1", "story1", "=ach1 won"),
    line("1", "story2", "=aff1 met"),
    line("2", "story1", "=ach2 plain"),
    line("2", "story2", "=ach1 tried"),
    line("3", "story1", "ran"),
    line("3", "story1", "=ach1 ran"),
});
// Must stay out of every figure. If this file were counted, the summary would show 4 subjects
// instead of 3, and B's total for ach1 would be 4 instead of 3.
const QByteArray extraByB = dataFile({line("9", "story1", "=ach1")});

// Has to run before SettingsSnapshot::fromSettings(), because the dialog is handed that snapshot.
// The index counts from 0, while the dialog's texts count from 1: legalCodes(0) is shown as Group
// 1.
void useStudyCodes()
{
    QSettings *settings = appSettings();
    settings->setValue(SettingsKeys::codeSyntax, SettingsKeys::codeSyntax.defaultValue);
    settings->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1 ach2"));
    settings->setValue(SettingsKeys::legalCodes(1), QStringLiteral("aff1"));
    // The other groups are emptied explicitly, so that the summary judges two groups and no more,
    // as "1 of 2 groups" in the calibration test expects.
    for (int group = 2; group < SettingsKeys::codeGroupCount; ++group)
        settings->setValue(SettingsKeys::legalCodes(group), QString());
}

// The study's files in the folders a and b of a temporary folder.
struct Study
{
    QString path(const QString &relativePath) const { return dir.filePath(relativePath); }

    // Compares bytes, so even a file rewritten with the same rows but other line ends counts as
    // changed.
    bool filesUnchanged() const
    {
        return DataFileTesting::readFile(fileOfA) == studyByA &&
               DataFileTesting::readFile(fileOfB) == studyByB &&
               DataFileTesting::readFile(extraFileOfB) == extraByB;
    }

    // Must stay the first member: the initialisers below call path(), which reads it, and members
    // are initialised in the order of their declaration. Its destructor removes the folder with
    // everything the test wrote there.
    QTemporaryDir dir;
    const QString fileOfA =
        DataFileTesting::writeFile(path(QStringLiteral("a/study.dat")), studyByA);
    const QString fileOfB =
        DataFileTesting::writeFile(path(QStringLiteral("b/study.dat")), studyByB);
    const QString extraFileOfB =
        DataFileTesting::writeFile(path(QStringLiteral("b/extra.dat")), extraByB);
    // Holds a study.dat, paired with scorer A's file by its name, and extra.dat, which has no
    // partner.
    const QString folderOfB = path(QStringLiteral("b"));
};

// While alive, answers the modal dialogs that open: a file dialog with the
// next of the given paths, entered as a scorer enters a folder or types a file
// name; a text input with the next of them, typed; a message box with Yes
// where it asks (the file dialog's question whether to replace a file), else
// with Escape. Keeps the boxes' texts and the inputs' first values.
class ModalAnswerer
{
public:
    // The paths are used up in the order in which file dialogs and text inputs open; message boxes
    // take none. The answerer must exist before the click that opens a dialog, since that click
    // does not return until the dialog has closed.
    explicit ModalAnswerer(QStringList paths = {})
        : m_paths(std::move(paths))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        // Looks for a new modal dialog every 10 ms. The timer also fires inside a dialog's own
        // event loop, which is what lets it answer while the test is held up in a click.
        m_timer.start(10);
    }

    // In the order of opening, boxes and inputs mixed. File dialogs add nothing, so an empty list
    // shows that no box and no input came up.
    QStringList texts;

private:
    // An answer can open the next dialog, whose event loop would run inside
    // this timer's slot, where the timer cannot fire again; so the answer is
    // given after the slot has returned.
    void answerOpenDialog()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog stays open for a while after its answer is scheduled. Without the comparison
        // with m_answered, the next tick would answer it again and use up a path meant for a later
        // dialog. Once a box on top of a file dialog has closed, m_answered no longer names the
        // file dialog, so if that is still open it gets the next path, or Escape when none is
        // left.
        if (!modal || !modal->isVisible() || modal == m_answered)
            return;
        m_answered = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts.append(box->text());
            // The box is also the context object of the call: if it is destroyed before the call
            // is due, the call is dropped and does not reach a dangling pointer.
            QTimer::singleShot(0, box, [box] { answerBox(box); });
        } else if (auto *input = qobject_cast<ConsensusEditDialog *>(modal)) {
            texts.append(input->response());
            const QString text = m_paths.isEmpty() ? QString() : m_paths.takeFirst();
            QTimer::singleShot(0, input, [input, text] { answerInput(input, text); });
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // With no path left the text is empty, which answerFileDialog() takes as the order to
            // cancel. An answerer made without paths therefore cancels every file dialog.
            const QString path = m_paths.isEmpty() ? QString() : m_paths.takeFirst();
            QTimer::singleShot(0, dialog, [dialog, path] { answerFileDialog(dialog, path); });
        }
    }

    static void answerBox(QMessageBox *box)
    {
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }

    // Types the text as the whole new value and accepts it with Enter; no
    // text cancels.
    static void answerInput(ConsensusEditDialog *input, const QString &text)
    {
        if (text.isEmpty()) {
            QTest::keyClick(input, Qt::Key_Escape);
            return;
        }
        auto *edit = input->findChild<QTextEdit *>(QStringLiteral("responseEdit"));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void answerFileDialog(QFileDialog *dialog, const QString &path)
    {
        if (path.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // This line edit and the button box below belong to Qt's own file dialog. A native dialog
        // of the platform has no such child widgets, so the answer works only where Qt draws the
        // dialog itself.
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (save) {
            fileName->setText(path);
        } else {
            // To open a folder, the dialog moves into it and the name is left empty, so that the
            // folder shown is the one chosen. To save, the whole path is typed as the file name
            // instead.
            dialog->setDirectory(path);
            fileName->clear();
        }
        dialog->findChild<QDialogButtonBox *>()
            ->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open)
            ->click();
    }

    QStringList m_paths;
    // Becomes null when the dialog is deleted, so a later dialog that happens to get the same
    // address is not mistaken for one already answered.
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

// A missing widget ends the whole test program, so callers can use the result without a null
// check. QVERIFY would not do here: it returns without a value, which a function with a result
// cannot do.
template<typename T>
T *child(const QWidget *parent, const char *objectName)
{
    T *widget = parent->findChild<T *>(QLatin1String(objectName));
    if (!widget)
        qFatal("no widget %s", objectName);
    return widget;
}

// Trims each line and turns each run of spaces or tabs into one space, so the expected lines do
// not depend on the width of the columns: an indented file name is compared as plain "extra.dat".
QStringList simplifiedLines(const QString &text)
{
    QStringList lines;
    for (const QString &textLine : text.split(QLatin1Char('\n')))
        lines << textLine.simplified();
    return lines;
}

// The shown table's cells, row by row, in the view's order.
QList<QStringList> shownRows(const QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    QList<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

QStringList shownSubjects(const QTableView *view)
{
    QStringList subjects;
    // Column 1 holds the subject, after the file name in column 0.
    for (const QStringList &cells : shownRows(view))
        subjects << cells.at(1);
    return subjects;
}

} // namespace

// QTest runs init() before and cleanup() after each test function, and does so again for every row
// of a function with a _data slot. No test therefore sees the dialog, files or choices of another.
class TestCompareScorersDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheFiguresOfTheChosenFolder();
    void choosingNoFolderGivesNone();
    void sortsByTheClickedColumn_data();
    void sortsByTheClickedColumn();
    void activatingADisagreementNamesScorerAsStory();
    void savesTheFullReport();
    void neverReplacesADataFile_data();
    void neverReplacesADataFile();
    void choosesTheConsensusStoryByStory();
    void consensusEditWrapsAndEnterAccepts();
    void neverWritesTheConsensusIntoAFolderOfEitherSide_data();
    void neverWritesTheConsensusIntoAFolderOfEitherSide();
    void calibratesAgainstScorerBAsTheExpert();
    void saysWhyNothingWasCompared();
    void slowSyntaxComparesNothing();
    void doubleClickShowsTheStoryInTheWindow_data();
    void doubleClickShowsTheStoryInTheWindow();
    void textsFollowAChangeOfLanguage();

private:
    void openDialog();
    QTableView *disagreementView() const
    {
        return child<QTableView>(m_dialog.get(), "disagreementView");
    }

    std::unique_ptr<DataFileTesting::DefaultFilterSettings> m_settings;
    std::unique_ptr<Study> m_study;
    std::unique_ptr<CompareScorersDialog> m_dialog;
};

void TestCompareScorersDialog::init()
{
    // Made before the study's codes are written to the settings and released last in cleanup(), so
    // that everything a test does to the settings falls within its lifetime.
    m_settings = std::make_unique<DataFileTesting::DefaultFilterSettings>();
    useStudyCodes();
    m_study = std::make_unique<Study>();
}

void TestCompareScorersDialog::cleanup()
{
    // The reverse of init(): the dialog goes first, then the files it was built on, then the
    // settings. The order matters after a failed check too, as cleanup() runs then as well. A test
    // that made no dialog resets a null pointer, which does nothing.
    m_dialog.reset();
    m_study.reset();
    m_settings.reset();
}

void TestCompareScorersDialog::openDialog()
{
    // The snapshot is taken here, so settings that the comparison should follow must be written
    // before this call. Tests that need other folders build the dialog themselves.
    m_dialog = std::make_unique<CompareScorersDialog>(
        QStringList{m_study->fileOfA}, m_study->folderOfB, SettingsSnapshot::fromSettings());
    m_dialog->show();
}

void TestCompareScorersDialog::showsTheFiguresOfTheChosenFolder()
{
    QString folder;
    {
        // The block ends the answerer with the choice of the folder, so its timer is no longer
        // running when the dialog is built and read.
        const ModalAnswerer answerer({m_study->folderOfB});
        folder = CompareScorersDialog::chooseFolderOfB({m_study->fileOfA}, nullptr);
    }
    QCOMPARE(folder, m_study->folderOfB);
    m_dialog = std::make_unique<CompareScorersDialog>(QStringList{m_study->fileOfA}, folder,
                                                      SettingsSnapshot::fromSettings());

    // The dialog is never shown in this test: summary and table must be complete once the
    // constructor has returned.
    const QStringList summary =
        simplifiedLines(child<QPlainTextEdit>(m_dialog.get(), "summaryText")->toPlainText());
    // A code's line gives its group, A's count, B's count, agreements, category agreement and
    // kappa: ach1 has 2 × 3 / (6 + 3) = 0.67 and kappa 1. A group's line gives ICC and r after the
    // category agreement, then the 3 subjects, kappa and the two intervals; the last is n/a
    // because three subjects are too few for r's.
    const QStringList expectedLines = {
        "Files compared 1",
        "Subjects compared 3",
        "Stories compared 6",
        "ach1 Group 1 6 3 3 0.67 1.00",
        "ach2 Group 1 0 1 0 0.00 0.00",
        "aff1 Group 2 1 1 1 1.00 1.00",
        "Group 1 6 4 3 0.60 -1.00 -0.87 3 0.67 [-1.40, 0.70] n/a",
        "Group 2 1 1 1 1.00 1.00 1.00 3 1.00 [1.00, 1.00] n/a",
        "Overall 7 5 4 0.67",
        "Disagreements: 3",
        "Only scorer B has:",
        "extra.dat",
    };
    // Checks that each line is present, not their order, and reports the missing one. Further
    // lines in the summary do not fail the test.
    for (const QString &expected : expectedLines)
        QVERIFY2(summary.contains(expected), qPrintable(expected));

    const auto *tabs = child<QTabWidget>(m_dialog.get(), "tabWidget");
    QCOMPARE(tabs->tabText(tabs->indexOf(child<QWidget>(m_dialog.get(), "tabDisagreements"))),
             QStringLiteral("Disagreements (3)"));
    // One row for each code whose counts differ within a story, in the order of the file. Subject
    // 3's second story1 is told from the first by "#2". The last column is the consensus, which
    // starts as A in each row, before anything has been chosen.
    const QList<QStringList> expectedRows = {
        {"study.dat", "1", "story1", "Group 1", "ach1", "2", "1", "=ach1 won =ach1", "=ach1 won",
         "A"},
        {"study.dat", "2", "story1", "Group 1", "ach2", "0", "1", "plain", "=ach2 plain", "A"},
        {"study.dat", "3", "story1 #2", "Group 1", "ach1", "3", "1", "=ach1 =ach1 =ach1 ran",
         "=ach1 ran", "A"},
    };
    QCOMPARE(shownRows(disagreementView()), expectedRows);
    QVERIFY(m_study->filesUnchanged());
}

void TestCompareScorersDialog::choosingNoFolderGivesNone()
{
    // Without paths the answerer presses Escape in the folder dialog; the cancelled choice must
    // come back as an empty string.
    const ModalAnswerer answerer;
    QVERIFY(CompareScorersDialog::chooseFolderOfB({m_study->fileOfA}, nullptr).isEmpty());
}

void TestCompareScorersDialog::sortsByTheClickedColumn_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("subjects");

    // Count A: 2 for subject 1, 0 for subject 2, 3 for subject 3.
    QTest::newRow("report order") << 0 << QStringList{"1", "2", "3"};
    QTest::newRow("ascending") << 1 << QStringList{"2", "1", "3"};
    QTest::newRow("descending") << 2 << QStringList{"3", "1", "2"};
    // The third click takes the sorting away again, so three clicks must give the same order as
    // none.
    QTest::newRow("back to report order") << 3 << QStringList{"1", "2", "3"};
}

void TestCompareScorersDialog::sortsByTheClickedColumn()
{
    QFETCH(int, clicks);
    QFETCH(QStringList, subjects);

    openDialog();
    QTableView *view = disagreementView();
    // Both testers watch their models while the clicks below sort the table, and report a broken
    // model rule as a test failure. They have to exist before the first click: one on the sorting
    // proxy that the view shows, one on the model beneath it.
    const QAbstractItemModelTester sortedTester(view->model());
    const QAbstractItemModelTester tester(
        qobject_cast<QSortFilterProxyModel *>(view->model())->sourceModel());
    QHeaderView *header = view->horizontalHeader();
    const int countA = DisagreementModel::CountAColumn;
    // Makes sure that the section to be clicked is the one the expected orders are meant for,
    // should the columns be rearranged.
    QCOMPARE(header->model()->headerData(countA, Qt::Horizontal), QStringLiteral("Count A"));
    for (int click = 0; click < clicks; ++click) {
        // Sorting widens the column for its indicator, which moves the others.
        const QPoint section(header->sectionViewportPosition(countA) +
                                 header->sectionSize(countA) / 2,
                             header->height() / 2);
        // The click goes to the header's viewport, because sectionViewportPosition() counts in its
        // coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section);
    }

    QCOMPARE(shownSubjects(view), subjects);
}

void TestCompareScorersDialog::activatingADisagreementNamesScorerAsStory()
{
    openDialog();
    QTableView *view = disagreementView();
    // Collects every emission, so the comparison at the end also shows that the single click
    // before the double click activates nothing and that the double click does so just once.
    QList<std::tuple<QString, QString, int>> activated;
    connect(m_dialog.get(), &CompareScorersDialog::storyActivated,
            [&activated](const QString &filePath, const QString &subjectId, int storyIndex) {
                activated.append({filePath, subjectId, storyIndex});
            });

    // Sorted by Count A descending, subject 3's second story1 comes first.
    view->sortByColumn(DisagreementModel::CountAColumn, Qt::DescendingOrder);
    const QRect cell = view->visualRect(view->model()->index(0, 2));
    // An item view takes a double click as one only on the cell that was pressed before, so a
    // single click on the same cell has to come first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    // The file is scorer A's copy, and the index counts from 0 among the subject's stories: 1 is
    // the second story1 of subject 3. The row clicked is 0, so a row passed on without mapping it
    // back through the sorting would name subject 1.
    const QList<std::tuple<QString, QString, int>> expected = {{m_study->fileOfA, "3", 1}};
    QCOMPARE(activated, expected);
}

void TestCompareScorersDialog::savesTheFullReport()
{
    openDialog();
    const QString report = m_study->path(QStringLiteral("report.txt"));
    const ModalAnswerer answerer({report});
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonSaveReport"), Qt::LeftButton);

    // A new file name brings up neither a question nor a notice.
    QVERIFY(answerer.texts.isEmpty());
    // The saved report separates its fields with tabs and gives four decimals where the summary
    // shows two: 6/9 is 0.6667 here and 0.67 there. The number of a repeated story has a field of
    // its own, the 2 after story1, instead of "#2".
    const QStringList lines = QString::fromUtf8(DataFileTesting::readFile(report)).split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Compared"));
    QVERIFY(lines.contains("ach1\tGroup 1\t6\t3\t3\t0.6667\t1.0000"));
    QVERIFY(lines.contains("study.dat\t3\tstory1\t2\tach1\tGroup 1\t3\t1\t=ach1 =ach1 =ach1 "
                           "ran\t=ach1 ran"));
    QVERIFY(lines.contains("B\textra.dat\t\t\t"));
    QVERIFY(m_study->filesUnchanged());
}

void TestCompareScorersDialog::neverReplacesADataFile_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("scorer A's file") << QStringLiteral("a/study.dat");
    QTest::newRow("scorer B's file") << QStringLiteral("b/study.dat");
    QTest::newRow("scorer B's file only B has") << QStringLiteral("b/extra.dat");
    // Writing to this name would go through the link into scorer A's file, so comparing the paths
    // as text would not be enough to protect it.
    QTest::newRow("link to a data file") << QStringLiteral("link.dat");
}

void TestCompareScorersDialog::neverReplacesADataFile()
{
    QFETCH(QString, target);

    QVERIFY(QFile::link(m_study->fileOfA, m_study->path(QStringLiteral("link.dat"))));
    openDialog();
    const QString path = m_study->path(target);
    ModalAnswerer answerer({path});
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonSaveReport"), Qt::LeftButton);

    // last() needs a list that is not empty, so this check has to come first.
    QVERIFY(!answerer.texts.isEmpty());
    // The last text counts, because the file dialog can first ask whether to replace the existing
    // file, and the answerer says Yes to that. The refusal names the path as it was entered, for
    // the link too.
    QCOMPARE(answerer.texts.last(),
             QDir::toNativeSeparators(path) +
                 QStringLiteral(" is one of the compared data files.\nChoose another file for the "
                                "report."));
    QVERIFY(m_study->filesUnchanged());
}

// The marked places of a response view, as text.
QStringList markedTexts(const QTextEdit *view)
{
    QStringList texts;
    // Extra selections are drawn over the text and are not part of the document, so toPlainText()
    // does not show them; each one's cursor spans a marked place.
    for (const QTextEdit::ExtraSelection &selection : view->extraSelections())
        texts << selection.cursor.selectedText();
    return texts;
}

// The row counts in the view's present order. The callers bring the tab of the disagreements to
// the front first, so that the click lands on a visible table.
void clickRow(QTableView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
}

// A long response wraps in a box that the screen holds; Enter accepts the
// text and puts no line break into it.
void TestCompareScorersDialog::consensusEditWrapsAndEnterAccepts()
{
    openDialog();
    QTabBar *tabs = child<QTabWidget>(m_dialog.get(), "tabWidget")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    // Row 1 is subject 2's story1, where A has "plain" and B "=ach2 plain".
    clickRow(disagreementView(), 1);
    // 6 + 40 × 12 = 486 characters, with a space at the end. The tool tip is compared with the
    // whole text at the end, so the edit must keep that space as well.
    const QString longText = QStringLiteral("=ach2 ") + QStringLiteral("agreed word ").repeated(40);
    bool seen = false;
    // A failed check inside returns from this lambda only, not from the test, so the timer's code
    // below still gets to close the box.
    const auto answer = [&](ConsensusEditDialog *box) {
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY(box->frameGeometry().width() <= screen.width());
        QVERIFY(box->frameGeometry().height() <= screen.height());
        auto *edit = box->findChild<QTextEdit *>(QStringLiteral("responseEdit"));
        // Waits until the text field has the focus by itself: a scorer must be able to type at
        // once, without clicking into it.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->selectAll();
        QTest::keyClicks(edit, longText);
        // Wider than the box, the text takes several lines and no scroll bar.
        QVERIFY(edit->document()->size().height() > 3 * edit->fontMetrics().height());
        QVERIFY(!edit->horizontalScrollBar()->isVisible());
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
    };
    // Scheduled before the click on the edit button, because that click returns only after the box
    // has closed. The code runs in the box's own event loop.
    QTimer::singleShot(0, m_dialog.get(), [&] {
        auto *box = qobject_cast<ConsensusEditDialog *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        answer(box);
        // A failed check leaves the box open: it is closed, not waited for.
        if (box->isVisible())
            box->reject();
    });
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonEdit"), Qt::LeftButton);
    // If the box had never opened, the checks in the timer would have been left out unnoticed;
    // this makes that a failure.
    QVERIFY(seen);
    const QModelIndex consensus =
        disagreementView()->model()->index(1, DisagreementModel::ConsensusColumn);
    QCOMPARE(consensus.data().toString(), QStringLiteral("edited"));
    QCOMPARE(consensus.data(Qt::ToolTipRole).toString(), longText);
}

void TestCompareScorersDialog::choosesTheConsensusStoryByStory()
{
    openDialog();
    QTabBar *tabs = child<QTabWidget>(m_dialog.get(), "tabWidget")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QTableView *view = disagreementView();
    auto *takeB = child<QPushButton>(m_dialog.get(), "buttonTakeB");
    auto *edit = child<QPushButton>(m_dialog.get(), "buttonEdit");
    // No row is selected yet, so there is no story to choose a consensus for.
    QVERIFY(!takeB->isEnabled());

    // Both responses side by side, the codes that differ marked in each.
    clickRow(view, 0);
    QVERIFY(takeB->isEnabled());
    auto *responseA = child<QTextEdit>(m_dialog.get(), "responseAView");
    auto *responseB = child<QTextEdit>(m_dialog.get(), "responseBView");
    QCOMPARE(responseA->toPlainText(), QStringLiteral("=ach1 won =ach1"));
    QCOMPARE(responseB->toPlainText(), QStringLiteral("=ach1 won"));
    // All occurrences of a code whose counts differ are marked, not just the surplus: A has =ach1
    // twice and B once, and all three are marked.
    QCOMPARE(markedTexts(responseA), QStringList({"=ach1", "=ach1"}));
    QCOMPARE(markedTexts(responseB), QStringList({"=ach1"}));
    QTest::mouseClick(takeB, Qt::LeftButton);
    QCOMPARE(view->model()->index(0, DisagreementModel::ConsensusColumn).data().toString(),
             QStringLiteral("B"));

    clickRow(view, 1);
    QCOMPARE(markedTexts(responseA), QStringList());
    QCOMPARE(markedTexts(responseB), QStringList({"=ach2"}));
    {
        const ModalAnswerer answerer({QStringLiteral("=ach2 plain, agreed")});
        QTest::mouseClick(edit, Qt::LeftButton);
        // The input starts with scorer A's response, since the consensus for this story has not
        // been changed from A's yet.
        QCOMPARE(answerer.texts, QStringList{"plain"});
    }
    QCOMPARE(view->model()->index(1, DisagreementModel::ConsensusColumn).data().toString(),
             QStringLiteral("edited"));
    QCOMPARE(view->model()->index(1, DisagreementModel::ConsensusColumn).data(Qt::ToolTipRole),
             QStringLiteral("=ach2 plain, agreed"));

    // Into a new folder beside B's; subject 3's story stays A's.
    const QString folder = m_study->path(QStringLiteral("consensus"));
    QVERIFY(QDir().mkpath(folder));
    {
        const ModalAnswerer answerer({folder});
        QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonWriteConsensus"),
                          Qt::LeftButton);
        // A single text: the folder is empty, so there is no question about replacing files, just
        // the closing notice.
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("The consensus copy of 1 data file(s) is in %1.")
                                 .arg(QDir::toNativeSeparators(folder))});
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"consensus-about.txt", "study.dat"}));
    // Saved as every edit saves a data file: CR LF line ends, none after the
    // last row.
    QCOMPARE(DataFileTesting::readFile(folder + QStringLiteral("/study.dat")),
             QByteArray(studyByA)
                 .replace("=ach1 won =ach1", "=ach1 won")
                 .replace("\tplain", "\t=ach2 plain, agreed")
                 .replace("\n", "\r\n")
                 .chopped(2));
    QVERIFY(m_study->filesUnchanged());

    // Writing again asks before it replaces the copy.
    const ModalAnswerer answerer({folder});
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonWriteConsensus"), Qt::LeftButton);
    // The first text is the question, which the answerer answers with Yes; a notice may follow it,
    // so the list is not compared as a whole.
    QCOMPARE(answerer.texts.first(),
             QStringLiteral("%1 already holds study.dat.\nReplace them with the consensus copy?")
                 .arg(QDir::toNativeSeparators(folder)));
    QVERIFY(m_study->filesUnchanged());
}

void TestCompareScorersDialog::neverWritesTheConsensusIntoAFolderOfEitherSide_data()
{
    QTest::addColumn<QString>("folder");

    QTest::newRow("scorer A's folder") << QStringLiteral("a");
    QTest::newRow("scorer B's folder") << QStringLiteral("b");
}

void TestCompareScorersDialog::neverWritesTheConsensusIntoAFolderOfEitherSide()
{
    QFETCH(QString, folder);

    openDialog();
    const ModalAnswerer answerer({m_study->path(folder)});
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "buttonWriteConsensus"), Qt::LeftButton);

    // The refusal must be the only box: a question about replacing study.dat would mean that the
    // folder had been accepted.
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("%1 holds data files of scorer A or B. Choose a folder of "
                                        "its own for the consensus copy.")
                             .arg(QDir::toNativeSeparators(m_study->path(folder)))});
    QVERIFY(m_study->filesUnchanged());
    // filesUnchanged() would not notice an additional file such as consensus-about.txt, so the
    // files are counted too: one in A's folder, two in B's.
    QCOMPARE(QDir(m_study->path(folder)).entryList(QDir::Files).size(), folder == "a" ? 1 : 2);
}

void TestCompareScorersDialog::calibratesAgainstScorerBAsTheExpert()
{
    openDialog();
    auto *summary = child<QPlainTextEdit>(m_dialog.get(), "summaryText");
    auto *expert = child<QCheckBox>(m_dialog.get(), "checkExpert");
    auto *criterion = child<QDoubleSpinBox>(m_dialog.get(), "criterionSpinBox");
    // The criterion has its default but no effect until scorer B is declared the expert: the field
    // is disabled and the summary does not mention it.
    QCOMPARE(criterion->value(), 0.85);
    QVERIFY(!criterion->isEnabled());
    QVERIFY(!summary->toPlainText().contains("training criterion"));

    // Group 1 (0.60, ICC -1) is below, group 2 (1.00, ICC 1) meets.
    QTest::mouseClick(expert, Qt::LeftButton);
    QVERIFY(criterion->isEnabled());
    QStringList lines = simplifiedLines(summary->toPlainText());
    QVERIFY2(lines.contains("Meets the training criterion in 1 of 2 groups"),
             qPrintable(lines.join('\n')));
    // Judged against the criterion, with three decimals: r is -sqrt(3) / 2.
    QVERIFY(lines.contains("Group 1 6 4 3 0.600 -1.000 -0.866 3 0.667 [-1.400, 0.701] n/a below"));
    QVERIFY(lines.contains("aff1 Group 2 1 1 1 1.000 1.000 1.000 meets"));
    // Ticking the box alone stores nothing; the criterion gets into the settings once its value is
    // changed, as below.
    QVERIFY(!appSettings()->contains(SettingsKeys::agreementCriterion));

    // Down to 0.55: ach1 meets it in category agreement (0.67), but its subject
    // totals, A 2 1 3 and B 1 1 1, give an ICC of 0 (psych::ICC: -1e-16).
    criterion->selectAll();
    // As the scorer types it, with the decimal point of their language.
    QTest::keyClicks(criterion, criterion->locale().toString(0.55, 'f', 2));
    QCOMPARE(appSettings()->value(SettingsKeys::agreementCriterion).toDouble(), 0.55);
    lines = simplifiedLines(summary->toPlainText());
    QVERIFY(lines.contains("Scorer B is the expert; training criterion 0.55."));
    // Both measures have to reach the criterion: 0.667 is above 0.55, but the ICC is not. For the
    // totals 2 1 3 and 1 1 1 the subject means are 1.5 1 2, so MSR = 0.5; SSE = 3.5 - 1 - 1.5 = 1
    // over 2 degrees of freedom gives MSE = 0.5 as well, and the ICC's numerator MSR - MSE is 0.
    // In a code's line the ICC follows kappa.
    QVERIFY(lines.contains("ach1 Group 1 6 3 3 0.667 1.000 0.000 below"));

    QTest::mouseClick(expert, Qt::LeftButton);
    QVERIFY(!summary->toPlainText().contains("training criterion"));
    QVERIFY(m_study->filesUnchanged());
}

void TestCompareScorersDialog::saysWhyNothingWasCompared()
{
    const QString other = m_study->path(QStringLiteral("other"));
    // The same rows as B's study under another name: files are paired by name, so equal contents
    // do not help.
    DataFileTesting::writeFile(other + QStringLiteral("/renamed.dat"), studyByB);
    m_dialog = std::make_unique<CompareScorersDialog>(QStringList{m_study->fileOfA}, other,
                                                      SettingsSnapshot::fromSettings());

    const QString summary = child<QPlainTextEdit>(m_dialog.get(), "summaryText")->toPlainText();
    QVERIFY2(summary.startsWith("No story was compared: the file names on side A and side B do "
                                "not match.\n"),
             qPrintable(summary));
    QVERIFY(!summary.contains("Category agreement"));
    // Checked on the text as it is shown, with the indentation, and not on simplified lines.
    QVERIFY(summary.contains("Only scorer B has:\n  renamed.dat\n"));
    QVERIFY(!child<QPushButton>(m_dialog.get(), "buttonWriteConsensus")->isEnabled());
}

// Each search of the code syntax fails over a long run of letters: the
// comparison stops at the first story's time limit and offers nothing to save.
void TestCompareScorersDialog::slowSyntaxComparesNothing()
{
    const MatchLimitForTest limit;
    // A run of letters can be split into a and aa in a number of ways that grows exponentially
    // with its length: five letters already allow 8. A search that fails at the end of the run may
    // try them all. The syntax must be set before the snapshot for the dialog is taken.
    appSettings()->setValue(SettingsKeys::codeSyntax, QStringLiteral("(a|aa)+[code]"));
    QByteArray slow;
    for (int i = 0; i < 8; ++i)
        slow += QByteArray(1200, 'a') + "y aach1 ";
    const QByteArray study = dataFile({line("1", "story1", slow)});
    const QString fileOfA =
        DataFileTesting::writeFile(m_study->path(QStringLiteral("slow/a/x.dat")), study);
    // Both sides get the same file under the same name, so they form a pair and the comparison
    // reaches the matching of the story.
    DataFileTesting::writeFile(m_study->path(QStringLiteral("slow/b/x.dat")), study);
    m_dialog = std::make_unique<CompareScorersDialog>(QStringList{fileOfA},
                                                      m_study->path(QStringLiteral("slow/b")),
                                                      SettingsSnapshot::fromSettings());

    const QString summary = child<QPlainTextEdit>(m_dialog.get(), "summaryText")->toPlainText();
    QVERIFY2(summary.startsWith(
                 QStringLiteral("Matching story 1 (story1) of subject 1 in ") +
                 QDir::toNativeSeparators(fileOfA) +
                 QStringLiteral(" took longer than %1 s").arg(MatchLimitForTest::seconds())),
             qPrintable(summary));
    QVERIFY2(summary.endsWith(QStringLiteral(" Nothing was compared.")), qPrintable(summary));
    QCOMPARE(disagreementView()->model()->rowCount(), 0);
    QVERIFY(!child<QPushButton>(m_dialog.get(), "buttonSaveReport")->isEnabled());
    QVERIFY(!child<QPushButton>(m_dialog.get(), "buttonWriteConsensus")->isEnabled());
    // These files are not among those that filesUnchanged() knows, so scorer A's is compared here.
    QCOMPARE(DataFileTesting::readFile(fileOfA), study);
    QVERIFY(MatchLimitForTest::searchesGivenUpEnd());
}

void TestCompareScorersDialog::doubleClickShowsTheStoryInTheWindow_data()
{
    // A row in the dialog's table, counted from 0, while storyRow is a row in the window's list of
    // the subject's stories. Disagreement 2 is subject 3's second story1, hence story row 1.
    QTest::addColumn<int>("disagreement");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("storyRow");
    QTest::addColumn<QString>("response");

    QTest::newRow("another subject") << 1 << "2" << 0 << "plain";
    QTest::newRow("second story with the same trialcode")
        << 2 << "3" << 1 << "=ach1 =ach1 =ach1 ran";
}

void TestCompareScorersDialog::doubleClickShowsTheStoryInTheWindow()
{
    QFETCH(int, disagreement);
    QFETCH(QString, subject);
    QFETCH(int, storyRow);
    QFETCH(QString, response);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *compare = window.findChild<QAction *>(QStringLiteral("actionCompareScorers"));
    QVERIFY(compare);
    QCOMPARE(compare->text(), QStringLiteral("&Compare scorers…"));
    // Without a data file in the window there is nothing to compare; the drop below enables the
    // action.
    QVERIFY(!compare->isEnabled());

    auto *subjects = child<DataView>(&window, "dataView");
    QMimeData dropped;
    dropped.setUrls(SubjectListTesting::fileUrls({m_study->fileOfA}));
    SubjectListTesting::drop(subjects->viewport(), &dropped);
    QVERIFY(compare->isEnabled());
    // Selects subject 1 first, so that the double click later has to change the selection: neither
    // data row expects subject 1.
    QTest::mouseClick(subjects->viewport(), Qt::LeftButton, Qt::NoModifier,
                      subjects->visualRect(subjects->model()->index(0, 0)).center());

    // Leaving subject 1 asks whether it is scored; Escape keeps it as it is.
    const ModalAnswerer answerer({m_study->folderOfB});
    auto *menuBar = child<QMenuBar>(&window, "menuBar");
    auto *tools = child<QMenu>(&window, "menuTools");
    QCOMPARE(tools->title(), QStringLiteral("&Tools"));
    // Goes through the menu as a user does. The menu must be on the screen before its geometry
    // gives a place to click, hence the wait below.
    QTest::mouseClick(menuBar, Qt::LeftButton, Qt::NoModifier,
                      menuBar->actionGeometry(tools->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(tools));
    QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier,
                      tools->actionGeometry(compare).center());
    // The click on the action has returned, so the folder has been chosen by now, and the dialog
    // is looked up among the window's children.
    auto *dialog = window.findChild<CompareScorersDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());

    QTabBar *tabs = child<QTabWidget>(dialog, "tabWidget")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QTableView *view = child<QTableView>(dialog, "disagreementView");
    QVERIFY(view->isVisible());
    const QPoint cell = view->visualRect(view->model()->index(disagreement, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);

    const QModelIndexList selected = subjects->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(DataModel::subjectFile(selected.first())->subjectId, subject);
    // The subject alone would not tell the two stories named story1 apart; the row in the list
    // does.
    QCOMPARE(child<QListWidget>(&window, "listWidget")->currentRow(), storyRow);
    // The window shows scorer A's response, not B's: "plain" and not "=ach2 plain".
    QCOMPARE(child<QTextEdit>(&window, "responseEdit")->toPlainText(), response);
}

// The open dialog changes its language with the window.
void TestCompareScorersDialog::textsFollowAChangeOfLanguage()
{
    // Set before the translation object is made, so that the test starts in English whatever the
    // language of the system.
    appSettings()->setValue(SettingsKeys::language, QStringLiteral("en"));
    ProgramTranslation translation(*qApp);
    openDialog();
    auto *tabs = child<QTabWidget>(m_dialog.get(), "tabWidget");
    // Looked up by object name, which stays the same when the visible texts change.
    auto *tabOfDisagreements = child<QWidget>(m_dialog.get(), "tabDisagreements");
    const auto tabText = [tabs, tabOfDisagreements] {
        return tabs->tabText(tabs->indexOf(tabOfDisagreements));
    };
    const auto header = [this] {
        return disagreementView()->model()->headerData(0, Qt::Horizontal).toString();
    };
    QCOMPARE(tabText(), QStringLiteral("Disagreements (3)"));

    translation.use(QStringLiteral("de"));
    // The change of language reaches the widgets as events, so the check keeps the event loop
    // running until the text appears. The count in brackets must survive the translation.
    QTRY_COMPARE(tabText(), QStringLiteral("Abweichungen (3)"));
    QCOMPARE(header(), QStringLiteral("Datei"));
    QCOMPARE(child<QPushButton>(m_dialog.get(), "buttonTakeA")->text(),
             QStringLiteral("A übernehmen"));

    // Going back shows that the texts are set anew at each change, not just at the first.
    translation.use(QStringLiteral("en"));
    QTRY_COMPARE(tabText(), QStringLiteral("Disagreements (3)"));
    QCOMPARE(header(), QStringLiteral("File"));
}

// Creates the QApplication that the widgets need and runs the test class. The .moc file has to be
// included after it because a class with Q_OBJECT is declared in a source file, where its
// generated code needs the full declaration above.
QTEST_MAIN(TestCompareScorersDialog)
#include "tst_comparescorersdialog.moc"
