#pragma once

#include "core/agreement/agreementreport.h"

class MatchRun;
class ScoringSet;

// Compares two scorers' codings of the same data files. Codes are counted in
// each story's response as the count table counts them, with the legal codes,
// code syntax and row filter of the settings as they are at the call.
namespace ScorerAgreement {

// The report is no result once the run stopped at a story's time limit.
AgreementReport compare(const ScoringSet &a, const ScoringSet &b, MatchRun &run,
                        const SettingsSnapshot &settings);

// Why the report holds no figures, starting in lower case; empty when it
// compared a story.
QString whyNothingWasCompared(const AgreementReport &report);

} // namespace ScorerAgreement
