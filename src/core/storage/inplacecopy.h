#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A data file that has to be written in place (its folder refuses new files,
// or a replace would lose its links or owner) could be torn by a crash in the
// middle of the write. Before each such write its current bytes are kept in
// the user's data folder together with a record of the write; the copy goes
// once the write is on disk. A load that finds the record of a write that did
// not end puts the copy back, but only over a file that the write may have
// torn: a whole file that changed since (the removal of the copy never
// reached the disk, and the file was written again) keeps its bytes, and the
// copy is set aside beside the record.
class InPlaceCopy
{
    Q_DECLARE_TR_FUNCTIONS(InPlaceCopy)

public:
    // Named after the file's canonical path (its absolute path when empty),
    // which a load and the saves after it share.
    InPlaceCopy(const QString &path, const QString &canonicalPath);

    // Keeps current, what the file holds now, with the record that it is
    // about to become next. False with failure when the copy cannot be kept,
    // or when a copy left by a save that was cut off is still needed.
    bool keep(const QByteArray &current, const QByteArray &next, QString *failure);
    // After the write was confirmed.
    void remove() const;

    // Puts the kept copy back when the file at path was left by a write that
    // did not end, or sets it aside when the file changed since; only under
    // the file's lock, and not at all while a save holds it. Returns what was
    // done, for the scorer, or nothing.
    static QString restoreIfTorn(const QString &path, const QString &canonicalPath);

private:
    bool isStillNeeded(const QByteArray &current) const;

    QString m_path;
    QString m_copyPath;
    QString m_recordPath;
};
