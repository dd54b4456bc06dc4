/*
 * Stores a name for one code group, fills an agreement report by hand and looks for the name in
 * the summary, the tab separated text and the table model. The report carries a snapshot of the
 * settings, which the model is given too, so the name has to be stored before the snapshot is
 * taken.
 */
#include "core/agreement/agreementreport.h"
#include "core/agreement/agreementreportwriter.h"
#include "core/agreement/consensuscopy.h"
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
    report.settings = SettingsSnapshot::fromSettings();
    report.filesCompared = 1;
    report.subjectsCompared = 1;
    report.storiesCompared = 1;
    AgreementReport::CodeRow code;
    code.group = 1;
    code.code = QStringLiteral("ach1");
    report.codes.append(code);
    // Two groups, of which only group 1 has a name stored, so the summary has to deal with both
    // kinds.
    for (int group : {0, 1}) {
        AgreementReport::GroupRow row;
        row.group = group;
        report.groups.append(row);
    }
    AgreementReport::Disagreement disagreement;
    disagreement.group = 1;
    disagreement.code = QStringLiteral("ach1");
    report.disagreements.append(disagreement);

    const QString summary = AgreementReportWriter::summaryText(report);
    QVERIFY(summary.contains(QStringLiteral("ach1  Achievement")));
    // Groups count from 0 inside and from 1 on show: the unnamed group 0 appears as Group 1, while
    // the named group 1 appears as Achievement.
    QVERIFY(summary.contains(QStringLiteral("\nGroup 1 ")));
    QVERIFY(AgreementReportWriter::tabSeparatedText(report).contains(
        QStringLiteral("ach1\tAchievement\t")));

    const ConsensusCopy consensus(report, ConsensusCopy::Choice::A);
    const DisagreementModel model(report.disagreements, consensus, report.settings);
    QCOMPARE(model.index(0, DisagreementModel::GroupColumn).data().toString(),
             QStringLiteral("Achievement"));
}

QTEST_MAIN(TestGroupNames)
#include "tst_groupnames.moc"
