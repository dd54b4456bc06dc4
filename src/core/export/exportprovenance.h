#pragma once

#include "core/coding/scoringconventions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsSnapshot;

// How an export was made, for whoever reads its figures later: the program,
// the time, the data files it read and the settings that change a figure. It
// is gathered once per export, in order, and every output form writes the
// same entries.
class ExportProvenance
{
public:
    struct Entry
    {
        QString name;
        QString value;
    };

    // what: what the export holds, such as "scores, one row per subject".
    // madeAt: the time of the export; it is written in UTC.
    ExportProvenance(const QString &what, const QDateTime &madeAt);

    // Each file's name, size and SHA-256 as it is on disk now; side names the
    // scorer whose file it is, if any.
    void addDataFiles(const QStringList &filePaths, const QString &side = QString());
    // A file the export writes, with the size and SHA-256 of its bytes.
    void addWrittenFile(const QString &fileName, const QByteArray &bytes);
    // The code syntax, every group with legal codes (name and codes) and the
    // row filter of settings.
    void addCodingSettings(const SettingsSnapshot &settings);
    // What decides the sentences and words: the sentence rule, the sentence
    // ends' added abbreviations and the word count.
    void addScoringSettings(const ScoringConventions &conventions);
    void add(const QString &name, const QString &value);

    const QList<Entry> &entries() const { return m_entries; }
    // "name: value", one line per entry.
    QStringList lines() const;
    // The program, what and when, in one line.
    QString title() const;
    const QDateTime &madeAt() const { return m_madeAt; }

private:
    QString m_what;
    QDateTime m_madeAt;
    QList<Entry> m_entries;
};
