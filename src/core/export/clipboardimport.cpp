#include "core/export/clipboardimport.h"

#include "core/data/datafile.h"
#include "core/data/document.h"
#include "core/data/edit.h"
#include "core/data/fieldtext.h"
#include "core/data/savestatus.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

namespace ClipboardImport {

namespace {

constexpr int shownWarningCount = 10;

const char *const headerBroken = QT_TRANSLATE_NOOP("ClipboardImport", "header broken: %1");
const char *const subjectNotFound =
    QT_TRANSLATE_NOOP("ClipboardImport", "%1 couldn't be processed. Subject not found");
const char *const storyNotFound = QT_TRANSLATE_NOOP(
    "ClipboardImport", "Warning, response ignored (subject is there, but story doesn't exist): %1");
const char *const responseEmpty =
    QT_TRANSLATE_NOOP("ClipboardImport", "Warning, response ignored (empty): %1");
const char *const saveFailed = QT_TRANSLATE_NOOP("ClipboardImport", "Could not save %1: %2");
const char *const allFine =
    QT_TRANSLATE_NOOP("ClipboardImport", "Data pasted. \nAll should be fine!");
const char *const pleaseNote = QT_TRANSLATE_NOOP("ClipboardImport", "Please note:\n");
const QString moreWarnings = QStringLiteral("..");

QString translated(const char *text)
{
    return QCoreApplication::translate("ClipboardImport", text);
}

bool isHeaderLine(const QString &line)
{
    return line.startsWith(AppConstants::responseMarker);
}

// "#Response: ...", "#response:..." and the like: meant as a header, but the
// response of the block before must not swallow the next story.
bool isBrokenHeaderLine(const QString &line)
{
    return !isHeaderLine(line) &&
           line.startsWith(AppConstants::responseMarker.trimmed(), Qt::CaseInsensitive);
}

bool isNoteLine(const QString &line)
{
    return line.startsWith(AppConstants::noteMarker);
}

// Collects the save failures that the values written during a paste cause,
// one per data file, so that a paste never reports success for a value that
// did not reach its file.
class SaveFailureCollector
{
public:
    SaveFailureCollector(SaveStatus *status, QStringList &warnings)
    {
        if (!status)
            return;
        m_connection =
            QObject::connect(status, &SaveStatus::saveFailed,
                             [this, &warnings](const QString &filePath, const QString &reason) {
                                 if (m_reportedFiles.contains(filePath))
                                     return;
                                 m_reportedFiles.insert(filePath);
                                 warnings << translated(saveFailed).arg(filePath, reason);
                             });
    }
    ~SaveFailureCollector() { QObject::disconnect(m_connection); }

    SaveFailureCollector(const SaveFailureCollector &) = delete;
    SaveFailureCollector &operator=(const SaveFailureCollector &) = delete;

private:
    QMetaObject::Connection m_connection;
    QSet<QString> m_reportedFiles;
};

} // namespace

QStringList apply(const QString &text, Document &document, ChangeOrigin origin)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\\r\\n]"));
    const QStringList lines = text.split(lineEnd, Qt::SkipEmptyParts);

    QStringList warnings;
    const SaveFailureCollector saveFailures(document.loadContext().saves, warnings);
    // Blocks already met per subject key and trialcode: the next one goes to
    // the story after them, so a pasted copy restores stories that share a trialcode.
    QHash<QPair<SubjectKey, QString>, int> blocksMet;
    QList<QSharedPointer<DataFile>> written;

    int i = 0;
    while (i < lines.size()) {
        const QString &header = lines.at(i);
        if (isBrokenHeaderLine(header))
            warnings << translated(headerBroken).arg(header);
        if (!isHeaderLine(header)) {
            ++i;
            continue;
        }

        const QStringList parts = QString(header)
                                      .remove(AppConstants::responseMarker)
                                      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() != 3) {
            warnings << translated(headerBroken).arg(header);
            ++i;
            continue;
        }
        const QString &fileName = parts.at(0);
        const QString &trialcode = parts.at(2);
        const SubjectKey subjectKey(parts.at(1), fileName);

        const SubjectHandle handle = document.handleOf(subjectKey);
        if (handle.isNull()) {
            warnings << translated(subjectNotFound).arg(header);
            ++i;
            continue;
        }
        const SubjectFile &subject = *document.find(handle);

        const int occurrence = blocksMet[qMakePair(subjectKey, trialcode)]++;
        const int story = subject.storyIndexOf(FieldNames::trialcode, trialcode, occurrence);
        if (story < 0) {
            warnings << translated(storyNotFound).arg(header);
            ++i;
            continue;
        }

        int next = i + 1;
        if (next < lines.size() && isNoteLine(lines.at(next))) {
            // Only the leading marker goes: the note's own text is kept whole.
            const QString note = lines.at(next).mid(AppConstants::noteMarker.size());
            // The copy trims the note; a note that only lost what trimming
            // takes away stays as it is stored.
            if (note.trimmed() != subject.value(story, FieldNames::note).trimmed())
                document.apply(Edit::setValue(handle, story, FieldNames::note,
                                              FieldText::singleRow(note), origin));
            ++next;
        }

        QString response;
        while (next < lines.size() && !isHeaderLine(lines.at(next)) &&
               !isBrokenHeaderLine(lines.at(next)))
            response += lines.at(next++);
        if (response.trimmed().isEmpty())
            warnings << translated(responseEmpty).arg(header);
        else
            document.apply(Edit::setValue(handle, story, FieldNames::response,
                                          FieldText::singleRow(response), origin));
        if (subject.dataFile && !written.contains(subject.dataFile))
            written.append(subject.dataFile);

        i = next;
    }
    // A save that runs in the background must have ended for its failure to be told here.
    for (const QSharedPointer<DataFile> &file : std::as_const(written))
        file->finishSaves();
    return warnings;
}

QString resultMessage(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return translated(allFine);
    QStringList shown = warnings.mid(0, shownWarningCount);
    if (warnings.size() > shownWarningCount)
        shown << moreWarnings;
    return translated(pleaseNote) + shown.join(QLatin1Char('\n'));
}

} // namespace ClipboardImport
