/*
 * Serves rows from two stores matched by row index: m_lines names a row's line in the table,
 * m_cells holds cells decoded or written so far. Reading through at() fills an empty m_cells entry
 * and leaves the row as loaded; handing a row out for writing goes through take(), which cuts its
 * tie to the table. m_cells has either no entries or one per row, so code that fills or shifts
 * entries calls reserveCells() first.
 */
#include "core/data/subjectrows.h"

#include "core/data/linetable.h"

#include <algorithm>

SubjectRows::SubjectRows(const QList<QStringList> &rows)
    : m_cells(rows)
{}

SubjectRows::SubjectRows(std::initializer_list<QStringList> rows)
    : m_cells(rows)
{}

SubjectRows::SubjectRows(QSharedPointer<const LineTable> table, const QList<qsizetype> &lines,
                         qsizetype width)
    : m_table(std::move(table))
    , m_lines(lines)
    , m_width(width)
{}

SubjectRows &SubjectRows::operator=(const SubjectRows &other)
{
    // One above both revisions, so the result matches neither list's earlier number: 3 assigned
    // from 7 gives 8.
    const quint64 revision = std::max(m_revision, other.m_revision) + 1;
    m_table = other.m_table;
    m_lines = other.m_lines;
    m_width = other.m_width;
    m_cells = other.m_cells;
    m_revision = revision;
    return *this;
}

qsizetype SubjectRows::size() const
{
    return m_table ? m_lines.size() : m_cells.size();
}

void SubjectRows::reserveCells() const
{
    if (m_cells.size() != size())
        m_cells.resize(size());
}

void SubjectRows::decode(qsizetype row) const
{
    reserveCells();
    if (m_cells.at(row).isEmpty())
        m_cells[row] = m_table->fields(m_lines.at(row), m_width);
}

const QStringList &SubjectRows::at(qsizetype row) const
{
    if (isAsLoaded(row))
        decode(row);
    return m_cells.at(row);
}

QStringList SubjectRows::value(qsizetype row) const
{
    return row >= 0 && row < size() ? at(row) : QStringList();
}

QStringList &SubjectRows::take(qsizetype row)
{
    if (isAsLoaded(row)) {
        decode(row);
        // Only after decode(), which still needs the line number.
        m_lines[row] = -1;
    }
    return m_cells[row];
}

void SubjectRows::takeAll()
{
    // A range loop gets here twice, from begin() and end(); the second pass finds each row taken
    // and resizes nothing, so the first iterator stays valid.
    ++m_revision;
    for (qsizetype row = 0; row < size(); ++row)
        take(row);
}

QStringList &SubjectRows::operator[](qsizetype row)
{
    ++m_revision;
    return take(row);
}

QString SubjectRows::cell(qsizetype row, qsizetype column) const
{
    if (column < 0)
        return {};
    if (isAsLoaded(row) && (m_cells.isEmpty() || m_cells.at(row).isEmpty()))
        return m_table->field(m_lines.at(row), column);
    return m_cells.at(row).value(column);
}

bool SubjectRows::cellBytes(qsizetype row, qsizetype column, QByteArrayView &bytes) const
{
    if (!isAsLoaded(row) || (!m_cells.isEmpty() && !m_cells.at(row).isEmpty()))
        return false;
    bytes = m_table->fieldBytes(m_lines.at(row), column);
    return true;
}

void SubjectRows::setCell(qsizetype row, qsizetype column, const QString &value)
{
    // take() rather than operator[], which would raise the revision. The column must not be
    // negative.
    QStringList &cells = take(row);
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = value;
}

void SubjectRows::appendColumn()
{
    // Rows not decoded yet get the empty cell from the width when they are.
    ++m_width;
    for (qsizetype row = 0; row < m_cells.size(); ++row) {
        // A taken row gets the cell even when its list is empty, since decode() never returns to
        // it.
        if (!isAsLoaded(row) || !m_cells.at(row).isEmpty())
            m_cells[row].append(QString());
    }
}

void SubjectRows::append(const QStringList &row)
{
    ++m_revision;
    // With five undecoded rows and no entries yet, the new row would otherwise land at index 0
    // instead of 5.
    reserveCells();
    m_cells.append(row);
    if (m_table)
        m_lines.append(-1);
}

SubjectRows &SubjectRows::operator<<(const QStringList &row)
{
    append(row);
    return *this;
}

void SubjectRows::removeAt(qsizetype row)
{
    ++m_revision;
    reserveCells();
    m_cells.removeAt(row);
    if (m_table)
        m_lines.removeAt(row);
}

SubjectRows::iterator SubjectRows::begin()
{
    takeAll();
    return m_cells.begin();
}

SubjectRows::iterator SubjectRows::end()
{
    takeAll();
    return m_cells.end();
}

SubjectRows::const_iterator SubjectRows::begin() const
{
    // The iterators walk m_cells directly, past at(), so each row must be decoded beforehand.
    for (qsizetype row = 0; row < size(); ++row)
        at(row);
    return std::as_const(m_cells).begin();
}

SubjectRows::const_iterator SubjectRows::end() const
{
    begin();
    return std::as_const(m_cells).end();
}

QList<QStringList> SubjectRows::toList() const
{
    begin();
    return m_cells;
}

bool SubjectRows::holdsLine(qsizetype row, const LineTable *table, qsizetype line) const
{
    return isAsLoaded(row) && m_table.data() == table && m_lines.at(row) == line;
}

void SubjectRows::rebase(QSharedPointer<const LineTable> table, const QList<qsizetype> &lines,
                         qsizetype width)
{
    reserveCells();
    m_table = std::move(table);
    // Needs one line per row in row order, because kept cells and lines meet by index.
    m_lines = lines;
    m_width = width;
}
