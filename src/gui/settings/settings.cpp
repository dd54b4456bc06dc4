#include "gui/settings/settings.h"

#include "core/coding/codepatterns.h"
#include "core/coding/scoringconventions.h"
#include "core/coding/sentencerule.h"
#include "core/coding/slowpatterncheck.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "ui_settings.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include <utility>

namespace {

const QString legalCodesEditName = QStringLiteral("legalCodes%1");
const QString groupNameEditName = QStringLiteral("groupName%1");
const QString colorButtonName = QStringLiteral("codeColor%1");
// The language choices in the order of the combo box's entries.
const QStringList languages = {QStringLiteral("system"), QStringLiteral("en"),
                               QStringLiteral("de")};

// Settings that came after the first release are written only once they differ
// from their defaults, so that a store stays as it was until the scorer acts.
template<typename T>
void storeIfChanged(QSettings &store, const Setting<T> &setting, const T &value)
{
    if (store.contains(setting) || value != setting.defaultValue)
        store.setValue(setting, value);
}

// A colour button shows its colour as a framed swatch beside its text.
QIcon colorSwatch(const QColor &color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    return QIcon(swatch);
}

} // namespace

Settings::Settings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Settings>())
{
    ui->setupUi(this);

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

    for (int group = 0; group < groupCount(); ++group)
        applyLegalCodes(group, storedLegalCodes(group));
    for (int group = 0; group < groupCount(); ++group)
        applyCodeColor(group, storedCodeColor(group));
    for (int group = 0; group < groupCount(); ++group) {
        auto *nameEdit = findChild<QLineEdit *>(groupNameEditName.arg(group));
        // An unnamed group shows its default name as the placeholder.
        const Setting<QString> name = SettingsKeys::groupName(group);
        nameEdit->setText(appSettings()->contains(name) ? name.value() : QString());
        nameEdit->setPlaceholderText(name.defaultValue);
        connect(nameEdit, &QLineEdit::textEdited, this,
                [this, group](const QString &name) { storeGroupName(group, name); });
    }
    loadSentenceRules();
    loadWordCountMethods();
    showCodesInSeveralGroups();
    // Timing takes up to a few tenths of a second, too long for each keystroke.
    for (QLineEdit *edit : {ui->codeSyntaxRegExp, ui->filterRegExp})
        connect(edit, &QLineEdit::editingFinished, this, &Settings::showSlowPatterns);
    for (int group = 0; group < groupCount(); ++group)
        connect(legalCodesEdit(group), &QLineEdit::editingFinished, this,
                &Settings::showSlowPatterns);
    showSlowPatterns();

    ui->checkSortTrials_2->setChecked(SettingsKeys::sortTrials.value());
    ui->checkReopenLastSession->setChecked(SettingsKeys::reopenLastSession.value());
    ui->languageCombo->setCurrentIndex(
        qMax(0, int(languages.indexOf(SettingsKeys::language.value()))));
    ui->checkProtectParticipantText->setChecked(SettingsKeys::protectParticipantText.value());
}

Settings::~Settings()
{
    storeValues();
}

// The form decides how many code groups there are: one per colour button.
int Settings::groupCount() const
{
    static const QRegularExpression colorButtonName(QStringLiteral("^codeColor\\d+$"));
    return findChildren<QPushButton *>(colorButtonName).size();
}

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
    if (!codes.isEmpty())
        appSettings()->setValue(SettingsKeys::legalCodes(group), codes);
    legalCodesEdit(group)->setText(codes);
}

// A group keeps no stored colour for as long as it never had another colour
// than the default one.
void Settings::applyCodeColor(int group, const QColor &color)
{
    const Setting<QString> setting = SettingsKeys::codeColor(group);
    if (color != QColor(setting.defaultValue) || appSettings()->contains(setting))
        appSettings()->setValue(setting, color.name());

    QLineEdit *edit = legalCodesEdit(group);
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::All, QPalette::Text, color);
    edit->setPalette(palette);
    findChild<QPushButton *>(colorButtonName.arg(group))->setIcon(colorSwatch(color));

    emit codesChanged();
}

// An emptied name falls back to the default, so it keeps no stored value.
void Settings::storeGroupName(int group, const QString &name)
{
    if (name.trimmed().isEmpty())
        appSettings()->remove(SettingsKeys::groupName(group));
    else
        appSettings()->setValue(SettingsKeys::groupName(group), name);
    showCodesInSeveralGroups();
    emit codesChanged();
}

void Settings::loadSentenceRules()
{
    const std::pair<SentenceRule, QString> rules[] = {
        {SentenceRule::None, tr("None: codes are not checked against a rule")},
        {SentenceRule::OncePerSentence, tr("A group is scored once per sentence")},
        {SentenceRule::SecondSentence, tr("Once per sentence, and not again in the next sentence")},
    };
    for (const auto &[rule, text] : rules)
        ui->sentenceRule->addItem(text, SentenceRules::settingsValue(rule));
    ui->sentenceRule->setCurrentIndex(
        ui->sentenceRule->findData(SentenceRules::settingsValue(SentenceRules::fromSettings())));
    // Activated only by the scorer's choice, so loading stores nothing.
    connect(ui->sentenceRule, &QComboBox::activated, this, &Settings::storeSentenceRule);
}

void Settings::storeSentenceRule(int index)
{
    appSettings()->setValue(SettingsKeys::sentenceRule, ui->sentenceRule->itemData(index));
    emit codesChanged();
}

void Settings::loadWordCountMethods()
{
    const std::pair<WordCountMethod, QString> methods[] = {
        {WordCountMethod::Reader,
         tr("As a reader counts: \"don't\", \"3,000\" and \"e.g.\" one word each")},
        {WordCountMethod::LetterRuns,
         tr("Runs of letters: no numbers, an apostrophe splits (the PSE database's count)")},
    };
    for (const auto &[method, text] : methods)
        ui->wordCountMethod->addItem(text, WordCountMethods::settingsValue(method));
    ui->wordCountMethod->setCurrentIndex(ui->wordCountMethod->findData(
        WordCountMethods::settingsValue(ScoringConventions::fromSettings().wordCount)));
    // Activated only by the scorer's choice, so loading stores nothing.
    connect(ui->wordCountMethod, &QComboBox::activated, this, &Settings::storeWordCountMethod);
}

void Settings::storeWordCountMethod(int index)
{
    appSettings()->setValue(SettingsKeys::wordCountMethod, ui->wordCountMethod->itemData(index));
}

void Settings::pickCodeColor(int group)
{
    const QColor color = QColorDialog::getColor(storedCodeColor(group), this, tr("Select Color"),
                                                QColorDialog::DontUseNativeDialog);
    if (color.isValid())
        applyCodeColor(group, color);
}

void Settings::storeEditedCodes(int group, const QString &codes)
{
    appSettings()->setValue(SettingsKeys::legalCodes(group), codes);
    showCodesInSeveralGroups();
    emit codesChanged();
}

// Most likely a slip; the agreement counts such a code in each group.
void Settings::showCodesInSeveralGroups()
{
    const QMap<QString, QList<int>> codes = CodePatterns::codesInSeveralGroups();
    QStringList listed;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QStringList groups;
        for (int group : *it)
            groups << CodePatterns::groupName(group);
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
    const SlowPatternCheck check;
    QStringList warnings;
    const QString syntax = ui->codeSyntaxRegExp->text();
    if (!CodePatterns::codePatterns(false).isEmpty() &&
        check.isSlow(CodePatterns::syntaxMatch(syntax)))
        warnings << tr("The code syntax \"%1\" takes more than %2 ms on a test text.")
                        .arg(syntax)
                        .arg(SlowPatternCheck::defaultLimitMs);
    const QString filter = ui->filterRegExp->text();
    if (check.isSlow(QRegExp(filter, Qt::CaseSensitive, QRegExp::RegExp)))
        warnings << tr("The row filter \"%1\" takes more than %2 ms on a test text.")
                        .arg(filter)
                        .arg(SlowPatternCheck::defaultLimitMs);
    if (!warnings.isEmpty())
        warnings << tr("Nested repetition or back-references can make matching a story take "
                       "seconds; such matching stops at a time limit.");
    ui->labelSlowPatterns->setText(warnings.join(QLatin1Char(' ')));
    ui->labelSlowPatterns->setVisible(!warnings.isEmpty());
}

void Settings::storeValues()
{
    QSettings *store = appSettings();
    store->setValue(SettingsKeys::rowFilterField, ui->filterRow->currentText());
    store->setValue(SettingsKeys::rowFilterRegExp, ui->filterRegExp->text());
    store->setValue(SettingsKeys::sortTrials, ui->checkSortTrials_2->isChecked());
    store->setValue(SettingsKeys::codeSyntax, ui->codeSyntaxRegExp->text());
    store->setValue(SettingsKeys::words, ui->wordCountEdit->text());
    store->setValue(SettingsKeys::exportCode, ui->exportCodeEdit->text());
    for (int group = 0; group < groupCount(); ++group)
        store->setValue(SettingsKeys::legalCodes(group), legalCodesEdit(group)->text());
    storeIfChanged(*store, SettingsKeys::reopenLastSession,
                   ui->checkReopenLastSession->isChecked());
    storeIfChanged(*store, SettingsKeys::language, languages.at(ui->languageCombo->currentIndex()));
    // Written only once the scorer changes it, so that a first start adds no key.
    const bool protect = ui->checkProtectParticipantText->isChecked();
    if (protect != SettingsKeys::protectParticipantText.value())
        store->setValue(SettingsKeys::protectParticipantText, protect);
}
