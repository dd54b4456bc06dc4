/*
 * Collects the choices for a scores export and hands them out through getters that read the
 * widgets at each call, so no second copy of a choice can go stale. A new format runs
 * formatChanged(), which rewrites the suffix in the file field; new text in that field runs
 * updateExportButton(), which decides whether Export can be pressed. The dialog writes no scores
 * itself.
 */
#include "gui/scores/scoresexportdialog.h"

#include "gui/mainwindow/dialogfitter.h"
#include "ui_scoresexportdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The combo boxes list the levels and formats in the order of their enums.
constexpr ScoreLevel levels[] = {ScoreLevel::Story, ScoreLevel::Subject, ScoreLevel::Sentence};
// format() uses the combo box's index as the subscript here without a range check, so an entry
// added to or moved in the form needs the same change in this array.
constexpr ScoreFileFormat formats[] = {ScoreFileFormat::Csv, ScoreFileFormat::Tsv,
                                       ScoreFileFormat::Xlsx, ScoreFileFormat::Sav};

bool isText(ScoreFileFormat format)
{
    return format == ScoreFileFormat::Csv || format == ScoreFileFormat::Tsv;
}

} // namespace

ScoresExportDialog::ScoresExportDialog(int allSubjects, int selectedSubjects, const QString &folder,
                                       QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ScoresExportDialog>())
{
    ui->setupUi(this);
    DialogFitter::watch(this);
    ui->radioAllSubjects->setText(tr("&All subjects (%1)").arg(allSubjects));
    ui->radioSelectedSubjects->setText(tr("&Selected subjects (%1)").arg(selectedSubjects));
    ui->radioSelectedSubjects->setEnabled(selectedSubjects > 0);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Export"));
    ui->editFile->setText(QDir::toNativeSeparators(
        QDir(folder).filePath(QStringLiteral("scores.") + ScoreFileFormats::name(format()))));

    connect(ui->comboFormat, &QComboBox::currentIndexChanged, this,
            &ScoresExportDialog::formatChanged);
    connect(ui->buttonBrowse, &QPushButton::clicked, this, &ScoresExportDialog::browse);
    connect(ui->editFile, &QLineEdit::textChanged, this, &ScoresExportDialog::updateExportButton);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signals were connected after setupUi(), so the first state of the check box and the
    // Export button is set by hand.
    formatChanged();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
ScoresExportDialog::~ScoresExportDialog() = default;

bool ScoresExportDialog::allSubjects() const
{
    return ui->radioAllSubjects->isChecked();
}

ScoreLevel ScoresExportDialog::level() const
{
    return levels[ui->comboLevel->currentIndex()];
}

ScoreFileFormat ScoresExportDialog::format() const
{
    return formats[ui->comboFormat->currentIndex()];
}

bool ScoresExportDialog::byteOrderMark() const
{
    // The disabled check box keeps its tick when the format changes to Xlsx or Sav, so the tick
    // counts for text formats only.
    return isText(format()) && ui->checkByteOrderMark->isChecked();
}

QString ScoresExportDialog::filePath() const
{
    return QDir::fromNativeSeparators(ui->editFile->text().trimmed());
}

// The file's suffix follows the format, so the name says what the file holds.
void ScoresExportDialog::formatChanged()
{
    ui->checkByteOrderMark->setEnabled(isText(format()));
    const QString path = filePath();
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        // Only a suffix that names a known format is replaced: with Xlsx chosen, "scores.csv"
        // loses four characters, the dot included, and becomes "scores.xlsx". Any other ending
        // stays part of the name, and the new suffix is added after it.
        const QString suffix = ScoreFileFormats::fromFileName(path) ? info.suffix() : QString();
        const QString stem = suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
        ui->editFile->setText(
            QDir::toNativeSeparators(stem + QLatin1Char('.') + ScoreFileFormats::name(format())));
    }
    updateExportButton();
}

void ScoresExportDialog::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Choose output file"), filePath(),
                                                        ScoreFileFormats::fileFilter(format()));
    // A cancelled file dialog returns an empty string, which must not wipe the name already
    // entered.
    if (!chosen.isEmpty())
        ui->editFile->setText(QDir::toNativeSeparators(chosen));
}

void ScoresExportDialog::updateExportButton()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!filePath().isEmpty());
}
