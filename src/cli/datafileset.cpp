#include "cli/datafileset.h"

#include "cli/console.h"
#include "cli/progressreport.h"
#include "core/data/datparser.h"

#include <QFileInfo>

#include <algorithm>

void DataFileSet::load(const QStringList &paths)
{
    ProgressReport progress(QStringLiteral("Reading data file"), int(paths.size()));
    for (const QString &path : paths) {
        progress.advance();
        m_outcomes.append(loadFile(path));
    }
}

DataFileSet::Outcome DataFileSet::loadFile(const QString &path)
{
    const DatParser parser(QFileInfo(path).absoluteFilePath());
    QString reason;
    if (!parser.canLoadInto(m_subjects, reason)) {
        if (reason.isEmpty())
            reason = DatParser::unreadableReason(path);
        return {path, singleLineReason(reason), {}, false};
    }
    parser.loadInto(m_subjects);
    return {path, QString(), parser.subjectKeys(), QFileInfo(path).isWritable()};
}

QString DataFileSet::singleLineReason(const QString &reason)
{
    QStringList parts = reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    if (parts.size() <= 1)
        return parts.value(0);
    return parts.first() + QLatin1Char(' ') + parts.mid(1).join(QStringLiteral("; "));
}

bool DataFileSet::allLoaded() const
{
    return std::all_of(m_outcomes.cbegin(), m_outcomes.cend(),
                       [](const Outcome &outcome) { return outcome.failure.isEmpty(); });
}

void DataFileSet::reportFailures() const
{
    for (const Outcome &outcome : m_outcomes) {
        if (!outcome.failure.isEmpty())
            Console::printError(outcome.path + QStringLiteral(": ") + outcome.failure);
    }
}

QList<const SubjectFile *> DataFileSet::subjectList() const
{
    QList<const SubjectFile *> list;
    list.reserve(m_subjects.size());
    for (const SubjectFile &subject : m_subjects)
        list.append(&subject);
    return list;
}
