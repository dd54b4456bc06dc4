/*
 * Writes stories as text blocks: a header line, a note line if there is a note, then the response
 * and a blank line. ClipboardImport::apply() reads this form back. One path appends to a QString,
 * the other to UTF-8 bytes, taking cells straight from the loaded file's lines where it can. Both
 * lay out the block themselves, so a change to the form has to be made in each.
 */
#include "core/export/clipboardtext.h"

#include "core/data/datafile.h"
#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"

#include <QFileInfo>

namespace ClipboardText {

namespace {

// The cell's UTF-8 bytes: the file's own while its row is as loaded.
QByteArrayView cellUtf8(const SubjectFile &subject, bool fileIsUtf8, qsizetype row, int column,
                        QByteArray &decoded)
{
    if (column < 0)
        return {};
    QByteArrayView bytes;
    if (fileIsUtf8 && subject.rows.cellBytes(row, column, bytes))
        return bytes;
    // The returned view points into decoded, so it holds only until the next call with the same
    // buffer.
    decoded = subject.rows.cell(row, column).toUtf8();
    return decoded;
}

// The length of the UTF-8 character that starts with byte.
int sequenceLength(uchar byte)
{
    // Judges by the lead byte alone: 0xC2 gives 2, 0xE3 gives 3, 0xF0 gives 4.
    return byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
}

// Whether the UTF-8 character at bytes is white space to QString::trimmed(),
// which looks at UTF-16 units: a character beyond them never is.
bool isSpaceAt(QByteArrayView bytes)
{
    const auto byte = uchar(bytes.front());
    const int length = sequenceLength(byte);
    if (length == 1)
        return QChar::isSpace(byte);
    // A character cut off by the end of the bytes counts as no space, so trimming leaves it in
    // place.
    if (length == 4 || bytes.size() < length)
        return false;
    return QString::fromUtf8(bytes.first(length)).front().isSpace();
}

// bytes without the white space at either end, as QString::trimmed() takes it.
QByteArrayView trimmed(QByteArrayView bytes)
{
    // isSpaceAt() holds only when the whole character is present, so sliced() cannot run past the
    // end.
    while (!bytes.isEmpty() && isSpaceAt(bytes))
        bytes = bytes.sliced(sequenceLength(uchar(bytes.front())));
    while (!bytes.isEmpty()) {
        qsizetype start = bytes.size() - 1;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte: for a trailing U+3000,
        // E3 80 80, start moves back two and all three bytes are cut.
        while (start > 0 && (uchar(bytes.at(start)) & 0xC0) == 0x80)
            --start;
        if (!isSpaceAt(bytes.sliced(start)))
            break;
        bytes.truncate(start);
    }
    return bytes;
}

} // namespace

void appendSubjectBlocks(QString &text, const SubjectFile &subject)
{
    appendStoryBlocks(text, subject, subject.storyRows());
}

void appendStoryBlocks(QString &text, const SubjectFile &subject, const QList<qsizetype> &storyRows)
{
    const QString fileName = QFileInfo(subject.filePath).fileName();
    const int trialcodeColumn = subject.fieldIndex(FieldNames::trialcode);
    const int subjectColumn = subject.fieldIndex(FieldNames::subject);
    const int noteColumn = subject.fieldIndex(FieldNames::note);
    const int responseColumn = subject.fieldIndex(FieldNames::response);

    // The four cells alone are decoded, not the stories' whole rows; cell()
    // answers the empty string for a column the file lacks (-1).
    const SubjectRows &rows = subject.rows;
    for (const qsizetype row : storyRows) {
        // The import splits this line at '/' and accepts it only with exactly three parts: file
        // name, subject, trialcode.
        text += AppConstants::responseMarker + fileName + QLatin1Char('/') +
                rows.cell(row, subjectColumn) + QLatin1Char('/') + rows.cell(row, trialcodeColumn) +
                QLatin1Char('\n');
        const QString note = rows.cell(row, noteColumn).trimmed();
        if (!note.isEmpty())
            text += AppConstants::noteMarker + note + QLatin1Char('\n');
        text += rows.cell(row, responseColumn) + QLatin1String("\n\n");
    }
}

void appendSubjectUtf8(QByteArray &text, const SubjectFile &subject)
{
    const QByteArray fileName = QFileInfo(subject.filePath).fileName().toUtf8();
    const int trialcodeColumn = subject.fieldIndex(FieldNames::trialcode);
    const int subjectColumn = subject.fieldIndex(FieldNames::subject);
    const int noteColumn = subject.fieldIndex(FieldNames::note);
    const int responseColumn = subject.fieldIndex(FieldNames::response);
    const QByteArray responseMarker = AppConstants::responseMarker.toUtf8();
    const QByteArray noteMarker = AppConstants::noteMarker.toUtf8();
    // Raw bytes may be copied only from a UTF-8 file; cells of other encodings, or of a record
    // without a data file, are decoded and converted.
    const bool fileIsUtf8 = subject.dataFile && subject.dataFile->encoding().isUtf8();

    QByteArray decoded;
    for (const qsizetype row : subject.storyRows()) {
        text += responseMarker;
        text += fileName;
        text += '/';
        text.append(cellUtf8(subject, fileIsUtf8, row, subjectColumn, decoded));
        text += '/';
        text.append(cellUtf8(subject, fileIsUtf8, row, trialcodeColumn, decoded));
        text += '\n';
        // May point into decoded, so it has to be appended before the response is fetched through
        // the same buffer.
        const QByteArrayView note =
            trimmed(cellUtf8(subject, fileIsUtf8, row, noteColumn, decoded));
        if (!note.isEmpty()) {
            text += noteMarker;
            text.append(note);
            text += '\n';
        }
        text.append(cellUtf8(subject, fileIsUtf8, row, responseColumn, decoded));
        text += "\n\n";
    }
}

// Blocks follow the order of the list; its pointers are dereferenced unchecked, so none may be
// null.
QString forSubjects(const QList<const SubjectFile *> &subjects)
{
    QString text;
    for (const SubjectFile *subject : subjects)
        appendSubjectBlocks(text, *subject);
    return text;
}

} // namespace ClipboardText
