/*
 * Checks what saving a SubjectFile does to the bytes of its tab-separated file. A test writes a
 * file into a temporary folder, gets a record through loaded(), edits it and compares the whole
 * file with the expected bytes. setValue() saves at once, while removeField() and storyForWrite()
 * are followed by save(). Results of saves are also reported to the shared SaveStatus, whose
 * signals and lastFailure() the tests watch. A refused save has to leave the file as it was and
 * the edit in memory.
 */
#include "core/data/datafile.h"
#include "core/data/savestatus.h"
#include "core/data/subjectfile.h"
#include "datafiletesting.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace DataFileTesting;

class TestWriteBack : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, once per data row, so
    // no row sees the files or records of another.
    void init();
    void cleanup();
    void unchangedSaveKeepsEveryByte_data();
    void unchangedSaveKeepsEveryByte();
    void editIsWrittenInTheFileEncoding_data();
    void editIsWrittenInTheFileEncoding();
    void characterOutsideTheEncodingFailsTheSave();
    void fileThatWouldReadBackAsOtherTextIsNotOverwritten_data();
    void fileThatWouldReadBackAsOtherTextIsNotOverwritten();
    void newFieldBecomesTheLastColumn_data();
    void newFieldBecomesTheLastColumn();
    void severalSubjectsKeepEveryRowInPlace();
    void largeFileIsCopiedWholeAroundItsEdits();
    void removeFieldOfSingleSubjectFile();
    void removeFieldOfSeveralSubjects();
    void rowBreakingCharactersBecomeBlanks();
    void readOnlyFileIsLeftUntouched();
    void missingFileIsNotCreated_data();
    void missingFileIsNotCreated();
    void fileChangedByAnotherProgramIsNotOverwritten_data();
    void fileChangedByAnotherProgramIsNotOverwritten();
    void wholeSecondTimesStillSave();
    void folderThatRefusesTemporaryFilesIsWrittenInPlace();
    void permissionsAreKept();
    void recordNotLoadedFromItsFileWritesNothing();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Returns a reference into m_subjects, so it must not be used after cleanup() has cleared the
    // map.
    SubjectFile &loaded(const QString &filePath, const QString &subjectId);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
    SubjectMap m_subjects;
};

namespace {

const QString response = QStringLiteral("response");
// Neither this column nor scored is part of the shared header; tests append them as the last
// column.
const QString note = QStringLiteral("note");
const QString scored = QStringLiteral("scored");

// Puts line ends between the lines only. Expected contents built with it therefore also state that
// a saved file has no line end after its last row.
QByteArray crlf(const QByteArrayList &lines)
{
    return lines.join("\r\n");
}

// Call it right before the save that is to fail. Qt Test fails a test whose announced message
// never comes, so this also checks that the warning is given.
void expectFailureWarning()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saving .* failed: ")));
}

// The file has to be open for its time to be set; ReadWrite opens it without cutting its content.
// A failing QVERIFY leaves only this helper, though the test is still marked as failed.
void setModified(const QString &filePath, const QDateTime &time)
{
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// A time without milliseconds that is surely past: at 12:00:05.300 it gives 12:00:04.000. It
// stands for file systems that store whole seconds only.
QDateTime wholeSecondAgo()
{
    const QDateTime time = QDateTime::currentDateTime().addSecs(-1);
    return time.addMSecs(-time.time().msec());
}

// The permission bits of the file itself, without those Qt adds for the current user.
QFileDevice::Permissions modeOf(const QString &filePath)
{
    return QFile::permissions(filePath) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Root is not bound by permission bits, so tests that rely on a refused write must skip.
bool runsAsRoot()
{
    return geteuid() == 0;
}

} // namespace

void TestWriteBack::init()
{
    // Assigning a new folder removes the one of the previous test with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<DefaultFilterSettings>();
}

void TestWriteBack::cleanup()
{
    m_subjects.clear();
    // A test may have taken the write permission from the folder. Without it the files inside
    // could not be deleted when the QTemporaryDir goes.
    QFile::setPermissions(m_dir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Reads the file only if the map is empty or its first record comes from another file. Later calls
// for the same file give the records as they are in memory, even if a save has changed the file
// since. Tests with several subjects depend on that.
SubjectFile &TestWriteBack::loaded(const QString &filePath, const QString &subjectId)
{
    if (m_subjects.isEmpty() || m_subjects.first().filePath != filePath)
        load(services.context(), filePath, m_subjects);
    // The key holds the file name without its folder.
    const SubjectKey key(subjectId, QFileInfo(filePath).fileName());
    // Checked first because operator[] would insert an empty record for an unknown key. With no
    // record to refer to, the only way out is to end the program.
    if (!m_subjects.contains(key))
        qFatal("subject %s was not loaded", qPrintable(subjectId));
    return m_subjects[key];
}

// The two columns differ only in line ends: whatever the file used before, the saved one has CR LF
// between rows and nothing after the last. Encoding, byte-order mark and cell contents must come
// back unchanged.
void TestWriteBack::unchangedSaveKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("saved");

    const QByteArrayList lines = {header, line("s", "story1", "hello"), line("s", "practice", "")};
    QTest::newRow("CR LF") << crlf(lines) << crlf(lines);
    QTest::newRow("CR LF after the last row") << crlf(lines) + "\r\n" << crlf(lines);
    QTest::newRow("LF") << lines.join('\n') + '\n' << crlf(lines);
    // One file with both kinds: CR LF, then a lone LF, then CR LF at the end. All become the same,
    // and the last is dropped.
    QTest::newRow("mixed line ends") << header + "\r\n" + lines.at(1) + "\n" + lines.at(2) + "\r\n"
                                     << crlf(lines);

    // The literal is split after \x9F because the "e" that follows would be read as one more hex
    // digit.
    const QByteArrayList utf8 = {header, line("s", "story1",
                                              "Gr\xC3\xBC\xC3\x9F"
                                              "e \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D")};
    QTest::newRow("UTF-8") << crlf(utf8) << crlf(utf8);
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + crlf(utf8) << "\xEF\xBB\xBF" + crlf(utf8);
    const QString text = QString::fromUtf8(crlf(utf8));
    // The mark is put before the encoded text by hand, and the save has to write it again in the
    // same byte order.
    const QByteArray littleEndian = "\xFF\xFE" + utf16(text, QSysInfo::LittleEndian);
    const QByteArray bigEndian = "\xFE\xFF" + utf16(text, QSysInfo::BigEndian);
    QTest::newRow("UTF-16 little endian") << littleEndian << littleEndian;
    QTest::newRow("UTF-16 big endian") << bigEndian << bigEndian;

    // Tab and LF are left out since they would end the cell or the row; the other 253 values from
    // 0x01 up stay, CR among them. The counter is an int because a char could not count past 0xFF
    // and end the loop.
    QByteArray everyByte;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        if (byte != '\t' && byte != '\n')
            everyByte.append(char(byte));
    }
    const QByteArrayList eightBit = {header, line("s", "story1", everyByte)};
    QTest::newRow("8-bit, every byte value in a response") << crlf(eightBit) << crlf(eightBit);
    // C0 80 is an overlong form of NUL and ED A0 80 an encoded surrogate. Strict UTF-8 allows
    // neither, and a lenient decoder would not give the same bytes back.
    const QByteArrayList overlong = {header, line("s", "story1", "\xC0\x80 and \xED\xA0\x80")};
    QTest::newRow("not quite UTF-8") << crlf(overlong) << crlf(overlong);
    // The explicit length 5 keeps the bytes after the NUL, where a plain C string would end. A CR
    // without LF belongs to the cell and must not be taken for a line end.
    const QByteArrayList controls = {header, line("s", "story1", QByteArray("a\rb\0c", 5) + "\r")};
    QTest::newRow("NUL and lone CRs") << crlf(controls) << crlf(controls);

    // The rows of s lie between those of t and one with an empty subject. Saving s must keep the
    // others, in their order.
    const QByteArrayList subjects = {header,
                                     line("s", "story1", "first"),
                                     line("t", "story1", "other"),
                                     line("", "story1", "nobody"),
                                     line("s", "practice", "second"),
                                     line("t", "story2", "other again")};
    QTest::newRow("several subjects and rows without one") << subjects.join('\n') << crlf(subjects);
}

void TestWriteBack::unchangedSaveKeepsEveryByte()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);

    const QString file = writeFile(path(QStringLiteral("same.dat")), content);
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    // The spy has to exist before the edit, as the save runs inside setValue().
    QSignalSpy succeeded(&services.saves, &SaveStatus::saveSucceeded);
    // Setting the value that is already there still saves, which the count of one signal confirms.
    record.setValue(0, response, record.value(0, response));
    QCOMPARE(succeeded.size(), 1);
    QCOMPARE(readFile(file), saved);
    // A second save starts from what the first one wrote.
    record.setValue(0, response, record.value(0, response));
    QCOMPARE(readFile(file), saved);
}

void TestWriteBack::editIsWrittenInTheFileEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Must be the same text as the one editIsWrittenInTheFileEncoding() sets.
    const QString edit = QStringLiteral("Grüße “€”");
    const QByteArray first = line("s", "story1", "x");
    const QByteArray edited = line("s", "story1", edit.toUtf8());
    QTest::newRow("UTF-8") << crlf({header, first}) << crlf({header, edited});
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + crlf({header, first}) << "\xEF\xBB\xBF" + crlf({header, edited});
    for (const QSysInfo::Endian order : {QSysInfo::LittleEndian, QSysInfo::BigEndian}) {
        const QByteArray mark = order == QSysInfo::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
        QTest::newRow(order == QSysInfo::LittleEndian ? "UTF-16 little endian"
                                                      : "UTF-16 big endian")
            << mark + utf16(QString::fromUtf8(crlf({header, first})), order)
            << mark + utf16(QString::fromUtf8(crlf({header, edited})), order);
    }
    // The byte E4 followed by a tab is not valid UTF-8, so the whole file counts as 8-bit although
    // the edited row is plain ASCII. The expected bytes are those of Windows-1252: 93 and 94 for
    // the curly quotes, 80 for the euro sign.
    QTest::newRow("8-bit") << crlf({header, first, line("\xE4", "practice", "")})
                           << crlf({header,
                                    line("s", "story1",
                                         "Gr\xFC\xDF"
                                         "e \x93\x80\x94"),
                                    line("\xE4", "practice", "")});
}

void TestWriteBack::editIsWrittenInTheFileEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString file = writeFile(path(QStringLiteral("edit.dat")), before);
    loaded(file, QStringLiteral("s")).setValue(0, response, QStringLiteral("Grüße “€”"));
    QCOMPARE(readFile(file), after);
}

// The E4 in the subject makes the file 8-bit, which has no place for "Ł". The save is refused as a
// whole instead of writing a substitute, and the next edit that fits is saved and clears the
// failure.
void TestWriteBack::characterOutsideTheEncodingFailsTheSave()
{
    const QByteArray before = crlf({header, line("s\xE4", "story1", "x")});
    const QString file = writeFile(path(QStringLiteral("latin.dat")), before);
    SubjectFile &record = loaded(file, QStringLiteral("sä"));
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);

    expectFailureWarning();
    record.setValue(0, response, QStringLiteral("Łódź"));
    QCOMPARE(readFile(file), before);
    QCOMPARE(failed.size(), 1);
    // saveFailed carries the file path first and the reason second. The reason has to name the
    // character and its code point so that a user can find it.
    const QString reason = failed.first().at(1).toString();
    QVERIFY2(reason.contains(QStringLiteral("\"Ł\"")) && reason.contains(QStringLiteral("U+0141")),
             qPrintable(reason));
    QCOMPARE(services.saves.lastFailure(file), reason);
    // The refused text stays in the record, so the user's work is not lost with the save.
    QCOMPARE(record.value(0, response), QStringLiteral("Łódź"));

    record.setValue(0, response, QStringLiteral("Lodz"));
    QCOMPARE(readFile(file), crlf({header, line("s\xE4", "story1", "Lodz")}));
    QVERIFY(services.saves.lastFailure(file).isEmpty());
}

void TestWriteBack::fileThatWouldReadBackAsOtherTextIsNotOverwritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("edit");
    // Empty when the save is refused and the file stays as it was.
    QTest::addColumn<QByteArray>("after");

    // "\xC3\xA9" is "Ã©" here, and "é" in UTF-8, which the file looks like once "\x80" goes.
    QTest::newRow("the last byte that UTF-8 does not allow goes")
        << crlf({header, line("s", "story1", "\x80"), line("s", "story2", "Caf\xC3\xA9")})
        << QStringLiteral("plain") << QByteArray();
    // The CR of the new line end makes it a whole number of UTF-16 units after its "mark".
    QTest::newRow("a whole number of UTF-16 units after a byte-order mark")
        << "\xFE\xFFx\t" + header + "\ny\t" + line("s", "story1", "abc") << QStringLiteral("abc")
        << QByteArray();
    // E4 was the only byte outside ASCII. Once it goes, the file looks like UTF-8, but ASCII reads
    // the same either way, so this save is allowed.
    QTest::newRow("plain ASCII reads back the same")
        << crlf({header, line("s", "story1", "\xE4")}) << QStringLiteral("a")
        << crlf({header, line("s", "story1", "a")});
}

void TestWriteBack::fileThatWouldReadBackAsOtherTextIsNotOverwritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);
    const QString file = writeFile(path(QStringLiteral("latin.dat")), before);
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);

    // Announced only for rows that expect a refusal; in the others the missing warning would fail
    // the test.
    if (after.isEmpty())
        expectFailureWarning();
    record.setValue(0, response, edit);
    QCOMPARE(readFile(file), after.isEmpty() ? before : after);
    QCOMPARE(failed.size(), after.isEmpty() ? 1 : 0);
    // Holds for both outcomes: refused or saved, the record has the new value.
    QCOMPARE(record.value(0, response), edit);
}

void TestWriteBack::newFieldBecomesTheLastColumn_data()
{
    QTest::addColumn<bool>("utf16");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("UTF-16") << true;
}

void TestWriteBack::newFieldBecomesTheLastColumn()
{
    QFETCH(bool, utf16);
    // The captured flag hides the helper of the same name, which is why the call names its
    // namespace.
    const auto encoded = [utf16](const QByteArray &text) {
        return utf16 ? "\xFF\xFE" +
                           DataFileTesting::utf16(QString::fromLatin1(text), QSysInfo::LittleEndian)
                     : text;
    };
    const QString file =
        writeFile(path(QStringLiteral("note.dat")),
                  encoded(crlf({header, line("s", "story1", "a"), line("s", "practice", "b"),
                                line("s", "story2", "c")})));
    // A message handler is a plain function pointer, so the lambda cannot capture anything and
    // needs a static list. The list outlives a data row and is therefore cleared first.
    static QStringList debugLines;
    debugLines.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg)
                debugLines.append(text);
        });
    // Index 1 is story2, not the practice row between the stories: practice rows are not counted.
    loaded(file, QStringLiteral("s")).setValue(1, note, QStringLiteral("fine"));
    // Put back before the first comparison, so that a failure is reported through the usual
    // handler.
    qInstallMessageHandler(before);
    // The new column is no news for the terminal.
    QCOMPARE(debugLines, QStringList());
    // Rows without a note get an empty cell, which keeps the number of tabs the same in every row.
    QCOMPARE(readFile(file), encoded(crlf({header + "\tnote", line("s", "story1", "a") + "\t",
                                           line("s", "practice", "b") + "\t",
                                           line("s", "story2", "c") + "\tfine"})));
}

// Each record knows only its own rows, yet all write to one file. A save must keep what other
// records have saved since this one was loaded, and the place of every row.
void TestWriteBack::severalSubjectsKeepEveryRowInPlace()
{
    const QString file = writeFile(
        path(QStringLiteral("group.dat")),
        crlf({header, line("a", "story1", "a1"), line("b", "story1", "b1"),
              line("a", "practice", "a2"), line("", "story1", "n1"), line("b", "story2", "b2")}));

    loaded(file, QStringLiteral("a")).setValue(0, note, QStringLiteral("note a"));
    QCOMPARE(readFile(file),
             crlf({header + "\tnote", line("a", "story1", "a1") + "\tnote a",
                   line("b", "story1", "b1") + "\t", line("a", "practice", "a2") + "\t",
                   line("", "story1", "n1") + "\t", line("b", "story2", "b2") + "\t"}));

    // b was loaded before the note column existed.
    loaded(file, QStringLiteral("b")).setValue(1, response, QStringLiteral("b2 edited"));
    // The row without a subject is a record too, found under an empty id.
    loaded(file, QString()).setValue(0, note, QStringLiteral("note n"));
    loaded(file, QStringLiteral("b")).setValue(0, note, QStringLiteral("note b"));
    // Compared once after three saves, so a save that undid an earlier one would show here.
    QCOMPARE(
        readFile(file),
        crlf({header + "\tnote", line("a", "story1", "a1") + "\tnote a",
              line("b", "story1", "b1") + "\tnote b", line("a", "practice", "a2") + "\t",
              line("", "story1", "n1") + "\tnote n", line("b", "story2", "b2 edited") + "\t"}));
}

// A large file's unchanged lines are copied in parts of several megabytes;
// every byte of them arrives, and so do the edits between and after the parts.
void TestWriteBack::largeFileIsCopiedWholeAroundItsEdits()
{
    // 20000 rows of a little over 1000 bytes make about 20 MB between the two rows of s, enough
    // for several parts. The number at the start of each response makes a lost, doubled or swapped
    // row visible.
    QByteArrayList others;
    const QByteArray long_ = QByteArray(1000, 'x');
    for (int i = 0; i < 20000; ++i)
        others.append(line("t", "practice", QByteArray::number(i) + long_));
    const auto content = [&](const QByteArray &first, const QByteArray &last) {
        return crlf(
            {header, line("s", "story1", first), others.join("\r\n"), line("s", "story2", last)});
    };
    const QString file = writeFile(path(QStringLiteral("large.dat")), content("first", "last"));

    SubjectFile &record = loaded(file, QStringLiteral("s"));
    record.setValue(1, response, QStringLiteral("last edited"));
    QCOMPARE(readFile(file), content("first", "last edited"));
    // The second save finds its lines where the first one laid them out.
    record.setValue(0, response, QStringLiteral("first edited"));
    // The edit before made the first row 7 bytes longer, so the last row now starts 7 bytes later.
    // This save finds it only if the remembered positions moved along.
    record.setValue(1, response, QStringLiteral("last"));
    QCOMPARE(readFile(file), content("first edited", "last"));
}

// No other subject can hold a value in the column, so removeField() takes it out of the record's
// header at once and the next save takes it out of the file.
void TestWriteBack::removeFieldOfSingleSubjectFile()
{
    const QByteArrayList lines = {header, line("s", "story1", "a"), line("s", "story2", "b")};
    const QString file =
        writeFile(path(QStringLiteral("single.dat")),
                  crlf({header + "\tscored", lines.at(1) + "\ttrue", lines.at(2) + "\t"}));
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    record.removeField(scored);
    QCOMPARE(record.header, QString::fromLatin1(header).split('\t'));
    QCOMPARE(record.fieldIndex(scored), -1);
    record.save();
    QCOMPARE(readFile(file), crlf(lines));
}

// The column belongs to all subjects of the file. It may leave only when no row of any of them has
// a value in it.
void TestWriteBack::removeFieldOfSeveralSubjects()
{
    const QByteArray a = line("a", "story1", "a1");
    const QByteArray b = line("b", "story1", "b1");
    const QString file = writeFile(path(QStringLiteral("scored.dat")),
                                   crlf({header + "\tscored", a + "\ttrue", b + "\ttrue"}));
    SubjectFile &first = loaded(file, QStringLiteral("a"));
    // One load has filled both records, so this call only looks up and the reference in first
    // stays valid.
    SubjectFile &second = loaded(file, QStringLiteral("b"));

    // a still holds a value: b's cells are cleared and the column stays.
    second.removeField(scored);
    QCOMPARE(second.value(0, scored), QString());
    QVERIFY(second.fieldIndex(scored) != -1);
    second.save();
    QCOMPARE(readFile(file), crlf({header + "\tscored", a + "\ttrue", b + "\t"}));

    // No row keeps a value any more: the column leaves the file.
    first.removeField(scored);
    QCOMPARE(first.fieldIndex(scored), -1);
    first.save();
    QCOMPARE(readFile(file), crlf({header, a, b}));

    // b's empty column does not bring it back, a value does.
    second.setValue(0, response, QStringLiteral("b2"));
    QCOMPARE(readFile(file), crlf({header, a, line("b", "story1", "b2")}));
    // The column returns at the end of the header, and a's row gets an empty cell for it although
    // a is not being edited.
    second.setValue(0, scored, QStringLiteral("true"));
    QCOMPARE(readFile(file),
             crlf({header + "\tscored", a + "\t", line("b", "story1", "b2") + "\ttrue"}));
}

// A tab or line end inside a cell would shift the columns or split the row at the next load. CR LF
// turns into one blank, not two.
void TestWriteBack::rowBreakingCharactersBecomeBlanks()
{
    const QString file =
        writeFile(path(QStringLiteral("tabs.dat")),
                  crlf({header, line("s", "story1", "x"), line("s", "story2", "y")}));
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    record.setValue(0, response, QStringLiteral("one\ttwo\r\nthree"));
    // Writes straight into the cell, past setValue(), so here save() itself has to replace the
    // line end. Index 7 is the response column.
    record.storyForWrite(1)[7] = QStringLiteral("four\nfive");
    record.save();
    QCOMPARE(readFile(file), crlf({header, line("s", "story1", "one two three"),
                                   line("s", "story2", "four five")}));
    // The record is changed as well, so memory and file agree.
    QCOMPARE(record.value(0, response), QStringLiteral("one two three"));
}

// The folder stays writable, so the file could still be replaced by a new one. The save must
// respect the file's own permissions and refuse.
void TestWriteBack::readOnlyFileIsLeftUntouched()
{
    if (runsAsRoot())
        QSKIP("root may write a read-only file");
    const QByteArray before = crlf({header, line("s", "story1", "x")});
    const QString file = writeFile(path(QStringLiteral("locked.dat")), before);
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);
    QSignalSpy succeeded(&services.saves, &SaveStatus::saveSucceeded);

    expectFailureWarning();
    record.setValue(0, response, QStringLiteral("kept in memory"));
    QCOMPARE(readFile(file), before);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(0).toString(), file);
    // The failed save must not have loosened the permissions either.
    QCOMPARE(modeOf(file), QFileDevice::ReadOwner);

    // The next good save writes everything and clears the failure.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    record.save();
    QCOMPARE(readFile(file), crlf({header, line("s", "story1", "kept in memory")}));
    // The spy has watched from before the failed save, so a count of one also shows that the
    // failure was not reported as a success.
    QCOMPARE(succeeded.size(), 1);
    QVERIFY(services.saves.lastFailure(file).isEmpty());
}

// A save may only update a file that is still there; creating it anew would bring back data
// someone has removed or moved.
void TestWriteBack::missingFileIsNotCreated_data()
{
    QTest::addColumn<bool>("replaceByFolder");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by a folder") << true;
}

void TestWriteBack::missingFileIsNotCreated()
{
    QFETCH(bool, replaceByFolder);
    const QString file =
        writeFile(path(QStringLiteral("gone.dat")), crlf({header, line("s", "story1", "x")}));
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    QVERIFY(QFile::remove(file));
    if (replaceByFolder)
        QVERIFY(QDir().mkdir(file));
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);

    expectFailureWarning();
    record.setValue(0, response, QStringLiteral("y"));
    QCOMPARE(failed.size(), 1);
    QVERIFY(!services.saves.lastFailure(file).isEmpty());
    // Without a replacement neither a folder nor a file may exist; with one, the folder must still
    // be there.
    QCOMPARE(QFileInfo(file).isDir(), replaceByFolder);
    QCOMPARE(QFileInfo::exists(file), replaceByFolder);
    // No file at all is left, so an abandoned temporary file would be noticed too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestWriteBack::fileChangedByAnotherProgramIsNotOverwritten_data()
{
    QTest::addColumn<bool>("sameSizeAndTime");
    QTest::newRow("another size") << false;
    QTest::newRow("same size within the same whole second") << true;
}

// Stands in for two programs with the same file open: the save must notice that the content is no
// longer what was loaded and refuse, or the other program's work would be lost.
void TestWriteBack::fileChangedByAnotherProgramIsNotOverwritten()
{
    QFETCH(bool, sameSizeAndTime);
    const QString file =
        writeFile(path(QStringLiteral("shared.dat")), crlf({header, line("s", "story1", "ours")}));
    const QDateTime wholeSecond = wholeSecondAgo();
    // Set before loading, so that the file can later be given the very time it had when it was
    // loaded.
    setModified(file, wholeSecond);
    SubjectFile &record = loaded(file, QStringLiteral("s"));

    // "them" is as long as "ours", 4 bytes, so with the time set back neither size nor time gives
    // the change away. "their text" differs in size already.
    const QByteArray theirs =
        crlf({header, line("s", "story1", sameSizeAndTime ? "them" : "their text")});
    writeFile(file, theirs);
    if (sameSizeAndTime)
        setModified(file, wholeSecond);
    QSignalSpy failed(&services.saves, &SaveStatus::saveFailed);

    expectFailureWarning();
    record.setValue(0, response, QStringLiteral("mine"));
    QCOMPARE(readFile(file), theirs);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().at(1).toString().contains(QStringLiteral("changed on disk")),
             qPrintable(failed.first().at(1).toString()));
    QCOMPARE(record.value(0, response), QStringLiteral("mine"));
}

// The counterpart to the refused saves above: a file time without milliseconds alone is no reason
// to refuse. The second edit also shows that the record does not take its own first save for a
// foreign change.
void TestWriteBack::wholeSecondTimesStillSave()
{
    const QString file =
        writeFile(path(QStringLiteral("coarse.dat")), crlf({header, line("s", "story1", "x")}));
    setModified(file, wholeSecondAgo());
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    record.setValue(0, response, QStringLiteral("one"));
    record.setValue(0, response, QStringLiteral("two"));
    QCOMPARE(readFile(file), crlf({header, line("s", "story1", "two")}));
    QVERIFY(services.saves.lastFailure(file).isEmpty());
}

// A save that goes through a temporary file next to the original cannot work here. The file itself
// is still writable, so it is written directly and no failure is reported.
void TestWriteBack::folderThatRefusesTemporaryFilesIsWrittenInPlace()
{
    if (runsAsRoot())
        QSKIP("root may write into a read-only folder");
    const QString file =
        writeFile(path(QStringLiteral("inplace.dat")), crlf({header, line("s", "story1", "x")}));
    SubjectFile &record = loaded(file, QStringLiteral("s"));
    // Only the write permission goes, after the file has been created and loaded. The execute bit
    // has to stay, since without it no file in the folder could be opened.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    record.setValue(0, response, QStringLiteral("in place"));
    QCOMPARE(readFile(file), crlf({header, line("s", "story1", "in place")}));
    QVERIFY(services.saves.lastFailure(file).isEmpty());
}

// If a save puts a new file in place of the old one, the new one must take over the old mode. The
// group's read permission is the bit most easily lost that way.
void TestWriteBack::permissionsAreKept()
{
    const QString file =
        writeFile(path(QStringLiteral("mode.dat")), crlf({header, line("s", "story1", "x")}));
    const QFileDevice::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(file, mode));
    loaded(file, QStringLiteral("s")).setValue(0, response, QStringLiteral("y"));
    QCOMPARE(readFile(file), crlf({header, line("s", "story1", "y")}));
    QCOMPARE(modeOf(file), mode);
}

// A record built by hand was never matched with rows of the file. Saving it could drop the row of
// t, which it knows nothing about, so the save must be refused.
void TestWriteBack::recordNotLoadedFromItsFileWritesNothing()
{
    const QByteArray before = crlf({header, line("s", "story1", "x"), line("t", "story1", "y")});
    const QString file = writeFile(path(QStringLiteral("scratch.dat")), before);
    SubjectFile record(QString::fromLatin1(header).split('\t'),
                       QString::fromLatin1(line("s", "story1", "x")).split('\t'), file);
    // Connected by hand, since no load has done it; the failure has to reach the services to be
    // checked below.
    record.saveStatus = &services.saves;
    expectFailureWarning();
    record.setValue(0, response, QStringLiteral("z"));
    QCOMPARE(readFile(file), before);
    QVERIFY(!services.saves.lastFailure(file).isEmpty());
}

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestWriteBack)
#include "tst_writeback.moc"
