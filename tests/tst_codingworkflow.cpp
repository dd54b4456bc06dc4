/*
 * Drives the coding window the way a user does, with clicks, key presses and dropped files, and
 * checks what reaches the disk as well as what the widgets show. A test usually writes tables of
 * rows to data files, drops them on a Session and clicks a subject, then compares a file's bytes
 * with a table rebuilt from the same rows. Clicking a subject already saves the story it shows, so
 * the expected bytes after that click include the note column. Message boxes are answered by a
 * BoxAnswerer created before the action that raises them, and its recorded texts show which
 * questions were asked.
 */
#include "codingwindowtesting.h"
#include "core/coding/codepatterns.h"
#include "core/data/matchdeadline.h"
#include "core/settings/appconstants.h"
#include "core/settings/settingskeys.h"
#include "core/storage/inplacecopy.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>

#include <unistd.h>

using namespace CodingWindowTesting;

namespace {

// Subject 1 alone; its first story in file order is story2, and the story
// list sorts story10 before story2.
const QList<QStringList> singleSubject = {
    row(QStringLiteral("1"), QStringLiteral("instructions")),
    row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("The boy walked home.")),
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("A girl =A1 sings.")),
    row(QStringLiteral("1"), QStringLiteral("story10"), QStringLiteral("Rain.")),
};
// Index of story1 in singleSubject, counted from 0 with the instructions row included. It is the
// file position, not the list position: the story list shows story1 at item 0.
constexpr int story1Row = 2;

// Subjects 2 and 3 in one file; subject 2 ran twice, so its trialcode repeats.
const QList<QStringList> twoSubjects = {
    row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("first run")),
    row(QStringLiteral("3"), QStringLiteral("story1"), QStringLiteral("other subject")),
    row(QStringLiteral("2"), QStringLiteral("story1"), QStringLiteral("second run")),
};

// The formats the highlighter gave the text of the editor's first block.
QList<QTextLayout::FormatRange> formatsOf(const QTextEdit *editor)
{
    // The highlighter's formats live in the block's layout and not in the document's character
    // formats, so a text cursor would not report them.
    return editor->document()->firstBlock().layout()->formats();
}

// One range must cover the whole span and pass the check; a span split over two neighbouring
// ranges does not count. For =A1 in "A girl =A1 sings.", position 7 and length 3 need a range that
// starts at 7 or before and ends at 10 or after. A position of -1 from a failed indexOf gives
// false, as no range starts that early.
bool hasFormatAt(const QTextEdit *editor, int position, int length,
                 const std::function<bool(const QTextCharFormat &)> &check)
{
    const QList<QTextLayout::FormatRange> ranges = formatsOf(editor);
    return std::any_of(ranges.cbegin(), ranges.cend(), [&](const QTextLayout::FormatRange &range) {
        return range.start <= position && range.start + range.length >= position + length &&
               check(range.format);
    });
}

// QIcon has no equality operator, so icons are compared as images, both rendered at the same size.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test it is named after. Each test builds its own Session and files.
class TestCodingWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void everyKeystrokeIsSaved();
    void leavingOffersToMarkScored_data();
    void leavingOffersToMarkScored();
    void storiesSharingATrialcodeAreSeparate();
    void showingAStoryKeepsItsBytes();
    void deletingTheActiveSubject();
    void failedSaveStaysInTheStatusBar();
    void dropKeepsAFileChangedSinceAStaleInPlaceCopy();
    void dialogCodesHighlightAtOnce_data();
    void dialogCodesHighlightAtOnce();
    void searchFiltersAndMarks();
    void pastedValuesShowAtOnce();
};

void TestCodingWorkflow::everyKeystrokeIsSaved()
{
    // The typed =B2 is a code: the participant's words stay, and so does the story's icon.
    Session session({{SettingsKeys::legalCodes(0).key, QStringLiteral("A1 B2")}});
    const QString single = session.dataFile(QStringLiteral("a.dat"), singleSubject);
    const QString multi = session.dataFile(QStringLiteral("b.dat"), twoSubjects);
    // Taken before the drop, so that the last check can show that loading a file and coding
    // another subject leaves it byte for byte the same.
    const QByteArray multiBefore = readFile(multi);
    session.drop({single, multi});

    // Three subjects come from two files: subject 1 from the first, 2 and 3 from the second. The
    // two rows of subject 2 count once.
    QCOMPARE(session.widget<QGroupBox>("groupBoxDataView")->title(),
             QStringLiteral("Subjects (3):"));
    QVERIFY(session.widget<QLineEdit>("searchEdit")->isVisible());
    QVERIFY(session.widget<QTabWidget>("tabWidget")->isVisible());
    // The coding tab stays disabled until a subject is clicked.
    QVERIFY(!session.widget<QWidget>("tabCoding")->isEnabled());

    session.clickSubject(0);
    QVERIFY(session.widget<QWidget>("tabCoding")->isEnabled());
    // The labels sort as text, so story10 comes before story2, and the instructions row is not
    // listed as a story.
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story10"),
                          QStringLiteral("story2")}));
    // The story shown first is the top one of the sorted list, not story2, which comes first in
    // the file.
    QCOMPARE(session.currentStoryLabel(), QStringLiteral("story1"));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("A girl =A1 sings."));
    QCOMPARE(appSettings()->value(SettingsKeys::lastSubject).toString(), single);
    // Showing a story stores it as it stands, which gives the file its note column.
    QCOMPARE(readFile(single), table(withNote, extended(singleSubject)));

    // Mirrors what the editor should hold, so that the expected file can be rebuilt after every
    // key.
    QString response = QStringLiteral("A girl =A1 sings.");
    session.responseEdit()->setFocus();
    QTest::keyClick(session.responseEdit(), Qt::Key_End);
    // The file is read after each of the four keys, so half-typed codes must be saved too: after
    // the third key the response ends in " =B".
    for (const QChar typed : QStringLiteral(" =B2")) {
        QTest::keyClick(session.responseEdit(), typed.toLatin1());
        response += typed;
        QCOMPARE(readFile(single),
                 table(withNote, extended(withResponse(singleSubject, story1Row, response))));
        const MatchDeadline deadline;
        // The expected number comes from the same settings-based count, so this checks that the
        // label keeps up with the text rather than how words are counted.
        QCOMPARE(session.widget<QLabel>("labelInfoWordCount")->text(),
                 QString::number(SettingsSnapshot::fromSettings().countWords(response, deadline)));
    }

    const QImage withoutNoteIcon = iconImage(QIcon(QStringLiteral(":/new/Icons/seen3.png")));
    const QImage withNoteIcon = iconImage(QIcon(QStringLiteral(":/new/Icons/seen4.png")));
    // Item 0 is story1. Its response has changed by now, but the icon depends on the note, which
    // is still empty.
    QCOMPARE(iconImage(session.storyList()->item(0)->icon()), withoutNoteIcon);
    QString note;
    for (const QChar typed : QStringLiteral("ok")) {
        Session::typeAtEnd(session.noteEdit(), typed);
        note += typed;
        // The map is keyed by the row's index in the file, so the note must land in row 2 and
        // leave the other rows' note cells blank.
        QCOMPARE(readFile(single),
                 table(withNote, extended(withResponse(singleSubject, story1Row, response),
                                          {{story1Row, note}})));
    }
    QCOMPARE(iconImage(session.storyList()->item(0)->icon()), withNoteIcon);
    QCOMPARE(iconImage(session.storyList()->item(1)->icon()), withoutNoteIcon);

    // Two backspaces empty the two-letter note. The note column stays in the file with a blank
    // cell, and the icon goes back to the one for no note.
    QTest::keyClick(session.noteEdit(), Qt::Key_Backspace);
    QTest::keyClick(session.noteEdit(), Qt::Key_Backspace);
    QCOMPARE(readFile(single),
             table(withNote, extended(withResponse(singleSubject, story1Row, response))));
    QCOMPARE(iconImage(session.storyList()->item(0)->icon()), withoutNoteIcon);
    QCOMPARE(readFile(multi), multiBefore);
}

void TestCodingWorkflow::leavingOffersToMarkScored_data()
{
    QTest::addColumn<Qt::Key>("answer");
    QTest::addColumn<QByteArray>("expected");

    // The first story in file order carries the mark.
    QMap<int, QString> marked{{1, QStringLiteral("true")}};
    // The inner call adds the note column and the outer one the scored column, matching the column
    // order of the header. Only row 1, story2, holds "true".
    QTest::newRow("Enter marks") << Qt::Key_Enter
                                 << table(withNoteAndScored,
                                          extended(extended(singleSubject), marked));
    // Declining must leave no trace: the file has the note column from being shown, but no scored
    // column at all.
    QTest::newRow("Escape leaves unmarked")
        << Qt::Key_Escape << table(withNote, extended(singleSubject));
}

void TestCodingWorkflow::leavingOffersToMarkScored()
{
    QFETCH(Qt::Key, answer);
    QFETCH(QByteArray, expected);

    Session session;
    const QString single = session.dataFile(QStringLiteral("a.dat"), singleSubject);
    session.drop({single, session.dataFile(QStringLiteral("b.dat"), twoSubjects)});
    session.clickSubject(0);
    {
        // The answerer has to exist before the click, because the question appears while the click
        // is being handled. The scope ends it before the next one is made.
        BoxAnswerer answerer({answer});
        session.clickSubject(1);
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("You are about to leave <b>subject 1</b>.<br>Do you "
                                            "want to mark the subject as \"scored?\"")});
    }
    QCOMPARE(readFile(single), expected);
    // Whatever the answer, the click goes through and the stories of subject 2 are shown.
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story1")}));

    {
        // Back to subject 1, leaving subject 2 unmarked.
        BoxAnswerer answerer({Qt::Key_Escape});
        session.clickSubject(0);
        QCOMPARE(answerer.texts.size(), 1);
    }
    // Leaving subject 1 a second time asks again only if it is still unmarked: no question after
    // Enter, one after Escape.
    BoxAnswerer answerer;
    session.clickSubject(2);
    QCOMPARE(answerer.texts.size(), answer == Qt::Key_Enter ? 0 : 1);
}

// Trialcodes can repeat within a subject, so a story must be tied to its row in the file. Here
// both entries read story1, and the texts tell them apart.
void TestCodingWorkflow::storiesSharingATrialcodeAreSeparate()
{
    Session session;
    const QString multi = session.dataFile(QStringLiteral("b.dat"), twoSubjects);
    session.drop({multi});
    session.clickSubject(0);
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story1")}));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("first run"));

    // The second entry is row 2 of the file, since the row of subject 3 lies between the two runs.
    session.clickStory(1);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("second run"));
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    Session::typeAtEnd(session.noteEdit(), QStringLiteral("n"));
    // Both edits must land in row 2; matching by subject and trialcode alone would also fit row 0.
    QCOMPARE(readFile(multi),
             table(withNote, extended(withResponse(twoSubjects, 2, QStringLiteral("second run!")),
                                      {{2, QStringLiteral("n")}})));
    QCOMPARE(session.noteEdit()->toPlainText(), QStringLiteral("n"));

    // Going back shows the first run with an empty note, so neither the typed text nor the note
    // leaked into its twin.
    session.clickStory(0);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("first run"));
    QCOMPARE(session.noteEdit()->toPlainText(), QString());
}

// The editors render a no-break space and a lone carriage return in their own
// way; neither showing the story nor searching may store that rendering.
void TestCodingWorkflow::showingAStoryKeepsItsBytes()
{
    Session session;
    const QList<QStringList> rows = {
        row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("lone\rreturn")),
        row(QStringLiteral("1"), QStringLiteral("story2"), QStringLiteral("no\u00a0break")),
    };
    const QString path = session.dataFile(QStringLiteral("a.dat"), rows);
    session.drop({path});
    session.clickSubject(0);
    QCOMPARE(readFile(path), table(withNote, extended(rows)));
    // "re" occurs in both stories, so the search has matches to mark in the text on show while the
    // file must stay the same.
    QTest::keyClicks(session.widget<QLineEdit>("searchEdit"), QStringLiteral("re"));
    QCOMPARE(readFile(path), table(withNote, extended(rows)));

    session.clickStory(1);
    // QTextDocument::toPlainText() turns a no-break space into a plain one. A save built from that
    // alone would write an ordinary space here, so a real edit must keep U+00A0 as well.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    QCOMPARE(readFile(path),
             table(withNote, extended(withResponse(rows, 1, QStringLiteral("no\u00a0break!")))));
}

void TestCodingWorkflow::deletingTheActiveSubject()
{
    Session session;
    const QString single = session.dataFile(QStringLiteral("a.dat"), singleSubject);
    session.drop({single, session.dataFile(QStringLiteral("b.dat"), twoSubjects)});
    session.clickSubject(0);
    // Read after the click, since showing the subject has already added the note column.
    const QByteArray singleShown = readFile(single);

    // Given no answers, it is here to record any box that the deletions might raise.
    BoxAnswerer answerer;
    QTest::keyClick(session.dataView(), Qt::Key_Delete);
    QCOMPARE(session.widget<QGroupBox>("groupBoxDataView")->title(),
             QStringLiteral("Subjects (2):"));
    // The rows below move up, so row 0 is now subject 2, and it is opened without another click.
    QCOMPARE(session.dataView()->currentIndex().row(), 0);
    QCOMPARE(session.storyLabels(),
             (QStringList{QStringLiteral("story1"), QStringLiteral("story1")}));
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("first run"));
    // Deleting takes the subject out of the list and leaves its data file alone.
    QCOMPARE(readFile(single), singleShown);

    // Shift extends the selection from row 0 to row 1, so one key press removes both remaining
    // subjects.
    session.clickSubject(1, Qt::ShiftModifier);
    QTest::keyClick(session.dataView(), Qt::Key_Delete);
    QCOMPARE(session.widget<QGroupBox>("groupBoxDataView")->title(),
             QStringLiteral("Subjects (0):"));
    QVERIFY(!session.widget<QLineEdit>("searchEdit")->isVisible());
    QVERIFY(!session.widget<QTabWidget>("tabWidget")->isVisible());
    // The deleted subjects were left without being asked about.
    QCOMPARE(answerer.texts, QStringList());
}

// A save in place ended, the removal of its copy never reached the disk, and
// another program wrote the file since: a drop keeps that program's file, sets
// the copy aside and says so.
void TestCodingWorkflow::dropKeepsAFileChangedSinceAStaleInPlaceCopy()
{
    QTemporaryDir userData;
    // On Linux, Qt's per-user data location follows XDG_DATA_HOME. It is set before the Session
    // and the copy exist, so that they use the temporary directory and not the real user's data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    // A failing QVERIFY returns from the function at once, so the variable is cleared by a scope
    // guard rather than by a last statement.
    const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
    Session session;
    const QString path = session.dataFile(QStringLiteral("c.dat"), singleSubject);
    const QByteArray before = readFile(path);
    const QByteArray saved =
        table(header, withResponse(singleSubject, story1Row, QStringLiteral("saved =A1")));
    QString failure;
    // Leaves a copy behind as an interrupted save would: it holds the bytes from before the save
    // and knows those the save was to write.
    QVERIFY(InPlaceCopy(path, QFileInfo(path).canonicalFilePath()).keep(before, saved, &failure));
    {
        // Truncating and writing the same file plays the part of the save in place. The scope
        // closes the file, so the bytes are out before the next step.
        QFile inPlace(path);
        QVERIFY(inPlace.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(inPlace.write(saved), saved.size());
    }
    // Differs from both the old and the saved bytes, so the file can be recognised as neither the
    // state before the save nor its result.
    const QByteArray othersEdit = table(
        header, withResponse(singleSubject, story1Row, QStringLiteral("edited elsewhere =B2")));
    {
        // QSaveFile writes a temporary file and renames it over the path on commit, as many
        // editors do.
        QSaveFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write(othersEdit), othersEdit.size());
        QVERIFY(other.commit());
    }

    session.drop({path});
    QCOMPARE(readFile(path), othersEdit);
    auto *notice = session.widget<QLabel>("dataFileNoticeLabel");
    QVERIFY2(notice->text().contains(QStringLiteral("c.dat changed since a save that wrote it in "
                                                    "place, so it was left as it is")),
             qPrintable(notice->text()));
    const QDir copies(userData.filePath(QStringLiteral("Quillmar/in-place-copies")));
    // The copy is set aside under a new name instead of being deleted, and it still holds the
    // bytes from before the save.
    const QStringList kept = copies.entryList({QStringLiteral("*.kept-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(copies.filePath(kept.first())), before);
}

void TestCodingWorkflow::failedSaveStaysInTheStatusBar()
{
    // The test relies on a read-only file refusing writes, which does not hold for root.
    if (geteuid() == 0)
        QSKIP("root writes read-only files anyway");
    Session session;
    const QString single = session.dataFile(QStringLiteral("a.dat"), singleSubject);
    session.drop({single});
    session.clickSubject(0);
    auto *status = session.widget<QLabel>("saveStatusLabel");
    QVERIFY(!status->isVisible());

    // Showing the story saved it; that save is over before the file turns read-only.
    session.dataView()->dataModel()->finishSaves();
    const QFile::Permissions permissions = QFile::permissions(single);
    QVERIFY(QFile::setPermissions(single, QFile::ReadOwner | QFile::ReadUser));
    // The failed save must leave these bytes whole, neither truncated nor partly written.
    const QByteArray before = readFile(single);
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("x"));
    QCOMPARE(readFile(single), before);
    QVERIFY(status->isVisible());
    QVERIFY2(status->text().contains(QStringLiteral("a.dat")), qPrintable(status->text()));
    // Tests for a clearly red share in the text colour instead of one exact shade.
    QCOMPARE(status->palette().color(QPalette::WindowText).red() > 0x80, true);

    QVERIFY(QFile::setPermissions(single, permissions));
    // The x whose save failed is still in the editor, so the next good save writes both letters
    // and the file ends in "xy".
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("y"));
    // The save worker reports the good save once it is written.
    QTRY_VERIFY(!status->isVisible());
    QCOMPARE(readFile(single),
             table(withNote, extended(withResponse(singleSubject, story1Row,
                                                   QStringLiteral("A girl =A1 sings.xy")))));
}

void TestCodingWorkflow::dialogCodesHighlightAtOnce_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Cancel takes them back") << false;
    QTest::newRow("OK keeps them") << true;
}

void TestCodingWorkflow::dialogCodesHighlightAtOnce()
{
    QFETCH(bool, accepted);
    Session session;
    session.drop({session.dataFile(QStringLiteral("a.dat"), singleSubject)});
    session.clickSubject(0);
    // Position 7 in "A girl =A1 sings.", looked up before the dialog changes anything.
    const int code = session.responseEdit()->toPlainText().indexOf(QStringLiteral("=A1"));
    const auto inCodeColor = [](const QTextCharFormat &format) {
        return format.foreground().color() == QColor(AppConstants::defaultCodeColor);
    };
    // No legal codes are set yet, so =A1 must start out without the code colour; otherwise the
    // later checks would prove nothing.
    QVERIFY(!hasFormatAt(session.responseEdit(), code, 3, inCodeColor));

    bool highlightedWhileOpen = false;
    // The click on the settings button does not return while the modal dialog is open. The timer
    // is therefore set beforehand and fires inside the dialog's own event loop, where it types,
    // looks at the editor and closes the dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *codes = dialog->findChild<QLineEdit *>(QStringLiteral("legalCodes0"));
        QVERIFY(codes);
        QTest::keyClicks(codes, QStringLiteral("A1"));
        // Read before either button is pressed, so it shows the effect of typing alone. The flag
        // starts false and is checked outside, because a QVERIFY in the lambda returns only from
        // the lambda.
        highlightedWhileOpen = hasFormatAt(session.responseEdit(), code, 3, inCodeColor);
        // Despite its name, this button box holds both OK and Cancel.
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonCancel"));
        QVERIFY(buttons);
        QTest::mouseClick(
            buttons->button(accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    QTest::mouseClick(session.widget<QPushButton>("settingsButton"), Qt::LeftButton);
    QVERIFY(highlightedWhileOpen);
    // After OK the colour stays and the setting holds A1; after Cancel both the colour and the
    // setting are back as they were.
    QCOMPARE(hasFormatAt(session.responseEdit(), code, 3, inCodeColor), accepted);
    QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(0)).toString(),
             accepted ? QStringLiteral("A1") : QString());
}

void TestCodingWorkflow::searchFiltersAndMarks()
{
    Session session;
    session.drop({session.dataFile(QStringLiteral("a.dat"), singleSubject),
                  session.dataFile(QStringLiteral("b.dat"), twoSubjects)});
    session.clickSubject(0);
    // The text has "girl" in small letters, so a match also shows that the search ignores case.
    QTest::keyClicks(session.widget<QLineEdit>("searchEdit"), QStringLiteral("GIRL"));
    // Only subject 1 has the word in a response, so the rows of subjects 2 and 3 are hidden.
    QVERIFY(!session.dataView()->isRowHidden(0));
    QVERIFY(session.dataView()->isRowHidden(1));
    QVERIFY(session.dataView()->isRowHidden(2));
    const int found = session.responseEdit()->toPlainText().indexOf(QStringLiteral("girl"));
    // The mark must cover the four letters from position 2, as a background colour.
    QVERIFY(hasFormatAt(session.responseEdit(), found, 4, [](const QTextCharFormat &format) {
        return format.background().color() == QColor(Qt::yellow);
    }));
}

void TestCodingWorkflow::pastedValuesShowAtOnce()
{
    Session session;
    const QString single = session.dataFile(QStringLiteral("a.dat"), singleSubject);
    session.drop({single});
    session.clickSubject(0);
    auto *tabs = session.widget<QTabWidget>("tabWidget");
    tabs->setCurrentWidget(session.widget<QWidget>("TabTextExport"));
    {
        // Copying raises one box, closed with Enter; the paste further down does the same with its
        // own answerer.
        BoxAnswerer answerer({Qt::Key_Enter});
        QTest::mouseClick(session.widget<QPushButton>("buttonCopyAllToClipboard"), Qt::LeftButton);
        QCOMPARE(answerer.texts.size(), 1);
    }
    QString text = QGuiApplication::clipboard()->text();
    QVERIFY(text.contains(QStringLiteral("A girl =A1 sings.")));
    // Just the response is changed within the copied text, so its layout is still what the paste
    // expects. replace() edits the string in place and returns it.
    QGuiApplication::clipboard()->setText(
        text.replace(QStringLiteral("A girl =A1 sings."), QStringLiteral("A boy =A2 sings.")));
    {
        BoxAnswerer answerer({Qt::Key_Enter});
        QTest::mouseClick(session.widget<QPushButton>("buttonPasteFromClipboard"), Qt::LeftButton);
        QCOMPARE(answerer.texts.size(), 1);
    }
    tabs->setCurrentWidget(session.widget<QWidget>("tabCoding"));
    // The editor must show the pasted text without the subject or story being clicked again.
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("A boy =A2 sings."));

    // If the editor or its saved state still held the old response, this key would write it back
    // over the pasted one.
    Session::typeAtEnd(session.responseEdit(), QStringLiteral("!"));
    QCOMPARE(readFile(single),
             table(withNote, extended(withResponse(singleSubject, story1Row,
                                                   QStringLiteral("A boy =A2 sings.!")))));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCodingWorkflow)
#include "tst_codingworkflow.moc"
