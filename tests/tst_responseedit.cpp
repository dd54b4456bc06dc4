/*
 * Checks an editor that holds a response as one single line. Keys that would break the line or
 * insert a tab leave the text alone and go on to the parent widget, while line breaks and tabs in
 * pasted or dropped text become blanks. For each test init shows a window with a fresh editor
 * holding "ab" and the cursor behind it. A recorder on the window notes the keys that the editor
 * passes on.
 */
#include "gui/coding/responseedit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records the keys that reach the watched widget, before it acts on them.
class KeyRecorder : public QObject
{
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // False lets the event go on to the widget, so recording changes nothing.
        return false;
    }
};

} // namespace

class TestResponseEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void paste_data();
    void paste();
    void pasteReplacesTheSelection();
    void dropInsertsOneLine();

private:
    QWidget *window = nullptr;
    // Owned by the window and deleted with it.
    ResponseEdit *editor = nullptr;
    KeyRecorder parentKeys;
};

void TestResponseEdit::init()
{
    window = new QWidget;
    // The recorder lives as long as the test object, so the keys of the row before have to go.
    parentKeys.keys.clear();
    // The filter sits on the window, not on the editor: Qt hands a key press on to the parent when
    // the widget with the focus ignores it, so just those keys are recorded.
    window->installEventFilter(&parentKeys);
    editor = new ResponseEdit(window);
    editor->setAcceptRichText(false);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(editor);
    window->show();
    // The window has to be on the screen before its editor can take the focus and the key presses.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    editor->setFocus();
    editor->setPlainText(QStringLiteral("ab"));
    editor->moveCursor(QTextCursor::End);
}

void TestResponseEdit::cleanup()
{
    delete window;
    window = nullptr;
    editor = nullptr;
}

// The text "ab" stays as it is for the keys meant for the parent. The last two rows are the
// contrast: keys that the editor uses itself and that must not reach the parent.
void TestResponseEdit::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("reachesParent");

    const QString tab = QStringLiteral("\t");
    // The press carries "\r" as its text, so the row also shows that this text is not inserted.
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                            << QStringLiteral("\r") << QStringLiteral("ab") << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                           << QStringLiteral("\r") << QStringLiteral("ab") << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << QStringLiteral("\r") << QStringLiteral("ab") << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << tab
                         << QStringLiteral("ab") << true;
    QTest::newRow("Shift+Tab as Tab with Shift")
        << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << tab
        << QStringLiteral("ab") << true;
    // Windows sends Shift+Tab as Backtab carrying a tab as its text.
    QTest::newRow("Shift+Tab as Backtab with a tab")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << tab
        << QStringLiteral("ab") << true;
    QTest::newRow("Shift+Tab as Backtab")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString()
        << QStringLiteral("ab") << true;
    QTest::newRow("letter") << int(Qt::Key_C) << Qt::KeyboardModifiers() << QStringLiteral("c")
                            << QStringLiteral("abc") << false;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << QString()
                               << QStringLiteral("a") << false;
}

void TestResponseEdit::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, expected);
    QFETCH(bool, reachesParent);

    // Built by hand so that a row can pair any key with any text, such as Backtab with a tab.
    // sendEvent returns after the event has been handled, so the result can be checked at once.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
    QApplication::sendEvent(editor, &press);
    QCOMPARE(editor->toPlainText(), expected);
    QCOMPARE(parentKeys.keys.contains(key), reachesParent);
}

void TestResponseEdit::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");

    // CR LF counts as one break and gives one blank, as do LF and CR alone.
    QTest::newRow("three lines: LF, CR LF, CR")
        << QStringLiteral("one\ntwo\r\nthree\rfour") << QStringLiteral("abone two three four");
    // The tab at the end becomes a blank too and is not trimmed.
    QTest::newRow("tabs") << QStringLiteral("x\ty\t") << QStringLiteral("abx y ");
    // The next-line character, the vertical tab and the form feed are replaced in the same way.
    QTest::newRow("unicode line separators")
        << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff") << QStringLiteral("aba b c d e f");
    QTest::newRow("markdown stays as typed")
        << QStringLiteral("**bold** _x_") << QStringLiteral("ab**bold** _x_");
}

void TestResponseEdit::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    // The clipboard takes ownership of this object, so it is not deleted here.
    auto *mime = new QMimeData;
    // Offers the same text as markdown as well; the plain text has to be the one that is pasted,
    // with its asterisks.
    mime->setData(QStringLiteral("text/markdown"), clipboard.toUtf8());
    mime->setText(clipboard);
    QGuiApplication::clipboard()->setMimeData(mime);
    // Set up after the editor has its text, so it counts the changes of the paste alone.
    QSignalSpy changes(editor, &QTextEdit::textChanged);

    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(editor->toPlainText(), expected);
    // A single block means that no paragraph break got in.
    QCOMPARE(editor->document()->blockCount(), 1);
    // One signal means that the text goes in already cleaned, not pasted first and corrected
    // afterwards.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(editor->textCursor().position(), expected.size());
}

void TestResponseEdit::pasteReplacesTheSelection()
{
    editor->setPlainText(QStringLiteral("one two three"));
    QTextCursor cursor = editor->textCursor();
    // Positions 4 to 7 of "one two three" select the word two.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("2\r\n2"));

    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(editor->toPlainText(), QStringLiteral("one 2 2 three"));
    // The pasted "2 2" is three characters long, so the cursor ends at 4 + 3 = 7.
    QCOMPARE(editor->textCursor().position(), 7);
}

void TestResponseEdit::dropInsertsOneLine()
{
    // In an empty text there is one place for the drop to land, whatever the point.
    editor->clear();
    QMimeData mime;
    mime.setText(QStringLiteral("first\r\nsecond\tthird"));
    const QPoint position = editor->viewport()->rect().center();
    // A drag enters before it drops, and the widget has to accept it first. Both events go to the
    // viewport, the part of a text edit that lies under the mouse.
    QDragEnterEvent enter(position, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(position, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
    QCOMPARE(editor->toPlainText(), QStringLiteral("first second third"));
}

QTEST_MAIN(TestResponseEdit)
#include "tst_responseedit.moc"
