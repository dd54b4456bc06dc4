#include "gui/mainwindow/mainwindow.h"

#include "core/coding/codechecker.h"
#include "core/coding/matchrun.h"
#include "core/coding/participantwords.h"
#include "core/coding/scoringconventions.h"
#include "core/coding/storylabels.h"
#include "core/data/datafile.h"
#include "core/data/fieldtext.h"
#include "core/data/matchdeadline.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/export/unsavedstories.h"
#include "core/history/changejournal.h"
#include "core/history/historystatus.h"
#include "core/history/storyoriginals.h"
#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/firststartsettings.h"
#include "core/settings/recentfiles.h"
#include "core/settings/sessionfiles.h"
#include "core/settings/settingskeys.h"
#include "gui/agreement/comparescorersdialog.h"
#include "gui/coding/codecompleter.h"
#include "gui/coding/codespanel.h"
#include "gui/coding/highlighter.h"
#include "gui/coding/responseedit.h"
#include "gui/help/sampledata.h"
#include "gui/help/userguidedialog.h"
#include "gui/history/storyhistorydialog.h"
#include "gui/mainwindow/exportcommands.h"
#include "gui/mainwindow/historystatuslabel.h"
#include "gui/mainwindow/recentfilesmenu.h"
#include "gui/mainwindow/savestatuslabel.h"
#include "gui/settings/settings.h"
#include "gui/subjects/datamodel.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <limits>

namespace {

// Narrower than the layout allows: the window shrinks as far as it can.
constexpr int narrowestWidth = 300;

// A story row past every list's end, standing for the last story of a subject.
constexpr int lastStoryRow = std::numeric_limits<int>::max();

// The story list's items keep the number of the story they stand for.
constexpr int storyRole = Qt::UserRole;

// A note of blanks only shows the note icon but is passed over by the note search.
bool hasNoteToVisit(const SubjectFile &subject, int story)
{
    return !subject.value(story, FieldNames::note).trimmed().isEmpty();
}

// And the icon they show, so that an icon is set only when it changes:
// setting one repaints the list, at every keystroke.
constexpr int storyIconRole = Qt::UserRole + 1;

// In the order of MainWindow::storyIcons.
enum class StoryIcon
{
    Seen,
    SeenWithNote,
    WordsChanged
};

// The same picture for the selected item: the style's selected tint turns the
// orange button a muddy grey.
QIcon seenIcon(const QString &picturePath)
{
    const QPixmap picture(picturePath);
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

// The raw text keeps no-break spaces, which the plain text turns into blanks;
// whatever could still break the data file's row becomes a blank.
QString storedText(const QTextEdit *editor)
{
    return FieldText::singleLine(editor->document()->toRawText());
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , storyIcons{seenIcon(QStringLiteral(":/new/Icons/seen3.png")),
                 seenIcon(QStringLiteral(":/new/Icons/seen4.png")),
                 QIcon(QStringLiteral(":/new/Icons/words_changed.png"))}
    , undoHistory(HistoryStatus::instance()->session())
{
    ui->setupUi(this);
    placeContentInScrollArea();
    highlighter = new Highlighter(ui->responseEdit, patternSearcher);
    codeCompleter = new CodeCompleter(ui->responseEdit);
    scoredFigure = new QLabel(ui->statusBar);
    scoredFigure->setObjectName(QStringLiteral("scoredFigure"));
    exports = std::make_unique<ExportCommands>(this, ui->dataView);

    const DataModel *model = ui->dataView->dataModel();
    connect(model, &DataModel::dataChanged, this, &MainWindow::subjectsChanged);
    connect(model, &DataModel::currentItemDeleted, this,
            &MainWindow::on_dataView_currentItemDeleted);
    subjectsChanged();

    const QList<QToolBar *> toolBars = findChildren<QToolBar *>();
    for (QToolBar *toolBar : toolBars)
        toolBar->hide();
    resize(narrowestWidth, height());
    setWindowTitle(AppConstants::programName);
    addClickShortcut(Qt::Key_PageDown, ui->toolButtonSeenNext);
    addClickShortcut(Qt::Key_PageUp, ui->toolButtonSeenPrev);
    ui->tabWidget->setCurrentWidget(ui->tabCoding);
    ui->statusBar->addWidget(new SaveStatusLabel(ui->statusBar), 1);
    // What the scorer should know about a data file besides a failed save: a
    // torn file put back from its copy, a file written in place.
    auto *noticeLabel = new QLabel(ui->statusBar);
    noticeLabel->setObjectName(QStringLiteral("dataFileNoticeLabel"));
    noticeLabel->setTextFormat(Qt::PlainText);
    ui->statusBar->addWidget(noticeLabel, 1);
    connect(SaveStatus::instance(), &SaveStatus::noticed, noticeLabel,
            [noticeLabel](const QString &, const QString &text) {
                noticeLabel->setText(text);
                noticeLabel->setToolTip(text.toHtmlEscaped());
            });
    ui->statusBar->addPermanentWidget(scoredFigure);
    updateScoredFigure();
    ui->actionMarkScored->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    ui->statusBar->addWidget(new HistoryStatusLabel(ui->statusBar), 1);

    ui->actionUndo->setShortcuts(QKeySequence::Undo);
    ui->actionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (ResponseEdit *editor : {ui->responseEdit, ui->noteEdit}) {
        editor->installEventFilter(this);
        editor->viewport()->installEventFilter(this);
        connect(editor, &QTextEdit::undoAvailable, this, &MainWindow::updateUndoActions);
        connect(editor, &QTextEdit::redoAvailable, this, &MainWindow::updateUndoActions);
    }
    connect(HistoryStatus::instance(), &HistoryStatus::entryRecorded, this,
            [this](const QString &filePath, const HistoryEntry &entry) {
                undoHistory.add(filePath, entry);
                updateUndoActions();
            });
    updateUndoActions();
    ui->listWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->listWidget->addAction(ui->actionStoryHistory);

    auto *recentMenu = new RecentFilesMenu(this);
    ui->menuFile->insertMenu(ui->actionQuit, recentMenu);
    ui->menuFile->insertSeparator(ui->actionQuit);
    connect(recentMenu, &RecentFilesMenu::fileChosen, this,
            [this](const QString &path) { ui->dataView->openFiles({path}); });

    // The settings file of a first start lists the settings for editing by
    // hand; stored colours take the form the colour dialog gives them.
    FirstStartSettings::store();
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const Setting<QString> color = SettingsKeys::codeColor(group);
        if (appSettings()->contains(color))
            appSettings()->setValue(color, QColor(color.value()).name());
    }
    connect(ui->codesPanel, &CodesPanel::codeChosen, this, [this](const QString &code) {
        ui->responseEdit->insertCode(code);
        ui->responseEdit->setFocus();
    });
    applyCodeSettings();
}

MainWindow::~MainWindow() = default;

void MainWindow::addClickShortcut(Qt::Key key, QAbstractButton *button)
{
    const auto *shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

void MainWindow::on_dataView_currentItemDeleted()
{
    currentSubject = nullptr;
}

// The story list's items stand for stories as the row filter found them, so a
// changed filter or order fills the list anew.
void MainWindow::on_settingsButton_clicked()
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
        connect(&dialog, &Settings::codesChanged, this,
                [this, &dialog] { applySettings(dialog.shownCodes()); });
        dialog.exec();
    }
    applyCodeSettings();
    if (storyListSettings() != before) {
        refreshStoryList();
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
    updateUndoActions();
    updateStoryIcons();
    // The code scheme words its problems as it is read.
    applyCodeSettings();
}

void MainWindow::on_actionSettings_triggered()
{
    on_settingsButton_clicked();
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
    codeScheme = settings.codeScheme();
    // The participant's words are the responses without the codes.
    ui->dataView->setSettings(settings);
    ui->dataView->viewport()->update();
    loadSubjectOriginals();
    updateStoryIcons();
    const ScoringConventions &conventions = settings.scoringConventions();
    highlighter->setSettings(settings);
    exports->setSettings(settings);
    highlighter->setChecks(CodeChecker(codeScheme, conventions.sentenceRule,
                                       Abbreviations(conventions.addedAbbreviations)));
    ui->codesPanel->setScheme(codeScheme);
    codeCompleter->setScheme(codeScheme);
    rehighlightResponse();
    countOtherStories();
    updateCodeInfo();
}

// A story whose matching runs out of time leaves the other stories uncounted.
void MainWindow::countOtherStories()
{
    otherStoriesCounts = QList<int>(codeScheme.codes().size(), 0);
    otherStoriesStopped.clear();
    if (!currentSubject)
        return;
    const int shown = selectedStory();
    MatchRun run(MatchDeadline::windowLimit(), patternSearcher);
    if (run.stopsAtStoryFilter(*currentSubject)) {
        otherStoriesStopped = run.message();
        return;
    }
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        const int story = storyOfItem(ui->listWidget->item(row));
        if (story < 0 || story == shown)
            continue;
        const MatchDeadline deadline = run.storyDeadline();
        const QList<int> counts =
            codeScheme.counts(currentSubject->value(story, FieldNames::response), deadline);
        if (run.stopsAt(deadline, *currentSubject, story)) {
            otherStoriesCounts = QList<int>(codeScheme.codes().size(), 0);
            otherStoriesStopped = run.message();
            return;
        }
        for (int code = 0; code < counts.size(); ++code)
            otherStoriesCounts[code] += counts.at(code);
    }
}

// The highlighter has checked the response by the time its text is reported changed.
void MainWindow::updateCodeInfo()
{
    const MatchDeadline deadline = windowDeadline();
    QList<int> inStory = highlighter->matchingStopped()
                             ? QList<int>()
                             : codeScheme.counts(storedText(ui->responseEdit), deadline);
    const bool storyStopped = highlighter->matchingStopped() || deadline.hasPassed();
    if (storyStopped)
        inStory = QList<int>(codeScheme.codes().size(), 0);
    QList<int> inSubject = inStory;
    for (int code = 0; code < inSubject.size(); ++code)
        inSubject[code] += otherStoriesCounts.value(code);
    ui->codesPanel->setCounts(inStory, inSubject);

    QStringList unknown;
    QStringList repeated;
    QStringList consecutive;
    for (const CodeFinding &finding : highlighter->findings()) {
        const QString inSentence = tr("%1 (sentence %2)").arg(finding.code).arg(finding.sentence);
        switch (finding.kind) {
        case CodeFinding::Kind::UnknownCode:
            if (!unknown.contains(finding.code))
                unknown.append(finding.code);
            break;
        case CodeFinding::Kind::RepeatedInSentence:
            repeated.append(inSentence);
            break;
        case CodeFinding::Kind::ConsecutiveSentences:
            consecutive.append(inSentence);
            break;
        }
    }
    QStringList lines;
    if (storyStopped)
        lines.append(tr("Matching the codes of this story took too long and stopped after %1 s: "
                        "its codes are not all marked, checked or counted. The code syntax or "
                        "the codes in the settings may repeat within a repetition or refer back.")
                         .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms)));
    if (!otherStoriesStopped.isEmpty())
        lines.append(tr("The codes of the other stories of this subject are not counted: %1")
                         .arg(otherStoriesStopped));
    if (!codeScheme.isUsable())
        lines.append(codeScheme.problem());
    const QString separator = QStringLiteral(", ");
    if (!unknown.isEmpty())
        lines.append(tr("Unknown codes: %1").arg(unknown.join(separator)));
    if (!repeated.isEmpty())
        lines.append(tr("Group again in the sentence: %1").arg(repeated.join(separator)));
    if (!consecutive.isEmpty())
        lines.append(tr("Group again in the next sentence: %1").arg(consecutive.join(separator)));
    ui->labelInfoCodes->setText(lines.join(QLatin1Char('\n')));
    ui->labelInfoCodes->setVisible(!lines.isEmpty());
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

// Highlighting anew reports the editor's text as changed although it is not;
// storing it then would store the editor's rendering of the text.
void MainWindow::rehighlightResponse()
{
    const QSignalBlocker blocker(ui->responseEdit);
    highlighter->rehighlight();
}

void MainWindow::on_dataView_selectionChangedSignal(const QModelIndexList &selected)
{
    updateScoredFigure();
    ui->tabCoding->setEnabled(false);
    if (selected.isEmpty())
        return;
    SubjectFile *next = DataModel::subjectFile(selected.first());
    if (currentSubject && next != currentSubject)
        leaveSubject();
    currentSubject = next;
    refreshStoryList();
}

void MainWindow::subjectsChanged()
{
    int subjects = ui->dataView->dataModel()->rowCount();
    if (subjects == 1) {
        currentSubject = DataModel::subjectFile(ui->dataView->dataModel()->index(0, 0));
        if (!currentSubject)
            subjects = 0;
    }
    on_dataView_selectionChangedSignal(ui->dataView->selectionModel()->selectedIndexes());

    updateSubjectsTitle(subjects);
    const bool loaded = subjects != 0;
    ui->searchEdit->setVisible(loaded);
    ui->searchEditLabel->setVisible(loaded);
    ui->tabWidget->setVisible(loaded);
    ui->actionCompareScorers->setEnabled(loaded);
    for (QAction *action : ui->menuSubject->actions())
        action->setEnabled(loaded);
    updateScoredFigure();
    followLoadedFiles();
    if (!loaded) {
        limitMinimumSizeToScreen();
        resize(narrowestWidth, height());
    }
}

// Offers to mark the subject being left as scored, unless it has no stories or
// is scored already.
void MainWindow::leaveSubject()
{
    if (currentSubject->storyCount() == 0 || currentSubject->isScored())
        return;
    if (askToMarkScored(*currentSubject) && currentSubject)
        currentSubject->markScored();
}

bool MainWindow::askToMarkScored(const SubjectFile &subject)
{
    QMessageBox box(this);
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::RichText);
    box.setText(tr("You are about to leave <b>subject %1</b>.<br>Do you want to mark the subject "
                   "as \"scored?\"")
                    .arg(subject.subjectId.toHtmlEscaped()));
    QPushButton *mark = box.addButton(tr("Mark as Scored [Enter]"), QMessageBox::AcceptRole);
    mark->setIcon(QIcon(QStringLiteral(":/new/Icons/checked.png")));
    QPushButton *keep = box.addButton(tr("Do not Mark as Scored [ESC]"), QMessageBox::RejectRole);
    keep->setIcon(QIcon(QStringLiteral(":/new/Icons/unchecked.png")));
    box.setDefaultButton(mark);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == mark;
}

void MainWindow::refreshStoryList()
{
    if (!currentSubject)
        return;
    // Written only when it changes: every write of the settings file is flushed to disk.
    if (SettingsKeys::lastSubject.value() != currentSubject->filePath ||
        !appSettings()->contains(SettingsKeys::lastSubject))
        appSettings()->setValue(SettingsKeys::lastSubject, currentSubject->filePath);
    ui->listWidget->clear();
    ui->responseEdit->clear();

    const QList<StoryLabels::Label> labels =
        StoryLabels::of(*currentSubject, settings.sortTrials());
    if (labels.isEmpty()) {
        ui->tabCoding->setEnabled(false);
        return;
    }
    ui->tabCoding->setEnabled(true);
    for (const StoryLabels::Label &label : labels) {
        auto *item = new QListWidgetItem(label.text, ui->listWidget);
        item->setData(storyRole, label.story);
    }
    loadSubjectOriginals();
    updateStoryIcons();
    ui->listWidget->setCurrentRow(0);
}

void MainWindow::on_listWidget_currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (current)
        showStory(current);
}

void MainWindow::showStory(const QListWidgetItem *item)
{
    if (!currentSubject)
        return;
    const int story = storyOfItem(item);
    if (story < 0) {
        qDebug() << "story not found.. " << item->text();
        return;
    }
    const QString note = currentSubject->value(story, FieldNames::note);
    currentSubject->endTypingBurst();
    {
        // Showing is no edit. The editors' rendering of a text is not always
        // byte for byte the stored one, so their change handlers stay out.
        const QSignalBlocker responseBlocker(ui->responseEdit);
        const QSignalBlocker noteBlocker(ui->noteEdit);
        ui->responseEdit->setPlainText(currentSubject->value(story, FieldNames::response));
        ui->noteEdit->setPlainText(note);
    }
    // Storing the story as it stands gives a file without a note column one.
    currentSubject->setValue(story, FieldNames::note, note);
    markChangedWords(ui->listWidget->currentRow());
    countOtherStories();
    {
        const QSignalBlocker blocker(ui->actionAllowEditingParticipantText);
        ui->actionAllowEditingParticipantText->setChecked(
            unlockedStories.contains(shownStoryKey()));
    }
    updateStoryInfo();
}

void MainWindow::showCurrentStoryAgain()
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (item && !ui->listWidget->selectedItems().isEmpty())
        showStory(item);
}

int MainWindow::storyOfItem(const QListWidgetItem *item) const
{
    bool isStory = false;
    const int story = item->data(storyRole).toInt(&isStory);
    return isStory ? story : -1;
}

// The story of the story list's current item when an item is selected, else -1.
int MainWindow::selectedStory() const
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item || ui->listWidget->selectedItems().isEmpty())
        return -1;
    return storyOfItem(item);
}

void MainWindow::on_responseEdit_textChanged()
{
    if (!currentSubject || refuseWordChange())
        return;
    writeBack(ui->responseEdit, FieldNames::response);
    markChangedWords(ui->listWidget->currentRow());
    updateStoryInfo();
}

void MainWindow::on_noteEdit_textChanged()
{
    if (!currentSubject || ui->listWidget->selectedItems().isEmpty())
        return;
    writeBack(ui->noteEdit, FieldNames::note);
    // Subject rows show whether any of their stories has a note.
    ui->dataView->viewport()->update();
    updateStoryInfo();
}

void MainWindow::writeBack(ResponseEdit *editor, const QString &field)
{
    const int story = selectedStory();
    if (story >= 0)
        currentSubject->setValue(story, field, storedText(editor), editor->editOrigin());
}

void MainWindow::updateStoryInfo()
{
    // Counting would match the patterns that ran out of time again.
    const MatchDeadline deadline = windowDeadline();
    const int words = highlighter->matchingStopped()
                          ? 0
                          : settings.countWords(storedText(ui->responseEdit), deadline);
    ui->labelInfoWordCount->setText(highlighter->matchingStopped() || deadline.hasPassed()
                                        ? QStringLiteral("?")
                                        : QString::number(words));
    updateCodeInfo();
    const bool changed = changedWordsOfRows.value(ui->listWidget->currentRow()) &&
                         !ui->listWidget->selectedItems().isEmpty();
    ui->labelWordsChanged->setVisible(changed);
    ui->buttonShowChanges->setVisible(changed);
    updateStoryIcons();
}

void MainWindow::updateStoryIcons()
{
    if (!currentSubject)
        return;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        QListWidgetItem *item = ui->listWidget->item(row);
        const int story = storyOfItem(item);
        if (story < 0)
            continue;
        const bool wordsChanged = changedWordsOfRows.value(row);
        const StoryIcon icon = wordsChanged                     ? StoryIcon::WordsChanged
                               : currentSubject->hasNote(story) ? StoryIcon::SeenWithNote
                                                                : StoryIcon::Seen;
        if (item->data(storyIconRole) != int(icon)) {
            item->setData(storyIconRole, int(icon));
            item->setIcon(storyIcons.at(int(icon)));
        }
        const QString toolTip = wordsChanged
                                    ? tr("The participant's words differ from the original "
                                         "(Edit › Story history… shows the changes).")
                                    : QString();
        if (item->toolTip() != toolTip)
            item->setToolTip(toolTip);
    }
}

void MainWindow::on_toolButtonNoteNext_clicked()
{
    search(&MainWindow::findNextNote, SearchDirection::Forward,
           tr("No more subsequent notes found!\nStart searching from the top?"));
}

void MainWindow::on_toolButtonNotePrev_clicked()
{
    search(&MainWindow::findPreviousNote, SearchDirection::Backward,
           tr("No more previous notes found!\nStart searching from the bottom?"));
}

void MainWindow::on_toolButtonSeenNext_clicked()
{
    search(&MainWindow::findNextStory, SearchDirection::Forward,
           tr("No more subsequent unseen responses found!\nStart searching from the top?"));
}

void MainWindow::on_toolButtonSeenPrev_clicked()
{
    search(&MainWindow::findPreviousStory, SearchDirection::Backward,
           tr("No more previous unseen responses found!\nStart searching from the bottom?"));
}

// Runs a search; when it runs off the end it goes back home and offers to
// start again from the other end, as often as the scorer says yes.
void MainWindow::search(Search search, SearchDirection direction, const QString &question)
{
    const SearchPosition home = homePosition();
    SearchPosition from = searchStart(direction);
    while (!(this->*search)(from)) {
        makeSubjectCurrent(home.subjectRow);
        ui->listWidget->setCurrentRow(home.storyRow);
        const QMessageBox::StandardButton answer =
            QMessageBox::warning(this, AppConstants::programName, question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
        // The list always has a row: the placeholder row while nothing is loaded.
        const int subjectRows = ui->dataView->dataModel()->rowCount();
        from = direction == SearchDirection::Forward
                   ? SearchPosition{0, 0}
                   : SearchPosition{subjectRows - 1, lastStoryRow};
        makeSubjectCurrent(from.subjectRow);
    }
}

// Every row of a visible subject's story list is a story of that subject, so
// this steps to the next story, crossing into the next visible subject.
bool MainWindow::findNextStory(SearchPosition from)
{
    for (int subjectRow = from.subjectRow, storyRow = from.storyRow;
         subjectRow < ui->dataView->dataModel()->rowCount(); ++subjectRow, storyRow = 0) {
        if (!isSearchable(subjectRow))
            continue;
        makeSubjectCurrent(subjectRow);
        for (int row = storyRow; row < ui->listWidget->count(); ++row) {
            if (storyOfItem(ui->listWidget->item(row)) >= 0) {
                showStoryRow(row);
                return true;
            }
        }
    }
    return false;
}

// Makes every subject row current that it steps to, hidden or not, and
// searches only the visible ones.
bool MainWindow::findPreviousStory(SearchPosition from)
{
    for (int subjectRow = from.subjectRow, storyRow = from.storyRow;;) {
        if (isSearchable(subjectRow) && storyRow >= 0) {
            for (int row = qMin(storyRow, ui->listWidget->count() - 1); row >= 0; --row) {
                if (storyOfItem(ui->listWidget->item(row)) >= 0) {
                    showStoryRow(row);
                    return true;
                }
            }
        }
        if (--subjectRow < 0)
            return false;
        makeSubjectCurrent(subjectRow);
        storyRow = ui->listWidget->count() - 1;
    }
}

// Makes no subject current before it has found a note, so the subjects it
// passes over ask nothing.
bool MainWindow::findNextNote(SearchPosition from)
{
    for (int subjectRow = from.subjectRow, storyRow = from.storyRow;
         subjectRow < ui->dataView->dataModel()->rowCount(); ++subjectRow, storyRow = 0) {
        if (!isSearchable(subjectRow))
            continue;
        const SubjectFile &subject = *subjectAt(subjectRow);
        const QList<StoryLabels::Label> labels = StoryLabels::of(subject, settings.sortTrials());
        for (int row = storyRow; row < labels.size(); ++row) {
            if (hasNoteToVisit(subject, labels.at(row).story)) {
                makeSubjectCurrent(subjectRow);
                showStoryRow(row);
                return true;
            }
        }
    }
    return false;
}

bool MainWindow::findPreviousNote(SearchPosition from)
{
    for (int subjectRow = from.subjectRow, storyRow = from.storyRow; subjectRow >= 0;
         --subjectRow, storyRow = lastStoryRow) {
        if (!isSearchable(subjectRow) || storyRow < 0)
            continue;
        const SubjectFile &subject = *subjectAt(subjectRow);
        const QList<StoryLabels::Label> labels = StoryLabels::of(subject, settings.sortTrials());
        for (int row = qMin(storyRow, int(labels.size()) - 1); row >= 0; --row) {
            if (hasNoteToVisit(subject, labels.at(row).story)) {
                makeSubjectCurrent(subjectRow);
                showStoryRow(row);
                return true;
            }
        }
    }
    return false;
}

// The first selected subject, and the story after (or before) the current one;
// without a selected story, the first story forward and none backward.
MainWindow::SearchPosition MainWindow::searchStart(SearchDirection direction) const
{
    const SearchPosition home = homePosition();
    const bool forward = direction == SearchDirection::Forward;
    if (ui->listWidget->selectedItems().isEmpty())
        return {home.subjectRow, forward ? 0 : -1};
    return {home.subjectRow, ui->listWidget->currentRow() + (forward ? 1 : -1)};
}

MainWindow::SearchPosition MainWindow::homePosition() const
{
    const QModelIndexList selected = ui->dataView->selectionModel()->selectedIndexes();
    const int subjectRow = selected.isEmpty() ? 0 : selected.first().row();
    const bool storySelected = !ui->listWidget->selectedItems().isEmpty();
    return {subjectRow, storySelected ? ui->listWidget->currentRow() : 0};
}

bool MainWindow::isSearchable(int subjectRow) const
{
    return subjectRow >= 0 && subjectRow < ui->dataView->dataModel()->rowCount() &&
           !ui->dataView->isRowHidden(subjectRow) && subjectAt(subjectRow);
}

SubjectFile *MainWindow::subjectAt(int subjectRow) const
{
    return DataModel::subjectFile(ui->dataView->dataModel()->index(subjectRow, 0));
}

// Runs the selection handling (scored prompt, story list refilled) unless the
// row already is the current and only selected one. The row is selected alone
// also while a shortcut holds Ctrl or Shift, which the view would take for
// adding to the selection.
void MainWindow::makeSubjectCurrent(int subjectRow)
{
    ui->dataView->selectionModel()->setCurrentIndex(ui->dataView->dataModel()->index(subjectRow, 0),
                                                    QItemSelectionModel::ClearAndSelect);
}

void MainWindow::showStoryRow(int storyRow)
{
    const bool alreadyCurrent = ui->listWidget->currentRow() == storyRow;
    ui->listWidget->setCurrentRow(storyRow);
    if (alreadyCurrent)
        showStory(ui->listWidget->currentItem());
}

void MainWindow::on_buttonCopyToClipboard_clicked()
{
    exports->copyToClipboard(false);
}

void MainWindow::on_buttonCopyAllToClipboard_clicked()
{
    exports->copyToClipboard(true);
}

// The editors show the pasted values at once: left showing the old ones, the
// next keystroke would write them over what was pasted.
void MainWindow::on_buttonPasteFromClipboard_clicked()
{
    exports->pasteFromClipboard();
    ui->dataView->viewport()->update();
    showCurrentStoryAgain();
}

void MainWindow::on_buttonExportAll_clicked()
{
    exports->exportResponseFiles(true);
}

void MainWindow::on_buttonExportSome_clicked()
{
    exports->exportResponseFiles(false);
}

void MainWindow::on_buttonExportAllTable_clicked()
{
    exports->exportCountTable(true);
}

void MainWindow::on_buttonExportSomeTable_clicked()
{
    exports->exportCountTable(false);
}

void MainWindow::on_buttonExportScores_clicked()
{
    exports->exportScores();
}

void MainWindow::on_actionNextSubject_triggered()
{
    stepSubject(1);
}

void MainWindow::on_actionPreviousSubject_triggered()
{
    stepSubject(-1);
}

// To the next (or previous) subject the search filter shows; none past the ends.
void MainWindow::stepSubject(int step)
{
    const QModelIndexList selected = ui->dataView->selectionModel()->selectedIndexes();
    int row = selected.isEmpty() ? (step > 0 ? -1 : ui->dataView->dataModel()->rowCount())
                                 : selected.first().row();
    for (row += step; row >= 0 && row < ui->dataView->dataModel()->rowCount(); row += step) {
        if (isSearchable(row)) {
            makeSubjectCurrent(row);
            return;
        }
    }
}

// The first unscored subject after the current one, going on from the top.
void MainWindow::on_actionNextUnscoredSubject_triggered()
{
    const int subjects = ui->dataView->dataModel()->rowCount();
    const QModelIndexList selected = ui->dataView->selectionModel()->selectedIndexes();
    const int current = selected.isEmpty() ? -1 : selected.first().row();
    for (int step = 1; step <= subjects; ++step) {
        const int row = (current + step + subjects) % subjects;
        if (row != current && isSearchable(row) && !subjectAt(row)->isScored()) {
            makeSubjectCurrent(row);
            return;
        }
    }
    QMessageBox::information(this, AppConstants::programName,
                             tr("No other subject in the list is unscored."));
}

void MainWindow::on_actionMarkScored_triggered()
{
    if (!currentSubject || currentSubject->storyCount() == 0 || currentSubject->isScored())
        return;
    currentSubject->markScored();
    ui->dataView->viewport()->update();
    updateScoredFigure();
}

void MainWindow::on_actionFocusSearch_triggered()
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

void MainWindow::on_searchEdit_textEdited(const QString &text)
{
    ui->dataView->applyFilter(text);
    updateSubjectsTitle(int(ui->dataView->dataModel()->subjects().size()));
    highlighter->setSearchText(text);
    rehighlightResponse();
}

// Scorer A's side is the loaded files. The dialog stays open beside the
// window, so that the scorers can go from one disagreement to the next.
void MainWindow::on_actionCompareScorers_triggered()
{
    // The comparison reads the files as they are on disk.
    ui->dataView->dataModel()->finishSaves();
    const QStringList filesOfA = loadedFilePaths();
    const QString folderOfB = CompareScorersDialog::chooseFolderOfB(filesOfA, this);
    if (folderOfB.isEmpty())
        return;
    auto *dialog = new CompareScorersDialog(filesOfA, folderOfB, settings, this);
    connect(dialog, &CompareScorersDialog::criterionChanged, this, &MainWindow::applyCodeSettings);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CompareScorersDialog::storyActivated, this, &MainWindow::showStoryOfFile);
    dialog->show();
}

void MainWindow::on_actionOpenDataFiles_triggered()
{
    const QStringList recent = RecentFiles(*appSettings()).paths();
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Open data files"), folder,
                                      tr("Inquisit data files (*.dat *.iqdat *.txt)") +
                                          QStringLiteral(";;") + tr("All files (*)"));
    if (!paths.isEmpty())
        ui->dataView->openFiles(paths);
}

void MainWindow::on_actionQuit_triggered()
{
    close();
}

void MainWindow::on_dataView_loadingFinished(const QList<FileSetLoader::Outcome> &outcomes)
{
    QStringList loaded;
    for (const FileSetLoader::Outcome &outcome : outcomes) {
        if (outcome.isLoaded() && !isSampleCopy(outcome.path))
            loaded.append(outcome.path);
    }
    RecentFiles(*appSettings()).add(loaded);
}

void MainWindow::on_actionUserGuide_triggered()
{
    if (!userGuide) {
        userGuide = new UserGuideDialog(this);
        userGuide->setAttribute(Qt::WA_DeleteOnClose);
    }
    userGuide->show();
    userGuide->raise();
    userGuide->activateWindow();
}

// A fresh copy in a folder of its own, so that the sample built into the
// program is never changed; it is neither a recent file nor part of the session.
void MainWindow::on_actionTrySampleData_triggered()
{
    // The folder of a copy still being loaded must stay.
    if (ui->dataView->isLoading())
        return;
    const QStringList loaded = loadedFilePaths();
    if (std::any_of(loaded.cbegin(), loaded.cend(),
                    [this](const QString &path) { return isSampleCopy(path); })) {
        QMessageBox::information(this, AppConstants::programName,
                                 tr("The sample data is loaded already."));
        return;
    }
    auto folder = std::make_unique<QTemporaryDir>();
    const QStringList copies =
        folder->isValid() ? SampleData::copyTo(folder->path()) : QStringList();
    if (copies.isEmpty()) {
        QMessageBox::warning(this, AppConstants::programName,
                             tr("The sample data could not be copied into a temporary folder."));
        return;
    }
    sampleFolder = std::move(folder);
    offerSampleCodes();
    ui->dataView->openFiles(copies);
}

bool MainWindow::isSampleCopy(const QString &path) const
{
    return sampleFolder && path.startsWith(sampleFolder->path() + QLatin1Char('/'));
}

// Without codes of the scorer's own the sample's are set at once; codes of the
// scorer's own are replaced only when the scorer says so.
void MainWindow::offerSampleCodes()
{
    QSettings *store = appSettings();
    if (!SampleData::codesDifferIn(*store))
        return;
    if (SampleData::hasCodes(*store) &&
        QMessageBox::question(
            this, AppConstants::programName,
            tr("The sample data is coded with the codes %1.\n\nUse these codes, their colours "
               "and group names in your settings? Your own codes are replaced.")
                .arg(SampleData::codeList())) != QMessageBox::Yes)
        return;
    SampleData::applyCodesTo(*store);
    applyCodeSettings();
}

void MainWindow::on_actionAboutQuillmar_triggered()
{
    QMessageBox::about(
        this, tr("About Quillmar"),
        tr("<h3>Quillmar %1</h3>"
           "<p>Scoring free-text responses from Inquisit data files.</p>"
           "<p>Built with Qt %2, running with Qt %3.</p>"
           "<p>Licence: no licence has been chosen for Quillmar yet; ask its developers "
           "before passing copies on. Qt is used under the GNU Lesser General Public License "
           "version 3.</p>")
            .arg(QStringLiteral(QUILLMAR_VERSION), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion())));
}

void MainWindow::on_actionAboutQt_triggered()
{
    QMessageBox::aboutQt(this);
}

void MainWindow::openAtStart(const QStringList &commandLineFiles)
{
    if (!commandLineFiles.isEmpty())
        ui->dataView->openFiles(commandLineFiles);
    else if (SettingsKeys::reopenLastSession.value())
        reopenLastSession();
}

// Files changed or removed since are named once, together, and left out; the
// others go through the same checks as any opened file.
void MainWindow::reopenLastSession()
{
    const SessionFiles::Check session = SessionFiles(*appSettings()).check();
    if (!session.problems.isEmpty()) {
        QMessageBox box(this);
        box.setWindowTitle(AppConstants::programName);
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(tr("These files of the last session were not opened again:\n\n") +
                    session.problems.join(QLatin1Char('\n')));
        box.exec();
    }
    if (!session.reopen.isEmpty())
        ui->dataView->openFiles(session.reopen);
}

void MainWindow::restoreWindowState()
{
    restoreGeometry(SettingsKeys::windowGeometry.value());
    restoreState(SettingsKeys::windowState.value());
    const int tab = SettingsKeys::windowTab.value();
    if (tab >= 0 && tab < ui->tabWidget->count())
        ui->tabWidget->setCurrentIndex(tab);
    fitToScreen();
    // Again once shown, when the frame around the window is known.
    QTimer::singleShot(0, this, &MainWindow::fitToScreen);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Nothing typed is lost when the program quits.
    ui->dataView->dataModel()->finishSaves();
    if (!mayCloseWithUnsavedStories()) {
        event->ignore();
        return;
    }
    QSettings *store = appSettings();
    store->setValue(SettingsKeys::windowGeometry, saveGeometry());
    store->setValue(SettingsKeys::windowState, saveState());
    store->setValue(SettingsKeys::windowTab, ui->tabWidget->currentIndex());
    // The sample's copy is gone at the next start.
    QStringList sessionFiles = loadedFilePaths();
    sessionFiles.erase(std::remove_if(sessionFiles.begin(), sessionFiles.end(),
                                      [this](const QString &path) { return isSampleCopy(path); }),
                       sessionFiles.end());
    SessionFiles(*store).store(sessionFiles);
    QMainWindow::closeEvent(event);
}

// After failed saves the scorer's text is only in the window. Copying it
// leaves the window open too: on some desktops the clipboard's text goes
// with the program that put it there.
bool MainWindow::mayCloseWithUnsavedStories()
{
    const UnsavedStories unsaved(ui->dataView->dataModel()->subjects());
    if (unsaved.isEmpty())
        return true;
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("unsavedStoriesBox"));
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("Stories you changed could not be saved into these data files:") +
                QStringLiteral("\n\n") + unsaved.files().join(QLatin1Char('\n')));
    box.setInformativeText(
        tr("Keep Trying leaves the window open and saves them again; your text stays in the "
           "window and is written with the next save that works. Copy Unsaved Stories puts "
           "them on the clipboard as text, to paste somewhere safe, and leaves the window "
           "open. Quit Anyway loses them."));
    QPushButton *keep = box.addButton(tr("Keep Trying"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepTryingButton"));
    QPushButton *copy = box.addButton(tr("Copy Unsaved Stories"), QMessageBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyUnsavedStoriesButton"));
    QPushButton *quit = box.addButton(tr("Quit Anyway"), QMessageBox::DestructiveRole);
    quit->setObjectName(QStringLiteral("quitAnywayButton"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == quit)
        return true;
    if (box.clickedButton() == copy) {
        QGuiApplication::clipboard()->setText(unsaved.clipboardText());
        ui->statusBar->showMessage(tr("The unsaved stories are on the clipboard: paste them "
                                      "somewhere safe before you quit."),
                                   10000);
        return false;
    }
    // One record per file: a save writes the whole table.
    QStringList again = unsaved.filePaths();
    for (SubjectFile &subject : ui->dataView->dataModel()->subjects()) {
        if (again.removeOne(subject.filePath))
            subject.save();
    }
    return false;
}

// On a screen smaller than the layout needs (a laptop at 200 % scaling), the
// content scrolls instead of pushing the window's buttons off the screen.
void MainWindow::placeContentInScrollArea()
{
    QWidget *content = takeCentralWidget();
    contentScrollArea = new QScrollArea(this);
    contentScrollArea->setObjectName(QStringLiteral("contentScrollArea"));
    contentScrollArea->setFrameShape(QFrame::NoFrame);
    contentScrollArea->setWidgetResizable(true);
    contentScrollArea->setWidget(content);
    setCentralWidget(contentScrollArea);
    content->installEventFilter(this);
    limitMinimumSizeToScreen();
}

// As much room as the content asks for, up to what the screen leaves beside
// the window's frame, menu bar and status bar.
void MainWindow::limitMinimumSizeToScreen()
{
    const QSize frame = frameGeometry().size() - size();
    const QSize bars(0, menuBar()->sizeHint().height() + ui->statusBar->sizeHint().height());
    const QSize room = screen()->availableGeometry().size() - frame - bars;
    contentScrollArea->setMinimumSize(ui->centralWidget->minimumSizeHint().boundedTo(room));
}

// A geometry saved on a larger screen, or a layout that needs more room than
// the screen has, would put parts of the window out of reach.
void MainWindow::fitToScreen()
{
    const QRect available = screen()->availableGeometry();
    resize(size().boundedTo(available.size() - (frameGeometry().size() - size())));
    QRect placed = frameGeometry();
    placed.moveRight(qMin(placed.right(), available.right()));
    placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    placed.moveLeft(qMax(placed.left(), available.left()));
    placed.moveTop(qMax(placed.top(), available.top()));
    move(placed.topLeft());
}

QStringList MainWindow::loadedFilePaths() const
{
    const DataModel *model = ui->dataView->dataModel();
    QStringList paths;
    for (const SubjectFile &subject : model->subjects())
        paths.append(subject.filePath);
    paths.removeDuplicates();
    return paths;
}

// Selects the subject and its story as the navigation does. The subject may
// have left the list since the comparison.
void MainWindow::showStoryOfFile(const QString &filePath, const QString &subjectId, int story)
{
    const int subjectRow = subjectRowOf(filePath, subjectId);
    if (subjectRow >= 0)
        makeSubjectCurrent(subjectRow);
    const int storyRow = subjectRow >= 0 ? storyRowOf(story) : -1;
    if (storyRow < 0) {
        QMessageBox::information(this, AppConstants::programName,
                                 tr("The story of subject %1 in %2 is no longer in the subject "
                                    "list.")
                                     .arg(subjectId, QDir::toNativeSeparators(filePath)));
        return;
    }
    ui->tabWidget->setCurrentWidget(ui->tabCoding);
    showStoryRow(storyRow);
}

int MainWindow::subjectRowOf(const QString &filePath, const QString &subjectId) const
{
    for (int row = 0; row < ui->dataView->dataModel()->rowCount(); ++row) {
        const SubjectFile *subject = subjectAt(row);
        if (subject && subject->filePath == filePath && subject->subjectId == subjectId)
            return row;
    }
    return -1;
}

// The row of the story in the story list of the current subject, or -1.
int MainWindow::storyRowOf(int story) const
{
    if (!currentSubject)
        return -1;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (storyOfItem(ui->listWidget->item(row)) == story)
            return row;
    }
    return -1;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->centralWidget && event->type() == QEvent::LayoutRequest) {
        limitMinimumSizeToScreen();
        // After the window has taken its new size.
        QTimer::singleShot(0, this, &MainWindow::fitToScreen);
    }
    const bool inEditor = watched == ui->responseEdit || watched == ui->noteEdit;
    if (event->type() == QEvent::ShortcutOverride && inEditor) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const auto *editor = static_cast<ResponseEdit *>(watched);
        const bool undo = keyEvent->matches(QKeySequence::Undo);
        const bool redo = QKeySequence(keyEvent->keyCombination()) ==
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
                          keyEvent->matches(QKeySequence::Redo);
        // Left to the editor, the key would do nothing once its own history
        // is used up; the journal's Undo and Redo take it then.
        if ((undo && !editor->document()->isUndoAvailable()) ||
            (redo && !editor->document()->isRedoAvailable())) {
            event->ignore();
            return true;
        }
    }
    if (currentSubject && event->type() == QEvent::MouseButtonPress)
        currentSubject->endTypingBurst();
    if (currentSubject && inEditor && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            currentSubject->endTypingBurst();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Files joining the list bring the changes of earlier runs that Undo can
// reach; files leaving it take theirs away.
void MainWindow::followLoadedFiles()
{
    QSet<QString> loaded;
    for (const SubjectFile &subject : ui->dataView->dataModel()->subjects()) {
        loaded.insert(subject.filePath);
        if (followedFiles.contains(subject.filePath) || !subject.dataFile ||
            !subject.dataFile->journal())
            continue;
        followedFiles.insert(subject.filePath);
        undoHistory.replay(subject.filePath, subject.dataFile->journal()->recentChanges(
                                                 UndoHistory::replayedChanges));
    }
    const QSet<QString> followed = followedFiles;
    for (const QString &filePath : followed) {
        if (!loaded.contains(filePath)) {
            undoHistory.forget(filePath);
            followedFiles.remove(filePath);
        }
    }
    updateUndoActions();
}

ResponseEdit *MainWindow::focusedEditorWithUndo(bool redo) const
{
    for (ResponseEdit *editor : {ui->responseEdit, ui->noteEdit}) {
        if (!editor->hasFocus())
            continue;
        const QTextDocument *document = editor->document();
        if (redo ? document->isRedoAvailable() : document->isUndoAvailable())
            return editor;
    }
    return nullptr;
}

QString MainWindow::stepDescription(const UndoHistory::Step &step) const
{
    const HistoryEntry &entry = step.entry;
    QString description =
        tr("%1 of %2 (subject %3)").arg(entry.field, entry.story.trialcode, entry.story.subject);
    if (undoHistory.isFromEarlierRun(step))
        description += tr(", previous session");
    return description;
}

void MainWindow::updateUndoActions()
{
    const auto undo = undoHistory.nextUndo();
    const auto redo = undoHistory.nextRedo();
    const bool editorUndo = focusedEditorWithUndo(false);
    const bool editorRedo = focusedEditorWithUndo(true);
    ui->actionUndo->setEnabled(editorUndo || undo);
    ui->actionRedo->setEnabled(editorRedo || redo);
    ui->actionUndo->setText(!editorUndo && undo ? tr("&Undo %1").arg(stepDescription(*undo))
                                                : tr("&Undo"));
    ui->actionRedo->setText(!editorRedo && redo ? tr("&Redo %1").arg(stepDescription(*redo))
                                                : tr("&Redo"));
}

void MainWindow::on_actionUndo_triggered()
{
    if (ResponseEdit *editor = focusedEditorWithUndo(false)) {
        editor->undo();
        return;
    }
    if (const auto step = undoHistory.nextUndo())
        applyJournalStep(*step, step->entry.after, step->entry.before,
                         {ChangeOrigin::Undo, step->entry.id});
}

void MainWindow::on_actionRedo_triggered()
{
    if (ResponseEdit *editor = focusedEditorWithUndo(true)) {
        editor->redo();
        return;
    }
    if (const auto step = undoHistory.nextRedo())
        applyJournalStep(*step, step->entry.before, step->entry.after,
                         {ChangeOrigin::Redo, step->entry.id});
}

// The story comes into view first, so that the scorer sees what is undone;
// the value then goes through the same save as every edit.
void MainWindow::applyJournalStep(const UndoHistory::Step &step, const QString &held,
                                  const QString &value, const ChangeCause &cause)
{
    const int story = showJournalledStory(step.filePath, step.entry.story);
    if (story < 0) {
        QMessageBox::information(this, AppConstants::programName,
                                 tr("The story %1 of subject %2 in %3 is no longer in the "
                                    "subject list.")
                                     .arg(step.entry.story.trialcode, step.entry.story.subject,
                                          QDir::toNativeSeparators(step.filePath)));
        // Left in the list, the step would block every one before it.
        undoHistory.drop(step);
        updateUndoActions();
        return;
    }
    // Another program's edit, found by a load, or a change the journal did
    // not record, would be overwritten without a trace of why.
    if (currentSubject->value(story, step.entry.field) != FieldText::singleRow(held)) {
        undoHistory.drop(step);
        updateUndoActions();
        offerHistoryForChangedStory(step, cause.origin);
        return;
    }
    currentSubject->setValue(story, step.entry.field, value, cause);
    currentSubject->endTypingBurst();
    showCurrentStoryAgain();
    ui->dataView->viewport()->update();
}

void MainWindow::offerHistoryForChangedStory(const UndoHistory::Step &step, ChangeOrigin origin)
{
    const HistoryEntry &entry = step.entry;
    const QString story = tr("The %1 of story %2 of subject %3 in %4")
                              .arg(entry.field, entry.story.trialcode, entry.story.subject,
                                   QFileInfo(step.filePath).fileName());
    QMessageBox box(this);
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(origin == ChangeOrigin::Undo
                    ? tr("%1 was changed since, by another program or another Quillmar. Undo "
                         "would overwrite that change, so nothing was changed.")
                          .arg(story)
                    : tr("%1 was changed since, by another program or another Quillmar. Redo "
                         "would overwrite that change, so nothing was changed.")
                          .arg(story));
    box.setInformativeText(tr("The story history shows every version and can restore any of "
                              "them."));
    QPushButton *history = box.addButton(tr("Story history…"), QMessageBox::AcceptRole);
    history->setObjectName(QStringLiteral("storyHistoryButton"));
    box.setEscapeButton(box.addButton(QMessageBox::Close));
    box.setDefaultButton(history);
    box.exec();
    if (box.clickedButton() == history)
        on_actionStoryHistory_triggered();
}

int MainWindow::showJournalledStory(const QString &filePath, const StoryKey &key)
{
    const int subjectRow = subjectRowOf(filePath, key.subject);
    if (subjectRow < 0)
        return -1;
    makeSubjectCurrent(subjectRow);
    if (!currentSubject || currentSubject->filePath != filePath ||
        currentSubject->subjectId != key.subject)
        return -1;
    const int story = currentSubject->storyOf(key);
    const int storyRow = story < 0 ? -1 : storyRowOf(story);
    if (storyRow < 0)
        return -1;
    ui->tabWidget->setCurrentWidget(ui->tabCoding);
    showStoryRow(storyRow);
    return story;
}

void MainWindow::on_actionStoryHistory_triggered()
{
    const int story = selectedStory();
    if (!currentSubject || story < 0 || !currentSubject->dataFile)
        return;
    ChangeJournal *journal = currentSubject->dataFile->journal();
    const StoryKey key = currentSubject->storyKey(story);
    const QList<HistoryEntry> entries = journal ? journal->entriesOf(key) : QList<HistoryEntry>();
    QHash<QString, QString> current;
    for (const HistoryEntry &entry : entries)
        current.insert(entry.field, currentSubject->value(story, entry.field));
    current.insert(FieldNames::response, currentSubject->value(story, FieldNames::response));
    current.insert(FieldNames::note, currentSubject->value(story, FieldNames::note));
    const QString title = tr("Story %1 (%2) of subject %3 in %4")
                              .arg(key.trialcode)
                              .arg(key.occurrence)
                              .arg(key.subject, QFileInfo(currentSubject->filePath).fileName());
    StoryHistoryDialog dialog(title, entries, current, this);
    connect(&dialog, &StoryHistoryDialog::restoreRequested, this,
            [this, story](const QString &field, const QString &text) {
                currentSubject->setValue(story, field, text, ChangeOrigin::Restore);
                currentSubject->endTypingBurst();
                showCurrentStoryAgain();
                ui->dataView->viewport()->update();
            });
    dialog.exec();
}

void MainWindow::loadSubjectOriginals()
{
    ChangeJournal *journal =
        currentSubject && currentSubject->dataFile ? currentSubject->dataFile->journal() : nullptr;
    subjectOriginals.reset(journal ? new StoryOriginals(*journal, currentSubject->subjectId)
                                   : nullptr);
    changedWordsOfRows = QList<bool>(ui->listWidget->count(), false);
    if (!subjectOriginals)
        return;
    const MatchDeadline deadline = windowDeadline();
    const std::optional<QList<bool>> changed =
        ParticipantWords(settings).changedStories(*currentSubject, *subjectOriginals, deadline);
    if (!changed) {
        ui->statusBar->showMessage(wordsNotComparedMessage(), 10000);
        return;
    }
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        const int story = storyOfItem(ui->listWidget->item(row));
        changedWordsOfRows[row] = story >= 0 && changed->value(story);
    }
    showSubjectWordsChanged();
}

// A story whose words cannot be compared in time stays unmarked.
void MainWindow::markChangedWords(int storyRow)
{
    if (!currentSubject || !subjectOriginals || storyRow < 0 ||
        storyRow >= changedWordsOfRows.size())
        return;
    const int story = storyOfItem(ui->listWidget->item(storyRow));
    auto original =
        story < 0 ? std::nullopt : subjectOriginals->response(currentSubject->storyKey(story));
    // The first change of a file makes its journal, with the originals.
    if (story >= 0 && !original && currentSubject->dataFile &&
        currentSubject->dataFile->journal()) {
        subjectOriginals.reset(
            new StoryOriginals(*currentSubject->dataFile->journal(), currentSubject->subjectId));
        original = subjectOriginals->response(currentSubject->storyKey(story));
    }
    bool changed = false;
    if (original) {
        const MatchDeadline deadline = windowDeadline();
        const std::optional<bool> differ = ParticipantWords(settings).differ(
            *original, currentSubject->value(story, FieldNames::response), deadline);
        if (!differ)
            ui->statusBar->showMessage(wordsNotComparedMessage(), 10000);
        changed = differ.value_or(false);
    }
    if (changed == changedWordsOfRows.at(storyRow))
        return;
    changedWordsOfRows[storyRow] = changed;
    showSubjectWordsChanged();
}

void MainWindow::showSubjectWordsChanged()
{
    ui->dataView->dataModel()->setWordsChanged(
        {currentSubject->subjectId, QFileInfo(currentSubject->filePath).fileName()},
        changedWordsOfRows.contains(true));
    ui->dataView->viewport()->update();
}

MatchDeadline MainWindow::windowDeadline() const
{
    return MatchDeadline(MatchDeadline::windowLimit(), patternSearcher);
}

QString MainWindow::wordsNotComparedMessage()
{
    return tr("The participant's words could not be compared with the original: matching the "
              "codes took longer than %1 s.")
        .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms));
}

QPair<QString, StoryKey> MainWindow::shownStoryKey() const
{
    const int story = selectedStory();
    if (!currentSubject || story < 0)
        return {};
    return {currentSubject->filePath, currentSubject->storyKey(story)};
}

// With the participant's text protected, an edit that changes its words is
// taken back at once: codes and the blanks between them stay free.
bool MainWindow::refuseWordChange()
{
    if (!settings.protectParticipantText())
        return false;
    const int story = selectedStory();
    if (story < 0 || unlockedStories.contains(shownStoryKey()))
        return false;
    const QString before = currentSubject->value(story, FieldNames::response);
    const QString after = storedText(ui->responseEdit);
    const MatchDeadline deadline = windowDeadline();
    const std::optional<bool> keeps =
        ParticipantWords(settings).editKeepsWords(before, after, deadline);
    if (!keeps) {
        // Refusing every keystroke would stop the scorer; the journal keeps the text before.
        ui->statusBar->showMessage(
            tr("The participant's text could not be checked: matching the codes took longer "
               "than %1 s. The edit was kept.")
                .arg(MatchDeadline::limitSeconds(MatchDeadline::windowLimit().ms)),
            10000);
        return false;
    }
    if (*keeps)
        return false;
    const int position =
        ui->responseEdit->textCursor().position() - int(after.size() - before.size());
    {
        const QSignalBlocker blocker(ui->responseEdit);
        ui->responseEdit->setPlainText(before);
        QTextCursor cursor = ui->responseEdit->textCursor();
        cursor.setPosition(qBound(0, position, int(before.size())));
        ui->responseEdit->setTextCursor(cursor);
    }
    ui->statusBar->showMessage(
        tr("The participant's text is protected: that edit would change the participant's "
           "words and was undone. Edit › Allow editing the participant's text (Ctrl+Shift+E) "
           "lifts this for the story."),
        10000);
    return true;
}

void MainWindow::on_actionAllowEditingParticipantText_toggled(bool allowed)
{
    const QPair<QString, StoryKey> story = shownStoryKey();
    if (!story.second.isValid())
        return;
    if (allowed)
        unlockedStories.insert(story);
    else
        unlockedStories.remove(story);
}

void MainWindow::on_buttonShowChanges_clicked()
{
    on_actionStoryHistory_triggered();
}
