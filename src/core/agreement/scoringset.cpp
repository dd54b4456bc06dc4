#include "core/agreement/scoringset.h"

#include "core/data/datparser.h"

#include <QDir>
#include <QFileInfo>

ScoringSet ScoringSet::load(const QStringList &paths)
{
    ScoringSet set;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            set.addFile(info.absoluteFilePath());
            continue;
        }
        const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries)
            set.addFile(entry.absoluteFilePath());
    }
    return set;
}

void ScoringSet::addFile(const QString &filePath)
{
    const DatParser parser(filePath);
    QString reason;
    if (!parser.canLoadInto(m_subjects, reason)) {
        if (reason.isEmpty())
            reason = DatParser::unreadableReason(filePath);
        m_skippedFiles.append({filePath, reason});
        return;
    }
    parser.loadInto(m_subjects);
    m_fileNames.append(QFileInfo(filePath).fileName());
}
