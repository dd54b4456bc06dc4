#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>

class LineTable;

// The rows of one subject's record, used like a list of rows of cells. Rows
// loaded from a data file stay the lines of its LineTable until a caller asks
// for their cells: the story filter decodes one cell of each row, a story its
// own row, and most rows of an Inquisit file are never decoded at all.
//
// A row stays "as loaded" until it is changed or handed out for writing; the
// data file's save skips those rows, which still hold the file's cells. Like
// a Qt container, an object may be read from one thread at a time; copies
// may be used on different threads.
class SubjectRows
{
public:
    using iterator = QList<QStringList>::iterator;
    using const_iterator = QList<QStringList>::const_iterator;

    SubjectRows() = default;
    SubjectRows(const QList<QStringList> &rows);
    SubjectRows(std::initializer_list<QStringList> rows);
    // The given lines of table, each with at least width cells.
    SubjectRows(QSharedPointer<const LineTable> table, const QList<qsizetype> &lines,
                qsizetype width);
    SubjectRows(const SubjectRows &other) = default;
    // An assigned list holds other rows: revision() says so.
    SubjectRows &operator=(const SubjectRows &other);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    const QStringList &at(qsizetype row) const;
    const QStringList &operator[](qsizetype row) const { return at(row); }
    // The row's cells, or none when there is no such row.
    QStringList value(qsizetype row) const;
    // For writing: the row is no longer as loaded.
    QStringList &operator[](qsizetype row);
    // One cell, decoded alone when its row was not; empty beyond the row's
    // cells and for a column of -1, as a field the header lacks.
    QString cell(qsizetype row, qsizetype column) const;
    // The bytes of the cell in the file, while its row is as loaded and not
    // decoded; false otherwise. Equal bytes of one list are equal text.
    bool cellBytes(qsizetype row, qsizetype column, QByteArrayView &bytes) const;
    // Sets one cell, adding empty cells up to it, without counting as a change
    // of the rows in revision().
    void setCell(qsizetype row, qsizetype column, const QString &value);
    // One more empty cell at the end of every row.
    void appendColumn();

    void append(const QStringList &row);
    SubjectRows &operator<<(const QStringList &row);
    void removeAt(qsizetype row);

    // For writing: every row is no longer as loaded.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    QList<QStringList> toList() const;
    friend bool operator==(const SubjectRows &a, const SubjectRows &b)
    {
        return a.toList() == b.toList();
    }
    friend bool operator!=(const SubjectRows &a, const SubjectRows &b) { return !(a == b); }

    // Changes whenever rows may have changed other than through setCell():
    // added, removed, replaced or handed out for writing.
    quint64 revision() const { return m_revision; }

    // Whether row still holds the cells of line of table.
    bool holdsLine(qsizetype row, const LineTable *table, qsizetype line) const;
    // After a save wrote every row into lines of table, laid out by a header
    // of width columns: the rows count as loaded from there. Rows already
    // decoded keep their cells, so references to them stay valid.
    void rebase(QSharedPointer<const LineTable> table, const QList<qsizetype> &lines,
                qsizetype width);

private:
    bool isAsLoaded(qsizetype row) const { return m_table && m_lines.at(row) != -1; }
    void decode(qsizetype row) const;
    // The row's cells for writing; it no longer counts as loaded.
    QStringList &take(qsizetype row);
    void takeAll();
    void reserveCells() const;

    QSharedPointer<const LineTable> m_table;
    // Per row its line in m_table, or -1 once the row was taken for writing;
    // empty without a table.
    QList<qsizetype> m_lines;
    qsizetype m_width = 0;
    // Empty until a row is decoded or taken, then one entry per row. A row as
    // loaded is decoded when its entry is empty: a decoded line has a cell.
    mutable QList<QStringList> m_cells;
    quint64 m_revision = 0;
};
