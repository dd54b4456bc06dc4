// Any bytes as a data file: read, checked, loaded, every record saved
// unchanged, every line written anew, then one story edited. A file that
// passed the check must read back as the very same table after the unchanged
// saves, keep its bytes when its lines are encoded again, and after the edit
// read back as that table with the edited record's rows and nothing else changed.

#include "core/data/datparser.h"
#include "core/data/fieldtext.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "fuzztesting.h"

#include <cstddef>
#include <cstdint>

using namespace FuzzTesting;

namespace {

// A TAB and a line break in the value: the save must turn them into blanks
// rather than split the field or the row.
const QString editedResponse = QStringLiteral("edited =[code] \u00fc\tnext\r\nline");

QList<const SubjectFile *> recordsOf(const SubjectMap &subjects)
{
    QList<const SubjectFile *> records;
    for (const SubjectFile &record : subjects)
        records.append(&record);
    return records;
}

SubjectFile *firstWithStory(SubjectMap &subjects)
{
    for (SubjectFile &record : subjects) {
        if (record.storyCount() > 0)
            return &record;
    }
    return nullptr;
}

// Runs a step that saves; a save either writes the records or leaves the file
// as it was before. A refused save ends the run of that input.
template<typename Step>
bool saves(const SaveStatus &status, const QString &path, Step step)
{
    const QByteArray before = readFile(path);
    step();
    if (status.lastFailure(path).isEmpty())
        return true;
    require(readFile(path) == before, "a failed save changed the file");
    return false;
}

bool saveUnchanged(const SaveStatus &status, SubjectMap &subjects, const DatParser &parser)
{
    if (!saves(status, parser.fileName, [&subjects] {
            for (SubjectFile &record : subjects)
                record.save();
        }))
        return false;
    require(DatParser(parser.fileName).table() == parser.table(),
            "saving unchanged records changed the table");
    return true;
}

// A column added and removed again makes the writer encode every line anew
// from its fields, which must give back the very bytes the fields were read from.
bool reencodeEveryLine(const SaveStatus &status, SubjectMap &subjects, const DatParser &parser)
{
    const QString column = QStringLiteral("fuzzcolumn");
    SubjectFile *record = firstWithStory(subjects);
    if (!record || record->fieldIndex(column) != -1)
        return true;
    const QByteArray before = readFile(parser.fileName);
    if (!saves(status, parser.fileName,
               [&] { record->setValue(0, column, QStringLiteral("x")); }) ||
        !saves(status, parser.fileName, [&] {
            record->removeField(column);
            record->save();
        }))
        return false;
    require(readFile(parser.fileName) == before, "encoding the fields again changed bytes");
    return true;
}

void editFirstStory(const SaveStatus &status, SubjectMap &subjects, const DatParser &parser)
{
    SubjectFile *record = firstWithStory(subjects);
    if (!record)
        return;
    const auto setValue = [record](const char *field, const QString &value) {
        record->setValue(0, QLatin1String(field), value);
    };
    if (!saves(status, parser.fileName, [&] { setValue("response", editedResponse); }) ||
        !saves(status, parser.fileName, [&] { setValue("note", QStringLiteral("a note")); }))
        return;
    require(record->value(0, QStringLiteral("response")) == FieldText::singleLine(editedResponse),
            "the record lost its edit");

    DatParser reread(parser.fileName);
    QString error;
    require(reread.check(error), "the edited file no longer checks");
    require(reread.table() == savedTable(parser.table(), recordsOf(subjects)),
            "the edit changed rows or cells it did not mean to");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    useDefaultSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = scratchPath(QStringLiteral("subject.dat"));
    writeFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    // The saves of this input report here.
    SaveStatus status;
    DatParser parser(path, StoryFilter::defaults(), {&status});
    QString error;
    const bool usable = parser.check(error);
    SubjectMap subjects;
    if (parser.conflictWith(subjects).isEmpty())
        parser.loadInto(subjects);
    require(usable || subjects.isEmpty(), "a file that failed the check was loaded");
    if (!usable)
        return 0;
    require(!subjects.isEmpty(), "a file that passed the check loaded no subject");

    if (saveUnchanged(status, subjects, parser) && reencodeEveryLine(status, subjects, parser))
        editFirstStory(status, subjects, parser);
    return 0;
}
