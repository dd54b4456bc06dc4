#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a journal keeps of each story to know the file it was written for:
// digests of the story's original response and of the cells of its row that
// Inquisit wrote and no scorer changes (the session's date and time, the
// subject, block and trial). A journal of an earlier version holds none for
// the stories it recorded.
struct StoryDigest
{
    QByteArray original;
    QByteArray row;

    static QByteArray ofText(const QString &text);
    // cells in the order of the row's fields.
    static QByteArray ofCells(const QStringList &cells);
};
