#pragma once

#include "core/history/historyentry.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <mutex>

// The channel through which the change journals of one program (the window,
// a command) report, handed to each journal it opens:
// where a data file's history is kept, when it is off and why, and every entry
// recorded. A journal never fails a save; it says so here instead. Journals
// report from whichever thread uses them: the signals reach receivers of
// another thread queued.
class HistoryStatus : public QObject
{
    Q_OBJECT

public:
    explicit HistoryStatus(QObject *parent = nullptr);

    // This run of the program, as the journal's entries name it.
    QString session() const { return m_session; }

    // "History is off for FILE: reason".
    static QString offMessage(const QString &dataFilePath, const QString &reason);

    void reportOff(const QString &dataFilePath, const QString &reason);
    // The journal works; journalPath is where it lives, besideDataFile whether
    // that is the data file's own folder, whyElsewhere why not, when it says.
    void reportOn(const QString &dataFilePath, const QString &journalPath, bool besideDataFile,
                  const QString &whyElsewhere);
    // A damaged journal was renamed to setAsidePath and a new one started.
    void reportSetAside(const QString &dataFilePath, const QString &setAsidePath);
    // The journal was an empty file, and a new one was started in it.
    void reportStartedInEmpty(const QString &dataFilePath, const QString &journalPath);
    // A journal written for another file of the data file's name was renamed
    // to setAsidePath and a new one started.
    void reportSetAsideForOtherFile(const QString &dataFilePath, const QString &setAsidePath);
    // A journal at journalPath was written for another file of the data
    // file's name and is not read; a program that writes sets it aside at
    // its first change.
    void reportIgnoredForOtherFile(const QString &dataFilePath, const QString &journalPath,
                                   bool setAsideAtFirstChange);
    void reportRecorded(const QString &dataFilePath, const HistoryEntry &entry);
    // A start that ran on the journal's worker ended, its entries reported.
    void reportStartEnded(const QString &dataFilePath);

    // What the status bar says about the file's history; empty when the
    // history is kept beside the data file and works.
    QString message(const QString &dataFilePath) const;
    // Whether the file's history is off: reported off, and not working since.
    bool isOff(const QString &dataFilePath) const;

signals:
    // Sent when the message of a file changes.
    void messageChanged(const QString &dataFilePath, const QString &message);
    void entryRecorded(const QString &dataFilePath, const HistoryEntry &entry);
    void startEnded(const QString &dataFilePath);

private:
    void setMessage(const QString &dataFilePath, const QString &message, bool off = false);

    QString m_session;
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_messages;
    QSet<QString> m_off;
};
