#include "gui/coding/codingsession.h"

#include "core/coding/participantwords.h"
#include "core/data/datafile.h"
#include "core/data/fieldtext.h"
#include "core/data/subjectfile.h"
#include "core/history/changejournal.h"
#include "core/history/filejournal.h"
#include "core/history/historystatus.h"
#include "core/settings/appsettings.h"
#include "core/settings/fieldnames.h"
#include "core/settings/settingskeys.h"
#include "gui/subjects/datamodel.h"
#include "gui/subjects/subjectsearchfilter.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSettings>

#include <limits>

namespace {

// A story row past every list's end, standing for the last story of a subject.
constexpr int lastStoryRow = std::numeric_limits<int>::max();

// A note of blanks only shows the note icon but is passed over by the note search.
bool hasNoteToVisit(const SubjectFile &subject, int story)
{
    return !subject.value(story, FieldNames::note).trimmed().isEmpty();
}

bool isForward(CodingSession::Search search)
{
    return search == CodingSession::Search::NextStory || search == CodingSession::Search::NextNote;
}

} // namespace

CodingSession::CodingSession(DataModel *subjects, const SubjectSearchFilter *shown,
                             QItemSelectionModel *storySelection,
                             std::shared_ptr<PatternSearcher> searcher, HistoryStatus &history,
                             QObject *parent)
    : QObject(parent)
    , m_subjects(subjects)
    , m_shown(shown)
    , m_storySelection(storySelection)
    , m_searcher(std::move(searcher))
    , m_history(history)
    , m_undo(history.session())
{
    connect(subjects, &DataModel::currentItemDeleted, this, [this] { m_subject = {}; });
    // The search hides and shows subjects through the filter's rows.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, changed, this, &CodingSession::followSearch);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &CodingSession::followSearch);
    connect(shown, &QAbstractItemModel::modelReset, this, &CodingSession::followSearch);
    // Every entry a journal records is a step that Undo may take back.
    connect(&history, &HistoryStatus::entryRecorded, this, &CodingSession::recordEntry);
    connect(&history, &HistoryStatus::startEnded, this, &CodingSession::journalStarted);
    // A history that goes off, or works again, changes where Undo goes.
    connect(&history, &HistoryStatus::messageChanged, this, &CodingSession::undoChanged);
}

CodingSession::~CodingSession() = default;

void CodingSession::setScoredQuestion(std::function<bool(const SubjectFile &)> ask)
{
    m_askScored = std::move(ask);
}

void CodingSession::setSettings(const SettingsSnapshot &settings)
{
    m_settings = settings;
}

void CodingSession::setSearchAgainQuestion(std::function<bool(Search)> ask)
{
    m_askSearchAgain = std::move(ask);
}

int CodingSession::storyAt(int row) const
{
    return row >= 0 && row < m_stories.size() ? m_stories.at(row).story : -1;
}

int CodingSession::selectedStory() const
{
    return isStorySelected() ? storyAt(currentStoryRow()) : -1;
}

bool CodingSession::isStorySelected() const
{
    return m_storySelection->hasSelection();
}

int CodingSession::currentStoryRow() const
{
    return m_storySelection->currentIndex().row();
}

const SubjectFile *CodingSession::subject() const
{
    return m_subjects->document().find(m_subject);
}

void CodingSession::change(SubjectHandle subject, int story, const QString &field,
                           const QString &value, const ChangeCause &cause)
{
    m_subjects->document().apply(Edit::setValue(subject, story, field, value, cause));
}

void CodingSession::selectSubjects(const QModelIndexList &selected)
{
    takeInRecordedChanges();
    if (selected.isEmpty())
        return;
    const SubjectHandle next = DataModel::handle(selected.first());
    if (subject() && next != m_subject)
        leaveSubject();
    m_subject = next;
    listStories();
    // Another file may keep its history, or not.
    emit undoChanged();
}

bool CodingSession::takeOnlySubject()
{
    m_subject = DataModel::handle(m_subjects->index(0, 0));
    return subject();
}

// Offers to mark the subject being left as scored, unless it has no stories or
// is scored already.
void CodingSession::leaveSubject()
{
    if (subject()->storyCount() == 0 || subject()->isScored())
        return;
    if (m_askScored && m_askScored(*subject()) && subject())
        change(m_subject, 0, FieldNames::scored, FieldNames::scoredValue, ChangeOrigin::Menu);
}

void CodingSession::listStories()
{
    if (!subject())
        return;
    // A subject the search hides shows no story until the search shows it again.
    m_hidden = !m_shown->shows(subjectRowOf(subject()->filePath, subject()->subjectId));
    if (m_hidden) {
        m_stories.clear();
        emit storiesListed();
        return;
    }
    const bool shownLast = SettingsKeys::lastSubject.value() == subject()->filePath &&
                           SettingsKeys::lastSubjectId.value() == subject()->subjectId;
    // Written only when it changes: every write of the settings file is flushed to disk.
    if (SettingsKeys::lastSubject.value() != subject()->filePath ||
        !appSettings()->contains(SettingsKeys::lastSubject))
        appSettings()->setValue(SettingsKeys::lastSubject, subject()->filePath);
    if (SettingsKeys::lastSubjectId.value() != subject()->subjectId ||
        !appSettings()->contains(SettingsKeys::lastSubjectId))
        appSettings()->setValue(SettingsKeys::lastSubjectId, subject()->subjectId);
    m_stories = StoryLabels::of(*subject(), m_settings.sortTrials());
    emit storiesListed();
    if (m_stories.isEmpty())
        return;
    loadOriginals();
    emit storyMarksChanged();
    // The subject shown last comes back on the story shown last.
    const int lastRow = shownLast ? rowOfStory(SettingsKeys::lastStory.value()) : -1;
    emit storyRequested(qMax(lastRow, 0));
}

void CodingSession::followSearch()
{
    if (!subject())
        return;
    const bool hidden = !m_shown->shows(subjectRowOf(subject()->filePath, subject()->subjectId));
    if (hidden != m_hidden)
        listStories();
}

bool CodingSession::showStory(int row)
{
    takeInRecordedChanges();
    const int story = storyAt(row);
    if (!subject() || story < 0)
        return false;
    const QString note = subject()->value(story, FieldNames::note);
    subject()->endTypingBurst();
    // Storing the story as it stands gives a file without a note column one.
    change(m_subject, story, FieldNames::note, note, ChangeOrigin::Menu);
    if (SettingsKeys::lastStory.value() != story ||
        !appSettings()->contains(SettingsKeys::lastStory))
        appSettings()->setValue(SettingsKeys::lastStory, story);
    updateWordsChanged(row);
    return true;
}

void CodingSession::writeShownStory(const QString &field, const QString &text,
                                    const ChangeCause &cause)
{
    const int story = selectedStory();
    if (!subject() || story < 0)
        return;
    change(m_subject, story, field, text, cause);
    // A file's first change is reported once its journal started: Undo is
    // there for it meanwhile.
    if (hasUnreportedChange())
        emit undoChanged();
}

void CodingSession::endTypingBurst() const
{
    if (subject())
        subject()->endTypingBurst();
}

// Runs a search; when it runs off the end it goes back home and offers to
// start again from the other end, as often as the scorer says yes. Only the
// subject found becomes current, so the subjects passed over ask nothing.
void CodingSession::search(Search search, int selectedRow)
{
    const bool forward = isForward(search);
    const bool storySelected = isStorySelected();
    const Position home{selectedRow < 0 ? 0 : selectedRow, storySelected ? currentStoryRow() : 0};
    // The story after (or before) the current one; without a selected story,
    // the first story forward and none backward.
    Position from{home.subjectRow,
                  storySelected ? currentStoryRow() + (forward ? 1 : -1) : (forward ? 0 : -1)};
    for (;;) {
        if (const std::optional<Position> found = find(search, from)) {
            makeSubjectCurrent(found->subjectRow);
            showStoryRow(found->storyRow);
            return;
        }
        makeSubjectCurrent(home.subjectRow);
        emit storyRequested(home.storyRow);
        if (!m_askSearchAgain || !m_askSearchAgain(search))
            return;
        // The list always has a row: the placeholder row while nothing is loaded.
        from = forward ? Position{0, 0} : Position{subjectRows() - 1, lastStoryRow};
    }
}

// Every row of a shown subject's story list is a story of that subject, so
// the story search steps to the next row, crossing into the next shown subject.
std::optional<CodingSession::Position> CodingSession::find(Search search, Position from) const
{
    const bool forward = isForward(search);
    const bool notes = search == Search::NextNote || search == Search::PreviousNote;
    for (int subjectRow = from.subjectRow, storyRow = from.storyRow;
         forward ? subjectRow < subjectRows() : subjectRow >= 0;
         forward ? ++subjectRow : --subjectRow, storyRow = forward ? 0 : lastStoryRow) {
        if (!isSearchable(subjectRow) || storyRow < 0)
            continue;
        const SubjectFile &subject = *subjectAt(subjectRow);
        const QList<StoryLabels::Label> labels =
            &subject == this->subject() && !notes
                ? m_stories
                : StoryLabels::of(subject, m_settings.sortTrials());
        const int rows = int(labels.size());
        for (int row = forward ? storyRow : qMin(storyRow, rows - 1);
             forward ? row < rows : row >= 0; forward ? ++row : --row) {
            if (!notes || hasNoteToVisit(subject, labels.at(row).story))
                return Position{subjectRow, row};
        }
    }
    return std::nullopt;
}

bool CodingSession::isSearchable(int subjectRow) const
{
    return subjectRow >= 0 && subjectRow < subjectRows() && m_shown->shows(subjectRow) &&
           subjectAt(subjectRow);
}

const SubjectFile *CodingSession::subjectAt(int subjectRow) const
{
    return DataModel::subjectFile(m_subjects->index(subjectRow, 0));
}

int CodingSession::subjectRows() const
{
    return m_subjects->rowCount();
}

// The list runs the selection handling (scored question, story list filled
// anew) unless the row already is the current and only selected one.
void CodingSession::makeSubjectCurrent(int subjectRow)
{
    emit subjectRequested(subjectRow);
}

void CodingSession::showStoryRow(int storyRow)
{
    const bool alreadyCurrent = currentStoryRow() == storyRow;
    emit storyRequested(storyRow);
    if (alreadyCurrent)
        emit storyChanged();
}

// To the next (or previous) subject the search shows; none past the ends.
void CodingSession::stepSubject(int step, int selectedRow)
{
    int row = selectedRow < 0 ? (step > 0 ? -1 : subjectRows()) : selectedRow;
    for (row += step; row >= 0 && row < subjectRows(); row += step) {
        if (isSearchable(row)) {
            makeSubjectCurrent(row);
            return;
        }
    }
}

// The first unscored subject after the current one, going on from the top.
bool CodingSession::goToNextUnscoredSubject(int selectedRow)
{
    const int subjects = subjectRows();
    for (int step = 1; step <= subjects; ++step) {
        const int row = (selectedRow + step + subjects) % subjects;
        if (row != selectedRow && isSearchable(row) && !subjectAt(row)->isScored()) {
            makeSubjectCurrent(row);
            return true;
        }
    }
    return false;
}

// Selects the subject and its story as the navigation does. The subject may
// have left the list since.
bool CodingSession::goToStory(const QString &filePath, const QString &subjectId, int story)
{
    const int subjectRow = subjectRowOf(filePath, subjectId);
    if (subjectRow >= 0)
        makeSubjectCurrent(subjectRow);
    const int storyRow = subjectRow >= 0 ? rowOfStory(story) : -1;
    if (storyRow < 0)
        return false;
    emit storyWanted();
    showStoryRow(storyRow);
    return true;
}

int CodingSession::subjectRowOf(const QString &filePath, const QString &subjectId) const
{
    for (int row = 0; row < subjectRows(); ++row) {
        const SubjectFile *subject = subjectAt(row);
        if (subject && subject->filePath == filePath && subject->subjectId == subjectId)
            return row;
    }
    return -1;
}

// The row of the story in the story list of the current subject, or -1.
int CodingSession::rowOfStory(int story) const
{
    if (!subject())
        return -1;
    for (int row = 0; row < m_stories.size(); ++row) {
        if (m_stories.at(row).story == story)
            return row;
    }
    return -1;
}

bool CodingSession::markScored()
{
    if (!subject() || subject()->storyCount() == 0 || subject()->isScored())
        return false;
    change(m_subject, 0, FieldNames::scored, FieldNames::scoredValue, ChangeOrigin::Menu);
    return true;
}

// With the participant's text protected, an edit that changes its words is
// refused: codes and the blanks between them stay free.
CodingSession::WordEdit CodingSession::checkResponseEdit(const QString &after) const
{
    if (!m_settings.protectParticipantText())
        return WordEdit::Kept;
    const int story = selectedStory();
    if (!subject() || story < 0 || m_unlockedStories.contains(shownStoryKey()))
        return WordEdit::Kept;
    const QString before = subject()->value(story, FieldNames::response);
    const std::optional<bool> keeps =
        ParticipantWords(m_settings).editKeepsWords(before, after, deadline());
    // Refusing every keystroke would stop the scorer; the journal keeps the text before.
    if (!keeps)
        return WordEdit::NotChecked;
    return *keeps ? WordEdit::Kept : WordEdit::Refused;
}

int CodingSession::blankBeforeCode(const QString &after) const
{
    const QString start = m_settings.codeScheme().codeStart();
    const int story = selectedStory();
    if (start.isEmpty() || !m_settings.protectParticipantText() || !subject() || story < 0 ||
        m_unlockedStories.contains(shownStoryKey()))
        return -1;
    const QString before = subject()->value(story, FieldNames::response);
    if (after.size() != before.size() + start.size())
        return -1;
    qsizetype at = 0;
    while (at < before.size() && before.at(at) == after.at(at))
        ++at;
    const bool typedOnWord =
        at > 0 && after.at(at - 1).isLetterOrNumber() &&
        QStringView(after).mid(at, start.size()) == start &&
        QStringView(after).mid(at + start.size()) == QStringView(before).mid(at);
    return typedOnWord ? int(at) : -1;
}

bool CodingSession::wordChangesAllowed() const
{
    return m_unlockedStories.contains(shownStoryKey());
}

void CodingSession::allowWordChanges(bool allowed)
{
    const QPair<QString, StoryKey> story = shownStoryKey();
    if (!story.second.isValid())
        return;
    if (allowed)
        m_unlockedStories.insert(story);
    else
        m_unlockedStories.remove(story);
}

QPair<QString, StoryKey> CodingSession::shownStoryKey() const
{
    const int story = selectedStory();
    if (!subject() || story < 0)
        return {};
    return {subject()->filePath, subject()->storyKey(story)};
}

// The participant's words are the responses without the codes.
void CodingSession::compareWordsAgain()
{
    m_subjects->forgetWordsChanged();
    emit subjectWordsChanged();
    loadOriginals();
    emit storyMarksChanged();
}

void CodingSession::loadOriginals()
{
    tell(m_changedWords.compare(subject(), m_stories, m_settings, deadline()));
}

void CodingSession::updateWordsChanged(int row)
{
    if (subject())
        tell(m_changedWords.update(*subject(), row, storyAt(row), m_settings, deadline()));
}

void CodingSession::tell(const ChangedWords::Outcome &outcome)
{
    if (outcome.notCompared)
        emit wordsNotCompared();
    if (!outcome.marked)
        return;
    m_subjects->setWordsChanged({subject()->subjectId, QFileInfo(subject()->filePath).fileName()},
                                m_changedWords.any());
    emit subjectWordsChanged();
}

MatchDeadline CodingSession::deadline() const
{
    return MatchDeadline(MatchDeadline::windowLimit(), m_searcher);
}

bool CodingSession::isFromEarlierRun(const UndoHistory::Step &step) const
{
    return m_undo.isFromEarlierRun(step);
}

void CodingSession::recordEntry(const QString &filePath, const HistoryEntry &entry)
{
    m_undo.add(filePath, entry);
    emit undoChanged();
}

bool CodingSession::keepsHistory() const
{
    const SubjectFile *current = subject();
    if (!current || !current->dataFile || !FileJournal::of(*current->dataFile))
        return false;
    // A journal that failed once, a disk being full, still holds the steps
    // it took.
    return !m_history.isOff(current->filePath) || nextUndo() || nextRedo();
}

bool CodingSession::hasUnreportedChange() const
{
    const SubjectFile *current = subject();
    ChangeJournal *journal =
        current && current->dataFile ? FileJournal::of(*current->dataFile) : nullptr;
    return journal && journal->isStarting();
}

// A file's first change starts its journal on the journal's worker: before
// the session goes by the undo history, it takes in what that start recorded.
void CodingSession::takeInRecordedChanges()
{
    const SubjectFile *current = subject();
    ChangeJournal *journal =
        current && current->dataFile ? FileJournal::of(*current->dataFile) : nullptr;
    if (!journal)
        return;
    journal->waitUntilRecorded();
    journal->deliverReports();
}

// The originals of the file's first change are readable once its start
// ended, and what it recorded comes into the undo history.
void CodingSession::journalStarted(const QString &filePath)
{
    for (const SubjectFile &loaded : m_subjects->subjects()) {
        if (loaded.filePath == filePath && loaded.dataFile) {
            if (ChangeJournal *journal = FileJournal::of(*loaded.dataFile))
                journal->deliverReports();
            break;
        }
    }
    if (subject() && subject()->filePath == filePath)
        updateWordsChanged(currentStoryRow());
}

void CodingSession::undo()
{
    takeInRecordedChanges();
    if (const auto step = m_undo.nextUndo())
        applyStep(*step, step->entry.after, step->entry.before,
                  {ChangeOrigin::Undo, step->entry.id});
}

void CodingSession::redo()
{
    takeInRecordedChanges();
    if (const auto step = m_undo.nextRedo())
        applyStep(*step, step->entry.before, step->entry.after,
                  {ChangeOrigin::Redo, step->entry.id});
}

// The story comes into view first, so that the scorer sees what is undone;
// the value then goes through the same save as every edit.
void CodingSession::applyStep(const UndoHistory::Step &step, const QString &held,
                              const QString &value, const ChangeCause &cause)
{
    const int story = showJournalledStory(step.filePath, step.entry.story);
    if (story < 0) {
        // Left in the list, the step would block every one before it.
        m_undo.drop(step);
        emit undoChanged();
        emit stepLost(step);
        return;
    }
    // Another program's edit, found by a load, or a change the journal did
    // not record, would be overwritten without a trace of why.
    if (subject()->value(story, step.entry.field) != FieldText::singleRow(held)) {
        m_undo.drop(step);
        emit undoChanged();
        emit stepOverridden(step, cause.origin);
        return;
    }
    change(m_subject, story, step.entry.field, value, cause);
    subject()->endTypingBurst();
    emit storyChanged();
}

// Shows the story of the key in the file; its story index, or -1.
int CodingSession::showJournalledStory(const QString &filePath, const StoryKey &key)
{
    const int subjectRow = subjectRowOf(filePath, key.subject);
    if (subjectRow < 0)
        return -1;
    makeSubjectCurrent(subjectRow);
    if (!subject() || subject()->filePath != filePath || subject()->subjectId != key.subject)
        return -1;
    const int story = subject()->storyOf(key);
    const int storyRow = story < 0 ? -1 : rowOfStory(story);
    if (storyRow < 0)
        return -1;
    emit storyWanted();
    showStoryRow(storyRow);
    return story;
}

void CodingSession::restore(int story, const QString &field, const QString &text)
{
    if (!subject())
        return;
    change(m_subject, story, field, text, ChangeOrigin::Restore);
    subject()->endTypingBurst();
    emit storyChanged();
}

void CodingSession::followLoadedFiles()
{
    QSet<QString> loaded;
    for (const SubjectFile &subject : m_subjects->subjects()) {
        loaded.insert(subject.filePath);
        if (m_followedFiles.contains(subject.filePath) || !subject.dataFile ||
            !FileJournal::of(*subject.dataFile))
            continue;
        m_followedFiles.insert(subject.filePath);
        m_undo.replay(
            subject.filePath,
            FileJournal::of(*subject.dataFile)->recentChanges(UndoHistory::replayedChanges));
    }
    const QSet<QString> followed = m_followedFiles;
    for (const QString &filePath : followed) {
        if (!loaded.contains(filePath)) {
            m_undo.forget(filePath);
            m_followedFiles.remove(filePath);
        }
    }
    emit undoChanged();
}
