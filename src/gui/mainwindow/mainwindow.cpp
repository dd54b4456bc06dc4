#include "gui/mainwindow/mainwindow.h"

#include "core/data/fieldtext.h"
#include "core/data/patternsearcher.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/history/historystatus.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/firststartsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/agreement/comparescorersdialog.h"
#include "gui/coding/codingaids.h"
#include "gui/coding/codingquestions.h"
#include "gui/coding/protectedresponse.h"
#include "gui/coding/responseedit.h"
#include "gui/coding/storylistitems.h"
#include "gui/help/helpcommands.h"
#include "gui/history/historycommands.h"
#include "gui/history/journalkeyfilter.h"
#include "gui/mainwindow/exportcommands.h"
#include "gui/mainwindow/filecommands.h"
#include "gui/mainwindow/historystatuslabel.h"
#include "gui/mainwindow/savestatuslabel.h"
#include "gui/mainwindow/screenfitter.h"
#include "gui/mainwindow/unsavedstoriesbox.h"
#include "gui/settings/settings.h"
#include "gui/subjects/datamodel.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// Narrower than the layout allows: the window shrinks as far as it can.
constexpr int narrowestWidth = 200;
// Room for a story of a few lines beside the subject list and the codes panel.
constexpr QSize codingSize(1060, 700);

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , patternSearcher(std::make_shared<PatternSearcher>())
{
    ui->setupUi(this);
    screenFitter = new ScreenFitter(this);
    session = new CodingSession(ui->dataView->dataModel(), ui->dataView->shownSubjects(),
                                ui->listWidget->selectionModel(), patternSearcher,
                                ui->dataView->historyStatus(), this);
    aids = std::make_unique<CodingAids>(CodingAids::Widgets{ui->responseEdit, ui->codesPanel,
                                                            ui->labelInfoWordCount,
                                                            ui->labelInfoCodes},
                                        session, patternSearcher);
    storyItems = std::make_unique<StoryListItems>(ui->listWidget, session);
    scoredFigure = new QLabel(ui->statusBar);
    scoredFigure->setObjectName(QStringLiteral("scoredFigure"));
    exports = std::make_unique<ExportCommands>(this, ui->dataView);
    help = std::make_unique<HelpCommands>(
        this, ui->dataView,
        HelpCommands::Actions{ui->actionUserGuide, ui->actionTrySampleData, ui->actionAboutQuillmar,
                              ui->actionAboutQt},
        [this] { applyCodeSettings(); });
    protectedResponse =
        std::make_unique<ProtectedResponse>(ui->responseEdit, ui->statusBar, session);
    // The response below the Info box stays in place as the words change.
    for (QWidget *wordsChanged :
         std::initializer_list<QWidget *>{ui->labelWordsChanged, ui->buttonShowChanges}) {
        QSizePolicy policy = wordsChanged->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        wordsChanged->setSizePolicy(policy);
    }
    connectSession();

    QObject::connect(ui->dataView->dataModel(), &DataModel::dataChanged, this,
                     &MainWindow::subjectsChanged);
    subjectsChanged();

    const QList<QToolBar *> toolBars = findChildren<QToolBar *>();
    for (QToolBar *toolBar : toolBars)
        toolBar->hide();
    resize(narrowestWidth, height());
    setWindowTitle(AppConstants::programName);
    addClickShortcut(Qt::Key_PageDown, ui->toolButtonSeenNext);
    addClickShortcut(Qt::Key_PageUp, ui->toolButtonSeenPrev);
    ui->tabWidget->setCurrentWidget(ui->tabCoding);
    addStatusLabels();
    ui->actionMarkScored->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});

    auto *keys = new JournalKeyFilter(session, {ui->responseEdit, ui->noteEdit}, this);
    // A press beside the content's widgets ends the typing burst too.
    keys->watch(ui->centralWidget);
    history = std::make_unique<HistoryCommands>(
        this, session,
        HistoryCommands::Actions{ui->actionUndo, ui->actionRedo, ui->actionStoryHistory},
        QList<ResponseEdit *>{ui->responseEdit, ui->noteEdit});
    QObject::connect(ui->menuEdit, &QMenu::aboutToShow, session,
                     &CodingSession::takeInRecordedChanges);
    ui->listWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->listWidget->addAction(ui->actionStoryHistory);

    files = std::make_unique<FileCommands>(
        this, ui->dataView, ui->menuFile, ui->actionOpenDataFiles, ui->actionQuit,
        [this](const QString &path) { return help->isSampleCopy(path); });

    // The settings file of a first start lists the settings for editing by
    // hand; stored colours take the form the colour dialog gives them.
    FirstStartSettings::store();
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const Setting<QString> color = SettingsKeys::codeColor(group);
        if (appSettings()->contains(color))
            appSettings()->setValue(color, QColor(color.value()).name());
    }
    connectActions();
    applyCodeSettings();
}

MainWindow::~MainWindow() = default;

void MainWindow::addStatusLabels()
{
    ui->statusBar->addWidget(new SaveStatusLabel(ui->dataView->saveStatus(), ui->statusBar), 1);
    // What the scorer should know about a data file besides a failed save: a
    // torn file put back from its copy, a file written in place.
    auto *noticeLabel = new QLabel(ui->statusBar);
    noticeLabel->setObjectName(QStringLiteral("dataFileNoticeLabel"));
    noticeLabel->setTextFormat(Qt::PlainText);
    ui->statusBar->addWidget(noticeLabel, 1);
    QObject::connect(&ui->dataView->saveStatus(), &SaveStatus::noticed, noticeLabel,
                     [noticeLabel](const QString &, const QString &text) {
                         noticeLabel->setText(text);
                         noticeLabel->setToolTip(text.toHtmlEscaped());
                     });
    ui->statusBar->addPermanentWidget(scoredFigure);
    updateScoredFigure();
    ui->statusBar->addWidget(new HistoryStatusLabel(ui->dataView->historyStatus(), ui->statusBar),
                             1);
}

void MainWindow::connectActions()
{
    DataView *view = ui->dataView;
    QObject::connect(view, &DataView::selectionChangedSignal, this,
                     &MainWindow::subjectSelectionChanged);
    QObject::connect(ui->listWidget, &QListWidget::currentItemChanged, this,
                     [this](QListWidgetItem *current) {
                         if (current)
                             showStory(ui->listWidget->row(current));
                     });
    QObject::connect(ui->responseEdit, &QTextEdit::textChanged, this, &MainWindow::responseEdited);
    QObject::connect(ui->noteEdit, &QTextEdit::textChanged, this, &MainWindow::noteEdited);
    QObject::connect(ui->searchEdit, &QLineEdit::textEdited, this, &MainWindow::searchEdited);
    const auto on = [this](QAbstractButton *button, auto command) {
        QObject::connect(button, &QAbstractButton::clicked, this, command);
    };
    const auto trigger = [this](QAction *action, auto command) {
        QObject::connect(action, &QAction::triggered, this, command);
    };
    using Search = CodingSession::Search;
    const auto searching = [this](Search search) {
        return [this, search] {
            session->search(search, selectedSubjectRow());
        };
    };
    on(ui->toolButtonNoteNext, searching(Search::NextNote));
    on(ui->toolButtonNotePrev, searching(Search::PreviousNote));
    on(ui->toolButtonSeenNext, searching(Search::NextStory));
    on(ui->toolButtonSeenPrev, searching(Search::PreviousStory));
    ExportCommands *exports = this->exports.get();
    on(ui->buttonCopyToClipboard, [exports] { exports->copyToClipboard(false); });
    on(ui->buttonCopyAllToClipboard, [exports] { exports->copyToClipboard(true); });
    on(ui->buttonExportAll, [exports] { exports->exportResponseFiles(true); });
    on(ui->buttonExportSome, [exports] { exports->exportResponseFiles(false); });
    on(ui->buttonExportAllTable, [exports] { exports->exportCountTable(true); });
    on(ui->buttonExportSomeTable, [exports] { exports->exportCountTable(false); });
    on(ui->buttonExportScores, [exports] { exports->exportScores(); });
    on(ui->buttonPasteFromClipboard, [this, exports] {
        exports->pasteFromClipboard();
        // The editors show the pasted values at once: left showing the old
        // ones, the next keystroke would write them over what was pasted.
        ui->dataView->viewport()->update();
        showCurrentStoryAgain();
    });
    on(ui->settingsButton, [this] { openSettings(); });
    on(ui->buttonShowChanges, [this] { history->showWordChanges(); });
    trigger(ui->actionSettings, &MainWindow::openSettings);
    trigger(ui->actionCompareScorers, &MainWindow::compareScorers);
    trigger(ui->actionNextSubject, [this] { session->stepSubject(1, selectedSubjectRow()); });
    trigger(ui->actionPreviousSubject, [this] { session->stepSubject(-1, selectedSubjectRow()); });
    trigger(ui->actionNextUnscoredSubject, &MainWindow::nextUnscoredSubject);
    trigger(ui->actionMarkScored, &MainWindow::markScored);
    trigger(ui->actionFocusSearch, &MainWindow::focusSearch);
    trigger(ui->actionQuit, &QWidget::close);
    QObject::connect(ui->actionAllowEditingParticipantText, &QAction::toggled, session,
                     &CodingSession::allowWordChanges);
}

void MainWindow::connectSession()
{
    session->setScoredQuestion(
        [this](const SubjectFile &subject) { return CodingQuestions::markScored(this, subject); });
    session->setSearchAgainQuestion([this](CodingSession::Search search) {
        return CodingQuestions::searchAgain(this, search);
    });
    QObject::connect(session, &CodingSession::subjectRequested, this, [this](int row) {
        // Alone also while a shortcut holds Ctrl or Shift, which the view
        // would take for adding to the selection.
        ui->dataView->selectionModel()->setCurrentIndex(ui->dataView->dataModel()->index(row, 0),
                                                        QItemSelectionModel::ClearAndSelect);
    });
    QObject::connect(session, &CodingSession::storiesListed, this, &MainWindow::fillStoryList);
    QObject::connect(session, &CodingSession::storyRequested, ui->listWidget,
                     qOverload<int>(&QListWidget::setCurrentRow));
    QObject::connect(session, &CodingSession::storyWanted, this,
                     [this] { ui->tabWidget->setCurrentWidget(ui->tabCoding); });
    QObject::connect(session, &CodingSession::storyChanged, this, [this] {
        showCurrentStoryAgain();
        ui->dataView->viewport()->update();
    });
    QObject::connect(session, &CodingSession::storyMarksChanged, this,
                     [this] { storyItems->updateMarks(); });
    QObject::connect(session, &CodingSession::subjectWordsChanged, ui->dataView->viewport(),
                     qOverload<>(&QWidget::update));
}

void MainWindow::addClickShortcut(Qt::Key key, QAbstractButton *button)
{
    const auto *shortcut = new QShortcut(QKeySequence(key), this);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

// The story list's items stand for stories as the row filter found them, so a
// changed filter or order fills the list anew.
void MainWindow::openSettings()
{
    const auto storyListSettings = [] {
        return QStringList{SettingsKeys::rowFilterField.value(),
                           SettingsKeys::rowFilterRegExp.value(),
                           QVariant(SettingsKeys::sortTrials.value()).toString()};
    };
    const QStringList before = storyListSettings();
    const QString languageBefore = SettingsKeys::language.value();
    {
        Settings dialog;
        // Shown at once in the open response; stored only with OK.
        QObject::connect(&dialog, &Settings::codesChanged, this,
                         [this, &dialog] { applySettings(dialog.shownCodes()); });
        dialog.exec();
    }
    applyCodeSettings();
    if (storyListSettings() != before) {
        session->listStories();
        // The subjects' stories are others now: their rows and the search see them anew.
        ui->dataView->dataModel()->announceAllRowsChanged();
        ui->dataView->applyFilter(ui->searchEdit->text());
        updateSubjectsTitle(int(ui->dataView->dataModel()->subjects().size()));
    }
    if (SettingsKeys::language.value() != languageBefore)
        emit languageChosen(SettingsKeys::language.value());
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->retranslateUi(this);
    setWindowTitle(AppConstants::programName);
    updateSubjectsTitle(int(ui->dataView->dataModel()->subjects().size()));
    updateScoredFigure();
    history->updateActions();
    storyItems->updateMarks();
    // The code scheme words its problems as it is read.
    applyCodeSettings();
}

// The one reading of the settings that the panel, the marks, the subject
// list and the Info box share until the next change.
void MainWindow::applyCodeSettings()
{
    applySettings(SettingsSnapshot::fromSettings());
}

void MainWindow::applySettings(const SettingsSnapshot &next)
{
    settings = next;
    ui->dataView->setSettings(settings);
    exports->setSettings(settings);
    session->setSettings(settings);
    session->compareWordsAgain();
    aids->applySettings(settings);
}

// Over the store itself, with the story filter read once: it runs for every
// change of the list, however long.
void MainWindow::updateScoredFigure()
{
    const SubjectMap &loaded = ui->dataView->dataModel()->subjects();
    const StoryFilter &filter = settings.storyFilter();
    const auto scored =
        std::count_if(loaded.cbegin(), loaded.cend(),
                      [&filter](const SubjectFile &subject) { return subject.isScored(filter); });
    const qsizetype subjects = loaded.size();
    scoredFigure->setText(tr("%1 of %2 subjects scored").arg(scored).arg(subjects));
    scoredFigure->setVisible(subjects > 0);
}

void MainWindow::subjectSelectionChanged(const QModelIndexList &selected)
{
    updateScoredFigure();
    // Disabled only while no subject is selected: disabling it for every
    // change would throw the caret out of the response.
    if (selected.isEmpty())
        ui->tabCoding->setEnabled(false);
    session->selectSubjects(selected);
}

void MainWindow::subjectsChanged()
{
    int subjects = ui->dataView->dataModel()->rowCount();
    if (subjects == 1 && !session->takeOnlySubject())
        subjects = 0;
    subjectSelectionChanged(ui->dataView->selectionModel()->selectedIndexes());

    updateSubjectsTitle(subjects);
    const bool loaded = subjects != 0;
    // The narrow empty window grows with its first subjects to room for
    // coding, not only to the least its layout needs.
    const bool firstLoaded = loaded && !ui->tabWidget->isVisibleTo(this);
    ui->searchEdit->setVisible(loaded);
    ui->searchEditLabel->setVisible(loaded);
    ui->tabWidget->setVisible(loaded);
    ui->actionCompareScorers->setEnabled(loaded);
    for (QAction *action : ui->menuSubject->actions())
        action->setEnabled(loaded);
    updateScoredFigure();
    session->followLoadedFiles();
    if (!loaded) {
        screenFitter->limitMinimumSize();
        resize(narrowestWidth, height());
    } else if (firstLoaded && !sizeRestored) {
        screenFitter->grow(codingSize);
    }
}

int MainWindow::selectedSubjectRow() const
{
    const QModelIndexList selected = ui->dataView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void MainWindow::fillStoryList()
{
    ui->listWidget->clear();
    ui->responseEdit->clear();
    ui->noteEdit->clear();
    ui->tabCoding->setEnabled(!session->stories().isEmpty());
    storyItems->fill();
}

void MainWindow::showStory(int row)
{
    if (!session->showStory(row))
        return;
    const SubjectFile &subject = *session->subject();
    const int story = session->storyAt(row);
    {
        // Showing is no edit. The editors' rendering of a text is not always
        // byte for byte the stored one, so their change handlers stay out.
        const QSignalBlocker responseBlocker(ui->responseEdit);
        const QSignalBlocker noteBlocker(ui->noteEdit);
        ui->responseEdit->setPlainText(subject.value(story, FieldNames::response));
        ui->noteEdit->setPlainText(subject.value(story, FieldNames::note));
    }
    aids->countOtherStories();
    {
        const QSignalBlocker blocker(ui->actionAllowEditingParticipantText);
        ui->actionAllowEditingParticipantText->setChecked(session->wordChangesAllowed());
    }
    updateStoryInfo();
    keepCaretInResponse();
}

// After a story change the scorer types on in the response, unless the caret
// was put in a field of its own: the note, the search or one of the lists.
void MainWindow::keepCaretInResponse()
{
    const QWidget *focus = focusWidget();
    const QList<const QWidget *> chosen = {ui->noteEdit, ui->searchEdit, ui->dataView,
                                           ui->listWidget};
    if ((focus && focus->isVisible() && focus->isEnabled() && chosen.contains(focus)) ||
        !ui->responseEdit->isVisible())
        return;
    ui->responseEdit->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showCurrentStoryAgain()
{
    if (ui->listWidget->currentItem() && !ui->listWidget->selectedItems().isEmpty())
        showStory(ui->listWidget->currentRow());
}

void MainWindow::responseEdited()
{
    if (!session->subject() || protectedResponse->refusesEdit())
        return;
    session->writeShownStory(FieldNames::response, ui->responseEdit->storedText(),
                             ui->responseEdit->editOrigin());
    session->updateWordsChanged(ui->listWidget->currentRow());
    updateStoryInfo();
}

void MainWindow::noteEdited()
{
    if (!session->subject() || ui->listWidget->selectedItems().isEmpty())
        return;
    session->writeShownStory(FieldNames::note, ui->noteEdit->storedText(),
                             ui->noteEdit->editOrigin());
    // Subject rows show whether any of their stories has a note.
    ui->dataView->viewport()->update();
    updateStoryInfo();
}

void MainWindow::updateStoryInfo()
{
    aids->updateStoryInfo();
    const bool changed = session->wordsChangedAt(ui->listWidget->currentRow()) &&
                         !ui->listWidget->selectedItems().isEmpty();
    ui->labelWordsChanged->setVisible(changed);
    ui->buttonShowChanges->setVisible(changed);
    storyItems->updateMarks();
}

void MainWindow::nextUnscoredSubject()
{
    if (!session->goToNextUnscoredSubject(selectedSubjectRow()))
        QMessageBox::information(this, AppConstants::programName,
                                 tr("No other subject in the list is unscored."));
}

void MainWindow::markScored()
{
    if (!session->markScored())
        return;
    ui->dataView->viewport()->update();
    updateScoredFigure();
}

void MainWindow::focusSearch()
{
    ui->searchEdit->setFocus(Qt::ShortcutFocusReason);
    ui->searchEdit->selectAll();
}

// While a search hides subjects, the title says how many it shows.
void MainWindow::updateSubjectsTitle(int subjects)
{
    if (subjects > 0 && ui->dataView->isFiltering())
        ui->groupBoxDataView->setTitle(
            tr("Subjects (%1 of %2):").arg(ui->dataView->shownSubjectCount()).arg(subjects));
    else
        ui->groupBoxDataView->setTitle(tr("Subjects (%1):").arg(subjects));
}

void MainWindow::searchEdited(const QString &text)
{
    ui->dataView->applyFilter(text);
    updateSubjectsTitle(int(ui->dataView->dataModel()->subjects().size()));
    aids->setSearchText(text);
}

// Scorer A's side is the loaded files. The dialog stays open beside the
// window, so that the scorers can go from one disagreement to the next.
void MainWindow::compareScorers()
{
    // The comparison reads the files as they are on disk.
    ui->dataView->dataModel()->finishSaves();
    const QStringList filesOfA = files->loadedFiles();
    const QString folderOfB = CompareScorersDialog::chooseFolderOfB(filesOfA, this);
    if (folderOfB.isEmpty())
        return;
    auto *dialog = new CompareScorersDialog(filesOfA, folderOfB, settings, this);
    QObject::connect(dialog, &CompareScorersDialog::criterionChanged, this,
                     &MainWindow::applyCodeSettings);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &CompareScorersDialog::storyActivated, this,
                     &MainWindow::showStoryOfFile);
    dialog->show();
}

void MainWindow::showStoryOfFile(const QString &filePath, const QString &subjectId, int story)
{
    if (!session->goToStory(filePath, subjectId, story))
        QMessageBox::information(this, AppConstants::programName,
                                 tr("The story of subject %1 in %2 is no longer in the subject "
                                    "list.")
                                     .arg(subjectId, QDir::toNativeSeparators(filePath)));
}

void MainWindow::openAtStart(const QStringList &commandLineFiles)
{
    files->openAtStart(commandLineFiles);
}

void MainWindow::restoreWindowState()
{
    sizeRestored = restoreGeometry(SettingsKeys::windowGeometry.value());
    restoreState(SettingsKeys::windowState.value());
    const int tab = SettingsKeys::windowTab.value();
    if (tab >= 0 && tab < ui->tabWidget->count())
        ui->tabWidget->setCurrentIndex(tab);
    screenFitter->fit();
    // Again once shown, when the frame around the window is known.
    QTimer::singleShot(0, screenFitter, &ScreenFitter::fit);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Nothing typed is lost when the program quits.
    ui->dataView->dataModel()->finishSaves();
    if (!UnsavedStoriesBox::allowsClosing(this, ui->statusBar,
                                          ui->dataView->dataModel()->document())) {
        event->ignore();
        return;
    }
    QSettings *store = appSettings();
    store->setValue(SettingsKeys::windowGeometry, saveGeometry());
    store->setValue(SettingsKeys::windowState, saveState());
    store->setValue(SettingsKeys::windowTab, ui->tabWidget->currentIndex());
    files->keepSession();
    QMainWindow::closeEvent(event);
}
