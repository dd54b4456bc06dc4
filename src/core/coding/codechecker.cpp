/*
 * Reports codes the scheme does not know and, depending on the sentence rule, legal codes that
 * repeat the group of the legal code before them. The text is first searched for codes, then split
 * into sentences, and one pass over the occurrences compares each legal code with the previous
 * one.
 */
#include "core/coding/codechecker.h"

namespace {

QStringList patternsOf(const CodeScheme &scheme)
{
    QStringList patterns;
    for (const LegalCode &code : scheme.codes())
        patterns.append(code.pattern);
    return patterns;
}

} // namespace

CodeChecker::CodeChecker(const CodeScheme &scheme, SentenceRule rule,
                         const Abbreviations &abbreviations)
    : m_scheme(scheme)
    , m_rule(rule)
    , m_splitter(patternsOf(scheme), abbreviations)
{}

QList<CodeFinding> CodeChecker::check(const QString &text, const MatchDeadline &deadline) const
{
    const QList<CodeScheme::Occurrence> occurrences = m_scheme.occurrences(text, deadline);
    // Without codes there is nothing to report, so the text is not split.
    if (occurrences.isEmpty())
        return {};
    return check(text, occurrences, m_splitter.split(text, deadline));
}

QList<CodeFinding> CodeChecker::check(const QString &text,
                                      const QList<CodeScheme::Occurrence> &occurrences,
                                      const QList<SentenceSpan> &sentences) const
{
    QList<CodeFinding> findings;

    // The legal code before the current one: the rules only look at the one
    // before, since a code of another group between clears them.
    int previousGroup = -1;
    int previousSentence = -1;
    for (const CodeScheme::Occurrence &occurrence : occurrences) {
        const int sentence = SentenceSplitter::indexAt(sentences, occurrence.position);
        // Sentence indexes count from 0, the number in the finding from 1.
        CodeFinding finding{CodeFinding::Kind::UnknownCode, occurrence.position, occurrence.length,
                            sentence + 1, text.mid(occurrence.position, occurrence.length)};
        // An unknown code leaves the previous group and sentence as they are, so it does not part
        // the legal codes around it: with a sentence rule set, two codes of one group in a
        // sentence are still reported as repeated when an unknown one stands between them.
        if (occurrence.code < 0) {
            findings.append(finding);
            continue;
        }
        const int group = m_scheme.codes().at(occurrence.code).group;
        finding.group = group;
        if (group == previousGroup && m_rule != SentenceRule::None) {
            if (sentence == previousSentence) {
                finding.kind = CodeFinding::Kind::RepeatedInSentence;
                findings.append(finding);
            } else if (sentence == previousSentence + 1 && m_rule == SentenceRule::SecondSentence) {
                finding.kind = CodeFinding::Kind::ConsecutiveSentences;
                findings.append(finding);
            }
        }
        // Updated after a finding as well: under SecondSentence, codes of one group in sentences
        // 1, 2 and 3 give findings in 2 and 3.
        previousGroup = group;
        previousSentence = sentence;
    }
    return findings;
}

QString CodeChecker::kindName(CodeFinding::Kind kind)
{
    switch (kind) {
    case CodeFinding::Kind::UnknownCode:
        return QStringLiteral("unknown-code");
    case CodeFinding::Kind::RepeatedInSentence:
        return QStringLiteral("repeated-in-sentence");
    case CodeFinding::Kind::ConsecutiveSentences:
        return QStringLiteral("consecutive-sentences");
    }
    return {};
}
