#include "core/history/storydigest.h"

#include <QCryptographicHash>

QByteArray StoryDigest::ofText(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// A cell holds no TAB, so the joined cells tell every row apart.
QByteArray StoryDigest::ofCells(const QStringList &cells)
{
    return ofText(cells.join(QLatin1Char('\t')));
}
