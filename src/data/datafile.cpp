/*
 * Holds a TAB-separated file as decoded cells next to its raw bytes, and saves one subject's rows
 * so that unchanged lines keep their bytes. read() loads and splits the file; groupBySubject() has
 * to run before rowsOf(), othersHoldValue() and save(), which find lines through its map. save()
 * merges the record into the cells, then encodes the lines and replaces the file. m_lines and
 * m_encodedLines run in parallel: an entry of the second gives a line's place in m_encoded, and an
 * invalid entry marks the line for encoding.
 */
#include "data/datafile.h"

#include "data/fieldtext.h"
#include "data/subjectfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString rowsMismatchReason =
    QStringLiteral("The subject's rows no longer match the rows of its data file.");
const QString removedReason = QStringLiteral("The file no longer exists.");
const QString replacedByFolderReason = QStringLiteral("A folder has taken the file's place.");
const QString notWritableReason = QStringLiteral("The file is not writable.");
const QString changedOnDiskReason =
    QStringLiteral("The file was changed on disk by another program since it was last read or "
                   "written, so it was not overwritten.");
const QString writeFailedReason = QStringLiteral("Writing the file failed: %1");

// A column is known by its name and by how many columns of that name come
// before it, so that headers with repeated names still line up.
struct ColumnName
{
    QString name;
    int occurrence = 0;
};

// In the header a, b, a, index 2 gives the name a with occurrence 1. index must lie within the
// header.
ColumnName columnNameAt(const QStringList &header, int index)
{
    const QString &name = header.at(index);
    return {name, int(std::count(header.cbegin(), header.cbegin() + index, name))};
}

int columnIndex(const QStringList &header, const ColumnName &column)
{
    int seen = 0;
    for (int i = 0; i < header.size(); ++i) {
        // seen goes up only at a matching name, since && skips the right side otherwise. For a
        // with occurrence 1 in a, b, a, index 0 compares 0 with 1 and index 2 compares 1 with 1.
        if (header.at(i) == column.name && seen++ == column.occurrence)
            return i;
    }
    return -1;
}

bool breaksRow(const QString &value)
{
    return std::any_of(value.cbegin(), value.cend(), FieldText::breaksRow);
}

bool hasOnlyEmptyCells(const QList<QStringList> &rows, int column)
{
    // value() gives an empty string past the end of a short row, so a missing cell counts as
    // empty.
    return std::all_of(rows.cbegin(), rows.cend(),
                       [column](const QStringList &row) { return row.value(column).isEmpty(); });
}

// These overloads let split() run the same code over single bytes and over UTF-16 units.
qsizetype indexOf(QByteArrayView text, char16_t unit)
{
    return text.indexOf(char(unit));
}

qsizetype indexOf(QStringView text, char16_t unit)
{
    return text.indexOf(QChar(unit));
}

char16_t unitAt(QByteArrayView text, qsizetype i)
{
    // Without uchar, a byte from 0x80 up could be sign-extended where char is signed.
    return uchar(text.at(i));
}

char16_t unitAt(QStringView text, qsizetype i)
{
    return text.at(i).unicode();
}

} // namespace

DataFile::DataFile(const QString &path)
    : m_path(path)
    , m_canonicalPath(QFileInfo(path).canonicalFilePath())
{}

// The result is not null even when reading fails; it then has no lines and keeps the stamp it was
// constructed with.
QSharedPointer<DataFile> DataFile::read(const QString &path)
{
    QSharedPointer<DataFile> file(new DataFile(path));
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return file;
    // The stamp is taken before the bytes, so a change made by another program during the read
    // leaves a stamp older than the file.
    FileStamp stamp = FileStamp::current(path);
    const QByteArray bytes = device.readAll();
    // Half a file must never become the table that a save writes back.
    if (device.error() != QFileDevice::NoError)
        return file;
    stamp.recordContent(bytes);
    file->m_stamp = stamp;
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
    // The byte order mark stays in m_encoded, so line offsets count from the start of the file and
    // split() is told the mark's size.
    m_encoded = bytes;
    const qsizetype markSize = m_encoding.byteOrderMark().size();
    const QByteArrayView payload = QByteArrayView(bytes).sliced(markSize);
    if (m_encoding.isUtf16()) {
        // UTF-16 is decoded before it is split, because a byte such as 0x0A can be half of another
        // character there.
        const QString text = m_encoding.decode(payload);
        split(QStringView(text), markSize, 2, [](QStringView field) { return field.toString(); });
    } else {
        const FileEncoding encoding = m_encoding;
        split(payload, markSize, 1,
              [encoding](QByteArrayView field) { return encoding.decode(field); });
    }
}

// Lines end at a line feed, and a carriage return right before it belongs to
// the line end; fields are separated by TABs. Every other unit, a NUL or a
// lone carriage return included, stays in its field.
template<typename View, typename DecodeField>
void DataFile::split(View text, qsizetype byteOffset, int unitSize, DecodeField decodeField)
{
    qsizetype fieldCount = 1;
    // A line feed at the very end leaves start at text.size(), so no empty line follows it; an
    // empty text gives no lines at all, not even a header.
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lineFeed = indexOf(text.sliced(start), u'\n');
        qsizetype end = lineFeed == -1 ? text.size() : start + lineFeed;
        // Taken before end steps back over a carriage return, so that the next line starts after
        // the line feed.
        const qsizetype next = end + 1;
        if (lineFeed != -1 && end > start && unitAt(text, end - 1) == u'\r')
            --end;

        QStringList fields;
        fields.reserve(fieldCount);
        // The piece after the last TAB is a field too: "a", TAB gives "a" and an empty field, and
        // an empty line gives one empty field.
        for (qsizetype fieldStart = start;;) {
            const qsizetype tab = indexOf(text.sliced(fieldStart, end - fieldStart), u'\t');
            const qsizetype fieldEnd = tab == -1 ? end : fieldStart + tab;
            fields.append(decodeField(text.sliced(fieldStart, fieldEnd - fieldStart)));
            if (tab == -1)
                break;
            fieldStart = fieldEnd + 1;
        }
        if (m_lines.isEmpty())
            fieldCount = fields.size();
        m_lines.append(fields);
        // The range leaves out the line end. In UTF-16 with a mark of 2 bytes, a line of 3 units
        // starting at unit 5 gets offset 2 + 5 * 2 = 12 and length 6.
        m_encodedLines.append({byteOffset + start * unitSize, (end - start) * unitSize});
        start = next;
    }
}

// Returns the subjects in the order they first appear. A line too short to have the column falls
// under the empty subject.
QStringList DataFile::groupBySubject(int column)
{
    QStringList subjects;
    m_linesBySubject.clear();
    m_headerBySubject.clear();
    auto lines = m_linesBySubject.end();
    for (qsizetype line = 1; line < m_lines.size(); ++line) {
        const QString subject = m_lines.at(line).value(column);
        // A subject's rows mostly follow one another.
        if (lines == m_linesBySubject.end() || lines.key() != subject)
            lines = m_linesBySubject.find(subject);
        if (lines == m_linesBySubject.end()) {
            lines = m_linesBySubject.insert(subject, {});
            // The file's header is the starting point from which merge() later tells which columns
            // the record has removed.
            m_headerBySubject.insert(subject, m_lines.first());
            subjects.append(subject);
        }
        // Indexes into m_lines are added in file order; rowsOf() and merge() both rely on row k of
        // a subject being the k-th line listed here.
        lines->append(line);
    }
    return subjects;
}

QList<QStringList> DataFile::rowsOf(const QString &subject) const
{
    QList<QStringList> rows;
    const QList<qsizetype> lines = m_linesBySubject.value(subject);
    rows.reserve(lines.size());
    for (const qsizetype line : lines) {
        rows.append(m_lines.at(line));
        // Short rows are filled up to the header's width in the copy only, so the line in m_lines
        // stays as it was read.
        if (rows.last().size() < m_lines.first().size())
            rows.last().resize(m_lines.first().size());
    }
    return rows;
}

bool DataFile::othersHoldValue(const QString &subject, const QStringList &recordHeader,
                               int recordColumn) const
{
    // The column is looked up by name and occurrence, as its position in the record can differ
    // from that in the file. value(0) gives an empty header for a file without lines, and the
    // answer is then false.
    const int column = columnIndex(m_lines.value(0), columnNameAt(recordHeader, recordColumn));
    if (column == -1)
        return false;
    for (auto it = m_linesBySubject.cbegin(); it != m_linesBySubject.cend(); ++it) {
        if (it.key() == subject)
            continue;
        for (const qsizetype line : it.value()) {
            if (!m_lines.at(line).value(column).isEmpty())
                return true;
        }
    }
    return false;
}

bool DataFile::save(SubjectFile &record, QString *failure)
{
    // write() runs only after a successful merge. If it fails, the merged cells stay in memory and
    // go out with the next save that succeeds.
    return merge(record.subjectId, record.header, record.rows, failure) && write(failure);
}

bool DataFile::merge(const QString &subject, const QStringList &header, QList<QStringList> &rows,
                     QString *failure)
{
    const auto own = m_linesBySubject.constFind(subject);
    // Rows are matched to lines by position alone, so a different count means that values could
    // land in the wrong lines.
    if (own == m_linesBySubject.cend() || own->size() != rows.size()) {
        *failure = rowsMismatchReason;
        return false;
    }
    const QList<qsizetype> lines = *own;
    const QStringList lastHeader = m_headerBySubject.value(subject);

    // Columns the record removed since its last save: its cells are cleared,
    // and the column goes only when no row keeps a value in it.
    for (int i = 0; i < lastHeader.size(); ++i) {
        const ColumnName column = columnNameAt(lastHeader, i);
        // Looked up again for each column, because removeColumn() shifts the ones behind it.
        const int fileColumn = columnIndex(m_lines.first(), column);
        if (fileColumn == -1 || columnIndex(header, column) != -1)
            continue;
        for (const qsizetype line : lines)
            setCell(line, fileColumn, QString());
        // This looks at the lines of all subjects, so a column that another subject still fills
        // stays in the file with this subject's cells emptied.
        if (isColumnEmpty(fileColumn))
            removeColumn(fileColumn);
    }

    for (int j = 0; j < header.size(); ++j) {
        const ColumnName column = columnNameAt(header, j);
        int fileColumn = columnIndex(m_lines.first(), column);
        if (fileColumn == -1) {
            // The record had it at its last save, so another subject emptied
            // and dropped it since; only a value of this record brings it back.
            const bool droppedByOther = columnIndex(lastHeader, column) != -1;
            if (droppedByOther && hasOnlyEmptyCells(rows, j))
                continue;
            // Only the header grows here; the other lines stay short, and encodeLines() adds their
            // missing TABs.
            fileColumn = appendColumn(column.name);
        }
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const QString value = rows.at(k).value(j);
            // A cell missing from a short line equals an empty value, so a new empty column leaves
            // the line's own bytes in use.
            if (value == m_lines.at(lines.at(k)).value(fileColumn))
                continue;
            // A TAB or line break would split the field or the row.
            if (breaksRow(value))
                rows[k][j] = FieldText::singleLine(value);
            // Read from rows again, not from value, so that the cleaned text goes into the file
            // and the record alike.
            setCell(lines.at(k), fileColumn, rows.at(k).at(j));
        }
    }
    // The next merge compares against this header, even if the write that follows fails.
    m_headerBySubject.insert(subject, header);
    return true;
}

void DataFile::setCell(qsizetype line, int column, const QString &value)
{
    if (m_lines.at(line).value(column) == value)
        return;
    QStringList &cells = m_lines[line];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = value;
    // An invalid range makes encodeLines() build this line from its cells; without it the old
    // bytes would be written again.
    m_encodedLines[line] = EncodedLine();
}

int DataFile::appendColumn(const QString &name)
{
    m_lines.first().append(name);
    m_encodedLines.first() = EncodedLine();
    return int(m_lines.first().size() - 1);
}

void DataFile::removeColumn(int column)
{
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        // A line that ends before the column has nothing to remove and keeps its bytes.
        if (column < m_lines.at(line).size()) {
            m_lines[line].removeAt(column);
            m_encodedLines[line] = EncodedLine();
        }
    }
}

bool DataFile::isColumnEmpty(int column) const
{
    // The header is skipped, since its cell holds the column's name. At least the header line must
    // exist.
    return std::all_of(m_lines.cbegin() + 1, m_lines.cend(),
                       [column](const QStringList &row) { return row.value(column).isEmpty(); });
}

// Lines that did not change since the last read or write keep their bytes;
// only changed lines are encoded again.
bool DataFile::encodeLines(QString *failure)
{
    // The separators go through the file's encoding as well, since in UTF-16 each character takes
    // two bytes. Line ends are written as CR LF between lines, with none after the last.
    const QByteArray lineEnd = m_encoding.encode(u"\r\n", nullptr);
    const QByteArray fieldSeparator = m_encoding.encode(u"\t", nullptr);
    const qsizetype columnCount = m_lines.first().size();
    QByteArray bytes;
    // Room for some growth saves reallocations: 6400 old bytes reserve 6400 + 100 + 64 = 6564.
    bytes.reserve(m_encoded.size() + m_encoded.size() / 64 + 64);
    bytes.append(m_encoding.byteOrderMark());
    // The known offsets point into the old m_encoded, so new ranges are gathered apart. Both
    // members are replaced together at the end, and a failed encoding leaves the old pair intact.
    QList<EncodedLine> encodedLines(m_lines.size());
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            bytes.append(lineEnd);
        const EncodedLine known = m_encodedLines.at(i);
        EncodedLine &line = encodedLines[i];
        line.offset = bytes.size();
        if (known.isValid()) {
            bytes.append(m_encoded.constData() + known.offset, known.length);
        } else {
            QString reason;
            const QByteArray encoded = m_encoding.encode(m_lines.at(i).join(u'\t'), &reason);
            if (!reason.isEmpty()) {
                *failure = reason;
                return false;
            }
            bytes.append(encoded);
        }
        // The length is taken before the filling TABs are added. With 5 columns, a line of 3 cells
        // gets 2 TABs on every write; counted into the range, they would be doubled at the next
        // one.
        line.length = bytes.size() - line.offset;
        for (qsizetype cell = m_lines.at(i).size(); cell < columnCount; ++cell)
            bytes.append(fieldSeparator);
    }
    m_encoded = bytes;
    m_encodedLines = encodedLines;
    return true;
}

bool DataFile::write(QString *failure)
{
    const QFileInfo target(m_path);
    if (target.isDir()) {
        *failure = replacedByFolderReason;
        return false;
    }
    // A missing file is not writable either, so this test has to come first for the message to be
    // right.
    if (!target.exists()) {
        *failure = removedReason;
        return false;
    }
    if (!target.isWritable()) {
        *failure = notWritableReason;
        return false;
    }
    if (!m_stamp.matches(m_path)) {
        *failure = changedOnDiskReason;
        return false;
    }
    // Encoding comes before the file is opened, so a text that cannot be encoded leaves the disk
    // untouched.
    if (!encodeLines(failure))
        return false;

    QSaveFile file(m_path);
    // Writing in place could leave a torn file, so only a folder that refuses
    // the temporary file makes it the way.
    const bool inPlace = !QFileInfo(target.absolutePath()).isWritable();
    // With the fallback, QSaveFile writes straight into the target when it cannot create its
    // temporary file.
    file.setDirectWriteFallback(inPlace);
    bool written = file.open(QIODevice::WriteOnly);
    // A short write counts as a failure, and the chain of && skips the later steps after the first
    // one that fails.
    written = written && file.write(m_encoded) == m_encoded.size();
    // commit() can miss a failed last flush.
    written = written && file.flush();
    // Cancelling discards the temporary file and leaves the target as it was, but it cannot undo
    // what a direct write has already changed.
    if (!written) {
        *failure = writeFailedReason.arg(file.errorString());
        file.cancelWriting();
    } else if (!file.commit()) {
        written = false;
        *failure = writeFailedReason.arg(file.errorString());
    }
    if (written) {
        // The stamp has to follow the program's own write, or the next save would take it for
        // another program's change.
        m_stamp = FileStamp::current(m_path);
        m_stamp.recordContent(m_encoded);
    } else if (inPlace) {
        // The file holds a part of this write now, not another program's change.
        m_stamp = FileStamp::current(m_path);
    }
    return written;
}
