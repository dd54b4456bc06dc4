/*
 * Exports the story responses of one subject to single files and checks the names, the bytes and
 * the refusals. A test builds a small data file, has it written and parsed, sets the name pattern
 * and runs the export with the pattern from a settings snapshot, so the pattern must be set before
 * the snapshot is taken. The export answers with the paths it did not write, in story order; an
 * empty list means success.
 */
#include "core/coding/settingssnapshot.h"
#include "core/data/datparser.h"
#include "core/data/subjectfile.h"
#include "core/export/exporttarget.h"
#include "core/export/responsefiles.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "support/storyfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

class TestResponseFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileName_data();
    void fileName();
    void writesEachResponseInItsFileEncoding_data();
    void writesEachResponseInItsFileEncoding();
    void laterStoryOfTheSameNameWins();
    void namesThatWouldLeaveTheFolderAreRefused();
    void unwritableFolderIsReported();
    void linksAndDataFilesAtTheTargetAreRefused();

private:
    // Writes the content as s017.dat, parses it and picks subject 17, so the data lines must use
    // that subject. A failure on the way gives a default SubjectFile, which the later checks on
    // stories or files then catch.
    SubjectFile load(const QByteArray &content);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    QString m_outputPath;
};

namespace {

const QString header =
    QStringLiteral("date\ttime\tsubject\tblocknum\ttrialnum\tblockcode\ttrialcode\tresponse");

QString dataLine(const QString &trialcode, const QString &response)
{
    // Both values go in with one arg call, so a %2 inside a trial code would stay as text and not
    // be replaced by the response.
    return QStringLiteral("3/5/2011\t10:22:31\t17\t3\t1\tstories\t%1\t%2").arg(trialcode, response);
}

QByteArray dataFile(const QStringList &lines)
{
    // CRLF stands between the lines and not after the last one, so the last response ends with the
    // file.
    return (QStringList{header} + lines).join(QStringLiteral("\r\n")).toUtf8();
}

QByteArray utf16LittleEndian(const QString &text)
{
    // The encoder writes no byte-order mark by default; the row that wants one puts it in front.
    return QStringEncoder(QStringConverter::Utf16LE)(text);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, which is the right export of an
    // empty response.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void setPattern(const QString &pattern)
{
    appSettings()->setValue(SettingsKeys::exportCode, pattern);
}

} // namespace

// Qt Test runs this before each test function and each data row, so files and settings do not
// carry over.
void TestResponseFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    StoryFixtures::useDefaultRowFilter();
    m_outputPath = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(m_outputPath));
}

void TestResponseFiles::cleanup()
{
    // The settings go first, while the folder that holds their file is still there.
    m_settings.reset();
    m_dir.reset();
}

SubjectFile TestResponseFiles::load(const QByteArray &content)
{
    const QString path = m_dir->filePath(QStringLiteral("s017.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return SubjectFile();
    file.close();
    DatParser parser(path);
    QString error;
    if (!parser.check(error))
        return SubjectFile();
    SubjectMap subjects;
    parser.loadInto(subjects);
    return subjects.value({"17", "s017.dat"});
}

void TestResponseFiles::fileName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("expected");

    // The slashes of the date and the colons of the time become hyphens: 3/5/2011 turns into
    // 3-5-2011 and 10:22:31 into 10-22-31.
    QTest::newRow("default pattern") << SettingsKeys::exportCode.defaultValue << QStringLiteral("x")
                                     << QStringLiteral("17_3-5-2011_10-22-31_3_story1.txt");
    QTest::newRow("placeholders ignore case")
        << QStringLiteral("[Trialcode]-[TRIALCODE]-[trialcode]-[tRiAlNuM]-[Blockcode].txt")
        << QStringLiteral("x") << QStringLiteral("story1-story1-story1-1-stories.txt");
    QTest::newRow("other brackets stay")
        << QStringLiteral("[note]_[trialcode]_[") << QStringLiteral("x")
        << QStringLiteral("[note]_story1_[");
    // The colon and backslash after c give two hyphens, the three separators in the response one
    // each and the last slash one more, while ? and * are kept.
    QTest::newRow("separators from values and pattern")
        << QStringLiteral("c:\\[response]/") << QStringLiteral("a/b\\c:d?*")
        << QStringLiteral("c--a-b-c-d?*-");
    QTest::newRow("no extension added")
        << QStringLiteral("[subject]") << QStringLiteral("x") << QStringLiteral("17");
    QTest::newRow("empty pattern") << QString() << QStringLiteral("x") << QString();
}

void TestResponseFiles::fileName()
{
    QFETCH(QString, pattern);
    QFETCH(QString, response);
    QFETCH(QString, expected);

    const SubjectFile subject =
        load(dataFile({dataLine("intro", "-"), dataLine("story1", response)}));
    // The row filter drops the intro line, so story1 is the story with index 0.
    QCOMPARE(subject.storyCount(), 1);
    setPattern(pattern);
    QCOMPARE(
        ResponseFiles::exportFileName(subject, 0, SettingsSnapshot::fromSettings().exportCode()),
        expected);
}

void TestResponseFiles::writesEachResponseInItsFileEncoding_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("story1");
    QTest::addColumn<QByteArray>("story2");

    // The expected literal is split because a hex escape takes in the hex digits after it: \x9fe
    // would be read as one escape. The outer spaces of the response must be kept.
    QTest::newRow("UTF-8") << dataFile(
                                  {dataLine("story1", " Grüße, Zoë. "), dataLine("story2", "")})
                           << QByteArray(" Gr\xc3\xbc\xc3\x9f"
                                         "e, Zo\xc3\xab. ")
                           << QByteArray();
    // The byte \xe9 followed by a space is not valid UTF-8, so the file has to be read as 8-bit
    // text and give the same bytes back.
    QTest::newRow("8-bit") << QByteArray(
                                  header.toUtf8() +
                                  "\r\n3/5/2011\t10:22:31\t17\t3\t1\tstories"
                                  "\tstory1\tCaf\xe9 \x93ok\x94\r\n3/5/2011\t10:22:31\t17\t3\t1"
                                  "\tstories\tstory2\tplain")
                           << QByteArray("Caf\xe9 \x93ok\x94") << QByteArray("plain");
    // Each exported file gets the mark of its data file, so an empty response still gives three
    // bytes.
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xef\xbb\xbf" +
                      dataFile({dataLine("story1", "Zoë"), dataLine("story2", "")}))
        << QByteArray("\xef\xbb\xbfZo\xc3\xab") << QByteArray("\xef\xbb\xbf");
    // In little-endian order the two characters of story1 are the bytes 0A 01 0D 0A. A step that
    // looked for line ends byte by byte would cut or change them.
    const QString utf16Table =
        (QStringList{header} +
         QStringList{dataLine("story1", "\u010A\u0A0D"), dataLine("story2", "Zoë")})
            .join(QStringLiteral("\r\n"));
    // The lengths include the two bytes of the mark. Without its length the second array would end
    // at the zero byte after Z.
    QTest::newRow("UTF-16 little-endian")
        << QByteArray("\xff\xfe" + utf16LittleEndian(utf16Table))
        << QByteArray("\xff\xfe\x0a\x01\x0d\x0a", 6) << QByteArray("\xff\xfeZ\0o\0\xeb\0", 8);
}

void TestResponseFiles::writesEachResponseInItsFileEncoding()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, story1);
    QFETCH(QByteArray, story2);

    const SubjectFile subject = load(content);
    setPattern(QStringLiteral("[trialcode].txt"));
    // The longer file already in place shows that the export replaces it: a rest of the old text
    // behind the response would fail the comparison.
    const QString existing = m_outputPath + QStringLiteral("/story1.txt");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older and much longer export of this story\n");
    }

    QCOMPARE(ResponseFiles::exportResponseFiles(subject, QDir(m_outputPath),
                                                SettingsSnapshot::fromSettings().exportCode()),
             QStringList());

    QCOMPARE(contentOf(existing), story1);
    QCOMPARE(contentOf(m_outputPath + QStringLiteral("/story2.txt")), story2);
    QCOMPARE(QDir(m_outputPath).entryList(QDir::Files), QStringList({"story1.txt", "story2.txt"}));
}

void TestResponseFiles::laterStoryOfTheSameNameWins()
{
    const SubjectFile subject =
        load(dataFile({dataLine("story1", "first"), dataLine("story2", "second")}));
    // With just the subject in the pattern both stories are named 17.txt. Overwriting a file of
    // the same run is no failure, so the list stays empty.
    setPattern(QStringLiteral("[subject].txt"));

    QCOMPARE(ResponseFiles::exportResponseFiles(subject, QDir(m_outputPath),
                                                SettingsSnapshot::fromSettings().exportCode()),
             QStringList());

    QCOMPARE(contentOf(m_outputPath + QStringLiteral("/17.txt")), QByteArray("second"));
}

void TestResponseFiles::namesThatWouldLeaveTheFolderAreRefused()
{
    QVERIFY(QDir(m_outputPath).mkdir(QStringLiteral("taken")));
    // The system would cut the name at the NUL and write a file "fine".
    const QString cutAtNul = QStringLiteral("fine") + QChar(u'\0') + QStringLiteral("tail");
    const SubjectFile subject = load(
        dataFile({dataLine("story1", "."), dataLine("story2", ".."), dataLine("story3", "taken"),
                  dataLine("story4", "fine"), dataLine("story5", cutAtNul)}));
    // The response is the whole name here, so the data lines choose the targets: the folder
    // itself, its parent, a folder inside it, a usable name and a name with a NUL.
    setPattern(QStringLiteral("[response]"));
    const QStringList around =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Only story4 is absent from the list: the three refusals before it do not stop the export,
    // and story5 after it is still tried and refused.
    QCOMPARE(ResponseFiles::exportResponseFiles(subject, QDir(m_outputPath),
                                                SettingsSnapshot::fromSettings().exportCode()),
             QStringList({m_outputPath + "/.", m_outputPath + "/..", m_outputPath + "/taken",
                          m_outputPath + "/" + cutAtNul}));
    QCOMPARE(contentOf(m_outputPath + QStringLiteral("/fine")), QByteArray("fine"));
    QCOMPARE(QDir(m_outputPath).entryList(QDir::Files), QStringList({"fine"}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);

    // Without a name the target is the folder itself, reported once for each of the five stories.
    setPattern(QString());
    QCOMPARE(ResponseFiles::exportResponseFiles(subject, QDir(m_outputPath),
                                                SettingsSnapshot::fromSettings().exportCode()),
             QStringList(5, m_outputPath + QStringLiteral("/")));
}

void TestResponseFiles::unwritableFolderIsReported()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    const SubjectFile subject = load(dataFile({dataLine("story1", "a"), dataLine("story2", "b")}));
    setPattern(QStringLiteral("[trialcode].txt"));
    // Reading and entering stay allowed so that the folder can be listed; without write permission
    // no file can be created in it.
    QVERIFY(QFile::setPermissions(m_outputPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QStringList failures = ResponseFiles::exportResponseFiles(
        subject, QDir(m_outputPath), SettingsSnapshot::fromSettings().exportCode());

    // The permissions come back before the checks, because a failing QCOMPARE leaves the test at
    // once and cleanup would meet a read-only folder.
    QFile::setPermissions(m_outputPath,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(failures, QStringList({m_outputPath + "/story1.txt", m_outputPath + "/story2.txt"}));
    QCOMPARE(QDir(m_outputPath).entryList(QDir::Files), QStringList());
}

// A link named like an export file would lead the write out of the chosen
// folder; a data file there, by its name or another link to it, would be lost.
void TestResponseFiles::linksAndDataFilesAtTheTargetAreRefused()
{
    const SubjectFile subject =
        load(dataFile({dataLine("story1", "a"), dataLine("story2", "b"), dataLine("story3", "c")}));
    const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
    QVERIFY(QFile(outside).open(QIODevice::WriteOnly));
    const QString otherData = m_outputPath + QStringLiteral("/other.dat");
    QVERIFY(QFile(otherData).open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(outside, m_outputPath + QStringLiteral("/story1")));
    // This link leads to a file that does not exist; a write through it would create that file.
    QVERIFY(QFile::link(m_outputPath + QStringLiteral("/nowhere"),
                        m_outputPath + QStringLiteral("/story2")));
    // QFile::link makes symbolic links, so the hard link needs the system call. It is an ordinary
    // entry for the same file as other.dat, which a comparison of names would not find.
    QCOMPARE(::link(QFile::encodeName(otherData).constData(),
                    QFile::encodeName(m_outputPath + QStringLiteral("/story3")).constData()),
             0);
    setPattern(QStringLiteral("[trialcode]"));

    // The other data file is named to the export here. The second call names none and must still
    // refuse the subject's own data file, once for each story.
    const QStringList failures = ResponseFiles::exportResponseFiles(
        subject, QDir(m_outputPath), SettingsSnapshot::fromSettings().exportCode(),
        ExportTarget({otherData}));
    setPattern(QStringLiteral("s017.dat"));
    const QStringList ownFile = ResponseFiles::exportResponseFiles(
        subject, QDir(m_dir->path()), SettingsSnapshot::fromSettings().exportCode());

    QCOMPARE(failures, QStringList({m_outputPath + "/story1", m_outputPath + "/story2",
                                    m_outputPath + "/story3"}));
    QCOMPARE(contentOf(outside), QByteArray());
    QCOMPARE(contentOf(otherData), QByteArray());
    QVERIFY(!QFileInfo::exists(m_outputPath + QStringLiteral("/nowhere")));
    QCOMPARE(ownFile, QStringList(3, m_dir->filePath(QStringLiteral("s017.dat"))));
    // The header at the start shows that no response has replaced the data.
    QVERIFY(contentOf(m_dir->filePath(QStringLiteral("s017.dat"))).startsWith("date\t"));
}

QTEST_GUILESS_MAIN(TestResponseFiles)
#include "tst_responsefiles.moc"
