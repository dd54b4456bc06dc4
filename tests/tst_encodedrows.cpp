#include "core/data/subjectfile.h"
#include "datafiletesting.h"

#include <QTest>

using namespace DataFileTesting;

// Loads a file of two subjects in each supported encoding and line end,
// edits a story of one subject, then adds a column through the other, and
// compares the saved bytes with bytes written out by hand: the rows nobody
// edited keep theirs, the edited ones are written in the file's encoding.
class TestEncodedRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editsKeepTheEncodingAndTheOtherBytes_data();
    void editsKeepTheEncodingAndTheOtherBytes();

private:
    // Before whatever holds loaded files, which report to it.
    LoadServices services;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultFilterSettings> m_settings;
};

namespace {

const QString edit = QStringLiteral("Grüße “€”");

// The file's lines: the header, then the rows of subjects s and t; first and
// other are the responses of the first stories of s and t.
QByteArrayList linesBefore(const QByteArray &first, const QByteArray &other)
{
    return {header, line("s", "story1", first), line("t", "story1", other),
            line("s", "practice", ""), line("s", "story2", "old")};
}

// The same lines once s's second story says edited and t's first story has
// the note "n" in a new last column.
QByteArrayList linesAfter(const QByteArray &first, const QByteArray &other,
                          const QByteArray &edited)
{
    return {header + "\tnote", line("s", "story1", first) + "\t",
            line("t", "story1", other) + "\tn", line("s", "practice", "") + "\t",
            line("s", "story2", edited) + "\t"};
}

QByteArray utf16Lines(const QByteArrayList &lines, const QByteArray &lineEnd,
                      QSysInfo::Endian order)
{
    const QByteArray mark = order == QSysInfo::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    return mark + utf16(QString::fromUtf8(lines.join(lineEnd)), order);
}

} // namespace

void TestEncodedRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<DefaultFilterSettings>();
}

void TestEncodedRows::editsKeepTheEncodingAndTheOtherBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("other");

    // "Grüße", "“€”" and a character outside the first plane, in UTF-8.
    const QByteArray umlauts = "Gr\xC3\xBC\xC3\x9F"
                               "e";
    const QByteArray quotes = "\xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D \xF0\x9D\x84\x9E";
    const QByteArray edited = "Gr\xC3\xBC\xC3\x9F"
                              "e \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D";
    const QString first = QString::fromUtf8(umlauts);
    const QString other = QString::fromUtf8(quotes);

    QTest::newRow("UTF-8, CR LF") << linesBefore(umlauts, quotes).join("\r\n")
                                  << linesAfter(umlauts, quotes, edited).join("\r\n") << first
                                  << other;
    QTest::newRow("UTF-8, LF and a line end after the last row")
        << linesBefore(umlauts, quotes).join("\n") + "\n"
        << linesAfter(umlauts, quotes, edited).join("\r\n") << first << other;
    QTest::newRow("UTF-8, mixed line ends")
        << header + "\n" + linesBefore(umlauts, quotes).mid(1).join("\r\n") + "\r\n"
        << linesAfter(umlauts, quotes, edited).join("\r\n") << first << other;
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + linesBefore(umlauts, quotes).join("\r\n")
        << "\xEF\xBB\xBF" + linesAfter(umlauts, quotes, edited).join("\r\n") << first << other;
    // A NUL and a CR that no LF follows are text of their field.
    const QByteArray controls("a\rb\0c\r", 6);
    QTest::newRow("UTF-8, NUL and lone CRs in a field")
        << linesBefore(controls, quotes).join("\r\n")
        << linesAfter(controls, quotes, edited).join("\r\n") << QString::fromUtf8(controls)
        << other;

    for (const QSysInfo::Endian order : {QSysInfo::LittleEndian, QSysInfo::BigEndian}) {
        const char *name = order == QSysInfo::LittleEndian ? "UTF-16 LE" : "UTF-16 BE";
        QTest::newRow(name) << utf16Lines(linesBefore(umlauts, quotes), "\r\n", order)
                            << utf16Lines(linesAfter(umlauts, quotes, edited), "\r\n", order)
                            << first << other;
        QTest::newRow(qPrintable(QStringLiteral("%1, LF").arg(QLatin1String(name))))
            << utf16Lines(linesBefore(umlauts, quotes), "\n", order)
            << utf16Lines(linesAfter(umlauts, quotes, edited), "\r\n", order) << first << other;
    }

    // Windows-1252: "Grüße" and "“€”" one byte per character.
    QTest::newRow("Windows-1252") << linesBefore("Gr\xFC\xDF"
                                                 "e",
                                                 "\x93\x80\x94")
                                         .join("\r\n")
                                  << linesAfter("Gr\xFC\xDF"
                                                "e",
                                                "\x93\x80\x94",
                                                "Gr\xFC\xDF"
                                                "e \x93\x80\x94")
                                         .join("\r\n")
                                  << first << QStringLiteral("“€”");
    // Bytes that are no UTF-8 (an overlong NUL, a lone surrogate, the five
    // bytes the code page leaves unassigned, 0xFF) stay as they were.
    const QByteArray notUtf8 = "\xC0\x80 \xED\xA0\x80 \x81\x8D\x8F\x90\x9D \xFF";
    QTest::newRow("bytes that are not UTF-8")
        << linesBefore("Gr\xFC\xDF"
                       "e",
                       notUtf8)
               .join("\r\n")
        << linesAfter("Gr\xFC\xDF"
                      "e",
                      notUtf8,
                      "Gr\xFC\xDF"
                      "e \x93\x80\x94")
               .join("\r\n")
        << first
        << QStringLiteral("\u00C0\u20AC \u00ED\u00A0\u20AC \u0081\u008D\u008F\u0090\u009D \u00FF");
}

void TestEncodedRows::editsKeepTheEncodingAndTheOtherBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, first);
    QFETCH(QString, other);

    const QString file = writeFile(m_dir->filePath(QStringLiteral("rows.dat")), before);
    SubjectMap subjects;
    QVERIFY(load(services.context(), file, subjects));
    QCOMPARE(subjects.size(), 2);
    SubjectFile &s = subjects[{QStringLiteral("s"), QStringLiteral("rows.dat")}];
    SubjectFile &t = subjects[{QStringLiteral("t"), QStringLiteral("rows.dat")}];
    QCOMPARE(s.value(0, QStringLiteral("response")), first);
    QCOMPARE(t.value(0, QStringLiteral("response")), other);

    s.setValue(1, QStringLiteral("response"), edit);
    t.setValue(0, QStringLiteral("note"), QStringLiteral("n"));
    QCOMPARE(readFile(file), after);

    // A second edit of s writes on top of the first save.
    s.setValue(1, QStringLiteral("response"), QStringLiteral("old"));
    s.setValue(1, QStringLiteral("response"), edit);
    QCOMPARE(readFile(file), after);

    SubjectMap reloaded;
    QVERIFY(load(services.context(), file, reloaded));
    const SubjectFile again = reloaded.value({QStringLiteral("s"), QStringLiteral("rows.dat")});
    QCOMPARE(again.value(0, QStringLiteral("response")), first);
    QCOMPARE(again.value(1, QStringLiteral("response")), edit);
    QCOMPARE(reloaded.value({QStringLiteral("t"), QStringLiteral("rows.dat")})
                 .value(0, QStringLiteral("note")),
             QStringLiteral("n"));
}

QTEST_GUILESS_MAIN(TestEncodedRows)
#include "tst_encodedrows.moc"
