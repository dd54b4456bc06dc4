#pragma once

// Helpers shared by the fuzz targets: a quiet process, one settings store and
// one scratch folder for the whole run, inputs cut into fields, and the
// failure that libFuzzer records as a finding.

#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzTesting {

// Every input is broken on purpose, and the warnings about it would bury
// libFuzzer's own report; fatal messages still abort after the handler.
inline void silenceMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// An abort is what libFuzzer keeps as a crashing input.
inline void require(bool condition, const char *broken)
{
    if (condition)
        return;
    std::fprintf(stderr, "FINDING: %s\n", broken);
    std::abort();
}

inline const QTemporaryDir &scratchDir()
{
    static const QTemporaryDir dir;
    require(dir.isValid(), "no scratch folder");
    return dir;
}

inline QString scratchPath(const QString &name)
{
    return scratchDir().filePath(name);
}

// The store lives for the whole run, with the story filter the settings
// dialog stores by default.
inline void useDefaultSettings()
{
    static AppSettings settings(scratchPath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::rowFilterField,
                            SettingsKeys::rowFilterField.defaultValue);
    appSettings()->setValue(SettingsKeys::rowFilterRegExp,
                            SettingsKeys::rowFilterRegExp.defaultValue);
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(content) == content.size(),
            "cannot write a scratch file");
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The input as UTF-8 text cut at line feeds into exactly count fields: missing
// ones are empty, and the last one keeps the rest with its line feeds.
inline QStringList lines(const uint8_t *data, size_t size, int count)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList fields;
    qsizetype start = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        fields.append(end == -1 ? text.mid(start) : text.mid(start, end - start));
        start = end == -1 ? text.size() : end + 1;
    }
    fields.append(text.mid(start));
    return fields;
}

// The table that a data file must hold once records loaded from first were
// saved: every row taken, in file order, from its subject's record, and the
// rows of subjects without a record as they were; columns the records added
// come last, empty in the rows of the others.
inline QList<QStringList> savedTable(const QList<QStringList> &first,
                                     const QList<const SubjectFile *> &records)
{
    QHash<QString, const SubjectFile *> bySubject;
    QStringList header = first.value(0);
    for (const SubjectFile *record : records) {
        bySubject.insert(record->subjectId, record);
        if (record->header.size() > header.size())
            header = record->header;
    }
    const int subjectColumn = SubjectFile(first.value(0), first.value(1), QString())
                                  .fieldIndex(QStringLiteral("subject"));
    QHash<QString, int> rowsTaken;
    QList<QStringList> table = {header};
    for (qsizetype i = 1; i < first.size(); ++i) {
        const QString subject = first.at(i).value(subjectColumn);
        const SubjectFile *record = bySubject.value(subject);
        QStringList row = record ? record->rows.value(rowsTaken[subject]++) : first.at(i);
        while (row.size() < header.size())
            row.append(QString());
        table.append(row);
    }
    return table;
}

} // namespace FuzzTesting
