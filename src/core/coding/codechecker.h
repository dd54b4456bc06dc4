#pragma once

#include "core/coding/codefinding.h"
#include "core/coding/codescheme.h"
#include "core/coding/sentencerule.h"
#include "core/coding/sentencesplitter.h"

#include <QList>

// Checks the codes of a response: unknown codes, and the codes that break the
// scoring rule, each with its sentence. What the window marks and lists is
// what the command line prints.
class CodeChecker
{
public:
    CodeChecker(const CodeScheme &scheme, SentenceRule rule,
                const Abbreviations &abbreviations = Abbreviations());

    // In text order; nothing when the scheme is not usable. Incomplete once
    // the deadline has passed.
    QList<CodeFinding> check(const QString &text, const MatchDeadline &deadline) const;
    // The same for a text whose codes (the scheme's occurrences) and
    // sentences (the splitter's) are known already.
    QList<CodeFinding> check(const QString &text, const QList<CodeScheme::Occurrence> &occurrences,
                             const QList<SentenceSpan> &sentences) const;

    const CodeScheme &scheme() const { return m_scheme; }
    SentenceRule rule() const { return m_rule; }
    const SentenceSplitter &splitter() const { return m_splitter; }

    // The name of a kind on the command line ("unknown-code", ...).
    static QString kindName(CodeFinding::Kind kind);

private:
    CodeScheme m_scheme;
    SentenceRule m_rule;
    SentenceSplitter m_splitter;
};
