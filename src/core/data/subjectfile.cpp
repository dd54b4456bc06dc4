/*
 * Gives access to one subject's rows by story, a story being a row whose cell in the filter's
 * field matches the filter's expression. Story numbers are positions in the list that storyRows()
 * finds and remembers; rowOfStory() turns them into row numbers, and most reads and writes go
 * through one of the two. An edit in setValue() is first recorded in the data file's history, then
 * put into the rows, and then saved through the data file, with the outcome going to saveStatus.
 * Code that changes cells must mark the remembered list as outdated when the change can affect
 * which rows are stories.
 */
#include "core/data/subjectfile.h"

#include "core/data/datafile.h"
#include "core/data/editrecorder.h"
#include "core/data/fieldtext.h"
#include "core/data/matchdeadline.h"
#include "core/data/savestatus.h"
#include "core/data/userpattern.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegExp>

#include <algorithm>

namespace {

// The fields the subject list's search looks in, in this order.
const QStringList searchedFields = {FieldNames::note, FieldNames::response, FieldNames::trialcode,
                                    FieldNames::subject};

// Only marked for translation here; save() looks up the translation when it needs the text.
const char *const notLoadedReason = QT_TRANSLATE_NOOP(
    "SubjectFile", "The subject was not loaded from its data file, so nothing was written.");

// A name of ASCII letters, digits and underscores holds no expression
// character, so as an expression it matches exactly the names equal to it
// letter by letter without case, each letter taken in lower case the way the
// expression takes it. Comparing them so costs a small part of matching.
bool isPlainName(const QString &name)
{
    // The limit of 128 is needed because isLetterOrNumber() also accepts letters outside ASCII.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_';
    });
}

bool equalIgnoringCase(const QString &entry, const QString &plainName)
{
    // Equal sizes keep plainName.at(i) within range in the loop below.
    if (entry.size() != plainName.size())
        return false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry.at(i).toLower() != plainName.at(i).toLower())
            return false;
    }
    return true;
}

// The columns of the fields that the search looks in, in search order.
QList<int> searchedColumns(const SubjectFile &record)
{
    // Fields that the header lacks are left out, so the result holds valid columns only and is
    // empty when none of the fields exists.
    QList<int> columns;
    for (const QString &field : searchedFields) {
        const int column = record.fieldIndex(field);
        if (column != -1)
            columns.append(column);
    }
    return columns;
}

bool holdsSearchText(const QStringList &row, const QList<int> &columns, const QString &text)
{
    return std::any_of(columns.cbegin(), columns.cend(), [&](int column) {
        // value() gives an empty string for a row shorter than the header, where at() would be out
        // of range.
        return row.value(column).contains(text, Qt::CaseInsensitive);
    });
}

} // namespace

SubjectFile::SubjectFile(const QStringList &fileHeader, const QStringList &firstRow,
                         const QString &path)
    : header(fileHeader)
    , rows{firstRow}
    , filePath(path)
{
    // The error text is not used here: when a required field is missing, subjectId just stays
    // empty.
    QString ignored;
    if (checkRequiredFields(ignored))
        subjectId = firstRow.value(fieldIndex(FieldNames::subject));
}

bool SubjectFile::checkRequiredFields(QString &error) const
{
    // All missing fields are gathered before returning, so that one message names them together;
    // error is left untouched when nothing is missing.
    QString missing;
    for (const QString &name : AppConstants::requiredFields) {
        if (fieldIndex(name) == -1)
            missing +=
                QCoreApplication::translate("SubjectFile", "field '%1' is missing \n").arg(name);
    }
    if (missing.isEmpty())
        return true;
    error = QCoreApplication::translate("SubjectFile", "File not compatible:\n") + missing;
    return false;
}

// Finds the first column whose whole name matches, or -1. A plain name is compared letter by
// letter; any other is taken as an expression, so "a.c" also finds a column called "abc".
int SubjectFile::fieldIndex(const QString &name) const
{
    if (isPlainName(name)) {
        const auto found =
            std::find_if(header.cbegin(), header.cend(),
                         [&name](const QString &entry) { return equalIgnoringCase(entry, name); });
        return found == header.cend() ? -1 : int(found - header.cbegin());
    }
    const QRegExp pattern(name, Qt::CaseInsensitive, QRegExp::RegExp);
    for (int i = 0; i < header.size(); ++i) {
        if (pattern.exactMatch(header.at(i)))
            return i;
    }
    return -1;
}

int SubjectFile::storyCount() const
{
    return int(storyRows().size());
}

bool SubjectFile::storyFilterStopped() const
{
    return storyFilterStopped(m_storyFilter);
}

bool SubjectFile::storyFilterStopped(const StoryFilter &filter) const
{
    // Called for its effect: it brings m_storyRows up to date for this filter, and the flag read
    // next belongs to that search.
    storyRows(filter);
    return m_storyRows.filterStopped;
}

// A change of the rows through the public members shows in their revision or
// the header's size or place in memory; a change through this class marks the
// cells changed.
const QList<qsizetype> &SubjectFile::storyRows() const
{
    return storyRows(m_storyFilter);
}

const QList<qsizetype> &SubjectFile::storyRows(const StoryFilter &filter) const
{
    StoryRows &found = m_storyRows;
    if (!found.cellsChanged && found.filter == filter && found.rowsRevision == rows.revision() &&
        found.headerData == header.constData() && found.headerSize == header.size())
        return found.rows;

    // The new state is stored before the column is looked up, so a filter on a missing field is
    // remembered as having no stories. Only one filter's result is kept: asking for two filters in
    // turn searches the rows each time.
    found = StoryRows{filter, rows.revision(), header.constData(), header.size(), false, {}};
    const int column = fieldIndex(filter.field);
    if (column == -1)
        return found.rows;
    const QRegExp storyPattern = UserPattern::compile(filter.regExp);
    // A slow filter would stall every look at the subject; all its rows get
    // the time one story's matching gets. Most rows repeat a few trial codes:
    // each is decoded and matched once.
    const MatchDeadline deadline;
    // Cells available as raw bytes are looked up without decoding, the others by their text. With
    // 3,000 rows and three trial codes in raw form, three cells are decoded and searched. The byte
    // keys are views that own no data, so this table must not outlive the call.
    QHash<QByteArrayView, bool> isStoryBytes;
    QHash<QString, bool> isStory;
    // A search takes the time; rows whose cell was matched before take so
    // little that the clock is asked after every 1,024 of them.
    bool searched = false;
    const auto search = [&](const QString &cell) {
        searched = true;
        return deadline.search(storyPattern, cell) != -1;
    };
    const auto matches = [&](const QString &cell) {
        auto known = isStory.constFind(cell);
        if (known == isStory.cend())
            known = isStory.insert(cell, search(cell));
        return *known;
    };
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QByteArrayView bytes;
        bool story = false;
        if (rows.cellBytes(row, column, bytes)) {
            auto known = isStoryBytes.constFind(bytes);
            if (known == isStoryBytes.cend())
                known = isStoryBytes.insert(bytes, search(rows.cell(row, column)));
            story = *known;
        } else {
            story = matches(rows.cell(row, column));
        }
        if ((searched || row % 1024 == 0) && deadline.hasPassed()) {
            // The row at hand is dropped and the stories found so far stay, so the list may be
            // incomplete. It is remembered like a full one, and filterStopped tells the two apart.
            found.filterStopped = true;
            break;
        }
        searched = false;
        if (story)
            found.rows.append(row);
    }
    return found.rows;
}

qsizetype SubjectFile::rowOfStory(int i) const
{
    const QList<qsizetype> &stories = storyRows();
    // The range is checked here for the callers: an index outside the list gives -1, which story()
    // answers with emptyRow.
    return i < 0 || i >= stories.size() ? -1 : stories.at(i);
}

const QStringList &SubjectFile::story(int i) const
{
    const qsizetype row = rowOfStory(i);
    return row == -1 ? emptyRow : rows.at(row);
}

QStringList &SubjectFile::storyForWrite(int i)
{
    // The row must be looked up before the mark is set, because a renewed search in storyRows()
    // would clear the mark again.
    const qsizetype row = rowOfStory(i);
    // The caller may change the cell that makes the row a story.
    m_storyRows.cellsChanged = true;
    return row == -1 ? emptyRow : rows[row];
}

int SubjectFile::storyIndexOf(const QString &field, const QString &value) const
{
    return storyIndexOf(field, value, 0);
}

int SubjectFile::storyIndexOf(const QString &field, const QString &value, int occurrence) const
{
    const QList<qsizetype> &stories = storyRows();
    const int column = fieldIndex(field);
    for (qsizetype story = 0; story < stories.size(); ++story) {
        const QString storyValue = column == -1 ? QString() : rows.cell(stories.at(story), column);
        // The occurrence counts down on equal values only. For values A, B, A and occurrence 1,
        // the first A lowers it to 0 and the second A is returned as story 2. When the field is
        // missing, each story counts as having an empty value.
        if (storyValue == value && occurrence-- == 0)
            return int(story);
    }
    return -1;
}

QString SubjectFile::value(int i, const QString &field) const
{
    const int column = fieldIndex(field);
    return column == -1 ? QString() : story(i).value(column);
}

bool SubjectFile::matches(int i, const QString &text) const
{
    // Trimming only decides whether the search is blank; the text is then searched for with its
    // spaces. A blank search matches for any index.
    return text.trimmed().isEmpty() || holdsSearchText(story(i), searchedColumns(*this), text);
}

bool SubjectFile::anyStoryMatches(const QString &text) const
{
    const bool anyText = text.trimmed().isEmpty();
    const QList<qsizetype> &stories = storyRows();
    if (anyText)
        return !stories.isEmpty();
    // The columns are looked up once for all stories, as each lookup goes through the header.
    const QList<int> columns = searchedColumns(*this);
    return std::any_of(stories.cbegin(), stories.cend(),
                       [&](qsizetype row) { return holdsSearchText(rows.at(row), columns, text); });
}

bool SubjectFile::isScored() const
{
    return isScored(m_storyFilter);
}

bool SubjectFile::isScored(const StoryFilter &filter) const
{
    // The first story's cell stands for the whole subject; the other stories are not looked at.
    const QList<qsizetype> &stories = storyRows(filter);
    if (stories.isEmpty())
        return false;
    const int column = fieldIndex(FieldNames::scored);
    return column != -1 && rows.cell(stories.first(), column) == FieldNames::scoredValue;
}

bool SubjectFile::hasNote(int i) const
{
    return !value(i, FieldNames::note).isEmpty();
}

bool SubjectFile::hasAnyNote() const
{
    const int stories = storyCount();
    for (int i = 0; i < stories; ++i) {
        if (hasNote(i))
            return true;
    }
    return false;
}

void SubjectFile::setValue(int i, const QString &field, const QString &value,
                           const ChangeCause &cause)
{
    // Writing into the empty row of a story that does not exist would corrupt it.
    const qsizetype row = rowOfStory(i);
    if (row == -1)
        return;
    int column = fieldIndex(field);
    if (column == -1) {
        // The name and the column are added together so that the header and the rows keep the same
        // width.
        header.append(field);
        rows.appendColumn();
        column = int(header.size() - 1);
    }
    const QString before = rows.cell(row, column);
    if (before != value) {
        // Recorded before the cell changes, because the story's key is made from the rows as they
        // stand: an edit of the trial code is then filed under the old code.
        journal(i, field, before, value, cause);
        // As the file will hold it: a save in the background leaves the record as it is.
        rows.setCell(row, column,
                     std::any_of(value.cbegin(), value.cend(), FieldText::breaksRow)
                         ? FieldText::singleRow(value)
                         : value);
    }
    // The remembered list depends on the cells of its filter's field alone, so typing into another
    // field does not cause a new search.
    if (column == fieldIndex(m_storyRows.filter.field))
        m_storyRows.cellsChanged = true;
    // Runs even when the value was the same, so such a call is reported and saved too.
    save();
}

void SubjectFile::journal(int i, const QString &field, const QString &before, const QString &after,
                          const ChangeCause &cause) const
{
    if (EditRecorder *history = dataFile ? dataFile->recorder() : nullptr)
        history->recordEdit(storyKey(i), field, before, after, cause);
}

StoryKey SubjectFile::storyKey(int i) const
{
    // An occurrence depends on the stories before it, so all keys are built to get one. An index
    // out of range gives a default key, whose occurrence of 0 makes it invalid.
    const QList<StoryKey> keys = storyKeys();
    return keys.value(i);
}

int SubjectFile::storyOf(const StoryKey &key) const
{
    if (key.subject != subjectId || !key.isValid())
        return -1;
    // Occurrences in keys start at 1, those of storyIndexOf() at 0.
    return storyIndexOf(FieldNames::trialcode, key.trialcode, key.occurrence - 1);
}

QList<StoryKey> SubjectFile::storyKeys() const
{
    return storyKeys(m_storyFilter);
}

QList<StoryKey> SubjectFile::storyKeys(const StoryFilter &filter) const
{
    const int column = fieldIndex(FieldNames::trialcode);
    QHash<QString, int> seen;
    QList<StoryKey> keys;
    for (const qsizetype row : storyRows(filter)) {
        const QString trialcode = column == -1 ? QString() : rows.cell(row, column);
        // A code not seen before starts at 0 and is raised first: trial codes A, B, A get the
        // occurrences 1, 1 and 2. Without a trial code column the stories are numbered under an
        // empty code, which storyOf() finds again.
        keys.append({subjectId, trialcode, ++seen[trialcode]});
    }
    return keys;
}

void SubjectFile::endTypingBurst() const
{
    if (EditRecorder *history = dataFile ? dataFile->recorder() : nullptr)
        history->endBurst();
}

void SubjectFile::save()
{
    if (saveStatus)
        saveStatus->reportSaving(filePath);
    if (dataFile && dataFile->savesInBackground()) {
        // The values are handed over as a record of their own, and this call returns without
        // knowing the outcome.
        dataFile->saveInBackground({subjectId, header, rows, filePath});
        return;
    }
    // Set beforehand because without a data file the call to save() below is skipped and nothing
    // else would fill in a reason.
    QString failure = QCoreApplication::translate("SubjectFile", notLoadedReason);
    const bool saved = dataFile && dataFile->save(subjectId, header, rows, &failure);
    if (saveStatus && saved)
        saveStatus->reportSuccess(filePath);
    else if (saveStatus)
        saveStatus->reportFailure(filePath, failure);
    else if (!saved)
        qWarning().noquote() << "Saving" << filePath << "failed:" << failure;
}

// Changes the record in memory and its history; unlike setValue() it does not call save().
void SubjectFile::removeField(const QString &field, const ChangeCause &cause)
{
    const int column = fieldIndex(field);
    if (column == -1)
        return;
    // The old values are recorded before any cell is cleared or removed, while the story list and
    // the column number still hold.
    const QList<qsizetype> &stories = storyRows();
    for (int i = 0; i < stories.size(); ++i) {
        const QString before = rows.cell(stories.at(i), column);
        if (!before.isEmpty())
            journal(i, field, before, QString(), cause);
    }
    m_storyRows.cellsChanged = true;
    // The column has to stay while other subjects have values in it, so only this subject's cells
    // are emptied.
    if (dataFile && dataFile->othersHoldValue(subjectId, header, column)) {
        for (QStringList &cells : rows) {
            // A non-empty value also proves that the row reaches this column, which the indexing
            // below relies on.
            if (!cells.value(column).isEmpty())
                cells[column].clear();
        }
        return;
    }
    // The name and the cells go together, or later columns would be read under the wrong names.
    header.removeAt(column);
    for (QStringList &cells : rows)
        cells.removeAt(column);
}
