/*
 * Checks how FileEncoding recognises the encoding of a file from its bytes and converts between
 * bytes and text. Detection prefers UTF-8 or UTF-16 when the bytes bear it out and otherwise falls
 * back to Windows-1252, which must take any byte. The remaining tests check that nothing is lost
 * between decode and encode, and that encode reports a character it cannot write instead of
 * replacing it. Tables carry the kind as an int, which the tests cast to or from
 * FileEncoding::Kind.
 */
#include "core/data/fileencoding.h"

#include <QTest>

class TestFileEncoding : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void windows1252HoldsEveryByte();
    void windows1252Characters_data();
    void windows1252Characters();
    void unencodableCharacterIsNamed_data();
    void unencodableCharacterIsNamed();
    void decodingGivesBackWhatWasEncoded_data();
    void decodingGivesBackWhatWasEncoded();
};

void TestFileEncoding::detect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");

    QTest::newRow("empty") << QByteArray() << int(FileEncoding::Utf8);
    QTest::newRow("ASCII") << QByteArray("a\tb\r\n") << int(FileEncoding::Utf8);
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA4") << int(FileEncoding::Utf8);
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "a")
                                     << int(FileEncoding::Utf8WithByteOrderMark);
    // The mark alone does not decide: 0xE4 opens a three-byte sequence that never comes, so the
    // whole is not valid UTF-8.
    QTest::newRow("mark before bytes that are not UTF-8")
        << QByteArray("\xEF\xBB\xBF\xE4") << int(FileEncoding::Windows1252);
    // The length is given because the text holds a zero byte, at which QByteArray would otherwise
    // stop. The literal is split because a hex escape takes every hex digit that follows, and
    // \xFEa would be read as one escape.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "a\0",
                                             4)
                               << int(FileEncoding::Utf16LittleEndian);
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a", 4) << int(FileEncoding::Utf16BigEndian);
    // UTF-16 is made of two-byte units, so three bytes cannot be UTF-16 even behind a valid mark.
    QTest::newRow("UTF-16 mark with an odd byte count") << QByteArray("\xFF\xFE"
                                                                      "a",
                                                                      3)
                                                        << int(FileEncoding::Windows1252);
    QTest::newRow("Latin-1 letter") << QByteArray("\xE4") << int(FileEncoding::Windows1252);
    // C0 80 is a two-byte spelling of U+0000, and ED A0 80 in the next row spells the surrogate
    // U+D800. UTF-8 forbids both, so a lenient decoder would fail these rows.
    QTest::newRow("overlong sequence") << QByteArray("\xC0\x80") << int(FileEncoding::Windows1252);
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << int(FileEncoding::Windows1252);
}

void TestFileEncoding::detect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QCOMPARE(int(FileEncoding::detect(bytes).kind()), kind);
}

// Since detection falls back to this encoding, all 256 bytes must become one character each and
// come back as the same byte; otherwise saving a file could change bytes that nobody edited.
void TestFileEncoding::windows1252HoldsEveryByte()
{
    const FileEncoding encoding(FileEncoding::Windows1252);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const QByteArray bytes(1, char(byte));
        const QString text = encoding.decode(bytes);
        QCOMPARE(text.size(), 1);
        QString failure;
        QCOMPARE(encoding.encode(text, &failure), bytes);
        QVERIFY(failure.isEmpty());
    }
}

void TestFileEncoding::windows1252Characters_data()
{
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("character");

    QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("€");
    // Windows-1252 assigns no character to 0x81 or 0x9D. They decode to the control character of
    // the same number, which lets them be encoded back to the same byte.
    QTest::newRow("unassigned 0x81") << QByteArray("\x81") << QStringLiteral("\u0081");
    QTest::newRow("opening quote") << QByteArray("\x93") << QStringLiteral("“");
    QTest::newRow("unassigned 0x9D") << QByteArray("\x9D") << QStringLiteral("\u009D");
    QTest::newRow("Y with diaeresis") << QByteArray("\x9F") << QStringLiteral("Ÿ");
    QTest::newRow("no-break space") << QByteArray("\xA0") << QStringLiteral("\u00A0");
    QTest::newRow("a with diaeresis") << QByteArray("\xE4") << QStringLiteral("ä");
}

void TestFileEncoding::windows1252Characters()
{
    QFETCH(QByteArray, byte);
    QFETCH(QString, character);
    QCOMPARE(FileEncoding(FileEncoding::Windows1252).decode(byte), character);
}

void TestFileEncoding::unencodableCharacterIsNamed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");

    QTest::newRow("outside the code page")
        << int(FileEncoding::Windows1252) << QStringLiteral("abc ő") << QStringLiteral("U+0151");
    // Byte 0x80 is the euro sign here, so U+0080 has no byte left, unlike U+0081, which stands for
    // the unassigned byte 0x81.
    QTest::newRow("C1 control the code page uses otherwise")
        << int(FileEncoding::Windows1252) << QStringLiteral("\u0080") << QStringLiteral("U+0080");
    // A lone surrogate is no character, and UTF-8 has no valid form for it.
    QTest::newRow("half a surrogate pair in UTF-8")
        << int(FileEncoding::Utf8) << QString(QChar(0xD800)) << QStringLiteral("U+D800");
}

void TestFileEncoding::unencodableCharacterIsNamed()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QString failure;
    // On failure encode returns no bytes at all, not the part before the bad character: "abc ő"
    // gives an empty result although "abc " could be written.
    QVERIFY(FileEncoding(FileEncoding::Kind(kind)).encode(text, &failure).isEmpty());
    QVERIFY2(failure.contains(named), qPrintable(failure));
}

void TestFileEncoding::decodingGivesBackWhatWasEncoded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // Only the start of a file holds a byte-order mark; a field may begin with U+FEFF.
    const QList<std::pair<const char *, FileEncoding::Kind>> kinds = {
        {"UTF-8", FileEncoding::Utf8},
        {"UTF-8 with mark", FileEncoding::Utf8WithByteOrderMark},
        {"UTF-16 LE", FileEncoding::Utf16LittleEndian},
        {"UTF-16 BE", FileEncoding::Utf16BigEndian},
    };
    for (const auto &[name, kind] : kinds) {
        // The three texts begin with one U+FEFF, begin with two, or hold nothing else, so a decode
        // that takes even the first for a mark returns a shorter text and fails.
        QTest::addRow("%s, U+FEFF first", name) << int(kind) << QStringLiteral("\uFEFFShe was.");
        QTest::addRow("%s, U+FEFF twice", name) << int(kind) << QStringLiteral("\uFEFF\uFEFFa");
        QTest::addRow("%s, U+FEFF alone", name) << int(kind) << QStringLiteral("\uFEFF");
    }
}

void TestFileEncoding::decodingGivesBackWhatWasEncoded()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The braces are needed: with parentheses this line would declare a function with a parameter
    // named kind.
    const FileEncoding encoding{FileEncoding::Kind(kind)};
    QString failure;
    const QByteArray bytes = encoding.encode(text, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(encoding.decode(bytes), text);
}

QTEST_GUILESS_MAIN(TestFileEncoding)
#include "tst_fileencoding.moc"
