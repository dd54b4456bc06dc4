#include "core/data/datafile.h"

#include "core/data/datafilereader.h"
#include "core/data/editrecorder.h"
#include "core/data/fieldtext.h"
#include "core/data/savestatus.h"
#include "core/data/subjectrows.h"
#include "core/storage/filelock.h"
#include "core/storage/filemetadata.h"
#include "core/storage/inplacecopy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char *const rowsMismatchReason =
    QT_TRANSLATE_NOOP("DataFile", "The subject's rows no longer match the rows of its data file.");
const char *const removedReason = QT_TRANSLATE_NOOP("DataFile", "The file no longer exists.");
const char *const replacedByFolderReason =
    QT_TRANSLATE_NOOP("DataFile", "A folder has taken the file's place.");
const char *const notWritableReason = QT_TRANSLATE_NOOP("DataFile", "The file is not writable.");
const char *const changedOnDiskReason = QT_TRANSLATE_NOOP(
    "DataFile", "The file was changed on disk by another program since it was last read or "
                "written, so it was not overwritten.");
const char *const lockedReason = QT_TRANSLATE_NOOP(
    "DataFile", "Another program has been saving the file for several seconds, so it was not "
                "overwritten.");
const char *const writeFailedReason = QT_TRANSLATE_NOOP("DataFile", "Writing the file failed: %1");
const char *const hardLinksNotice =
    QT_TRANSLATE_NOOP("DataFile", "%1 has more than one name (hard links), so it is written in "
                                  "place, with a copy kept until each write is done.");
const char *const metadataNotice =
    QT_TRANSLATE_NOOP("DataFile", "%1 has an owner, group, mode or attributes that a new file "
                                  "of this program cannot have, so it is written in place, with a "
                                  "copy kept until each write is done.");
const char *const readsBackOtherwiseReason = QT_TRANSLATE_NOOP(
    "DataFile", "Written in its %1 encoding, the file would be read back as %2 and show other "
                "text, so it was not overwritten.");

QString translated(const char *text)
{
    return QCoreApplication::translate("DataFile", text);
}

// A column is known by its name and by how many columns of that name come
// before it, so that headers with repeated names still line up.
struct ColumnName
{
    QString name;
    int occurrence = 0;
};

// The columns of a header by name and occurrence, found in one pass over it,
// so that lining up two headers costs their length and not its square (a
// file may have a hundred thousand columns, or thousands of one name).
class HeaderColumns
{
public:
    explicit HeaderColumns(const QStringList &header)
    {
        m_names.reserve(header.size());
        m_positions.reserve(header.size());
        for (int i = 0; i < header.size(); ++i)
            append(header.at(i), i);
    }

    ColumnName nameAt(int index) const { return m_names.at(index); }

    int indexOf(const ColumnName &column) const
    {
        const auto positions = m_positions.constFind(column.name);
        if (positions == m_positions.cend() || column.occurrence >= positions->size())
            return -1;
        return positions->at(column.occurrence);
    }

    // For a column added at the end of the header.
    void append(const QString &name, int index)
    {
        QList<int> &positions = m_positions[name];
        m_names.append({name, int(positions.size())});
        positions.append(index);
    }

private:
    QList<ColumnName> m_names;
    QHash<QString, QList<int>> m_positions;
};

bool breaksRow(const QString &value)
{
    return std::any_of(value.cbegin(), value.cend(), FieldText::breaksRow);
}

bool hasOnlyEmptyCells(const SubjectRows &rows, int column)
{
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!rows.cell(row, column).isEmpty())
            return false;
    }
    return true;
}

const char *const noSpaceLeft = QT_TRANSLATE_NOOP("DataFile", "no space left on the disk");

#ifdef Q_OS_UNIX
QString systemReason(int error)
{
    return translated(writeFailedReason)
        .arg(error == ENOSPC || error == EDQUOT ? translated(noSpaceLeft)
                                                : QString::fromLocal8Bit(std::strerror(error)));
}
#endif

// Writes all of bytes at the file's position. Qt reports a write that stopped
// part of the way as an unknown error, so on Unix the system is asked itself,
// and says when the disk is full.
bool writeAll(QFileDevice &file, QByteArrayView bytes, QString *failure)
{
#ifdef Q_OS_UNIX
    const int descriptor = file.handle();
    int error = 0;
    while (!bytes.isEmpty() && error == 0) {
        const ssize_t written = ::write(descriptor, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written == 0)
            error = ENOSPC; // no progress: no room
        else if (written > 0)
            bytes = bytes.sliced(written);
    }
    if (error != 0)
        *failure = systemReason(error);
    return error == 0;
#else
    if (file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush())
        return true;
    *failure = translated(writeFailedReason).arg(file.errorString());
    return false;
#endif
}

// A large file is written in parts, each sent on its way to the disk once it
// is written, so that the disk works while the rest is still being written
// and the flush at the end has little left to wait for.
constexpr qsizetype partBytes = 8 * 1024 * 1024;

void startWriteBack(QFileDevice &file, qsizetype offset, qsizetype length)
{
#ifdef Q_OS_LINUX
    // Whatever the write-back meets is reported by the flush to disk.
    (void)::sync_file_range(file.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

enum class PartsWritten
{
    All,
    Failed,
    GivenUp,
};

// Writes all of bytes, part by part, unless superseded says so before a part.
PartsWritten writeInParts(QFileDevice &file, QByteArrayView bytes,
                          const DataFile::Worker::Superseded &superseded, QString *failure)
{
    for (qsizetype offset = 0; offset < bytes.size(); offset += partBytes) {
        if (superseded && superseded())
            return PartsWritten::GivenUp;
        const qsizetype length = std::min(partBytes, bytes.size() - offset);
        if (!writeAll(file, bytes.sliced(offset, length), failure))
            return PartsWritten::Failed;
        startWriteBack(file, offset, length);
    }
    return PartsWritten::All;
}

// Until the bytes are on the disk, the disk may still turn out to be full.
bool syncToDisk(QFileDevice &file, QString *failure)
{
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) == 0)
        return true;
    *failure = systemReason(errno);
    return false;
#else
    Q_UNUSED(file);
    Q_UNUSED(failure);
    return true;
#endif
}

} // namespace

DataFile::DataFile(const QString &path)
    : m_path(path)
    , m_canonicalPath(QFileInfo(path).canonicalFilePath())
    , m_table(QSharedPointer<const LineTable>::create())
{}

// What records in the background may ask this file's state until it is done.
DataFile::~DataFile()
{
    if (m_recorder)
        m_recorder->waitUntilRecorded();
}

QSharedPointer<DataFile> DataFile::read(const QString &path, SaveStatus *status)
{
    QSharedPointer<DataFile> file(new DataFile(path));
    file->m_status = status;
    const QString restored = InPlaceCopy::restoreIfTorn(path, file->m_canonicalPath);
    if (!restored.isEmpty())
        file->tell(restored);
    FileStamp stamp;
    QByteArray bytes;
    // Half a file must never become the table that a save writes back.
    if (!DataFileReader::read(path, bytes, stamp, file->m_readFailure))
        return file;
    file->m_stamp = stamp;
    file->m_onDisk = bytes;
    file->parse(bytes);
    return file;
}

QByteArray DataFile::encode(const QString &text, QString *failure) const
{
    return m_encoding.encode(text, failure);
}

void DataFile::parse(const QByteArray &bytes)
{
    m_encoding = FileEncoding::detect(bytes);
    m_table.reset(new LineTable(bytes, m_encoding));
    if (m_table->lineCount() > 0)
        m_header = m_table->fields(0);
}

qsizetype DataFile::fieldCount(qsizetype line) const
{
    if (line == 0)
        return m_header.size();
    const auto changed = m_changedLines.constFind(line);
    return changed == m_changedLines.cend() ? m_table->fieldCount(line) : changed->size();
}

QStringList DataFile::line(qsizetype line) const
{
    if (line == 0)
        return m_header;
    return m_changedLines.value(line, m_table->fields(line));
}

QList<QStringList> DataFile::lines() const
{
    QList<QStringList> lines;
    lines.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        lines.append(line(i));
    return lines;
}

QString DataFile::cell(qsizetype line, int column) const
{
    if (line == 0)
        return m_header.value(column);
    const auto changed = m_changedLines.constFind(line);
    return changed == m_changedLines.cend() ? m_table->field(line, column) : changed->value(column);
}

bool DataFile::isCellEmpty(qsizetype line, int column) const
{
    if (line == 0)
        return m_header.value(column).isEmpty();
    const auto changed = m_changedLines.constFind(line);
    return changed == m_changedLines.cend() ? m_table->fieldBytes(line, column).isEmpty()
                                            : changed->value(column).isEmpty();
}

QStringList &DataFile::changedLine(qsizetype line)
{
    m_subjectColumn = -1;
    if (line == 0) {
        m_headerChanged = true;
        return m_header;
    }
    auto changed = m_changedLines.find(line);
    if (changed == m_changedLines.end())
        changed = m_changedLines.insert(line, m_table->fields(line));
    return *changed;
}

// A subject's rows mostly follow one another, so its name is decoded only
// where it differs from the line before. The lists are held as long as the
// file, in every record's rows: each is made at its size, not grown by
// appends, from the runs of lines of one subject.
QStringList DataFile::groupBySubject(int column)
{
    if (column == m_subjectColumn)
        return m_subjects;
    m_subjectColumn = column;
    m_subjects.clear();
    m_linesBySubject.clear();
    struct Run
    {
        qsizetype subject;
        qsizetype lines;
    };
    std::vector<Run> runs;
    std::vector<qsizetype> lineCounts;
    QHash<QString, qsizetype> indexOf;
    QByteArrayView lastName;
    for (qsizetype line = 1; line < lineCount(); ++line) {
        const bool changed = m_changedLines.contains(line);
        const QByteArrayView name = changed ? QByteArrayView() : m_table->fieldBytes(line, column);
        if (changed || runs.empty() || name != lastName) {
            const QString subject = cell(line, column);
            if (runs.empty() || m_subjects.at(runs.back().subject) != subject) {
                qsizetype index = indexOf.value(subject, -1);
                if (index == -1) {
                    index = m_subjects.size();
                    indexOf.insert(subject, index);
                    // A subject saved before keeps the header of its last save.
                    if (!m_headerBySubject.contains(subject))
                        m_headerBySubject.insert(subject, m_header);
                    m_subjects.append(subject);
                    lineCounts.push_back(0);
                }
                runs.push_back({index, 0});
            }
        }
        lastName = changed ? QByteArrayView() : name;
        ++runs.back().lines;
        ++lineCounts[size_t(runs.back().subject)];
    }
    std::vector<QList<qsizetype>> lines(lineCounts.size());
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].reserve(lineCounts[i]);
    qsizetype line = 1;
    for (const Run &run : runs) {
        QList<qsizetype> &subjectLines = lines[size_t(run.subject)];
        for (const qsizetype end = line + run.lines; line < end; ++line)
            subjectLines.append(line);
    }
    m_linesBySubject.reserve(m_subjects.size());
    for (size_t i = 0; i < lines.size(); ++i)
        m_linesBySubject.insert(m_subjects.at(qsizetype(i)), std::move(lines[i]));
    return m_subjects;
}

SubjectRows DataFile::rowsOf(const QString &subject) const
{
    const QList<qsizetype> lines = m_linesBySubject.value(subject);
    SubjectRows rows(m_table, lines, m_header.size());
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const auto changed = m_changedLines.constFind(lines.at(row));
        if (changed == m_changedLines.cend())
            continue;
        QStringList cells = *changed;
        if (cells.size() < m_header.size())
            cells.resize(m_header.size());
        rows[row] = cells;
    }
    return rows;
}

bool DataFile::othersHoldValue(const QString &subject, const QStringList &recordHeader,
                               int recordColumn) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const int column =
        HeaderColumns(m_header).indexOf(HeaderColumns(recordHeader).nameAt(recordColumn));
    if (column == -1)
        return false;
    for (auto it = m_linesBySubject.cbegin(); it != m_linesBySubject.cend(); ++it) {
        if (it.key() == subject)
            continue;
        for (const qsizetype line : it.value()) {
            if (!isCellEmpty(line, column))
                return true;
        }
    }
    return false;
}

bool DataFile::isCurrent() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stamp.matches(m_path) && m_stamp.isExact();
}

FileStamp DataFile::stamp() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stamp;
}

bool DataFile::save(const QString &subject, const QStringList &header, SubjectRows &rows,
                    QString *failure)
{
    if (m_worker)
        finishSaves();
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!merge(subject, header, rows, failure))
        return false;
    const bool written = write(failure) == Done;
    // Once the table holds the record's rows as bytes, the next save needs to
    // look only at the rows the record changes until then.
    if (m_changedLines.isEmpty() && !m_headerChanged && header == m_header)
        rows.rebase(m_table, m_linesBySubject.value(subject), m_header.size());
    return written;
}

void DataFile::startSavingInBackground()
{
    if (!m_worker)
        m_worker = std::make_unique<Worker>(
            [this](QList<RecordValues> &batch, const Worker::Superseded &superseded) {
                return writeBatch(batch, superseded);
            });
    // Whoever does not wait for the disk to save waits for it no more to journal.
    if (m_recorder)
        m_recorder->recordInBackground();
}

void DataFile::attachRecorder(const QSharedPointer<EditRecorder> &recorder)
{
    m_recorder = recorder;
    if (m_recorder && m_worker)
        m_recorder->recordInBackground();
}

void DataFile::saveInBackground(const RecordValues &record)
{
    m_worker->hand(record);
}

void DataFile::finishSaves()
{
    if (!m_worker)
        return;
    m_worker->finish();
    // A change that saved nothing new still started the journal.
    if (m_recorder)
        m_recorder->waitUntilRecorded();
    if (m_status)
        m_status->deliverPosted();
}

// Each record merged as save() merges it, then one write for them all. A
// record that cannot be merged is reported even when the others were written.
// A write given up for newer values is reported with the write that takes its
// values along.
bool DataFile::writeBatch(QList<RecordValues> &batch, const Worker::Superseded &superseded)
{
    // The journal's start, running on its worker, reads this file's state.
    if (m_recorder)
        m_recorder->waitUntilRecorded();
    QString failure;
    Progress progress = Done;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        bool merged = false;
        for (RecordValues &record : batch) {
            QString reason;
            if (merge(record.subjectId, record.header, record.rows, &reason))
                merged = true;
            else if (failure.isEmpty())
                failure = reason;
        }
        QString reason;
        if (merged || m_gaveUpWrite) {
            progress = write(&reason, superseded);
            m_gaveUpWrite = progress == GivenUp;
        }
        if (progress == Failed)
            failure = reason;
    }
    if (m_status && (progress != GivenUp || !failure.isEmpty()))
        m_status->postResult(batch.last().filePath, failure);
    return progress != GivenUp;
}

QList<qsizetype> DataFile::unsavedRows(const QString &subject, const QStringList &header,
                                       const SubjectRows &recordRows,
                                       const QList<qsizetype> &rows) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const QList<qsizetype> lines = m_linesBySubject.value(subject);
    if (!(m_stamp.matches(m_path) && m_stamp.isExact()) || lines.size() != recordRows.size())
        return rows;
    const LineTable saved(m_onDisk, m_encoding);
    if (saved.lineCount() == 0)
        return rows;
    const HeaderColumns savedColumns(saved.fields(0));
    const HeaderColumns recordColumns(header);
    QList<qsizetype> unsaved;
    for (const qsizetype row : rows) {
        const qsizetype line = lines.value(row, -1);
        if (line < 1 || line >= saved.lineCount()) {
            unsaved.append(row);
            continue;
        }
        const QStringList savedCells = saved.fields(line);
        for (int column = 0; column < header.size(); ++column) {
            // A column the file lacks holds empty cells, as a save would add it.
            const int savedColumn = savedColumns.indexOf(recordColumns.nameAt(column));
            if (recordRows.cell(row, column) != savedCells.value(savedColumn)) {
                unsaved.append(row);
                break;
            }
        }
    }
    return unsaved;
}

bool DataFile::merge(const QString &subject, const QStringList &header, SubjectRows &rows,
                     QString *failure)
{
    const auto own = m_linesBySubject.constFind(subject);
    if (own == m_linesBySubject.cend() || own->size() != rows.size()) {
        *failure = translated(rowsMismatchReason);
        return false;
    }
    const QList<qsizetype> lines = *own;
    // With the file's own header, a row that still holds the cells of its
    // unchanged line has nothing to merge; no column is added or removed.
    const bool sameLayout = !m_headerChanged && header == m_header;
    const QStringList lastHeader = m_headerBySubject.value(subject);
    const HeaderColumns lastColumns(lastHeader);
    const HeaderColumns recordColumns(header);
    HeaderColumns fileColumns(m_header);

    // Columns the record removed since its last save: its cells are cleared,
    // and the column goes only when no row keeps a value in it.
    for (int i = 0; i < lastHeader.size(); ++i) {
        const ColumnName column = lastColumns.nameAt(i);
        const int fileColumn = fileColumns.indexOf(column);
        if (fileColumn == -1 || recordColumns.indexOf(column) != -1)
            continue;
        for (const qsizetype line : lines)
            setCell(line, fileColumn, QString());
        if (isColumnEmpty(fileColumn)) {
            removeColumn(fileColumn);
            fileColumns = HeaderColumns(m_header);
        }
    }

    // The rows to compare, and the unchanged lines of the file they are
    // compared with, each decoded once: finding a cell in its line costs the
    // line's length, too much for each cell of a row of many columns.
    QHash<qsizetype, QStringList> decodedLines;
    const auto fileCell = [&](qsizetype line, int column) {
        const auto changed = m_changedLines.constFind(line);
        if (changed != m_changedLines.cend())
            return changed->value(column);
        auto decoded = decodedLines.find(line);
        if (decoded == decodedLines.end())
            decoded = decodedLines.insert(line, m_table->fields(line));
        return decoded->value(column);
    };
    QList<qsizetype> changedRows;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const qsizetype line = lines.at(k);
        if (!sameLayout || m_changedLines.contains(line) ||
            !rows.holdsLine(k, m_table.data(), line))
            changedRows.append(k);
    }
    for (int j = 0; j < header.size(); ++j) {
        const ColumnName column = recordColumns.nameAt(j);
        int fileColumn = fileColumns.indexOf(column);
        if (fileColumn == -1) {
            // The record had it at its last save, so another subject emptied
            // and dropped it since; only a value of this record brings it back.
            const bool droppedByOther = lastColumns.indexOf(column) != -1;
            if (droppedByOther && hasOnlyEmptyCells(rows, j))
                continue;
            fileColumn = appendColumn(column.name);
            fileColumns.append(column.name, fileColumn);
        }
        for (const qsizetype k : std::as_const(changedRows)) {
            const QString value = rows.at(k).value(j);
            if (value == fileCell(lines.at(k), fileColumn))
                continue;
            // A TAB or line break would split the field or the row.
            if (breaksRow(value))
                rows.setCell(k, j, FieldText::singleRow(value));
            setCell(lines.at(k), fileColumn, rows.at(k).value(j));
        }
    }
    m_headerBySubject.insert(subject, header);
    return true;
}

void DataFile::setCell(qsizetype line, int column, const QString &value)
{
    if (cell(line, column) == value)
        return;
    QStringList &cells = changedLine(line);
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = value;
}

int DataFile::appendColumn(const QString &name)
{
    changedLine(0).append(name);
    return int(m_header.size() - 1);
}

void DataFile::removeColumn(int column)
{
    for (qsizetype line = 0; line < lineCount(); ++line) {
        if (column < fieldCount(line))
            changedLine(line).removeAt(column);
    }
}

bool DataFile::isColumnEmpty(int column) const
{
    for (qsizetype line = 1; line < lineCount(); ++line) {
        if (!isCellEmpty(line, column))
            return false;
    }
    return true;
}

// Lines that did not change since the last read or write keep their bytes;
// only changed lines are encoded again. Unchanged lines that already follow
// one another with this line end between them are copied as one run, so that
// a save of one edit costs little more than the copy of the file's bytes.
DataFile::Progress DataFile::encodeLines(QString *failure, const Worker::Superseded &superseded)
{
    const QByteArray lineEnd = m_encoding.encode(u"\r\n", nullptr);
    const QByteArray fieldSeparator = m_encoding.encode(u"\t", nullptr);
    const qsizetype columnCount = m_header.size();
    const QByteArray &old = m_table->bytes();
    QByteArray bytes;
    bytes.reserve(old.size() + old.size() / 64 + 64);
    bytes.append(m_encoding.byteOrderMark());
    std::vector<LineTable::Line> lines(static_cast<size_t>(lineCount()));

    // The run of old bytes waiting to be copied, and where it goes in bytes.
    // Runs end after a part's length, so that newer values are asked for
    // between the parts.
    qsizetype runStart = 0;
    qsizetype runEnd = -1;
    qsizetype runTarget = 0;
    qsizetype nextAsking = partBytes;
    const auto copyRun = [&] {
        if (runEnd >= 0)
            bytes.append(old.constData() + runStart, runEnd - runStart);
        runEnd = -1;
    };
    const auto continuesRun = [&](const LineTable::Line &known) {
        return runEnd >= 0 && runEnd - runStart < partBytes &&
               known.offset == runEnd + lineEnd.size() &&
               QByteArrayView(old).sliced(runEnd, lineEnd.size()) == lineEnd;
    };
    const auto isSuperseded = [&] {
        if (!superseded || bytes.size() < nextAsking)
            return false;
        nextAsking = bytes.size() + partBytes;
        return superseded();
    };

    for (qsizetype i = 0; i < lineCount(); ++i) {
        const auto changed = m_changedLines.constFind(i);
        const bool isChanged = i == 0 ? m_headerChanged : changed != m_changedLines.cend();
        const LineTable::Line &known = m_table->line(i);
        const bool complete = known.fieldCount >= columnCount;
        LineTable::Line &line = lines[size_t(i)];
        if (!isChanged && complete && continuesRun(known)) {
            line = {runTarget + (known.offset - runStart), known.length, known.fieldCount};
            runEnd = known.offset + known.length;
            continue;
        }
        copyRun();
        if (isSuperseded())
            return GivenUp;
        if (i > 0)
            bytes.append(lineEnd);
        line.offset = bytes.size();
        if (!isChanged && complete) {
            line.length = known.length;
            line.fieldCount = known.fieldCount;
            runStart = known.offset;
            runEnd = known.offset + known.length;
            runTarget = bytes.size();
            continue;
        }
        qsizetype cells = known.fieldCount;
        if (!isChanged) {
            bytes.append(old.constData() + known.offset, known.length);
            line.fieldCount = known.fieldCount;
        } else {
            const QString text = (i == 0 ? m_header : *changed).join(u'\t');
            QString reason;
            const QByteArray encoded = m_encoding.encode(text, &reason);
            if (!reason.isEmpty()) {
                *failure = reason;
                return Failed;
            }
            bytes.append(encoded);
            cells = i == 0 ? m_header.size() : changed->size();
            line.fieldCount = text.count(u'\t') + 1;
        }
        for (; cells < columnCount; ++cells) {
            bytes.append(fieldSeparator);
            ++line.fieldCount;
        }
        line.length = bytes.size() - line.offset;
    }
    copyRun();
    m_table.reset(new LineTable(bytes, m_encoding, std::move(lines)));
    m_changedLines.clear();
    m_headerChanged = false;
    return Done;
}

// The one place where a save checks the file, writes it and commits it. The
// lock is held from the change-on-disk check to the new stamp, so that a save
// of another process either comes before it or sees its change.
DataFile::Progress DataFile::write(QString *failure, const Worker::Superseded &superseded)
{
    // Values replaced while they were merged are not worth the lock nor a copy.
    if (superseded && superseded())
        return GivenUp;
    const FileLock lock(m_path);
    if (!checkTarget(lock, failure))
        return Failed;
    const Progress encoded = encodeLines(failure, superseded);
    if (encoded != Done)
        return encoded;
    if (!readsBackAsWritten(failure))
        return Failed;
    const auto inPlace = [&] {
        return writeInPlace(failure) ? Done : Failed;
    };
    // A folder that refuses the temporary file leaves only the write in place.
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isWritable())
        return inPlace();
    // A replace would split a hard link, or give the file another owner,
    // group, mode or attributes.
    const FileMetadata metadata = FileMetadata::of(m_path);
    if (metadata.hasOtherLinks()) {
        tellWrittenInPlace(hardLinksNotice);
        return inPlace();
    }
    switch (replace(metadata, superseded, failure)) {
    case Replaced:
        return Done;
    case NotReplaced:
        return Failed;
    case Abandoned:
        return GivenUp;
    case MetadataRefused:
        tellWrittenInPlace(metadataNotice);
        return inPlace();
    }
    return Failed;
}

void DataFile::tellWrittenInPlace(const char *notice)
{
    if (m_toldWrittenInPlace)
        return;
    m_toldWrittenInPlace = true;
    tell(translated(notice).arg(QFileInfo(m_path).fileName()));
}

void DataFile::tell(const QString &notice) const
{
    if (m_status)
        m_status->reportNotice(m_path, notice);
    else
        qInfo().noquote() << notice;
}

bool DataFile::checkTarget(const FileLock &lock, QString *failure) const
{
    const QFileInfo target(m_path);
    if (target.isDir()) {
        *failure = translated(replacedByFolderReason);
        return false;
    }
    if (!target.exists()) {
        *failure = translated(removedReason);
        return false;
    }
    if (!target.isWritable()) {
        *failure = translated(notWritableReason);
        return false;
    }
    if (!lock.isLocked()) {
        *failure = translated(lockedReason);
        return false;
    }
    if (!holdsTable()) {
        *failure = translated(changedOnDiskReason);
        return false;
    }
    return true;
}

bool DataFile::isUnchangedOnDisk() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return holdsTable();
}

// A file whose status changed may still hold the same bytes (its rights were
// changed, or it was copied back in its own place): overwriting it loses
// nothing.
bool DataFile::holdsTable() const
{
    if (m_stamp.matches(m_path) && m_stamp.isExact())
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && bytes == m_onDisk;
}

// A new file beside the old one, with the old one's metadata, renamed over it
// once it is whole.
DataFile::Replacement DataFile::replace(const FileMetadata &metadata,
                                        const Worker::Superseded &superseded, QString *failure)
{
    QSaveFile file(m_path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *failure = translated(writeFailedReason).arg(file.errorString());
        return NotReplaced;
    }
    const PartsWritten written = writeInParts(file, m_table->bytes(), superseded, failure);
    if (written != PartsWritten::All) {
        file.cancelWriting();
        return written == PartsWritten::GivenUp ? Abandoned : NotReplaced;
    }
    if (!syncToDisk(file, failure)) {
        file.cancelWriting();
        return NotReplaced;
    }
    if (!metadata.applyTo(int(file.handle()))) {
        file.cancelWriting();
        return MetadataRefused;
    }
    const FileStamp newFile = FileStamp::ofDescriptor(int(file.handle()));
    if (!file.commit()) {
        *failure = translated(writeFailedReason).arg(file.errorString());
        return NotReplaced;
    }
    syncFolder();
    takeStamp(newFile);
    return Replaced;
}

// Over the old bytes, then cut to the new length: the file keeps its inode,
// links and metadata. A copy of the old bytes is kept until the write is on
// disk, so that a crash in between leaves a file the next load puts back.
bool DataFile::writeInPlace(QString *failure)
{
    InPlaceCopy copy(m_path, m_canonicalPath);
    if (!copy.keep(m_onDisk, m_table->bytes(), failure))
        return false;
    QFile file(m_path);
    bool written = file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!written)
        *failure = translated(writeFailedReason).arg(file.errorString());
    written = written && writeAll(file, m_table->bytes(), failure);
    if (written && !file.resize(m_table->bytes().size())) {
        written = false;
        *failure = translated(writeFailedReason).arg(file.errorString());
    }
    written = written && syncToDisk(file, failure);
    if (!written) {
        file.close();
        if (restoreAfterFailedWrite())
            copy.remove();
        return false;
    }
    takeStamp(FileStamp::ofDescriptor(file.handle()));
    copy.remove();
    return true;
}

// The new stamp is that of the file this save wrote, only if its name still
// points at it; otherwise another program took the name meanwhile, and the
// next save must see a change.
void DataFile::takeStamp(const FileStamp &written)
{
    m_stamp = FileStamp::current(m_path);
    if (!m_stamp.isSameFile(written))
        m_stamp = FileStamp();
    m_onDisk = m_table->bytes();
}

// Once the rename is on disk, a crash cannot bring the old name back.
void DataFile::syncFolder() const
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#endif
}

// The bytes of an 8-bit file can come to look like UTF-8 or UTF-16 (an edit
// that takes away its last byte that UTF-8 does not allow, a line end that
// makes a file that starts with a byte-order mark a whole number of UTF-16
// units); read back in that encoding they would show other text. UTF-8 and
// UTF-16 files always read back in their own encoding.
bool DataFile::readsBackAsWritten(QString *failure) const
{
    if (m_encoding.kind() != FileEncoding::Windows1252)
        return true;
    const QByteArray &bytes = m_table->bytes();
    const FileEncoding readBack = FileEncoding::detect(bytes);
    if (readBack.kind() == FileEncoding::Windows1252)
        return true;
    const QByteArrayView payload = QByteArrayView(bytes).sliced(readBack.byteOrderMark().size());
    if (readBack.decode(payload) == m_encoding.decode(bytes))
        return true;
    *failure = translated(readsBackOtherwiseReason).arg(m_encoding.name(), readBack.name());
    return false;
}

// A write in place that failed may have left a part of the new version in the
// file. The last version written goes back, so that the file is not left torn;
// the failed write freed the room it needs. Whatever the file holds now comes
// from this program, not from another one.
bool DataFile::restoreAfterFailedWrite()
{
    QFile file(m_path);
    bool intact = file.open(QIODevice::ReadOnly) && file.readAll() == m_onDisk;
    file.close();
    if (!intact && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        intact = file.write(m_onDisk) == m_onDisk.size() && file.flush();
    file.close();
    m_stamp = FileStamp::current(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_onDisk = file.readAll();
    return intact;
}
