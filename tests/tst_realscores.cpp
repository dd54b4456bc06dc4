/*
 * Adds repeated codes to a copy of a coded story file, runs scores and check-codes on the copy and
 * compares their output with counts made here. One pass over the lines builds the copy together
 * with the expectations: sums per subject from the unchanged text, and the added repeats per
 * subject and motive. Both commands then get the same settings file.
 */
#include "clitesting.h"
#include "datafiletesting.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The scores of a real study: expert-coded German stories from the shared
// real data, copied with repeated codes added. The experts scored each
// sentence once per motive, so the scored sums must be theirs, and every
// added repeat must be found and left out, as check-codes finds it.
class TestRealScores : public QObject
{
    Q_OBJECT

private slots:
    void expertSumsUnderTheRule();
};

namespace {

// The position in this list is the index into the sums and the group number in the settings keys.
// The pattern that finds codes names the same three, so both have to change together.
const QStringList motives = {QStringLiteral("pow"), QStringLiteral("ach"), QStringLiteral("aff")};

// The cells of a CSV line without quoted commas, as the scores write them here.
QHash<QString, QString> cellsByName(const QByteArray &header, const QByteArray &line)
{
    const QList<QByteArray> names = header.trimmed().split(',');
    const QList<QByteArray> cells = line.trimmed().split(',');
    QHash<QString, QString> result;
    for (qsizetype k = 0; k < names.size() && k < cells.size(); ++k)
        result.insert(QString::fromUtf8(names.at(k)), QString::fromUtf8(cells.at(k)));
    return result;
}

} // namespace

void TestRealScores::expertSumsUnderTheRule()
{
    const QString source =
        QStringLiteral(QUILLMAR_REALDATA) + QStringLiteral("/pse-expert-coded-de.dat");
    if (!QFileInfo::exists(source))
        QSKIP("the shared real data are not beside the source");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Every fifth coded story gets its first code twice.
    const QList<QByteArray> lines = DataFileTesting::readFile(source).split('\n');
    QByteArray copy;
    QHash<QString, QList<int>> expert;
    QHash<QString, int> added;
    int codedStories = 0;
    int repeats = 0;
    const QRegularExpression code(QStringLiteral("=(pow|ach|aff)\\b"));
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines.at(l);
        const QList<QByteArray> fields = line.split('\t');
        if (l > 0 && fields.size() >= 8) {
            const QString subject = QString::fromUtf8(fields.at(2));
            const QString response = QString::fromUtf8(fields.at(7));
            // A subject's first story creates the entry and resize fills it with zeros; later
            // stories find three sums, which resize leaves alone.
            QList<int> &sums = expert[subject];
            sums.resize(motives.size());
            for (const QRegularExpressionMatch &match : code.globalMatch(response))
                ++sums[motives.indexOf(match.captured(1))];
            const QRegularExpressionMatch first = code.match(response);
            // The counter moves only for stories with a code, since && stops before it otherwise:
            // the 5th, 10th, 15th of them are changed.
            if (first.hasMatch() && ++codedStories % 5 == 0) {
                QString changed = response;
                // The repeat goes right behind the first code, so "=pow" becomes "=pow =pow"
                // within one sentence. The sums were already counted from the unchanged response.
                changed.insert(first.capturedEnd(), QLatin1Char(' ') + first.captured());
                QList<QByteArray> newFields = fields;
                newFields[7] = changed.toUtf8();
                line = newFields.join('\t');
                ++repeats;
                ++added[subject + QLatin1Char('/') + first.captured(1)];
            }
        }
        copy += line;
        if (l + 1 < lines.size())
            copy += '\n';
    }
    QCOMPARE(expert.size(), 41);
    // With one change per five coded stories, 41 repeats need at least 205 such stories, enough to
    // give the checks below some weight.
    QVERIFY(repeats > 40);
    const QString data = dir.filePath(QStringLiteral("pse.dat"));
    DataFileTesting::writeFile(data, copy);

    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    {
        // Leaving this block destroys the store, which saves the file before the commands read it.
        QSettings store(settings, QSettings::IniFormat);
        for (int g = 0; g < motives.size(); ++g) {
            store.setValue(QStringLiteral("codes/legalCodes%1").arg(g), motives.at(g));
            store.setValue(QStringLiteral("codes/groupName%1").arg(g), motives.at(g));
        }
        store.setValue(QStringLiteral("rowFilter/regExp"), QStringLiteral("^pse_"));
    }

    const QString out = dir.filePath(QStringLiteral("subjects.csv"));
    const CliTesting::Run scores =
        CliTesting::run(dir.path(), {QStringLiteral("scores"), QStringLiteral("--settings"),
                                     settings, QStringLiteral("--level"), QStringLiteral("subject"),
                                     QStringLiteral("-o"), out, data});
    // Exit code 2 goes with a finished table here: the repeats are reported and the scores still
    // written.
    QCOMPARE(scores.exitCode, 2);
    // The two numbers are equal because a changed story got exactly one repeat; arg fills both
    // places of %1.
    QVERIFY2(scores.err.contains(QStringLiteral(": %1, with %1 such codes.").arg(repeats).toUtf8()),
             scores.err);

    const QList<QByteArray> rows = DataFileTesting::readFile(out).split('\n');
    int subjects = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (rows.at(r).trimmed().isEmpty())
            continue;
        const QHash<QString, QString> cells = cellsByName(rows.at(0), rows.at(r));
        const QString subject = cells.value(QStringLiteral("subject"));
        QVERIFY2(expert.contains(subject), qPrintable(subject));
        QCOMPARE(cells.value(QStringLiteral("stories")), QStringLiteral("7"));
        for (int g = 0; g < motives.size(); ++g) {
            const int sum = expert.value(subject).at(g);
            QCOMPARE(cells.value(motives.at(g) + QStringLiteral("_sum")).toInt(), sum);
            // The codes column counts the repeats too: a sum of 3 with one added code must show 3
            // and 4.
            QCOMPARE(cells.value(motives.at(g) + QStringLiteral("_codes")).toInt(),
                     sum + added.value(subject + QLatin1Char('/') + motives.at(g)));
        }
        ++subjects;
    }
    QCOMPARE(subjects, 41);

    const CliTesting::Run check = CliTesting::run(
        dir.path(), {QStringLiteral("check-codes"), QStringLiteral("--settings"), settings, data});
    QCOMPARE(check.exitCode, 2);
    QCOMPARE(int(check.out.count("\trepeated-in-sentence\t")), repeats);
    // One line beyond the findings is expected, so a finding of another kind would fail here.
    QCOMPARE(int(check.out.count('\n')), repeats + 1);
}

QTEST_GUILESS_MAIN(TestRealScores)
#include "tst_realscores.moc"
