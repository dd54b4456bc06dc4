/*
 * Turns a finished agreement report into the list of facts that says how the comparison was made,
 * in a fixed order from data files to training criterion.
 */
#include "core/agreement/agreementprovenance.h"

#include "core/agreement/agreementreport.h"

namespace AgreementProvenance {

ExportProvenance of(const AgreementReport &report, const QString &what, const QDateTime &madeAt)
{
    ExportProvenance provenance(what, madeAt);
    // dataFiles holds A's files first: with five files and dataFilesOfA at 2, the first two go
    // under A and the other three under B.
    provenance.addDataFiles(report.dataFiles.mid(0, report.dataFilesOfA), QStringLiteral("A"));
    provenance.addDataFiles(report.dataFiles.mid(report.dataFilesOfA), QStringLiteral("B"));
    provenance.add(QStringLiteral("Subjects compared"), QString::number(report.subjectsCompared));
    provenance.add(QStringLiteral("Stories compared"), QString::number(report.storiesCompared));
    provenance.addCodingSettings(report.settings);
    if (report.training) {
        provenance.add(QStringLiteral("Training criterion"),
                       QString::number(report.training->level()));
    }
    return provenance;
}

} // namespace AgreementProvenance
