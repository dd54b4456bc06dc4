/*
 * Keeps the last failure of each file and turns reports into log lines and signals. Save results
 * and notices from other threads wait in a mutex-guarded queue, which a queued call empties on
 * this object's thread. m_failures has no lock, so it is to be touched on that thread only.
 */
#include "core/data/savestatus.h"

#include <QDebug>
#include <QThread>

SaveStatus::SaveStatus(QObject *parent)
    : QObject(parent)
{}

void SaveStatus::reportSaving(const QString &filePath)
{
    emit saving(filePath);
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
    if (QThread::currentThread() != thread()) {
        post({true, filePath, text});
        return;
    }
    qInfo().noquote() << text;
    emit noticed(filePath, text);
}

void SaveStatus::postResult(const QString &filePath, const QString &failure)
{
    post({false, filePath, failure});
}

void SaveStatus::post(const Posted &posted)
{
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(m_postedMutex);
        // Only a post that finds the queue empty schedules a delivery: three posts made before it
        // runs share one call.
        first = m_posted.empty();
        m_posted.push_back(posted);
    }
    if (first)
        QMetaObject::invokeMethod(this, &SaveStatus::deliverPosted, Qt::QueuedConnection);
}

void SaveStatus::deliverPosted()
{
    std::vector<Posted> posted;
    {
        const std::lock_guard<std::mutex> lock(m_postedMutex);
        // Swapping leaves the mutex free while the signals go out, so a slot may post again
        // without a deadlock.
        posted.swap(m_posted);
    }
    for (const Posted &report : std::as_const(posted)) {
        if (report.isNotice)
            reportNotice(report.filePath, report.text);
        else if (report.text.isEmpty())
            reportSuccess(report.filePath);
        else
            reportFailure(report.filePath, report.text);
    }
}

QString SaveStatus::lastFailure(const QString &filePath) const
{
    return m_failures.value(filePath);
}
