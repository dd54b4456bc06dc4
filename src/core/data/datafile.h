#pragma once

#include "core/data/fileencoding.h"
#include "core/data/linetable.h"
#include "core/data/recordvalues.h"
#include "core/storage/filestamp.h"
#include "core/storage/saveworker.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class EditRecorder;
class FileLock;
class FileMetadata;
class SaveStatus;
class SubjectRows;

// One data file on disk and its whole table, shared by every subject record
// loaded from it. Saving a record merges that record's rows into the table and
// writes the whole file, so that the rows of the file's other subjects, and
// rows without a subject, stay exactly as they are.
//
// The table is the file's bytes (a LineTable) and the cells of the lines that
// changed since they were last written; a save copies the bytes of the other
// lines. A file may be read on a worker thread and then used on another one;
// it is used by one thread at a time, or, once it saves in the background,
// under its lock.
class DataFile
{
public:
    // Saves the records in the background.
    using Worker = SaveWorker<RecordValues>;

    // Reads the whole file at once. A file that cannot be read has no lines.
    // What the file reports itself (a torn file put back, a file written in
    // place, how a save in the background went) goes to status, which
    // outlives the file; without one a notice is only logged.
    static QSharedPointer<DataFile> read(const QString &path, SaveStatus *status = nullptr);

    QString path() const { return m_path; }
    // Empty when the file did not exist when it was read.
    QString canonicalPath() const { return m_canonicalPath; }
    FileEncoding encoding() const { return m_encoding; }
    // Whether the file on disk certainly is as it was when it was read; where
    // its status cannot tell every change apart, it is not taken as current.
    bool isCurrent() const;
    // The file as it stood when it was last read or written.
    FileStamp stamp() const;
    // Whether the file on disk still holds what was last read or written:
    // its status tells, or else its bytes.
    bool isUnchangedOnDisk() const;
    // Why the file was not read, when it was refused; empty when it was read
    // or simply could not be opened.
    QString readFailure() const { return m_readFailure; }

    // The header first, then every data row, in file order. Once a column was
    // appended, a row may be shorter than the header: its missing cells are
    // empty. Every cell decoded, so it costs what loading the lines lazily saves.
    QList<QStringList> lines() const;
    qsizetype lineCount() const { return m_table->lineCount(); }
    // The number of cells the line holds, without decoding any.
    qsizetype fieldCount(qsizetype line) const;
    QStringList header() const { return m_header; }
    QStringList line(qsizetype line) const;

    // text in this file's encoding, without a byte-order mark. When a
    // character cannot be held, failure names it and the result is empty.
    QByteArray encode(const QString &text, QString *failure) const;

    // Gives every data row to the subject named in its cell of column and
    // returns the subjects in the order of their first rows.
    QStringList groupBySubject(int column);
    // The subject's rows, decoded only when they are used.
    SubjectRows rowsOf(const QString &subject) const;

    // Whether a row of another subject keeps a value in the column of the
    // record's header at recordColumn.
    bool othersHoldValue(const QString &subject, const QStringList &recordHeader,
                         int recordColumn) const;

    // Merges the subject's record (its header and rows) into the table and
    // writes the whole file. On failure the file on disk stays as it was, the
    // table keeps the record's values for the next save, and failure says
    // why. Saves handed to the worker before are written first.
    bool save(const QString &subject, const QStringList &header, SubjectRows &rows,
              QString *failure);

    // From now on SubjectFile::save() hands the records to a worker of this
    // file, so that the one who saves never waits for the disk.
    void startSavingInBackground();
    bool savesInBackground() const { return m_worker != nullptr; }
    // Hands the record's values to the worker and returns; the worker
    // merges and writes them as save() does and posts the outcome to
    // the save status. Values handed over before and not yet written are skipped.
    void saveInBackground(const RecordValues &record);
    // Returns once every save handed over is written, with its outcome
    // reported to the save status.
    void finishSaves();

    // Of the record's rows given, those that hold a value the file on disk
    // does not, as this program last read or wrote it: what failed saves
    // left out. All of them when the file on disk is no longer that one.
    QList<qsizetype> unsavedRows(const QString &subject, const QStringList &header,
                                 const SubjectRows &recordRows, const QList<qsizetype> &rows) const;

    ~DataFile();

    // The history of this file, once one is attached; the records' changes
    // go through it before they are saved. A file saved in the background
    // has them recorded in the background as well.
    EditRecorder *recorder() const { return m_recorder.get(); }
    QSharedPointer<EditRecorder> sharedRecorder() const { return m_recorder; }
    void attachRecorder(const QSharedPointer<EditRecorder> &recorder);

private:
    explicit DataFile(const QString &path);

    bool writeBatch(QList<RecordValues> &batch, const Worker::Superseded &superseded);

    void parse(const QByteArray &bytes);

    bool merge(const QString &subject, const QStringList &header, SubjectRows &rows,
               QString *failure);
    QString cell(qsizetype line, int column) const;
    bool isCellEmpty(qsizetype line, int column) const;
    // The cells of a line for changing; it is encoded anew at the next save.
    QStringList &changedLine(qsizetype line);
    void setCell(qsizetype line, int column, const QString &value);
    int appendColumn(const QString &name);
    void removeColumn(int column);
    bool isColumnEmpty(int column) const;

    // How far a write got; a background write gives up for newer values
    // only before the file is touched or while its new copy is written.
    enum Progress
    {
        Done,
        Failed,
        GivenUp,
    };
    Progress encodeLines(QString *failure, const Worker::Superseded &superseded);
    Progress write(QString *failure, const Worker::Superseded &superseded = {});
    bool checkTarget(const FileLock &lock, QString *failure) const;
    // isUnchangedOnDisk() under the lock held.
    bool holdsTable() const;
    enum Replacement
    {
        Replaced,
        NotReplaced,
        // The new file could not take the old one's metadata.
        MetadataRefused,
        // Given up for newer values; the old file stays.
        Abandoned,
    };
    Replacement replace(const FileMetadata &metadata, const Worker::Superseded &superseded,
                        QString *failure);
    bool writeInPlace(QString *failure);
    void tellWrittenInPlace(const char *notice);
    void tell(const QString &notice) const;
    void takeStamp(const FileStamp &written);
    void syncFolder() const;
    bool readsBackAsWritten(QString *failure) const;
    bool restoreAfterFailedWrite();

    QString m_path;
    SaveStatus *m_status = nullptr;
    QString m_canonicalPath;
    QString m_readFailure;
    FileEncoding m_encoding;
    FileStamp m_stamp;
    // The bytes the file held when it was last read or written; they tell
    // whether a file whose status changed holds another program's edit.
    QByteArray m_onDisk;
    // Whether a background write gave up values that the table holds but
    // the file does not, so that the next one writes even without a record.
    bool m_gaveUpWrite = false;
    // Whether the scorer was told why this file is written in place.
    bool m_toldWrittenInPlace = false;
    // The bytes as last read or encoded, and the lines changed since, as
    // cells. A line may be shorter than the header: the cells of columns
    // appended after it was last written are empty and not stored, so that a
    // new column costs nothing per row.
    QSharedPointer<const LineTable> m_table;
    QStringList m_header;
    bool m_headerChanged = false;
    QHash<qsizetype, QStringList> m_changedLines;
    // The column groupBySubject() was last asked for, and its answer.
    int m_subjectColumn = -1;
    QStringList m_subjects;
    QHash<QString, QList<qsizetype>> m_linesBySubject;
    // Each subject's header as its record had it at its last save: what the
    // record added or removed since shows against it.
    QHash<QString, QStringList> m_headerBySubject;
    QSharedPointer<EditRecorder> m_recorder;
    // Held by every save, and by whatever reads the table or the stamp while
    // a worker may save.
    mutable std::mutex m_mutex;
    // Last, so that it finishes its saves before the rest goes.
    std::unique_ptr<Worker> m_worker;
};
