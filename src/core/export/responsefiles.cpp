#include "core/export/responsefiles.h"

#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QDir>
#include <QSaveFile>

namespace ResponseFiles {

namespace {

// A name that would not create a file of its own inside the target folder.
// The system ends a name at a NUL, so such a name would write a file of
// another name, perhaps that of another story.
bool leavesFolder(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QChar(u'\0'));
}

// In the data file's own form, byte-order mark included, so that whatever
// reads the data file reads the response files alike.
QByteArray encodedResponse(const SubjectFile &subject, const QString &response, QString *failure)
{
    if (!subject.dataFile)
        return response.toUtf8();
    const QByteArray text = subject.dataFile->encode(response, failure);
    return subject.dataFile->encoding().byteOrderMark().toByteArray() + text;
}

// Written in binary mode: the bytes are final, and a text mode would break
// multi-byte encodings whose bytes include a line feed.
bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

} // namespace

QString exportFileName(const SubjectFile &subject, int i, const QString &pattern)
{
    QString name = pattern;
    for (const QString &field : AppConstants::requiredFields) {
        name.replace(QLatin1Char('[') + field + QLatin1Char(']'), subject.value(i, field),
                     Qt::CaseInsensitive);
    }
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return name;
}

QStringList exportResponseFiles(const SubjectFile &subject, const QDir &directory,
                                const QString &pattern, const ExportTarget &dataFiles)
{
    const ExportTarget ownFile({subject.filePath});
    QStringList failures;
    const int storyCount = subject.storyCount();
    for (int i = 0; i < storyCount; ++i) {
        const QString name = exportFileName(subject, i, pattern);
        const QString path = directory.path() + QLatin1Char('/') + name;
        if (leavesFolder(name) || ExportTarget::isLink(path) || ownFile.isDataFile(path) ||
            dataFiles.isDataFile(path)) {
            failures << path;
            continue;
        }
        QString encodingFailure;
        const QByteArray content =
            encodedResponse(subject, subject.value(i, FieldNames::response), &encodingFailure);
        if (!encodingFailure.isEmpty() || !writeFile(path, content))
            failures << path;
    }
    return failures;
}

} // namespace ResponseFiles
