/*
 * Drives the Settings dialog as a user would, by keys and clicks, and compares three things: what
 * its widgets show, what shownCodes() hands out while it is open, and what the store holds after
 * OK. init() gives each test a new directory and an AppSettings on it, which tests and dialog
 * reach through appSettings(). Widgets are found by object name. A helper that answers a modal
 * dialog has to be set up before the call that opens it, since that call returns only once the
 * dialog is closed.
 */
#include "core/coding/sentencerule.h"
#include "core/coding/settingssnapshot.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/settings/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QColor defaultColor()
{
    return QColor(AppConstants::defaultCodeColor);
}

// A missing name ends the whole run through qFatal, so callers use the result without a null
// check. QVERIFY would not do here, as it returns without a value.
template<typename T>
T *child(const QWidget &dialog, const QString &name)
{
    T *widget = dialog.findChild<T *>(name);
    if (!widget)
        qFatal("no widget named %s", qPrintable(name));
    return widget;
}

// Groups count from 0 in object names and settings keys, but from 1 in the names shown: group 2
// appears as "Group 3".
QLineEdit *legalCodesEdit(const QWidget &dialog, int group)
{
    return child<QLineEdit>(dialog, QStringLiteral("legalCodes%1").arg(group));
}

QColor textColor(const QLineEdit *edit, QPalette::ColorGroup group = QPalette::Active)
{
    return edit->palette().color(group, QPalette::Text);
}

// Presses the dialog's OK button, which stores what it shows.
void pressOk(const Settings &dialog)
{
    // The box that holds both OK and Cancel goes by the name buttonCancel. click() also works on a
    // dialog that was never shown.
    child<QDialogButtonBox>(dialog, QStringLiteral("buttonCancel"))
        ->button(QDialogButtonBox::Ok)
        ->click();
}

// Runs answer on the modal dialog of type T as soon as it is open.
template<typename T>
void whenModal(std::function<void(T *)> answer)
{
    // The caller is blocked while the modal dialog runs, so the answer has to come from a timer,
    // which fires inside the dialog's own event loop.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // The cast gives null while no modal dialog is open or one of another type is, and polling
        // goes on.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, so that events handled during the answer cannot
            // start it again. deleteLater is used because the timer is still delivering this very
            // signal.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

struct ColorDialogSeen
{
    QString title;
    QColor initial;
    // Starts as true, so a check for a non-native dialog fails if no dialog was ever answered.
    bool nativeDialog = true;
};

// Answers the next colour dialog with choice, or cancels it when choice is invalid.
void answerColorDialog(const QColor &choice, ColorDialogSeen *seen)
{
    // The choice is copied, but seen is kept as a pointer and filled in later, so it must live
    // until the dialog has been answered.
    whenModal<QColorDialog>([choice, seen](QColorDialog *dialog) {
        seen->title = dialog->windowTitle();
        // Read before the choice is set below; afterwards it would no longer be the colour the
        // dialog opened with.
        seen->initial = dialog->currentColor();
        seen->nativeDialog = !dialog->testOption(QColorDialog::DontUseNativeDialog);
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStoreGetsTheDialogKeys();
    void storedValuesAreShown();
    void onlyOkStores_data();
    void onlyOkStores();
    void startAndLanguageAreStoredOnceChanged();
    void typingCodesShowsEveryKeystroke();
    void warnsOfACodeInSeveralGroups();
    void warnsOfASlowPattern_data();
    void warnsOfASlowPattern();
    void colourChosenInTheColourDialog();
    void cancelledColourDialogChangesNothing();
    void unknownField_data();
    void unknownField();
    void valueOfAnotherTypeShowsTheDefault();
    void groupNamesAreStoredAsTyped();
    void colourButtonsShowTheirColour();
    void scoringRuleIsStoredWhenChosen();
    void wordCountMethodIsStoredWhenChosen();

private:
    QString settingsPath() const { return dir->filePath(QStringLiteral("settings.ini")); }

    // Declared before settings, so it is destroyed after it, in the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> dir;
    // Tests and dialog reach the store through appSettings(), so a test that needs another
    // AppSettings on the file first resets this one.
    std::unique_ptr<AppSettings> settings;
};

// Qt Test calls this before each test function and again for each row of its data, so no stored
// value passes from one to the next.
void TestSettings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    settings = std::make_unique<AppSettings>(settingsPath());
}

void TestSettings::cleanup()
{
    // The store goes before the directory that holds its file. Resetting is harmless where a test
    // has already done so.
    settings.reset();
    dir.reset();
}

void TestSettings::freshStoreGetsTheDialogKeys()
{
    {
        // The block ends the dialog's life before the store it works on is closed below.
        Settings dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        QVERIFY(!dialog.windowIcon().pixmap(QSize(16, 16)).isNull());
        QCOMPARE(dialog.size(), QSize(579, 480));
        QCOMPARE(child<QTabWidget>(dialog, QStringLiteral("tabWidget"))->currentIndex(), 0);
        QVERIFY(child<QCheckBox>(dialog, QStringLiteral("checkSortTrials_2"))->isChecked());
        auto *filterRow = child<QComboBox>(dialog, QStringLiteral("filterRow"));
        QStringList fields;
        for (int i = 0; i < filterRow->count(); ++i)
            fields << filterRow->itemText(i);
        // Compares the order of the fields as well as their names, since the list is built by
        // index.
        QCOMPARE(fields, AppConstants::requiredFields);
        QCOMPARE(filterRow->currentText(), QStringLiteral("trialcode"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("filterRegExp"))->text(),
                 QStringLiteral("story*"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("codeSyntaxRegExp"))->text(),
                 QStringLiteral("=[code]"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("wordCountEdit"))->text(),
                 QStringLiteral("nicht"));
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("exportCodeEdit"))->text(),
                 QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("labelExportCodes"))->text(),
                 QStringLiteral("<b>[date], [time], [subject], [blocknum], [trialnum], "
                                "[blockcode], [trialcode], [response]</b>"));
        for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
            QVERIFY(legalCodesEdit(dialog, group)->text().isEmpty());
            QCOMPARE(textColor(legalCodesEdit(dialog, group)), defaultColor());
        }
        // OK on an untouched dialog writes the defaults it shows, which the key list below spells
        // out.
        pressOk(dialog);
    }
    // Closed before the file is read directly and before another AppSettings takes over.
    settings.reset();

    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // No colour was chosen, so no colour key may be written, not even with the default.
    QVERIFY(!file.readAll().contains("codeColor"));

    AppSettings reopened(settingsPath());
    // The list is complete. Settings such as the language, the sentence rule, the word count
    // method and the group names have no key here, as they are stored once they are changed.
    QStringList expectedKeys = {
        QStringLiteral("codes/codeSyntax"),   QStringLiteral("export/code"),
        QStringLiteral("general/sortTrials"), QStringLiteral("rowFilter/field"),
        QStringLiteral("rowFilter/regExp"),   QStringLiteral("wordCount/words"),
    };
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        expectedKeys << SettingsKeys::legalCodes(group).key;
    // Both lists are sorted, so the comparison does not depend on the order in which the store
    // returns its keys.
    expectedKeys.sort();
    QStringList keys = appSettings()->allKeys();
    keys.sort();
    QCOMPARE(keys, expectedKeys);

    QCOMPARE(appSettings()->value(SettingsKeys::sortTrials).toBool(), true);
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterField).toString(),
             QStringLiteral("trialcode"));
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
             QStringLiteral("story*"));
    QCOMPARE(appSettings()->value(SettingsKeys::codeSyntax).toString(), QStringLiteral("=[code]"));
    QCOMPARE(appSettings()->value(SettingsKeys::words).toString(), QStringLiteral("nicht"));
    QCOMPARE(appSettings()->value(SettingsKeys::exportCode).toString(),
             QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt"));
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(group)).toString(), QString());
}

void TestSettings::storedValuesAreShown()
{
    appSettings()->setValue(SettingsKeys::sortTrials, false);
    // The two blanks between the codes have to come back as they are; the field shows the stored
    // text, not a list joined anew.
    appSettings()->setValue(SettingsKeys::legalCodes(4), QStringLiteral("aff1  pow2"));
    appSettings()->setValue(SettingsKeys::codeColor(4), QStringLiteral("red"));
    // A default colour that is stored explicitly differs from none at all: after OK, group 5 keeps
    // its key and group 6 still has none.
    appSettings()->setValue(SettingsKeys::codeColor(5), AppConstants::defaultCodeColor);

    Settings dialog;
    QVERIFY(!child<QCheckBox>(dialog, QStringLiteral("checkSortTrials_2"))->isChecked());
    QCOMPARE(legalCodesEdit(dialog, 4)->text(), QStringLiteral("aff1  pow2"));
    // A palette holds a colour for each state of a widget, so setting just the active one would
    // change the text colour when the window loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(textColor(legalCodesEdit(dialog, 4), group), QColor(Qt::red));
    // Opening the dialog alone does not rewrite the value. That comes with OK below.
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(4)).toString(), QStringLiteral("red"));
    pressOk(dialog);
    // Stored colours are written back in the form QColor::name() gives.
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(4)).toString(),
             QStringLiteral("#ff0000"));
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(5)).toString(),
             AppConstants::defaultCodeColor);
    QVERIFY(!appSettings()->contains(SettingsKeys::codeColor(6)));
}

void TestSettings::onlyOkStores_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("stored");
    QTest::newRow("OK") << QStringLiteral("ok") << true;
    QTest::newRow("Cancel") << QStringLiteral("cancel") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("closed") << QStringLiteral("close") << false;
}

// Cancel and every other way out but OK leave the settings file as it was.
void TestSettings::onlyOkStores()
{
    QFETCH(QString, closing);
    QFETCH(bool, stored);
    // Brings the file up to date, so that a later difference can only come from the dialog.
    appSettings()->sync();
    QFile file(settingsPath());
    // The file may not exist yet on a new store; it then counts as empty, both here and after the
    // dialog.
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    auto *dialog = new Settings;
    QSignalSpy codesChanged(dialog, &Settings::codesChanged);
    // Set up before exec(), which blocks until one of the ways out below has closed the dialog.
    whenModal<Settings>([closing](Settings *shown) {
        auto *regExp = child<QLineEdit>(*shown, QStringLiteral("filterRegExp"));
        regExp->selectAll();
        QTest::keyClicks(regExp, QStringLiteral("tale\\d"));
        // The box is checked by default, so one press of the space bar unchecks it.
        QTest::keyClick(child<QCheckBox>(*shown, QStringLiteral("checkSortTrials_2")),
                        Qt::Key_Space);
        QTest::keyClicks(legalCodesEdit(*shown, 0), QStringLiteral("aff1"));
        auto *buttons = child<QDialogButtonBox>(*shown, QStringLiteral("buttonCancel"));
        if (closing == QLatin1String("ok"))
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (closing == QLatin1String("cancel"))
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (closing == QLatin1String("escape"))
            QTest::keyClick(legalCodesEdit(*shown, 0), Qt::Key_Escape);
        else
            shown->close();
    });
    QCOMPARE(dialog->exec(), int(stored ? QDialog::Accepted : QDialog::Rejected));
    // One signal for each of the four characters of "aff1". The row filter, the check box and the
    // closing add none.
    QCOMPARE(codesChanged.count(), 4);
    // Deleted before the store is checked, so a write made on destruction would be noticed too.
    delete dialog;

    if (stored) {
        QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
                 QStringLiteral("tale\\d"));
        QCOMPARE(appSettings()->value(SettingsKeys::sortTrials).toBool(), false);
        QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(0)).toString(),
                 QStringLiteral("aff1"));
        return;
    }
    // The store was empty before, so without OK not even the defaults may be written.
    QVERIFY(appSettings()->allKeys().isEmpty());
    appSettings()->sync();
    const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QCOMPARE(after, before);
}

void TestSettings::startAndLanguageAreStoredOnceChanged()
{
    {
        Settings dialog;
        auto *reopen = child<QCheckBox>(dialog, QStringLiteral("checkReopenLastSession"));
        auto *language = child<QComboBox>(dialog, QStringLiteral("languageCombo"));
        QVERIFY(reopen->isChecked());
        QCOMPARE(language->currentText(), QStringLiteral("System"));
        QCOMPARE(language->count(), 3);
        // Both changes start from the defaults, a checked box and "System", so OK has something to
        // store for each.
        QTest::keyClick(reopen, Qt::Key_Space);
        language->setCurrentIndex(language->findText(QStringLiteral("Deutsch")));
        pressOk(dialog);
    }
    QCOMPARE(appSettings()->value(SettingsKeys::reopenLastSession).toBool(), false);
    QCOMPARE(appSettings()->value(SettingsKeys::language).toString(), QStringLiteral("de"));

    // Back to the defaults: the keys stay, now holding the defaults.
    {
        Settings dialog;
        auto *reopen = child<QCheckBox>(dialog, QStringLiteral("checkReopenLastSession"));
        auto *language = child<QComboBox>(dialog, QStringLiteral("languageCombo"));
        QVERIFY(!reopen->isChecked());
        QCOMPARE(language->currentText(), QStringLiteral("Deutsch"));
        QTest::keyClick(reopen, Qt::Key_Space);
        // Index 0 is the "System" entry, as the stored value "system" below confirms.
        language->setCurrentIndex(0);
        pressOk(dialog);
    }
    QCOMPARE(appSettings()->value(SettingsKeys::reopenLastSession).toBool(), true);
    QCOMPARE(appSettings()->value(SettingsKeys::language).toString(), QStringLiteral("system"));
}

// Every keystroke shows in the codes the dialog hands out; the store takes
// them with OK, also when emptied.
void TestSettings::typingCodesShowsEveryKeystroke()
{
    Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy codesChanged(&dialog, &Settings::codesChanged);
    QLineEdit *edit = legalCodesEdit(dialog, 2);

    const QString typed = QStringLiteral("A1 B2");
    // Follows "A1 B2" through its five keys: after "A1 " the codes are {A1}, after "A1 B" they are
    // {A1, B}. The blank changes no code but is signalled all the same.
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(edit, typed.mid(i, 1));
        QCOMPARE(dialog.shownCodes().legalCodes(2),
                 typed.left(i + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        QCOMPARE(codesChanged.count(), i + 1);
    }
    // The codes are handed out from the fields while the store still has no key for the group.
    QVERIFY(!appSettings()->contains(SettingsKeys::legalCodes(2)));

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(dialog.shownCodes().legalCodes(2), QStringList());
    // Deleting the selection is one change, which makes 6 signals after the five keys.
    QCOMPARE(codesChanged.count(), typed.size() + 1);
    pressOk(dialog);
    // An emptied code list keeps its key with an empty value, whereas an emptied group name loses
    // its key, as groupNamesAreStoredAsTyped checks.
    QVERIFY(appSettings()->contains(SettingsKeys::legalCodes(2)));
    QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(2)).toString(), QString());
}

void TestSettings::warnsOfACodeInSeveralGroups()
{
    // Group 0 has no name and so appears in the warning as "Group 1", next to the named group
    // "Power".
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("ach1 ach2"));
    appSettings()->setValue(SettingsKeys::groupName(3), QStringLiteral("Power"));
    Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = child<QTabWidget>(dialog, QStringLiteral("tabWidget"));
    QTabBar *tabBar = tabs->tabBar();
    // isVisible() is false for anything on a tab that is not in front, so the codes tab has to be
    // opened before the warning's visibility means something.
    QTest::mouseClick(
        tabBar, Qt::LeftButton, Qt::NoModifier,
        tabBar->tabRect(tabs->indexOf(child<QWidget>(dialog, QStringLiteral("tabCodes"))))
            .center());
    auto *warning = child<QLabel>(dialog, QStringLiteral("labelCodesInSeveralGroups"));
    QVERIFY(legalCodesEdit(dialog, 3)->isVisible());
    QVERIFY(!warning->isVisible());

    QTest::keyClicks(legalCodesEdit(dialog, 3), QStringLiteral("pow1 ach2"));
    QVERIFY(warning->isVisible());
    // Of "pow1 ach2", only ach2 is also listed in group 0, so pow1 is not named.
    QCOMPARE(warning->text(),
             QStringLiteral("Listed in several groups: ach2 (Group 1, Power). Each of the groups "
                            "counts such a code; the scorer agreement's Overall counts it once."));

    // Turns "ach2" into "ach", which no other group lists, so the warning goes at once.
    QTest::keyClick(legalCodesEdit(dialog, 3), Qt::Key_Backspace);
    QVERIFY(!warning->isVisible());
}

void TestSettings::warnsOfASlowPattern_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pattern");
    // An empty warning means that the label must stay hidden.
    QTest::addColumn<QString>("warning");

    QTest::newRow("alternation under repetition in the syntax")
        << "tabCodes"
        << "codeSyntaxRegExp"
        << "(a|aa)+[code]"
        << "The code syntax \"(a|aa)+[code]\" takes more than 200 ms on a test text.";
    QTest::newRow("back-reference in the row filter")
        << "tabGeneral"
        << "filterRegExp"
        << "(a+)+\\1$"
        << "The row filter \"(a+)+\\1$\" takes more than 200 ms on a test text.";
    QTest::newRow("normal syntax") << "tabCodes"
                                   << "codeSyntaxRegExp"
                                   << "\\[[code]\\]" << QString();
    QTest::newRow("normal row filter") << "tabGeneral"
                                       << "filterRegExp"
                                       << "^story[0-9]$" << QString();
}

// Checked when the scorer leaves the field, not at every keystroke.
void TestSettings::warnsOfASlowPattern()
{
    QFETCH(QString, tab);
    QFETCH(QString, edit);
    QFETCH(QString, pattern);
    QFETCH(QString, warning);
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("x y"));
    Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = child<QTabWidget>(dialog, QStringLiteral("tabWidget"));
    QTabBar *tabBar = tabs->tabBar();
    QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier,
                      tabBar->tabRect(tabs->indexOf(child<QWidget>(dialog, tab))).center());
    auto *label = child<QLabel>(dialog, QStringLiteral("labelSlowPatterns"));
    QVERIFY(!label->isVisible());

    auto *field = child<QLineEdit>(dialog, edit);
    QTest::mouseClick(field, Qt::LeftButton);
    // Tab has to leave this very field for the check to run, so the test waits until the field
    // really has the focus.
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, pattern);
    // The full pattern is typed, but the field still has the focus, so nothing has been checked
    // yet.
    QVERIFY(!label->isVisible());
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(label->isVisible(), !warning.isEmpty());
    if (!warning.isEmpty()) {
        // The label's text goes on after the sentence in the table, so just its start is compared.
        QVERIFY2(label->text().startsWith(warning), qPrintable(label->text()));
        QVERIFY(label->text().contains(QStringLiteral("Nested repetition or back-references")));
    }
}

void TestSettings::colourChosenInTheColourDialog()
{
    {
        Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy codesChanged(&dialog, &Settings::codesChanged);
        auto *button = child<QPushButton>(dialog, QStringLiteral("codeColor1"));
        QCOMPARE(button->text(), QStringLiteral("Color"));

        ColorDialogSeen seen;
        // Has to precede the click, which returns only after the colour dialog has been answered.
        answerColorDialog(Qt::red, &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(seen.title, QStringLiteral("Select Color"));
        QVERIFY(!seen.nativeDialog);
        // With no stored colour, the dialog opens on the default.
        QCOMPARE(seen.initial, defaultColor());
        // The choice shows at once in shownCodes() and in the field's text colour, while the store
        // waits for OK.
        QCOMPARE(dialog.shownCodes().codeColor(1), QStringLiteral("#ff0000"));
        QVERIFY(!appSettings()->contains(SettingsKeys::codeColor(1)));
        QCOMPARE(textColor(legalCodesEdit(dialog, 1)), QColor(Qt::red));
        QCOMPARE(codesChanged.count(), 1);
        pressOk(dialog);
        QCOMPARE(appSettings()->value(SettingsKeys::codeColor(1)).toString(),
                 QStringLiteral("#ff0000"));
    }
    {
        // Back to the default grey: the group keeps a stored colour from now on.
        Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy codesChanged(&dialog, &Settings::codesChanged);
        ColorDialogSeen seen;
        answerColorDialog(defaultColor(), &seen);
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("codeColor1")), Qt::LeftButton);
        QCOMPARE(seen.initial, QColor(Qt::red));
        // Going back to the default is a change like any other and is signalled once.
        QCOMPARE(codesChanged.count(), 1);
        pressOk(dialog);
        QCOMPARE(appSettings()->value(SettingsKeys::codeColor(1)).toString(),
                 AppConstants::defaultCodeColor);
    }
    // A new dialog reads the colour from the store, so this checks the whole way there and back.
    Settings reopened;
    QCOMPARE(textColor(legalCodesEdit(reopened, 1)), defaultColor());
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(1)).toString(),
             AppConstants::defaultCodeColor);
}

void TestSettings::cancelledColourDialogChangesNothing()
{
    appSettings()->setValue(SettingsKeys::codeColor(3), QStringLiteral("#0000ff"));
    Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy codesChanged(&dialog, &Settings::codesChanged);

    ColorDialogSeen seen;
    // An invalid colour makes the helper cancel. Each call answers one dialog, so it is repeated
    // for the second button.
    answerColorDialog(QColor(), &seen);
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("codeColor2")), Qt::LeftButton);
    answerColorDialog(QColor(), &seen);
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("codeColor3")), Qt::LeftButton);

    // The second dialog has overwritten seen, so this is the stored blue of group 3.
    QCOMPARE(seen.initial, QColor(Qt::blue));
    QVERIFY(!appSettings()->contains(SettingsKeys::codeColor(2)));
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(3)).toString(),
             QStringLiteral("#0000ff"));
    QCOMPARE(textColor(legalCodesEdit(dialog, 3)), QColor(Qt::blue));
    QCOMPARE(codesChanged.count(), 0);
}

void TestSettings::unknownField_data()
{
    QTest::addColumn<QString>("storedField");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QString>("expectedStored");

    // The index is the field's place in the combo box, counted from 0.
    QTest::newRow("known field") << QStringLiteral("blockcode") << 5 << QStringLiteral("blockcode");
    // The comparison respects case, so "Trialcode" does not select trialcode. Nothing is selected
    // then, and not the default either.
    QTest::newRow("other case") << QStringLiteral("Trialcode") << -1 << QString();
    QTest::newRow("not a required field") << QStringLiteral("latency") << -1 << QString();
    QTest::newRow("empty") << QString() << -1 << QString();
}

void TestSettings::unknownField()
{
    QFETCH(QString, storedField);
    QFETCH(int, expectedIndex);
    QFETCH(QString, expectedStored);

    appSettings()->setValue(SettingsKeys::rowFilterField, storedField);
    {
        Settings dialog;
        auto *filterRow = child<QComboBox>(dialog, QStringLiteral("filterRow"));
        QCOMPARE(filterRow->currentIndex(), expectedIndex);
        QCOMPARE(filterRow->currentText(), expectedStored);
        pressOk(dialog);
    }
    // OK writes the empty selection over the unknown field; the key itself stays.
    QVERIFY(appSettings()->contains(SettingsKeys::rowFilterField));
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterField).toString(), expectedStored);
}

void TestSettings::valueOfAnotherTypeShowsTheDefault()
{
    // The store is closed while the file is written directly, and a new one then reads the values
    // as they stand there.
    settings.reset();
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // None of the three values is read as a plain string: @Rect and @Size give a rectangle and
        // a size, and the unquoted comma makes "ach, aff" a list.
        file.write("[rowFilter]\nregExp=@Rect(1 2 3 4)\n"
                   "[codes]\nlegalCodes1=ach, aff\ngroupName2=@Size(1 2)\n");
    }
    settings = std::make_unique<AppSettings>(settingsPath());
    // The messages have to be announced before the dialog reads the values. Qt Test fails the test
    // if one of them does not appear.
    QTest::ignoreMessage(QtWarningMsg, "ignored setting rowFilter/regExp");
    QTest::ignoreMessage(QtWarningMsg, "ignored setting codes/legalCodes1");
    QTest::ignoreMessage(QtWarningMsg, "ignored setting codes/groupName2");
    {
        Settings dialog;
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("filterRegExp"))->text(),
                 QStringLiteral("story*"));
        QCOMPARE(legalCodesEdit(dialog, 1)->text(), QString());
        // The default name stands here as the field's text. For a group with no stored name the
        // field is empty and shows it as a placeholder.
        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("groupName2"))->text(),
                 QStringLiteral("Group 3"));
        pressOk(dialog);
    }
    // After OK the unreadable value has been replaced by the default that was shown.
    QCOMPARE(appSettings()->value(SettingsKeys::rowFilterRegExp).toString(),
             QStringLiteral("story*"));
    QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(1)).toString(), QString());
}

void TestSettings::groupNamesAreStoredAsTyped()
{
    appSettings()->setValue(SettingsKeys::groupName(2), QStringLiteral("Power"));
    Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy codesChanged(&dialog, &Settings::codesChanged);

    auto *power = child<QLineEdit>(dialog, QStringLiteral("groupName2"));
    QCOMPARE(power->text(), QStringLiteral("Power"));
    auto *second = child<QLineEdit>(dialog, QStringLiteral("groupName1"));
    QVERIFY(second->text().isEmpty());
    QCOMPARE(second->placeholderText(), QStringLiteral("Group 2"));

    QTest::keyClicks(second, QStringLiteral("Achievement"));
    QCOMPARE(dialog.shownCodes().groupName(1), QStringLiteral("Achievement"));
    QVERIFY(!appSettings()->contains(SettingsKeys::groupName(1)));
    // One signal for each of the 11 letters of "Achievement".
    QCOMPARE(codesChanged.count(), 11);

    power->selectAll();
    QTest::keyClick(power, Qt::Key_Backspace);
    // An emptied name falls back to the default in shownCodes(), while the store keeps "Power"
    // until OK.
    QCOMPARE(dialog.shownCodes().groupName(2), QStringLiteral("Group 3"));
    QCOMPARE(appSettings()->value(SettingsKeys::groupName(2)).toString(), QStringLiteral("Power"));
    pressOk(dialog);
    QCOMPARE(appSettings()->value(SettingsKeys::groupName(1)).toString(),
             QStringLiteral("Achievement"));
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(1), QStringLiteral("Achievement"));
    // OK removes the key of an emptied name instead of storing an empty string, so a snapshot
    // taken from the store gives "Group 3" again.
    QVERIFY(!appSettings()->contains(SettingsKeys::groupName(2)));
    QCOMPARE(SettingsSnapshot::fromSettings().groupName(2), QStringLiteral("Group 3"));
    QVERIFY(!appSettings()->contains(SettingsKeys::groupName(0)));
}

void TestSettings::colourButtonsShowTheirColour()
{
    appSettings()->setValue(SettingsKeys::codeColor(3), QStringLiteral("#00ff00"));
    Settings dialog;
    // Reads the pixel at (8, 8) of the 16 by 16 icon, near its middle. A button without an icon
    // gives an invalid colour, which equals none of the expected ones.
    const auto swatchCentre = [&dialog](int group) {
        const QIcon icon =
            child<QPushButton>(dialog, QStringLiteral("codeColor%1").arg(group))->icon();
        return icon.isNull() ? QColor() : icon.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8);
    };
    QCOMPARE(swatchCentre(3), QColor(0, 255, 0));
    QCOMPARE(swatchCentre(0), defaultColor());

    ColorDialogSeen seen;
    answerColorDialog(QColor(Qt::blue), &seen);
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("codeColor0")), Qt::LeftButton);
    // The button changes with the choice itself; OK is not pressed here.
    QCOMPARE(swatchCentre(0), QColor(Qt::blue));
}

void TestSettings::wordCountMethodIsStoredWhenChosen()
{
    {
        Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *method = child<QComboBox>(dialog, QStringLiteral("wordCountMethod"));
        QCOMPARE(method->count(), 2);
        // Compares the item's data, which is also what the store holds, and not the text shown.
        QCOMPARE(method->currentData().toString(), QStringLiteral("reader"));
        QVERIFY(!appSettings()->contains(SettingsKeys::wordCountMethod));

        method->setFocus();
        // Moves from "reader" to the next entry, "letterRuns". As with the other fields, nothing
        // is stored until OK.
        QTest::keyClick(method, Qt::Key_Down);
        QVERIFY(!appSettings()->contains(SettingsKeys::wordCountMethod));
        pressOk(dialog);
        QCOMPARE(appSettings()->value(SettingsKeys::wordCountMethod).toString(),
                 QStringLiteral("letterRuns"));
    }
    Settings reopened;
    QCOMPARE(
        child<QComboBox>(reopened, QStringLiteral("wordCountMethod"))->currentData().toString(),
        QStringLiteral("letterRuns"));
}

void TestSettings::scoringRuleIsStoredWhenChosen()
{
    {
        Settings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *rule = child<QComboBox>(dialog, QStringLiteral("sentenceRule"));
        QCOMPARE(rule->count(), 3);
        QCOMPARE(rule->currentData().toString(), QStringLiteral("oncePerSentence"));
        QVERIFY(!appSettings()->contains(SettingsKeys::sentenceRule));

        QSignalSpy codesChanged(&dialog, &Settings::codesChanged);
        rule->setFocus();
        // One step down from "oncePerSentence" gives "secondSentence", and Home below goes to the
        // first entry, "none". Both show in shownCodes() before anything is stored.
        QTest::keyClick(rule, Qt::Key_Down);
        QCOMPARE(
            SentenceRules::settingsValue(dialog.shownCodes().scoringConventions().sentenceRule),
            QStringLiteral("secondSentence"));
        // Counted before the Home key, so the one signal belongs to the step down.
        QCOMPARE(codesChanged.count(), 1);
        QTest::keyClick(rule, Qt::Key_Home);
        QCOMPARE(
            SentenceRules::settingsValue(dialog.shownCodes().scoringConventions().sentenceRule),
            QStringLiteral("none"));
        QVERIFY(!appSettings()->contains(SettingsKeys::sentenceRule));
        pressOk(dialog);
        // Just the last choice reaches the store; "secondSentence" was passed over on the way.
        QCOMPARE(appSettings()->value(SettingsKeys::sentenceRule).toString(),
                 QStringLiteral("none"));
    }
    Settings reopened;
    QCOMPARE(child<QComboBox>(reopened, QStringLiteral("sentenceRule"))->currentData().toString(),
             QStringLiteral("none"));
}

// The tests use widgets, so they need the main function that sets up a QApplication.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
