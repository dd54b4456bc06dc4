#include "core/data/subjectfile.h"
#include "core/export/clipboardtext.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "datafiletesting.h"
#include "support/storyfixtures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Table = QList<QStringList>;

class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void subjectBlocks_data();
    void subjectBlocks();
    void subjectsInGivenOrder();
    void loadedFileWithoutNoteField();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

namespace {

const QStringList requiredHeader = {
    QStringLiteral("date"),      QStringLiteral("time"),     QStringLiteral("subject"),
    QStringLiteral("blocknum"),  QStringLiteral("trialnum"), QStringLiteral("blockcode"),
    QStringLiteral("trialcode"), QStringLiteral("response"),
};

// A record built in memory: rows are given as the values of header's fields.
SubjectFile record(const QString &filePath, const QStringList &header, const Table &rows)
{
    SubjectFile subject(header, rows.value(0), filePath);
    for (qsizetype i = 1; i < rows.size(); ++i)
        subject.rows << rows.at(i);
    return subject;
}

QStringList row(const QString &subject, const QString &trialcode, const QString &response)
{
    return {QStringLiteral("3/5/2011"), QStringLiteral("10:22:31"), subject,   QStringLiteral("3"),
            QStringLiteral("1"),        QStringLiteral("stories"),  trialcode, response};
}

QStringList withNote(QStringList values, const QString &note)
{
    values << note;
    return values;
}

} // namespace

void TestClipboardText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_settings = std::make_unique<AppSettings>(m_dir.filePath(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
}

void TestClipboardText::subjectBlocks_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Table>("rows");
    QTest::addColumn<QString>("expected");

    const QStringList noteHeader = QStringList(requiredHeader) << QStringLiteral("note");

    QTest::newRow("two stories, the first with a note")
        << noteHeader
        << Table{withNote(row("17", "story1", "He took the boat and went home."),
                          "check the ending"),
                 withNote(row("17", "story2", "She was not sure what to do."), "")}
        << QStringLiteral("#response: s017.dat/17/story1\n"
                          "#note: check the ending\n"
                          "He took the boat and went home.\n"
                          "\n"
                          "#response: s017.dat/17/story2\n"
                          "She was not sure what to do.\n"
                          "\n");
    QTest::newRow("rows that are no stories are left out")
        << requiredHeader
        << Table{row("17", "instructions", "ok"), row("17", "story1", "A tale."),
                 row("17", "practice", "")}
        << QStringLiteral("#response: s017.dat/17/story1\nA tale.\n\n");
    QTest::newRow("note of blanks only gives no note line")
        << noteHeader << Table{withNote(row("17", "story1", "A tale."), "   ")}
        << QStringLiteral("#response: s017.dat/17/story1\nA tale.\n\n");
    QTest::newRow("note is trimmed, response is not")
        << noteHeader << Table{withNote(row("17", "story1", "  A tale. "), "  see here ")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: see here\n  A tale. \n\n");
    QTest::newRow("empty response")
        << noteHeader << Table{withNote(row("17", "story1", ""), "x")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: x\n\n\n");
    QTest::newRow("subject and trialcode written unchanged")
        << requiredHeader << Table{row("", "story/a", "A tale.")}
        << QStringLiteral("#response: s017.dat//story/a\nA tale.\n\n");
    QTest::newRow("file without response field")
        << (QStringList(requiredHeader.mid(0, 7)) << QStringLiteral("note"))
        << Table{row("17", "story1", "a note")}
        << QStringLiteral("#response: s017.dat/17/story1\n#note: a note\n\n\n");
    QTest::newRow("no stories") << requiredHeader << Table{row("17", "practice", "x")} << QString();
}

void TestClipboardText::subjectBlocks()
{
    QFETCH(QStringList, header);
    QFETCH(Table, rows);
    QFETCH(QString, expected);

    const SubjectFile subject = record(QStringLiteral("/data/run 1/s017.dat"), header, rows);
    QString text = QStringLiteral("kept|");
    ClipboardText::appendSubjectBlocks(text, subject);
    QCOMPARE(text, QStringLiteral("kept|") + expected);
}

void TestClipboardText::subjectsInGivenOrder()
{
    const SubjectFile first =
        record(QStringLiteral("/data/b.dat"), requiredHeader, {row("9", "story1", "Nine.")});
    const SubjectFile second =
        record(QStringLiteral("/data/a.dat"), requiredHeader, {row("10", "story1", "Ten.")});

    QCOMPARE(ClipboardText::forSubjects({&first, &second}),
             QStringLiteral("#response: b.dat/9/story1\nNine.\n\n"
                            "#response: a.dat/10/story1\nTen.\n\n"));
    QCOMPARE(ClipboardText::forSubjects({}), QString());
}

// The cells come from the file's bytes: a field the header lacks is empty
// there too, and never another field of the row.
void TestClipboardText::loadedFileWithoutNoteField()
{
    using namespace DataFileTesting;
    const QString path =
        writeFile(m_dir.filePath(QStringLiteral("s1.dat")),
                  header + "\n" + line("1", "story1", "A tale.") + "\n" +
                      line("1", "practice", "x") + "\n" + line("1", "story2", "Another."));
    SubjectMap subjects;
    QVERIFY(load(path, subjects));
    QCOMPARE(subjects.size(), 1);

    QCOMPARE(ClipboardText::forSubjects({&subjects.first()}),
             QStringLiteral("#response: s1.dat/1/story1\nA tale.\n\n"
                            "#response: s1.dat/1/story2\nAnother.\n\n"));
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
