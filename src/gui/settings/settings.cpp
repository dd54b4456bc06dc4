#include "gui/settings/settings.h"

#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "ui_settings.h"

#include <QColorDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

namespace {

const QString legalCodesEditName = QStringLiteral("legalCodes%1");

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

    ui->checkSortTrials_2->setChecked(SettingsKeys::sortTrials.value());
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

    emit codesChanged();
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
    emit codesChanged();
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
}
