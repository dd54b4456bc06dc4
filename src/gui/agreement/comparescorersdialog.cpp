#include "gui/agreement/comparescorersdialog.h"

#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/settings/appconstants.h"
#include "gui/agreement/disagreementmodel.h"
#include "ui_comparescorersdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace {

const QString defaultReportName = QStringLiteral("agreement.txt");

// The files scorer B's set read from the folder, loaded or not.
QStringList filesOf(const ScoringSet &set, const QString &folder)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString &name : set.fileNames())
        paths << dir.absoluteFilePath(name);
    for (const ScoringSet::SkippedFile &file : set.skippedFiles())
        paths << file.filePath;
    return paths;
}

} // namespace

QString CompareScorersDialog::chooseFolderOfB(const QStringList &filesOfA, QWidget *parent)
{
    const QString start =
        filesOfA.isEmpty() ? QString() : QFileInfo(filesOfA.first()).absolutePath();
    return QFileDialog::getExistingDirectory(
        parent, tr("Choose the folder of scorer B's data files"), start, QFileDialog::ShowDirsOnly);
}

CompareScorersDialog::CompareScorersDialog(const QStringList &filesOfA, const QString &folderOfB,
                                           QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CompareScorersDialog>())
    , m_folderOfB(folderOfB)
{
    ui->setupUi(this);
    const ScoringSet scorerA = ScoringSet::load(filesOfA);
    const ScoringSet scorerB = ScoringSet::load({folderOfB});
    m_report = ScorerAgreement::compare(scorerA, scorerB);
    m_dataFiles = filesOfA + filesOf(scorerB, folderOfB);
    showReport();

    connect(ui->disagreementView, &QAbstractItemView::activated, this,
            &CompareScorersDialog::activateDisagreement);
    connect(ui->buttonSaveReport, &QPushButton::clicked, this, &CompareScorersDialog::saveReport);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CompareScorersDialog::~CompareScorersDialog() = default;

void CompareScorersDialog::showReport()
{
    ui->labelScorerB->setText(QDir::toNativeSeparators(m_folderOfB));
    ui->summaryText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->summaryText->setPlainText(AgreementReportWriter::summaryText(m_report));
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabDisagreements),
                              tr("Disagreements (%1)").arg(m_report.disagreements.size()));

    m_model = new DisagreementModel(m_report.disagreements, this);
    m_sortedModel = new QSortFilterProxyModel(this);
    m_sortedModel->setSourceModel(m_model);
    ui->disagreementView->setModel(m_sortedModel);

    QHeaderView *header = ui->disagreementView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(DisagreementModel::ResponseAColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DisagreementModel::ResponseBColumn, QHeaderView::Stretch);
    // The report's own order first; a third click on a column returns to it.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);
    ui->disagreementView->setSortingEnabled(true);
}

void CompareScorersDialog::activateDisagreement(const QModelIndex &index)
{
    const AgreementReport::Disagreement &disagreement =
        m_model->disagreementAt(m_sortedModel->mapToSource(index).row());
    emit storyActivated(disagreement.filePathA, disagreement.story.subjectId,
                        disagreement.storyIndexA);
}

void CompareScorersDialog::saveReport()
{
    // Beside scorer B's folder rather than in it, where the next comparison
    // would take the report for a data file.
    QDir folder(m_folderOfB);
    folder.cdUp();
    const QString start = folder.filePath(defaultReportName);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save agreement report"), start,
                                                      tr("Tab-separated text (*.txt *.tsv)"));
    if (path.isEmpty())
        return;
    if (isComparedDataFile(path)) {
        QMessageBox::warning(this, AppConstants::programName,
                             tr("%1 is one of the compared data files.\nChoose another file for "
                                "the report.")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    QString error;
    if (!AgreementReportWriter::writeTabSeparated(m_report, path, error)) {
        QMessageBox::warning(
            this, AppConstants::programName,
            tr("Cannot write the report %1:\n%2").arg(QDir::toNativeSeparators(path), error));
    }
}

bool CompareScorersDialog::isComparedDataFile(const QString &path) const
{
    // A file that does not exist yet is none; links and other spellings of a
    // data file's path are.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    for (const QString &file : m_dataFiles) {
        if (QFileInfo(file).canonicalFilePath() == target)
            return true;
    }
    return false;
}
