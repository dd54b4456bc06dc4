#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What a data file carries besides its bytes: its mode (every bit, setgid
// included), owner and group, extended attributes (ACLs among them) and its
// number of hard links. A save that replaces the file gives all of it to the
// new file before the rename; where that cannot be done, the file is written
// in place instead, so that nothing of it is lost.
class FileMetadata
{
public:
    // The metadata of the file at path; empty when it cannot be read.
    static FileMetadata of(const QString &path);

    bool isValid() const { return m_valid; }
    // A file of more names than one would be split by a replace.
    bool hasOtherLinks() const { return m_linkCount > 1; }

    // Gives the metadata to the open file descriptor; false when any of it
    // could not be set, such as an owner only root may give.
    bool applyTo(int descriptor) const;

private:
    bool m_valid = false;
    quint32 m_mode = 0;
    quint32 m_owner = 0;
    quint32 m_group = 0;
    quint64 m_linkCount = 1;
    QList<QPair<QByteArray, QByteArray>> m_attributes;
};
