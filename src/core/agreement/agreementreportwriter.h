#pragma once

#include <QString>

struct AgreementReport;

// The two written forms of an agreement report: the summary as an aligned
// text table for a terminal, and the full report with every disagreement as
// tab-separated text for a spreadsheet.
namespace AgreementReportWriter {

QString summaryText(const AgreementReport &report);
QString tabSeparatedText(const AgreementReport &report);

// The full report and, in a last block "How it was made", its provenance.
// Replaces filePath as a whole or leaves it as it was; error tells why not.
bool writeTabSeparated(const AgreementReport &report, const QString &filePath, QString &error);

} // namespace AgreementReportWriter
