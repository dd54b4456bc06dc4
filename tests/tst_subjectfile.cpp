/*
 * Checks how SubjectFile finds fields by name, picks the rows that are stories by a filter on one
 * field, and reads, searches and changes them. A story index counts only the rows the filter lets
 * through, so it differs from the row number as soon as a practice trial comes first. Rows and
 * header are public and changed directly here, often between two calls, because the stories must
 * follow such changes at the next call. Most records come from recordOf(), whose padding of extra
 * fields some expectations depend on.
 */
#include "core/data/subjectfile.h"
#include "datafiletesting.h"

#include <QTest>

using namespace DataFileTesting;

class TestSubjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void subjectIdNeedsRequiredFields();
    void fieldIndex_data();
    void fieldIndex();
    void fieldIndexTakesLettersAsTheExpressionDoes_data();
    void fieldIndexTakesLettersAsTheExpressionDoes();
    void storyFilter_data();
    void storyFilter();
    void filterChangeTakesEffectAtNextCall();
    void changedRowsTakeEffectAtNextCall();
    void lookupOutsideStoriesFindsEmptyRow();
    void storyForWriteChangesTheRow();
    void storyIndexOf();
    void value();
    void matches_data();
    void matches();
    void anyStoryMatches_data();
    void anyStoryMatches();
    void removeFieldOfScratchRecord();
    void scoredAndNotes_data();
    void scoredAndNotes();
    void noStoriesIsNeverScored();

private:
    std::unique_ptr<DefaultFilterSettings> m_settings;
};

namespace {

// The tests address cells by number: 2 is the subject, 6 the trialcode and 7 the response. Fields
// appended to this header start at 8.
const QStringList requiredHeader = {"date",     "time",      "subject",   "blocknum",
                                    "trialnum", "blockcode", "trialcode", "response"};

QStringList dataRow(const QString &trialcode, const QString &response = QString())
{
    return {"2024-05-01", "10:00:00", "s7", "1", "1", "stories", trialcode, response};
}

// A record of the required fields with one row per trialcode.
SubjectFile recordOf(const QStringList &trialcodes, const QStringList &header = requiredHeader)
{
    // The constructor takes the first row and the loop adds the rest. value(0) yields an empty
    // string for an empty list, so a record has at least one row.
    SubjectFile record(header, dataRow(trialcodes.value(0)), QStringLiteral("/data/s7.dat"));
    for (qsizetype i = 1; i < trialcodes.size(); ++i)
        record.rows.append(dataRow(trialcodes.at(i)));
    // Rows are made as long as the header, and each extra cell repeats the trialcode. That lets a
    // filter on an extra field pick the same stories as one on the trialcode. Tests that need
    // other values overwrite the cells.
    for (QStringList &row : record.rows) {
        while (row.size() < header.size())
            row.append(row.value(6));
    }
    return record;
}

QStringList storyTrialcodes(const SubjectFile &record)
{
    QStringList trialcodes;
    for (int i = 0; i < record.storyCount(); ++i)
        trialcodes.append(record.story(i).value(6));
    return trialcodes;
}

} // namespace

void TestSubjectFile::init()
{
    // Runs before each test function and each of its data rows, so a run starts with a new
    // settings object. Records that never call setStoryFilter() go by the default filter.
    m_settings = std::make_unique<DefaultFilterSettings>();
}

void TestSubjectFile::subjectIdNeedsRequiredFields()
{
    QCOMPARE(SubjectFile(requiredHeader, dataRow("story1"), QString()).subjectId,
             QStringLiteral("s7"));
    // Only the response is dropped. The subject is still in the header, yet the id stays empty,
    // because it is taken only when the required fields are complete.
    QStringList incomplete = requiredHeader;
    incomplete.removeLast();
    QVERIFY(SubjectFile(incomplete, dataRow("story1"), QString()).subjectId.isEmpty());
}

void TestSubjectFile::fieldIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    QTest::newRow("exact") << "trialcode" << 6;
    QTest::newRow("another letter case") << "Response" << 7;
    QTest::newRow("the whole name must match") << "resp" << -1;
    QTest::newRow("first of two equal names") << "subject" << 2;
    // The name is used as an expression, and the first field it matches wins: trialnum at 4 comes
    // before trialcode at 6.
    QTest::newRow("an expression") << "trial.*" << 4;
    QTest::newRow("empty name finds the empty name") << "" << 9;
}

void TestSubjectFile::fieldIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    SubjectFile record;
    // The second subject lands at 8 and the empty name at 9. The lookup of subject must still
    // answer 2.
    record.header = requiredHeader + QStringList{"subject", ""};
    QCOMPARE(record.fieldIndex(name), index);
}

// Letter by letter in lower case, as the expression takes them: the Kelvin
// sign is a k, while the dotted and the dotless I, the long s, the sharp s and
// full-width letters stay letters of their own.
void TestSubjectFile::fieldIndexTakesLettersAsTheExpressionDoes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("upper case") << QStringLiteral("TRIAL_CODE2") << QStringLiteral("trial_code2")
                                << true;
    QTest::newRow("Kelvin sign") << QStringLiteral("bloc\u212Anum") << QStringLiteral("blocknum")
                                 << true;
    QTest::newRow("capital I with dot")
        << QStringLiteral("tr\u0130alcode") << QStringLiteral("trialcode") << false;
    QTest::newRow("dotless i") << QStringLiteral("tr\u0131alcode") << QStringLiteral("trialcode")
                               << false;
    QTest::newRow("long s") << QStringLiteral("\u017Fubject") << QStringLiteral("subject") << false;
    QTest::newRow("sharp s") << QStringLiteral("gro\u00DF") << QStringLiteral("gross") << false;
    QTest::newRow("full-width letters")
        << QStringLiteral("\uFF4E\uFF4F\uFF54\uFF45") << QStringLiteral("note") << false;
    QTest::newRow("one letter more") << QStringLiteral("notes") << QStringLiteral("note") << false;
}

void TestSubjectFile::fieldIndexTakesLettersAsTheExpressionDoes()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(bool, found);
    SubjectFile record;
    // The entry sits at 1 behind a name that never matches, so a hit cannot be confused with an
    // answer that is simply the first field.
    record.header = QStringList{QStringLiteral("first"), entry};
    QCOMPARE(record.fieldIndex(name), found ? 1 : -1);
}

void TestSubjectFile::storyFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("regExp");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("stories");

    const QStringList trialcodes = {"story1", "practice", "story_b", "Story1", "prestory"};
    // The filter is an expression and not a wildcard: "stor" followed by any number of y, found
    // anywhere in the value. So prestory passes. Story1 does not, because values, unlike field
    // names, are compared with their letter case.
    QTest::newRow("default") << "trialcode"
                             << "story*" << requiredHeader
                             << QStringList{"story1", "story_b", "prestory"};
    QTest::newRow("field in another letter case")
        << "TrialCode"
        << "story*" << requiredHeader << QStringList{"story1", "story_b", "prestory"};
    QTest::newRow("empty expression takes every row") << "trialcode"
                                                      << "" << requiredHeader << trialcodes;
    QTest::newRow("anchored expression") << "trialcode"
                                         << "^story\\d$" << requiredHeader << QStringList{"story1"};
    // An expression that cannot be compiled yields no stories, whereas an empty one yields every
    // row.
    QTest::newRow("invalid expression") << "trialcode"
                                        << "story(" << requiredHeader << QStringList();
    // The empty expression would take every row, but without the field there is nothing to apply
    // it to, so no row is a story.
    QTest::newRow("field not in the header") << "nosuchfield"
                                             << "" << requiredHeader << QStringList();
    QTest::newRow("empty field without an empty name") << ""
                                                       << "" << requiredHeader << QStringList();
    // The empty name finds the ninth field, which recordOf() has filled with the trialcodes. Hence
    // the same three stories as with the default filter.
    QTest::newRow("empty field and a header ending in TAB")
        << ""
        << "story" << requiredHeader + QStringList{""}
        << QStringList{"story1", "story_b", "prestory"};
}

void TestSubjectFile::storyFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, regExp);
    QFETCH(QStringList, header);
    QFETCH(QStringList, stories);

    SubjectFile record = recordOf({"story1", "practice", "story_b", "Story1", "prestory"}, header);
    record.setStoryFilter({field, regExp});
    QCOMPARE(record.storyCount(), stories.size());
    QCOMPARE(storyTrialcodes(record), stories);
}

void TestSubjectFile::filterChangeTakesEffectAtNextCall()
{
    SubjectFile record = recordOf({"story1", "tale1", "story2"});
    // Counting before the filter changes matters: a result kept from this call would show up as a
    // wrong count after the next setStoryFilter().
    QCOMPARE(record.storyCount(), 2);
    record.setStoryFilter({SettingsKeys::rowFilterField.defaultValue, QStringLiteral("tale")});
    QCOMPARE(record.storyCount(), 1);
    QCOMPARE(record.story(0).value(6), QStringLiteral("tale1"));
    // The responses are all empty, so the same expression on another field finds nothing. A change
    // of the field alone must take effect too.
    record.setStoryFilter({QStringLiteral("response"), QStringLiteral("tale")});
    QCOMPARE(record.storyCount(), 0);
}

void TestSubjectFile::changedRowsTakeEffectAtNextCall()
{
    SubjectFile record = recordOf({"story1", "practice", "story2"});
    QCOMPARE(storyTrialcodes(record), (QStringList{"story1", "story2"}));

    record.rows.append(dataRow("story3"));
    QCOMPARE(storyTrialcodes(record), (QStringList{"story1", "story2", "story3"}));
    // Removes story1, which leaves practice, story2 and story3. Story 0 is now row 1.
    record.rows.removeAt(0);
    QCOMPARE(storyTrialcodes(record), (QStringList{"story2", "story3"}));

    // Writing the filter field itself takes the row out of the stories: story2 becomes warmup, and
    // story3 moves up to index 0, where the next call changes it.
    record.storyForWrite(0)[6] = QStringLiteral("warmup");
    QCOMPARE(storyTrialcodes(record), QStringList{"story3"});
    record.setValue(0, QStringLiteral("trialcode"), QStringLiteral("break"));
    QCOMPARE(record.storyCount(), 0);

    record.rows = {dataRow("story7"), dataRow("story8")};
    QCOMPARE(storyTrialcodes(record), (QStringList{"story7", "story8"}));
    // The copy is taken before the header changes. Renaming the filter field leaves the record
    // without stories, while the copy keeps its own header and both of its stories.
    const SubjectFile copy = record;
    record.header[6] = QStringLiteral("trial");
    record.header.append(QStringLiteral("extra"));
    QCOMPARE(record.storyCount(), 0);
    QCOMPARE(copy.storyCount(), 2);
}

void TestSubjectFile::lookupOutsideStoriesFindsEmptyRow()
{
    SubjectFile record = recordOf({"story1", "practice"});
    // 1 is a row number here but no story index, and 2 lies beyond the rows as well. Addresses are
    // compared because the lookup must return the shared empty row itself, not an equal one. An
    // index therefore has to be below storyCount() for a write to reach a story.
    for (const int i : {-1, 1, 2}) {
        QCOMPARE(&record.story(i), &record.emptyRow);
        QCOMPARE(&record.storyForWrite(i), &record.emptyRow);
    }
    QVERIFY(record.emptyRow.isEmpty());
}

void TestSubjectFile::storyForWriteChangesTheRow()
{
    SubjectFile record = recordOf({"practice", "story1", "story2"});
    // Story 1 is row 2, since the practice trial in row 0 is not counted. The change must be
    // visible both in rows and through value().
    record.storyForWrite(1)[7] = QStringLiteral("changed");
    QCOMPARE(record.rows.at(2).at(7), QStringLiteral("changed"));
    QCOMPARE(record.value(1, QStringLiteral("response")), QStringLiteral("changed"));
}

void TestSubjectFile::storyIndexOf()
{
    const SubjectFile record = recordOf({"story1", "practice", "story2", "story1"});
    const QString trialcode = QStringLiteral("trialcode");
    QCOMPARE(record.storyIndexOf(trialcode, QStringLiteral("story2")), 1);
    QCOMPARE(record.storyIndexOf(trialcode, QStringLiteral("story1")), 0);
    // The third argument is the story after which the search goes on: after 1 the next story1 is
    // story 2, and after 2 none is left. Passing in the last hit thus leads to the next one.
    QCOMPARE(record.storyIndexOf(trialcode, QStringLiteral("story1"), 1), 2);
    QCOMPARE(record.storyIndexOf(trialcode, QStringLiteral("story1"), 2), -1);
    QCOMPARE(record.storyIndexOf(trialcode, QStringLiteral("practice")), -1);
    // The header has no note field. A missing field reads as empty, so a search for an empty value
    // stops at the first story, and one for any other value finds nothing.
    QCOMPARE(record.storyIndexOf(QStringLiteral("note"), QString()), 0);
    QCOMPARE(record.storyIndexOf(QStringLiteral("note"), QStringLiteral("x")), -1);
}

void TestSubjectFile::value()
{
    const SubjectFile record = recordOf({"practice", "story1"});
    // Story 0 is the second row. A field missing from the header and an index past the stories
    // both give an empty string.
    QCOMPARE(record.value(0, QStringLiteral("TRIALCODE")), QStringLiteral("story1"));
    QCOMPARE(record.value(0, QStringLiteral("note")), QString());
    QCOMPARE(record.value(5, QStringLiteral("trialcode")), QString());
}

void TestSubjectFile::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("empty") << "" << true;
    // Text of blanks alone counts as no search and matches, but blanks around other text are
    // searched as typed.
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("in the response") << "SCHOOL" << true;
    QTest::newRow("in the note") << "later" << true;
    QTest::newRow("in the trialcode") << "ory1" << true;
    QTest::newRow("only in the subject") << "S7" << true;
    QTest::newRow("leading blank is searched") << " school" << true;
    // The response begins with "went", so no blank stands before it. The fields are searched one
    // by one and not joined by blanks, or the end of another field could supply one.
    QTest::newRow("leading blank that is not there") << " went" << false;
    QTest::newRow("nowhere") << "holiday" << false;
}

void TestSubjectFile::matches()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    SubjectFile record(requiredHeader + QStringList{"note"},
                       dataRow("story1", "went to school") + QStringList{"check later"}, QString());
    QCOMPARE(record.matches(0, text), found);
}

void TestSubjectFile::anyStoryMatches_data()
{
    QTest::addColumn<QStringList>("trialcodes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    const QStringList trialcodes = {"practice", "story1", "story2"};
    QTest::newRow("in the first story") << trialcodes << "story1" << true;
    QTest::newRow("in a later story") << trialcodes << "STORY2" << true;
    // Row 0 holds the text in its trialcode and in the padded note, but the filter leaves it out,
    // so it must not be found.
    QTest::newRow("only in a row that is no story") << trialcodes << "practice" << false;
    QTest::newRow("in the subject of every row") << trialcodes << "s7" << true;
    QTest::newRow("nowhere") << trialcodes << "holiday" << false;
    QTest::newRow("blanks only") << trialcodes << "  " << true;
    // Blanks match whatever story there is, but at least one story must exist.
    QTest::newRow("blanks only, no story") << QStringList{"practice"} << "  " << false;
}

void TestSubjectFile::anyStoryMatches()
{
    QFETCH(QStringList, trialcodes);
    QFETCH(QString, text);
    QFETCH(bool, found);
    const SubjectFile record = recordOf(trialcodes, requiredHeader + QStringList{"note"});
    QCOMPARE(record.anyStoryMatches(text), found);
}

void TestSubjectFile::removeFieldOfScratchRecord()
{
    SubjectFile record = recordOf({"story1", "practice"}, requiredHeader + QStringList{"scored"});
    // The name is matched without regard to letter case, and the cell goes from every row along
    // with the header entry, so rows and header stay aligned.
    record.removeField(QStringLiteral("Scored"));
    QCOMPARE(record.header, requiredHeader);
    QCOMPARE(record.rows, (QList<QStringList>{dataRow("story1"), dataRow("practice")}));
    // Removing a field that is no longer there changes nothing.
    record.removeField(QStringLiteral("scored"));
    QCOMPARE(record.header, requiredHeader);
}

void TestSubjectFile::scoredAndNotes_data()
{
    QTest::addColumn<QStringList>("scored");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<bool>("isScored");
    QTest::addColumn<QList<bool>>("hasNote");

    // Rows: a practice trial, then two stories.
    QTest::newRow("nothing marked")
        << QStringList{"", "", ""} << QStringList{"", "", ""} << false << QList<bool>{false, false};
    // The note on the practice trial belongs to no story and shows up nowhere: hasNote(0) reads
    // the empty note of row 1, hasNote(1) the "why?" of row 2.
    QTest::newRow("first story scored")
        << QStringList{"", "true", ""} << QStringList{"x", "", "why?"} << true
        << QList<bool>{false, true};
    // Marks on the practice trial and on the second story do not make the record scored; the first
    // story decides. A note of a single blank is still a note.
    QTest::newRow("only the first story counts")
        << QStringList{"true", "", "true"} << QStringList{"", " ", ""} << false
        << QList<bool>{true, false};
    // The mark must be exactly "true"; unlike field names, it is compared with its letter case.
    QTest::newRow("other letter case") << QStringList{"", "True", ""} << QStringList{"", "", ""}
                                       << false << QList<bool>{false, false};
}

void TestSubjectFile::scoredAndNotes()
{
    QFETCH(QStringList, scored);
    QFETCH(QStringList, notes);
    QFETCH(bool, isScored);
    QFETCH(QList<bool>, hasNote);

    SubjectFile record =
        recordOf({"practice", "story1", "story2"}, requiredHeader + QStringList{"scored", "note"});
    // Cells 8 and 9 are the scored and note fields, which recordOf() had filled with the
    // trialcodes.
    for (int row = 0; row < 3; ++row) {
        record.rows[row][8] = scored.at(row);
        record.rows[row][9] = notes.at(row);
    }
    QCOMPARE(record.isScored(), isScored);
    QCOMPARE(QList<bool>({record.hasNote(0), record.hasNote(1)}), hasNote);
    QCOMPARE(record.hasAnyNote(), hasNote.contains(true));
}

void TestSubjectFile::noStoriesIsNeverScored()
{
    SubjectFile record = recordOf({"practice"}, requiredHeader + QStringList{"scored"});
    // The mark stands in the only row, which is no story, so isScored() has no first story to read
    // it from.
    record.rows[0][8] = QStringLiteral("true");
    QVERIFY(!record.isScored());
    QVERIFY(!record.hasAnyNote());
}

QTEST_GUILESS_MAIN(TestSubjectFile)
#include "tst_subjectfile.moc"
