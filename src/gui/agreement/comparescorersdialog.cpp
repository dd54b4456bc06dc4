/*
 * Compares two scorers' codings, shows the summary and the disagreements, and lets the user settle
 * them into a consensus copy. The constructor loads both sides and compares them once; the report,
 * the consensus copy and the table model built from them then serve the whole life of the dialog.
 * Selecting a table row leads through the sorted model to a story of the consensus copy, whose two
 * responses are shown with the differing codes marked. Taking a side or editing changes the
 * consensus copy first and then notifies the model. Files are written when the user asks for the
 * report or the consensus copy.
 */
#include "gui/agreement/comparescorersdialog.h"

#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/scoreragreement.h"
#include "core/agreement/scoringset.h"
#include "core/agreement/trainingcriterion.h"
#include "core/coding/codepatterns.h"
#include "core/coding/matchrun.h"
#include "core/export/exporttarget.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/agreement/consensuseditdialog.h"
#include "gui/agreement/disagreementmodel.h"
#include "gui/mainwindow/dialogfitter.h"
#include "ui_comparescorersdialog.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegExp>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QString defaultReportName = QStringLiteral("agreement.txt");
const QString defaultConsensusName = QStringLiteral("consensus");

// The pattern of a legal code in the code syntax, as the agreement counted it.
QString patternOf(const SettingsSnapshot &settings, int group, const QString &code)
{
    // Codes and patterns are read as parallel lists, so the index of a code is that of its
    // pattern. An unknown code gives an empty pattern, which showResponse() skips.
    const int index = int(settings.legalCodes(group).indexOf(code));
    return index < 0 ? QString() : settings.groupPatterns(group).at(index);
}

} // namespace

QString CompareScorersDialog::chooseFolderOfB(const QStringList &filesOfA, QWidget *parent)
{
    // The dialog opens in the folder of A's first file, since B's folder is likely to be near it.
    const QString start =
        filesOfA.isEmpty() ? QString() : QFileInfo(filesOfA.first()).absolutePath();
    return QFileDialog::getExistingDirectory(
        parent, tr("Choose the folder of scorer B's data files"), start, QFileDialog::ShowDirsOnly);
}

CompareScorersDialog::CompareScorersDialog(const QStringList &filesOfA, const QString &folderOfB,
                                           const SettingsSnapshot &settings, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CompareScorersDialog>())
    , m_folderOfB(folderOfB)
{
    ui->setupUi(this);
    DialogFitter::watch(this);
    // The run is handed to the comparison and asked for its message afterwards. A message that is
    // not empty means that the matching was stopped: the summary then shows it instead of figures,
    // and the report cannot be saved.
    MatchRun run;
    const StoryFilter &stories = settings.storyFilter();
    m_report = ScorerAgreement::compare(ScoringSet::load(filesOfA, stories),
                                        ScoringSet::load({folderOfB}, stories), run, settings);
    m_matchingStopped = run.message();
    // The consensus starts out as scorer A's version, so a story that is never touched keeps A's
    // response. It has to exist before showReport(), which hands it to the model.
    m_consensus = std::make_unique<ConsensusCopy>(m_report, ConsensusCopy::Choice::A);
    // Set before the signals are connected below: otherwise loading the stored level would run
    // storeCriterion() and write it back as if the scorer had changed it.
    ui->criterionSpinBox->setValue(
        TrainingCriterion::ofStored(settings.agreementCriterion()).level());
    showReport();

    connect(ui->checkExpert, &QCheckBox::toggled, ui->criterionSpinBox, &QWidget::setEnabled);
    connect(ui->checkExpert, &QCheckBox::toggled, this, &CompareScorersDialog::showSummary);
    connect(ui->criterionSpinBox, &QDoubleSpinBox::valueChanged, this,
            &CompareScorersDialog::storeCriterion);
    connect(ui->disagreementView, &QAbstractItemView::activated, this,
            &CompareScorersDialog::activateDisagreement);
    // The view gets a selection model of its own when its model is set, so this connection has to
    // come after showReport().
    connect(ui->disagreementView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CompareScorersDialog::showSelectedStory);
    connect(ui->buttonTakeA, &QPushButton::clicked, this,
            [this] { takeForSelectedStory(ConsensusCopy::Choice::A); });
    connect(ui->buttonTakeB, &QPushButton::clicked, this,
            [this] { takeForSelectedStory(ConsensusCopy::Choice::B); });
    connect(ui->buttonEdit, &QPushButton::clicked, this, &CompareScorersDialog::editSelectedStory);
    connect(ui->buttonSaveReport, &QPushButton::clicked, this, &CompareScorersDialog::saveReport);
    connect(ui->buttonWriteConsensus, &QPushButton::clicked, this,
            &CompareScorersDialog::writeConsensus);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Defined here, where the generated Ui class is complete, as deleting it through its smart pointer
// requires.
CompareScorersDialog::~CompareScorersDialog() = default;

void CompareScorersDialog::showReport()
{
    ui->labelScorerB->setText(QDir::toNativeSeparators(m_folderOfB));
    ui->summaryText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    showSummary();
    showDisagreementCount();
    // Nothing compared leaves nothing to agree on.
    ui->buttonWriteConsensus->setEnabled(m_report.storiesCompared > 0);
    ui->buttonSaveReport->setEnabled(m_matchingStopped.isEmpty());

    m_model = new DisagreementModel(m_report.disagreements, *m_consensus, m_report.settings, this);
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
    // Enabling sorting sorts at once by the column of the indicator, so the indicator has to be
    // cleared before this line for the table to start in the report's order.
    ui->disagreementView->setSortingEnabled(true);
}

void CompareScorersDialog::showDisagreementCount()
{
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabDisagreements),
                              tr("Disagreements (%1)").arg(m_report.disagreements.size()));
}

void CompareScorersDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This puts back the texts of the form, the tab's title among them, so the count has to be
    // added again afterwards.
    ui->retranslateUi(this);
    showDisagreementCount();
    m_model->languageChanged();
}

void CompareScorersDialog::showSummary()
{
    // The criterion is kept in the report itself, so a report saved later goes to the writer with
    // the same choice that the summary shows. Unchecking the box takes it out again.
    if (ui->checkExpert->isChecked())
        m_report.training = TrainingCriterion(ui->criterionSpinBox->value());
    else
        m_report.training.reset();
    ui->summaryText->setPlainText(m_matchingStopped.isEmpty()
                                      ? AgreementReportWriter::summaryText(m_report)
                                      : m_matchingStopped + tr(" Nothing was compared."));
}

// Called only for the scorer's own changes, so that a first start stores no
// criterion.
void CompareScorersDialog::storeCriterion(double level)
{
    appSettings()->setValue(SettingsKeys::agreementCriterion, level);
    emit criterionChanged();
    showSummary();
}

void CompareScorersDialog::activateDisagreement(const QModelIndex &index)
{
    // The index counts rows as they are sorted on screen, while the model counts them in the
    // report's order. If sorting moved disagreement 5 to the top, row 0 maps back to 5; without
    // the mapping another story would be opened.
    const AgreementReport::Disagreement &disagreement =
        m_model->disagreementAt(m_sortedModel->mapToSource(index).row());
    emit storyActivated(disagreement.filePathA, disagreement.story.subjectId,
                        disagreement.storyIndexA);
}

// Gives the index of the story in the consensus copy, not a table row, or -1 when no row is
// current. Callers check for -1 before they use it.
int CompareScorersDialog::selectedStory() const
{
    const QModelIndex current = ui->disagreementView->selectionModel()->currentIndex();
    if (!current.isValid())
        return -1;
    return m_consensus->storyOf(m_sortedModel->mapToSource(current).row());
}

void CompareScorersDialog::showSelectedStory()
{
    const int story = selectedStory();
    // With no story selected there is nothing to take or edit, so the buttons are off and both
    // views are emptied below.
    for (QPushButton *button : {ui->buttonTakeA, ui->buttonTakeB, ui->buttonEdit})
        button->setEnabled(story >= 0);
    if (story < 0) {
        ui->responseAView->clear();
        ui->responseBView->clear();
        return;
    }
    const ConsensusCopy::Story &shown = m_consensus->stories().at(story);
    showResponse(ui->responseAView, shown.responseA, shown);
    showResponse(ui->responseBView, shown.responseB, shown);
}

// Marks every place where a code the two scorers counted differently stands.
void CompareScorersDialog::showResponse(QTextEdit *view, const QString &response,
                                        const ConsensusCopy::Story &story) const
{
    view->setPlainText(response);
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 214, 102));
    marked.setFontWeight(QFont::Bold);
    QList<QTextEdit::ExtraSelection> selections;
    // Marking is only a help: a slow pattern leaves the rest unmarked.
    const MatchDeadline deadline;
    // The codes and their groups are parallel lists: entry i of one belongs to entry i of the
    // other. The group is needed because a code's pattern is looked up within its group.
    for (int i = 0; i < story.differingCodes.size(); ++i) {
        const QString pattern =
            patternOf(m_report.settings, story.differingGroups.at(i), story.differingCodes.at(i));
        if (pattern.isEmpty())
            continue;
        QRegExp match = CodePatterns::codeMatch({pattern});
        // The next search begins one character after the start of a match, not after its end, so
        // overlapping matches are marked too and a match of no length cannot repeat forever. A
        // match of 3 characters at 4 is marked from 4 to 7, and the search goes on from 5. One
        // deadline covers the searches for all codes in this view.
        for (int position = deadline.search(match, response); position >= 0;
             position = deadline.search(match, response, position + 1)) {
            QTextCursor cursor(view->document());
            cursor.setPosition(position);
            cursor.setPosition(position + match.matchedLength(), QTextCursor::KeepAnchor);
            selections.append({cursor, marked});
        }
    }
    // Extra selections lie over the text without changing it, and setting them replaces those of
    // the story shown before, even when the new list is empty.
    view->setExtraSelections(selections);
}

void CompareScorersDialog::takeForSelectedStory(ConsensusCopy::Choice side)
{
    const int story = selectedStory();
    if (story < 0)
        return;
    // The copy is changed before the model is told, so that what the table reads again is already
    // the new choice.
    m_consensus->take(story, side);
    m_model->consensusChanged();
}

void CompareScorersDialog::editSelectedStory()
{
    const int story = selectedStory();
    if (story < 0)
        return;
    // Editing starts from the response chosen so far, be it a side's or an earlier edit, so
    // repeated edits build on one another. Leaving the dialog in any way but accepting it changes
    // nothing.
    ConsensusEditDialog dialog(m_consensus->stories().at(story).chosenResponse(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_consensus->edit(story, dialog.response());
    m_model->consensusChanged();
}

// Suggests a place next to B's folder rather than in it, which keeps new files apart from the
// data: for the folder /study/B, the name agreement.txt gives /study/agreement.txt.
QString CompareScorersDialog::besideFolderOfB(const QString &name) const
{
    QDir folder(m_folderOfB);
    folder.cdUp();
    return folder.filePath(name);
}

void CompareScorersDialog::saveReport()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save agreement report"),
                                                      besideFolderOfB(defaultReportName),
                                                      tr("Tab-separated text (*.txt *.tsv)"));
    if (path.isEmpty())
        return;
    // The file dialog lets the user pick an existing file and confirm replacing it, so a compared
    // data file has to be refused here, before the writer would overwrite it with the report.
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

void CompareScorersDialog::writeConsensus()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose a folder for the consensus copy"),
                                          besideFolderOfB(QString()), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The consensus copy itself decides whether the folder is acceptable, and returns the reason
    // as text when it is not. This is asked before the question about replacing, so that the user
    // does not agree to something that is then refused.
    const QString refusal = m_consensus->refusal(folder);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, AppConstants::programName, refusal);
        return;
    }
    // The names already taken are gathered first, so that a single question covers them all and
    // nothing is written before it is answered. Of a.txt and b.txt, with just b.txt in the folder,
    // the question names b.txt.
    QStringList existing;
    for (const AgreementReport::ComparedFile &file : std::as_const(m_report.comparedFiles)) {
        if (QFileInfo::exists(QDir(folder).filePath(file.fileName)))
            existing << file.fileName;
    }
    // Anything but Yes, closing the box included, leaves the folder as it is.
    if (!existing.isEmpty() &&
        QMessageBox::question(this, AppConstants::programName,
                              tr("%1 already holds %2.\nReplace them with the consensus copy?")
                                  .arg(QDir::toNativeSeparators(folder),
                                       existing.join(QStringLiteral(", ")))) != QMessageBox::Yes)
        return;
    QString error;
    if (!m_consensus->write(folder, error)) {
        QMessageBox::warning(this, AppConstants::programName,
                             tr("The consensus copy was not written:\n%1").arg(error));
        return;
    }
    // The number of files is passed to tr() itself, which fills in %n and picks the plural form of
    // the language; the folder is filled in afterwards.
    QMessageBox::information(this, AppConstants::programName,
                             tr("The consensus copy of %n data file(s) is in %1.", nullptr,
                                int(m_report.comparedFiles.size()))
                                 .arg(QDir::toNativeSeparators(folder)));
}

bool CompareScorersDialog::isComparedDataFile(const QString &path) const
{
    // The check covers the report's data files, so a target is refused whichever scorer's file it
    // is.
    return ExportTarget(m_report.dataFiles).isDataFile(path);
}
