/*
 * Turns what the journals report into one translated message per data file, stored under the path
 * exactly as given. Reports on a journal's state all end in setMessage(), which updates the
 * message and the off mark under the mutex, then logs and signals once it is released. A later
 * state report replaces the earlier message, and each one but reportOff() clears the off mark.
 * Recorded entries and ended starts are passed on as signals and leave no state here.
 */
#include "core/history/historystatus.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QUuid>

// Made once per object, so the session stays the same for as long as this status lives.
HistoryStatus::HistoryStatus(QObject *parent)
    : QObject(parent)
    , m_session(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

QString HistoryStatus::offMessage(const QString &dataFilePath, const QString &reason)
{
    // Both values go in at one pass: a path that itself contains "%2" stays intact, where chained
    // arg() calls would put the reason into it.
    return QCoreApplication::translate("HistoryStatus", "History is off for %1: %2")
        .arg(QDir::toNativeSeparators(dataFilePath), reason);
}

void HistoryStatus::reportOff(const QString &dataFilePath, const QString &reason)
{
    setMessage(dataFilePath, offMessage(dataFilePath, reason), true);
}

void HistoryStatus::reportOn(const QString &dataFilePath, const QString &journalPath,
                             bool besideDataFile, const QString &whyElsewhere)
{
    const QString file = QDir::toNativeSeparators(dataFilePath);
    const QString journal = QDir::toNativeSeparators(journalPath);
    // The usual place needs no message. The empty one replaces an earlier text, such as that the
    // history is off, and also clears the off mark.
    if (besideDataFile)
        setMessage(dataFilePath, QString());
    else if (whyElsewhere.isEmpty())
        setMessage(dataFilePath,
                   QCoreApplication::translate("HistoryStatus", "The history of %1 is kept in %2")
                       .arg(file, journal));
    else
        setMessage(dataFilePath, QCoreApplication::translate("HistoryStatus",
                                                             "The history of %1 is kept in %2: %3")
                                     .arg(file, journal, whyElsewhere));
}

void HistoryStatus::reportSetAside(const QString &dataFilePath, const QString &setAsidePath)
{
    setMessage(
        dataFilePath,
        QCoreApplication::translate("HistoryStatus",
                                    "The history of %1 was damaged; it was set aside as %2 "
                                    "and a new one started.")
            .arg(QDir::toNativeSeparators(dataFilePath), QDir::toNativeSeparators(setAsidePath)));
}

void HistoryStatus::reportStartedInEmpty(const QString &dataFilePath, const QString &journalPath)
{
    setMessage(
        dataFilePath,
        QCoreApplication::translate("HistoryStatus",
                                    "The history of %1 was an empty file (%2), which held "
                                    "nothing; a new one was started in it.")
            .arg(QDir::toNativeSeparators(dataFilePath), QDir::toNativeSeparators(journalPath)));
}

void HistoryStatus::reportSetAsideForOtherFile(const QString &dataFilePath,
                                               const QString &setAsidePath)
{
    setMessage(
        dataFilePath,
        QCoreApplication::translate(
            "HistoryStatus",
            "The history of %1 was written for another file of that name: its stories do "
            "not match. It was set aside as %2 and a new one started.")
            .arg(QDir::toNativeSeparators(dataFilePath), QDir::toNativeSeparators(setAsidePath)));
}

void HistoryStatus::reportIgnoredForOtherFile(const QString &dataFilePath,
                                              const QString &journalPath,
                                              bool setAsideAtFirstChange)
{
    const QString message =
        setAsideAtFirstChange
            ? QCoreApplication::translate(
                  "HistoryStatus",
                  "The history of %1 was written for another file of that name: its stories do "
                  "not match. Nothing of %2 applies to this file; the first change sets it "
                  "aside and starts a new one.")
            : QCoreApplication::translate(
                  "HistoryStatus",
                  "The history of %1 was written for another file of that name: its stories do "
                  "not match. Nothing of %2 applies to this file, and it is left as it is.");
    // Both templates take the same two paths in the same order, so they can be filled in after the
    // choice.
    setMessage(dataFilePath, message.arg(QDir::toNativeSeparators(dataFilePath),
                                         QDir::toNativeSeparators(journalPath)));
}

void HistoryStatus::reportRecorded(const QString &dataFilePath, const HistoryEntry &entry)
{
    emit entryRecorded(dataFilePath, entry);
}

void HistoryStatus::reportStartEnded(const QString &dataFilePath)
{
    emit startEnded(dataFilePath);
}

QString HistoryStatus::message(const QString &dataFilePath) const
{
    // The returned copy is made while the lock is held, so it stays valid when another thread
    // changes the hash.
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.value(dataFilePath);
}

bool HistoryStatus::isOff(const QString &dataFilePath) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_off.contains(dataFilePath);
}

void HistoryStatus::setMessage(const QString &dataFilePath, const QString &message, bool off)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Comes before the comparison below, which may return early: the mark must be right even
        // when the text has not changed.
        if (off)
            m_off.insert(dataFilePath);
        else
            m_off.remove(dataFilePath);
        const auto known = m_messages.constFind(dataFilePath);
        // A repeated message is neither logged nor signalled again. A file not yet known differs
        // from one with an empty message: its first empty message is stored and signalled, the
        // second is dropped.
        if (known != m_messages.cend() && *known == message)
            return;
        m_messages.insert(dataFilePath, message);
    }
    // The lock has to be gone by here: a directly connected slot runs inside the emit, and if it
    // called message() or isOff() it would wait for a mutex its own thread holds. An empty message
    // is signalled but not logged.
    if (!message.isEmpty())
        qWarning().noquote() << message;
    emit messageChanged(dataFilePath, message);
}
