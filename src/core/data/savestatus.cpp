#include "core/data/savestatus.h"

#include <QDebug>

SaveStatus *SaveStatus::instance()
{
    static SaveStatus status;
    return &status;
}

void SaveStatus::reportFailure(const QString &filePath, const QString &reason)
{
    m_failures.insert(filePath, reason);
    qWarning().noquote() << "Saving" << filePath << "failed:" << reason;
    emit saveFailed(filePath, reason);
}

void SaveStatus::reportSuccess(const QString &filePath)
{
    m_failures.remove(filePath);
    emit saveSucceeded(filePath);
}

void SaveStatus::reportNotice(const QString &filePath, const QString &text)
{
    qInfo().noquote() << text;
    emit noticed(filePath, text);
}

QString SaveStatus::lastFailure(const QString &filePath) const
{
    return m_failures.value(filePath);
}
