/*
 * Types into a coding window and watches the list of codes that opens under the editor. A Session
 * is filled with settings, showStory() loads one story and puts the cursor at its end, and type()
 * and press() then send keys to whichever widget would get them. The tests read the list through
 * the editor's completer and compare the editor's text, in one case also the data file.
 */
#include "codingwindowtesting.h"
#include "core/settings/settingskeys.h"

#include <QAbstractItemView>
#include <QCompleter>

using namespace CodingWindowTesting;

namespace {

// Groups 0 and 1 get codes, and just group 1 gets a colour, which the first test looks for on
// =ach1. The syntax is left at its default.
QMap<QString, QVariant> motiveSettings()
{
    return {
        {SettingsKeys::legalCodes(0).key, QStringLiteral("aff1 aff2")},
        {SettingsKeys::legalCodes(1).key, QStringLiteral("ach1")},
        {SettingsKeys::codeColor(1).key, QStringLiteral("#0000ff")},
    };
}

const QList<QStringList> oneStory = {
    row(QStringLiteral("1"), QStringLiteral("story1"), QStringLiteral("He wins")),
};

// Where the keyboard sends a key: to the open popup, else to the focused widget.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

void type(const QString &text)
{
    // The target is looked up again for each character, because a typed "=" can open the list and
    // the next character must then go to the popup.
    for (const QChar c : text)
        QTest::keyClicks(keyTarget(), QString(c));
}

void press(Qt::Key key)
{
    QTest::keyClick(keyTarget(), key);
}

} // namespace

class TestCodeCompleter : public QObject
{
    Q_OBJECT

private slots:
    void enterInsertsTheChosenCode();
    void tabInserts();
    void escapeCloses();
    void noLegalCodesNoList();

private:
    // Returns the path so that a test can read the file back after typing.
    static QString showStory(Session &session)
    {
        const QString path = session.dataFile(QStringLiteral("a.iqdat"), oneStory);
        session.drop({path});
        session.clickSubject(0);
        ResponseEdit *editor = session.responseEdit();
        // keyTarget() falls back to the focused widget, so without focus here the typed text would
        // not reach the editor.
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End);
        return path;
    }

    // The result of findChild() is used at once, so the editor must own a completer even when
    // there are no legal codes.
    static QAbstractItemView *list(Session &session)
    {
        // The list is a window of its own, kept by the editor's completer.
        return session.responseEdit()->findChild<QCompleter *>()->popup();
    }

    // Reads the model of the popup, which holds the rows left after filtering by the typed text,
    // not the full list of codes.
    static QStringList shownCodes(Session &session)
    {
        QStringList codes;
        const QAbstractItemModel *model = list(session)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            codes.append(model->index(row, 0).data().toString());
        return codes;
    }
};

void TestCodeCompleter::enterInsertsTheChosenCode()
{
    Session session(motiveSettings());
    const QString path = showStory(session);

    type(QStringLiteral(" ="));
    QVERIFY(list(session)->isVisible());
    QCOMPARE(shownCodes(session), (QStringList{QStringLiteral("=aff1"), QStringLiteral("=aff2"),
                                               QStringLiteral("=ach1")}));
    // Row 2 is =ach1, the code of group 1.
    QCOMPARE(list(session)->model()->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::blue));
    type(QStringLiteral("af"));
    QCOMPARE(shownCodes(session), (QStringList{QStringLiteral("=aff1"), QStringLiteral("=aff2")}));
    // One Down reaches =aff2, the second row, so the first row has to be current already when the
    // list is shown.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QVERIFY(!list(session)->isVisible());
    // The chosen code replaces the typed "=af" instead of being added behind it.
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins =aff2"));
    // The new text is in the file although the test never asks for a save.
    QCOMPARE(readFile(path),
             table(withNote, extended({row(QStringLiteral("1"), QStringLiteral("story1"),
                                           QStringLiteral("He wins =aff2"))})));

    // Typing on after a code opens nothing.
    type(QStringLiteral(" x"));
    QVERIFY(!list(session)->isVisible());
}

void TestCodeCompleter::tabInserts()
{
    Session session(motiveSettings());
    showStory(session);
    type(QStringLiteral(" =ac"));
    QCOMPARE(shownCodes(session), QStringList{QStringLiteral("=ach1")});
    // Tab takes the current row without a Down before it and must not move the focus or insert a
    // tab character.
    press(Qt::Key_Tab);
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins =ach1"));
    QVERIFY(!list(session)->isVisible());
}

void TestCodeCompleter::escapeCloses()
{
    Session session(motiveSettings());
    showStory(session);
    type(QStringLiteral(" =a"));
    QVERIFY(list(session)->isVisible());
    press(Qt::Key_Escape);
    QVERIFY(!list(session)->isVisible());
    // Escape closes the list and leaves the typed characters alone.
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins =a"));
    // No code starts so: the list stays shut.
    type(QStringLiteral("x"));
    QVERIFY(!list(session)->isVisible());
}

void TestCodeCompleter::noLegalCodesNoList()
{
    Session session;
    showStory(session);
    type(QStringLiteral(" =a"));
    // With no codes to offer the list stays shut, so the keys keep going to the editor.
    QVERIFY(!list(session)->isVisible());
    QCOMPARE(session.responseEdit()->toPlainText(), QStringLiteral("He wins =a"));
}

QTEST_MAIN(TestCodeCompleter)
#include "tst_codecompleter.moc"
