/*
 * Gathers name and value pairs that describe an export. The constructor adds the program, the kind
 * of export and the time, and the other add methods append to the same list, so the order of calls
 * is the order in which readers see the entries. lines() gives the whole list as text, while
 * title() is built from the members alone.
 */
#include "core/export/exportprovenance.h"

#include "core/coding/sentencerule.h"
#include "core/coding/settingssnapshot.h"
#include "core/settings/settingskeys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString programName = QStringLiteral("Quillmar");

// Shared by files read from disk and bytes about to be written, so that their entries can be
// compared as text.
QString sizeAndHash(const QString &fileName, qint64 size, const QByteArray &hash)
{
    return QStringLiteral("%1, %2 bytes, SHA-256 %3")
        .arg(fileName)
        .arg(size)
        .arg(QString::fromLatin1(hash.toHex()));
}

// Name, size and hash, or why the file could not be read for them.
QString fileFacts(const QString &filePath)
{
    QFile file(filePath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end piece by piece, so a large file is not held in
    // memory. A failure becomes the entry's text and does not stop the export.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QStringLiteral("%1, not readable: %2")
            .arg(QFileInfo(filePath).fileName(), file.errorString());
    return sizeAndHash(QFileInfo(filePath).fileName(), file.size(), hash.result());
}

} // namespace

// The time is turned to UTC once, before the entry and title() use it: 14:30 at UTC+2 is shown as
// 12:30 in both.
ExportProvenance::ExportProvenance(const QString &what, const QDateTime &madeAt)
    : m_what(what)
    , m_madeAt(madeAt.toUTC())
{
    add(QStringLiteral("Program"),
        QStringLiteral("%1 %2").arg(programName, QStringLiteral(QUILLMAR_VERSION)));
    add(QStringLiteral("Export"), what);
    add(QStringLiteral("Made (UTC)"), m_madeAt.toString(Qt::ISODate));
}

void ExportProvenance::addDataFiles(const QStringList &filePaths, const QString &side)
{
    const QString name = side.isEmpty() ? QStringLiteral("Data file")
                                        : QStringLiteral("Data file of scorer %1").arg(side);
    for (const QString &path : filePaths)
        add(name, fileFacts(path));
}

// The hash is of the bytes passed in, not of the file on disk, so they must be the final content,
// after any encoding.
void ExportProvenance::addWrittenFile(const QString &fileName, const QByteArray &bytes)
{
    add(QStringLiteral("Written file"),
        sizeAndHash(fileName, bytes.size(),
                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)));
}

void ExportProvenance::addCodingSettings(const SettingsSnapshot &settings)
{
    add(QStringLiteral("Code syntax"), settings.codeSyntax());
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList codes = settings.legalCodes(group);
        // A group without codes is skipped but keeps its number: if the second is empty, Group 1
        // is followed by Group 3.
        if (codes.isEmpty())
            continue;
        add(QStringLiteral("Group %1").arg(group + 1),
            QStringLiteral("%1: %2").arg(settings.groupName(group), codes.join(QLatin1Char(' '))));
    }
    add(QStringLiteral("Row filter"),
        QStringLiteral("stories are the rows whose %1 matches %2")
            .arg(settings.storyFilter().field, settings.storyFilter().regExp));
}

void ExportProvenance::addScoringSettings(const ScoringConventions &conventions)
{
    add(QStringLiteral("Sentence rule"), SentenceRules::settingsValue(conventions.sentenceRule));
    add(QStringLiteral("Sentence ends"),
        conventions.addedAbbreviations.isEmpty()
            ? QStringLiteral("not after the program's abbreviations")
            : QStringLiteral("not after the program's abbreviations and these added: %1")
                  .arg(conventions.addedAbbreviations.join(QLatin1Char(' '))));
    const QString method = WordCountMethods::settingsValue(conventions.wordCount);
    // These texts are fixed and do not come from the counting code, so a change to how words are
    // counted has to be made here too. Each method other than Reader gets the second text.
    add(QStringLiteral("Word count"),
        conventions.wordCount == WordCountMethod::Reader
            ? method + QStringLiteral(": Unicode word boundaries, a piece with a letter or digit "
                                      "is a word, an ideograph one word each; codes are not "
                                      "counted")
            : method + QStringLiteral(": runs of letters, numbers not counted, an apostrophe "
                                      "splits, an ideograph one word each; codes are not "
                                      "counted"));
}

// Names need not be unique: several data files give several entries of one name.
void ExportProvenance::add(const QString &name, const QString &value)
{
    m_entries.append({name, value});
}

QStringList ExportProvenance::lines() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        lines << entry.name + QStringLiteral(": ") + entry.value;
    return lines;
}

// Shows the time to the minute; the entry made in the constructor has the seconds as well.
QString ExportProvenance::title() const
{
    return QStringLiteral("%1 %2, %3, %4 UTC")
        .arg(programName, QStringLiteral(QUILLMAR_VERSION), m_what,
             m_madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}
