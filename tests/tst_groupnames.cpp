#include "core/agreement/agreementreport.h"
#include "core/agreement/agreementreportwriter.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "gui/agreement/disagreementmodel.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The names the scorer gives the code groups stand wherever a group is shown
// outside the codes panel: the agreement summary, its report and the table of
// disagreements.
class TestGroupNames : public QObject
{
    Q_OBJECT

private slots:
    void agreementShowsGroupNames();
};

void TestGroupNames::agreementShowsGroupNames()
{
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    appSettings()->setValue(SettingsKeys::groupName(1), QStringLiteral("Achievement"));

    AgreementReport report;
    report.codes.append({1, QStringLiteral("ach1"), {}});
    report.groups.append({0, {}, 0, std::nullopt, std::nullopt});
    report.groups.append({1, {}, 0, std::nullopt, std::nullopt});
    AgreementReport::Disagreement disagreement;
    disagreement.group = 1;
    disagreement.code = QStringLiteral("ach1");
    report.disagreements.append(disagreement);

    const QString summary = AgreementReportWriter::summaryText(report);
    QVERIFY(summary.contains(QStringLiteral("ach1  Achievement")));
    QVERIFY(summary.contains(QStringLiteral("\nGroup 1 ")));
    QVERIFY(AgreementReportWriter::tabSeparatedText(report).contains(
        QStringLiteral("ach1\tAchievement\t")));

    const DisagreementModel model(report.disagreements);
    QCOMPARE(model.index(0, DisagreementModel::GroupColumn).data().toString(),
             QStringLiteral("Achievement"));
}

QTEST_MAIN(TestGroupNames)
#include "tst_groupnames.moc"
