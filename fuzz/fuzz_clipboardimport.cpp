// Any text pasted back onto loaded subjects: two files, one of two subjects
// with a trialcode that two stories share, one without a note column. No cell
// may then hold a TAB or a line break, and every file must keep its rows and
// hold exactly what its records hold.

#include "core/data/datparser.h"
#include "core/data/document.h"
#include "core/data/fieldtext.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "core/export/clipboardimport.h"
#include "fuzztesting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace FuzzTesting;

namespace {

// One scratch data file as it stands before each paste: the name goes through scratchPath, the
// content is written byte for byte.
struct Fixture
{
    QString name;
    QByteArray content;
};

const QByteArray header = "date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse";

// Yields eight cells in the order of the header. A file with a note column needs a ninth, so its
// rows append "\t" for an empty note or "\tkept" for a filled one.
QByteArray row(const QByteArray &subject, const QByteArray &trialcode, const QByteArray &response)
{
    return "2024-05-01\t10:00:00\t" + subject + "\t1\t1\tstories\t" + trialcode + "\t" + response;
}

// In a.dat the rows of subject 1 (first, third and fourth) alternate with those of subject 2, so a
// save that grouped rows by subject would show. The files also differ in line ending, CRLF against
// LF, and both hold a subject 1.
const QList<Fixture> fixtures = {
    {QStringLiteral("a.dat"),
     QByteArrayList{header + "\tnote", row("1", "story1", "first") + "\t",
                    row("2", "story1", "other") + "\tkept", row("1", "fixation", "0") + "\t",
                    row("1", "story1", "again =[x]") + "\t", row("2", "story2", "") + "\t"}
         .join("\r\n")},
    {QStringLiteral("b.dat"),
     QByteArrayList{header, row("1", "story1", "b"), row("1", "story2", "c")}.join("\n")},
};

// Filtering by path matters because savedTable keys records by subject id alone: with both files'
// records in the list, one subject 1 would replace the other. The pointers lead into the map, so
// it must not change while they are in use.
QList<const SubjectFile *> recordsOf(const SubjectMap &subjects, const QString &path)
{
    QList<const SubjectFile *> records;
    for (const SubjectFile &record : subjects) {
        if (record.filePath == path)
            records.append(&record);
    }
    return records;
}

bool breaksRow(const QString &cell)
{
    return std::any_of(cell.cbegin(), cell.cend(), FieldText::breaksRow);
}

void requireSingleLineCells(const SubjectMap &subjects)
{
    for (const SubjectFile &record : subjects) {
        for (const QStringList &cells : record.rows) {
            require(std::none_of(cells.cbegin(), cells.cend(),
                                 [](const QString &cell) { return breaksRow(cell); }),
                    "a record's cell holds a TAB or a line break");
        }
    }
}

void requireFileHoldsRecords(const SaveStatus &status, const QString &path,
                             const QList<QStringList> &loaded, const SubjectMap &subjects)
{
    // Checked first, since after a failed save the file would rightly differ from its records.
    require(status.lastFailure(path).isEmpty(), "a save of the paste failed");
    DatParser reread(path);
    QString error;
    require(reread.check(error), "a pasted file no longer checks");
    // The header counts as a row, so a.dat must stay at 6 and b.dat at 3. The full comparison
    // below would fail too, but without naming the cause.
    require(reread.table().size() == loaded.size(), "a paste changed the row count of a file");
    require(reread.table() == savedTable(loaded, recordsOf(subjects, path)),
            "a file does not hold what its records hold");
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
    // Before the document, whose files report their saves to it.
    SaveStatus status;
    Document document;
    document.setLoadContext({&status});
    // A reference, so the checks after the paste see the records as the paste left them.
    const SubjectMap &subjects = document.subjects();
    QList<QList<QStringList>> loaded;
    for (const Fixture &fixture : fixtures) {
        const QString path = scratchPath(fixture.name);
        // Written anew for each input, because the paste of the previous one may have been saved
        // to the same path.
        writeFile(path, fixture.content);
        DatParser parser(path, StoryFilter::defaults(), document.loadContext());
        QString error;
        require(parser.check(error) && parser.conflictWith(subjects).isEmpty(),
                "a fixture does not load");
        document.load(parser);
        // The table from before the paste, at the same index as its fixture; the final loop pairs
        // the two by that index.
        loaded.append(parser.table());
    }

    // Bytes that are not valid UTF-8 become replacement characters, so any input gives a text to
    // paste.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ClipboardImport::apply(text, document);

    requireSingleLineCells(subjects);
    for (qsizetype i = 0; i < fixtures.size(); ++i)
        requireFileHoldsRecords(status, scratchPath(fixtures.at(i).name), loaded.at(i), subjects);
    return 0;
}
