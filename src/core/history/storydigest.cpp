#include "core/history/storydigest.h"

#include <QCryptographicHash>

// Tells stories apart, guards against no forger: the fastest digest of Qt's
// that does so, since the first load of a large file digests all its text.
QByteArray StoryDigest::ofText(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
}

// A cell holds no TAB, so the joined cells tell every row apart.
QByteArray StoryDigest::ofCells(const QStringList &cells)
{
    return ofText(cells.join(QLatin1Char('\t')));
}
