/*
 * Loads the stored settings into the form's widgets, warns about doubtful codes and patterns while
 * they are edited, and writes the values back on OK. Edits stay in the widgets, the colour list
 * and a few "was changed" marks until then. codeChanges() turns the part about codes into key and
 * value pairs, which serve both shownCodes(), laid over the store as a preview, and changes(),
 * which accept() writes. An invalid value in these pairs means that the key has no stored value.
 * The constructor fills the colour list before anything asks for shownCodes(), which reads a
 * colour for each group.
 */
#include "gui/settings/settings.h"

#include "core/coding/codepatterns.h"
#include "core/coding/scoringconventions.h"
#include "core/coding/sentencerule.h"
#include "core/coding/slowpatterncheck.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/mainwindow/dialogfitter.h"
#include "ui_settings.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>

#include <utility>

namespace {

// Object names of the widgets that exist once per code group, with the group's number from 0 in
// place of %1: group 2 has "legalCodes2". The results of findChild() are used without a null
// check, so the form needs all three widgets for each group below codeGroupCount.
const QString legalCodesEditName = QStringLiteral("legalCodes%1");
const QString groupNameEditName = QStringLiteral("groupName%1");
const QString colorButtonName = QStringLiteral("codeColor%1");
// The language choices in the order of the combo box's entries.
const QStringList languages = {QStringLiteral("system"), QStringLiteral("en"),
                               QStringLiteral("de")};

// Settings that came after the first release are written only once they differ
// from their defaults, so that a store stays as it was until the scorer acts.
template<typename T>
void storeIfChanged(QHash<QString, QVariant> &changes, const Setting<T> &setting, const T &value)
{
    // A key already in the store is written even when the value is the default again. Otherwise a
    // return to the default would leave the older choice stored and in force.
    if (appSettings()->contains(setting) || value != setting.defaultValue)
        changes.insert(setting.key, QVariant::fromValue(value));
}

// A colour button shows its colour as a framed swatch beside its text.
QIcon colorSwatch(const QColor &color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so 15 by 15 puts
    // the frame on pixels 0 to 15 and keeps its right and bottom edges inside the swatch.
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    return QIcon(swatch);
}

} // namespace

Settings::Settings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Settings>())
{
    ui->setupUi(this);
    DialogFitter::watch(this);

    ui->filterRow->addItems(AppConstants::requiredFields);
    ui->filterRow->setCurrentIndex(ui->filterRow->findText(
        SettingsKeys::rowFilterField.value(), Qt::MatchExactly | Qt::MatchCaseSensitive));

    ui->filterRegExp->setText(SettingsKeys::rowFilterRegExp.value());
    ui->codeSyntaxRegExp->setText(SettingsKeys::codeSyntax.value());
    ui->wordCountEdit->setText(SettingsKeys::words.value());
    ui->exportCodeEdit->setText(SettingsKeys::exportCode.value());

    ui->labelExportCodes->setText(QStringLiteral("<b>[") +
                                  AppConstants::requiredFields.join(QStringLiteral("], [")) +
                                  QStringLiteral("]</b>"));

    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        applyLegalCodes(group, storedLegalCodes(group));
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        // applyCodeColor() assigns to an existing entry, so the group's place in the list has to
        // be made first.
        m_codeColors.append(QColor());
        applyCodeColor(group, storedCodeColor(group));
        connect(findChild<QPushButton *>(colorButtonName.arg(group)), &QPushButton::clicked, this,
                [this, group] { pickCodeColor(group); });
        // textEdited comes from the scorer's typing and not from setText(), so filling the field
        // in code does not count as an edit.
        connect(legalCodesEdit(group), &QLineEdit::textEdited, this, &Settings::codesEdited);
    }
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        auto *nameEdit = findChild<QLineEdit *>(groupNameEditName.arg(group));
        // An unnamed group shows its default name as the placeholder.
        const Setting<QString> name = SettingsKeys::groupName(group);
        nameEdit->setText(appSettings()->contains(name) ? name.value() : QString());
        nameEdit->setPlaceholderText(name.defaultValue);
        connect(nameEdit, &QLineEdit::textEdited, this, [this, group] {
            // Marked before the two calls below: shownCodes() takes a name from its field only for
            // marked groups, so the warning and the listeners would otherwise still see the old
            // name.
            m_namedGroups.insert(group);
            showCodesInSeveralGroups();
            emit codesChanged();
        });
    }
    const ScoringConventions stored = SettingsSnapshot::fromSettings().scoringConventions();
    loadSentenceRules(stored.sentenceRule);
    loadWordCountMethods(stored.wordCount);
    // Comes after the loops above because it goes through shownCodes(), which needs a colour in
    // m_codeColors for each group.
    showCodesInSeveralGroups();
    // Timing takes up to a few tenths of a second, too long for each keystroke.
    for (QLineEdit *edit : {ui->codeSyntaxRegExp, ui->filterRegExp})
        connect(edit, &QLineEdit::editingFinished, this, &Settings::showSlowPatterns);
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        connect(legalCodesEdit(group), &QLineEdit::editingFinished, this,
                &Settings::showSlowPatterns);
    // Patterns that were stored earlier are timed as well, so a slow one is reported before any
    // field is edited.
    showSlowPatterns();

    ui->checkSortTrials_2->setChecked(SettingsKeys::sortTrials.value());
    ui->checkReopenLastSession->setChecked(SettingsKeys::reopenLastSession.value());
    // A stored language that is not in the list gives index -1, which qMax turns into 0, the entry
    // for "system".
    ui->languageCombo->setCurrentIndex(
        qMax(0, int(languages.indexOf(SettingsKeys::language.value()))));
    ui->checkProtectParticipantText->setChecked(SettingsKeys::protectParticipantText.value());
}

// Defined where ui_settings.h is included, because deleting the form through the unique_ptr needs
// its complete class.
Settings::~Settings() = default;

QLineEdit *Settings::legalCodesEdit(int group) const
{
    return findChild<QLineEdit *>(legalCodesEditName.arg(group));
}

QString Settings::storedLegalCodes(int group) const
{
    return SettingsKeys::legalCodes(group).value();
}

QColor Settings::storedCodeColor(int group) const
{
    return QColor(SettingsKeys::codeColor(group).value());
}

void Settings::applyLegalCodes(int group, const QString &codes)
{
    legalCodesEdit(group)->setText(codes);
}

// Keeps the three places that show a group's colour in step: the list that codeChanges() reads,
// the text of the codes field and the swatch on the button. The list is set before the signal, so
// a listener that asks for shownCodes() gets the new colour.
void Settings::applyCodeColor(int group, const QColor &color)
{
    m_codeColors[group] = color;
    QLineEdit *edit = legalCodesEdit(group);
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::All, QPalette::Text, color);
    edit->setPalette(palette);
    findChild<QPushButton *>(colorButtonName.arg(group))->setIcon(colorSwatch(color));

    emit codesChanged();
}

void Settings::loadSentenceRules(SentenceRule stored)
{
    const std::pair<SentenceRule, QString> rules[] = {
        {SentenceRule::None, tr("None: codes are not checked against a rule")},
        {SentenceRule::OncePerSentence, tr("A group is scored once per sentence")},
        {SentenceRule::SecondSentence, tr("Once per sentence, and not again in the next sentence")},
    };
    // Each entry carries its settings value as item data. Storing and finding a rule go by that
    // value, so neither the translated text nor the order of the entries matters to the store.
    for (const auto &[rule, text] : rules)
        ui->sentenceRule->addItem(text, SentenceRules::settingsValue(rule));
    ui->sentenceRule->setCurrentIndex(
        ui->sentenceRule->findData(SentenceRules::settingsValue(stored)));
    // Activated only by the scorer's choice, so loading stores nothing.
    connect(ui->sentenceRule, &QComboBox::activated, this, [this] {
        // Set before the signal, because codeChanges() takes the rule from the combo box only once
        // this mark is set; a listener would otherwise be given the stored rule.
        m_sentenceRuleChosen = true;
        emit codesChanged();
    });
}

// Works like loadSentenceRules(), except that a choice emits no codesChanged(). The mark lets the
// next call of shownCodes() or changes() pick the method up.
void Settings::loadWordCountMethods(WordCountMethod stored)
{
    const std::pair<WordCountMethod, QString> methods[] = {
        {WordCountMethod::Reader,
         tr("As a reader counts: \"don't\", \"3,000\" and \"e.g.\" one word each")},
        {WordCountMethod::LetterRuns,
         tr("Runs of letters: no numbers, an apostrophe splits (the PSE database's count)")},
    };
    for (const auto &[method, text] : methods)
        ui->wordCountMethod->addItem(text, WordCountMethods::settingsValue(method));
    ui->wordCountMethod->setCurrentIndex(
        ui->wordCountMethod->findData(WordCountMethods::settingsValue(stored)));
    // Activated only by the scorer's choice, so loading stores nothing.
    connect(ui->wordCountMethod, &QComboBox::activated, this,
            [this] { m_wordCountMethodChosen = true; });
}

void Settings::pickCodeColor(int group)
{
    const QColor color = QColorDialog::getColor(m_codeColors.at(group), this, tr("Select Color"),
                                                QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog returns an invalid colour; the group then keeps the one it has,
    // and nothing is announced.
    if (color.isValid())
        applyCodeColor(group, color);
}

void Settings::codesEdited()
{
    showCodesInSeveralGroups();
    emit codesChanged();
}

// Most likely a slip; the agreement counts such a code in each group.
void Settings::showCodesInSeveralGroups()
{
    // Built from the fields and not from the store, so the warning follows each keystroke. The
    // snapshot has a name of its own because the map taken from it may refer into it and is read
    // until the end of the loop.
    const SettingsSnapshot shown = shownCodes();
    const QMap<QString, QList<int>> &codes = shown.codesInSeveralGroups();
    QStringList listed;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QStringList groups;
        for (int group : *it)
            groups << shown.groupName(group);
        // A code "abc" listed in groups named "Joy" and "Fear" gives "abc (Joy, Fear)". Both texts
        // go into one arg() call, so a "%2" inside a code is not taken for a placeholder.
        listed << tr("%1 (%2)").arg(it.key(), groups.join(QStringLiteral(", ")));
    }
    ui->labelCodesInSeveralGroups->setVisible(!listed.isEmpty());
    ui->labelCodesInSeveralGroups->setText(
        tr("Listed in several groups: %1. Each of the groups counts such a code; the scorer "
           "agreement's Overall counts it once.")
            .arg(listed.join(QStringLiteral("; "))));
}

// A slow pattern stalls the window on every story; the scorer should know
// before that.
void Settings::showSlowPatterns()
{
    // Times the patterns as they stand in the fields, stored or not, and shows one label for all
    // findings. The label is hidden when there are none.
    const SlowPatternCheck check;
    QStringList warnings;
    const QString syntax = ui->codeSyntaxRegExp->text();
    QStringList patterns = shownCodes().allLegalCodes();
    // Puts each code into the syntax in place of "[code]": the syntax "/[code]/" and the code
    // "abc" give "/abc/". replace() changes the string it is called on, so each round starts from
    // a fresh copy of the syntax.
    for (QString &code : patterns)
        code = QString(syntax).replace(QStringLiteral("[code]"), code);
    // Without any codes there is no pattern to time, so the syntax is not judged.
    if (!patterns.isEmpty() && check.isSlow(CodePatterns::codeMatch(patterns)))
        warnings << tr("The code syntax \"%1\" takes more than %2 ms on a test text.")
                        .arg(syntax)
                        .arg(SlowPatternCheck::defaultLimitMs);
    const QString filter = ui->filterRegExp->text();
    if (check.isSlow(QRegExp(filter, Qt::CaseSensitive, QRegExp::RegExp)))
        warnings << tr("The row filter \"%1\" takes more than %2 ms on a test text.")
                        .arg(filter)
                        .arg(SlowPatternCheck::defaultLimitMs);
    // The explanation is added once, after one warning or both.
    if (!warnings.isEmpty())
        warnings << tr("Nested repetition or back-references can make matching a story take "
                       "seconds; such matching stops at a time limit.");
    ui->labelSlowPatterns->setText(warnings.join(QLatin1Char(' ')));
    ui->labelSlowPatterns->setVisible(!warnings.isEmpty());
}

// Gathers what the fields say about codes, colours, names, rule and word count. Preview and
// storing share this method, so what a response shows while the dialog is open matches what OK
// stores.
QHash<QString, QVariant> Settings::codeChanges() const
{
    QHash<QString, QVariant> changes;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        changes.insert(SettingsKeys::legalCodes(group).key, legalCodesEdit(group)->text());
        // A group keeps no stored colour for as long as it never had another
        // colour than the default one.
        const Setting<QString> color = SettingsKeys::codeColor(group);
        const QColor shown = m_codeColors.at(group);
        // Compared as colours, so the spelling of the default, such as "#FF0000" or "#ff0000",
        // makes no difference. A key already stored is written in any case, which lets a return to
        // the default replace the former colour.
        if (shown != QColor(color.defaultValue) || appSettings()->contains(color))
            changes.insert(color.key, shown.name());
    }
    // An emptied name falls back to the default, so it keeps no stored value.
    for (int group : m_namedGroups) {
        const QString name = findChild<QLineEdit *>(groupNameEditName.arg(group))->text();
        // A name of spaces alone counts as emptied and gives an invalid value, which makes
        // accept() remove the key. Any other name is stored as typed, with its outer spaces.
        changes.insert(SettingsKeys::groupName(group).key,
                       name.trimmed().isEmpty() ? QVariant() : QVariant(name));
    }
    if (m_sentenceRuleChosen)
        changes.insert(SettingsKeys::sentenceRule.key, ui->sentenceRule->currentData());
    if (m_wordCountMethodChosen)
        changes.insert(SettingsKeys::wordCountMethod.key, ui->wordCountMethod->currentData());
    return changes;
}

// Adds the remaining settings to codeChanges(). Those inserted without a condition are written at
// each OK, even if the scorer left them alone.
QHash<QString, QVariant> Settings::changes() const
{
    QHash<QString, QVariant> changes = codeChanges();
    changes.insert(SettingsKeys::rowFilterField.key, ui->filterRow->currentText());
    changes.insert(SettingsKeys::rowFilterRegExp.key, ui->filterRegExp->text());
    changes.insert(SettingsKeys::sortTrials.key, ui->checkSortTrials_2->isChecked());
    changes.insert(SettingsKeys::codeSyntax.key, ui->codeSyntaxRegExp->text());
    changes.insert(SettingsKeys::words.key, ui->wordCountEdit->text());
    changes.insert(SettingsKeys::exportCode.key, ui->exportCodeEdit->text());
    storeIfChanged(changes, SettingsKeys::reopenLastSession,
                   ui->checkReopenLastSession->isChecked());
    storeIfChanged(changes, SettingsKeys::language,
                   languages.at(ui->languageCombo->currentIndex()));
    // Written only once the scorer changes it, so that a first start adds no key.
    const bool protect = ui->checkProtectParticipantText->isChecked();
    // Compared with the value in force and not with the default, so ticking and unticking the box
    // again leaves the store untouched.
    if (protect != SettingsKeys::protectParticipantText.value())
        changes.insert(SettingsKeys::protectParticipantText.key, protect);
    return changes;
}

// Lays the dialog's values over the store without writing anything. A key missing from
// codeChanges() is read from the store, a valid value replaces the stored one, and an invalid
// value gives the default, just as if OK had already removed the key.
SettingsSnapshot Settings::shownCodes() const
{
    const QHash<QString, QVariant> shown = codeChanges();
    return SettingsSnapshot::fromSource([&shown](const QString &key, const QVariant &defaultValue) {
        const auto changed = shown.constFind(key);
        if (changed == shown.cend())
            return AppSettings::storedValue(key, defaultValue);
        return changed->isValid() ? *changed : defaultValue;
    });
}

void Settings::accept()
{
    // All values are gathered before the first write, because changes() looks into the store to
    // decide which keys to write.
    const QHash<QString, QVariant> values = changes();
    QSettings *store = appSettings();
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        if (value->isValid())
            store->setValue(value.key(), *value);
        else
            store->remove(value.key());
    }
    // Closes the dialog last, so whoever reacts to its accepted() signal finds the new values in
    // the store.
    QDialog::accept();
}
