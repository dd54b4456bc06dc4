/*
 * Scores a story by first counting its known codes per sentence and group, then taking one back
 * for each rule finding that falls in a sentence. Both steps work on the same occurrences and
 * sentences, so a subtraction meets what was added before. Words are counted last, on a copy of
 * the text with the codes blanked out.
 */
#include "core/coding/storyscorer.h"

StoryScorer::StoryScorer(const CodeScheme &scheme, const ScoringConventions &conventions)
    : m_checker(scheme, conventions.sentenceRule, Abbreviations(conventions.addedAbbreviations))
    , m_words(conventions.wordCount)
{}

ScoredStory StoryScorer::score(const QString &text, const MatchDeadline &deadline,
                               bool wordsPerSentence) const
{
    const CodeScheme &scheme = m_checker.scheme();
    const QList<CodeScheme::Occurrence> occurrences = scheme.occurrences(text, deadline);
    ScoredStory story;
    story.sentences = m_checker.splitter().split(text, deadline);
    story.m_groups = scheme.groupCount();
    // One flat row of groups per sentence: with 3 groups, sentence 2 and group 1 share index 2 * 3
    // + 1 = 7.
    story.m_scored = QList<int>(story.sentences.size() * story.m_groups, 0);
    story.m_storyScored = QList<int>(story.m_groups, 0);

    QList<WordCounter::Span> codes;
    codes.reserve(occurrences.size());
    for (const CodeScheme::Occurrence &occurrence : occurrences) {
        // Such an occurrence is neither scored nor blanked out, so its text still goes into the
        // word count.
        if (occurrence.code < 0)
            continue;
        codes.append({occurrence.position, occurrence.length});
        const int group = scheme.codes().at(occurrence.code).group;
        const int sentence = SentenceSplitter::indexAt(story.sentences, occurrence.position);
        if (sentence < story.sentences.size())
            ++story.m_scored[sentence * story.m_groups + group];
        ++story.m_storyScored[group];
    }
    for (const CodeFinding &finding : m_checker.check(text, occurrences, story.sentences)) {
        if (finding.kind == CodeFinding::Kind::UnknownCode ||
            finding.sentence > story.sentences.size())
            continue;
        ++story.ruleBreaks;
        // Findings number sentences from 1, the rows of m_scored start at 0.
        --story.m_scored[(finding.sentence - 1) * story.m_groups + finding.group];
        --story.m_storyScored[finding.group];
    }

    // Blanking keeps every position, so the sentence spans also fit this copy.
    const QString words = WordCounter::blankedOut(text, codes);
    story.words = m_words.count(words);
    if (wordsPerSentence) {
        story.sentenceWords.reserve(story.sentences.size());
        for (const SentenceSpan &span : std::as_const(story.sentences))
            story.sentenceWords << m_words.count(
                QStringView(words).mid(span.start, span.end - span.start));
    }
    return story;
}
