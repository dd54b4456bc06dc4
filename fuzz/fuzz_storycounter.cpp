// The one-scan story counter against the regular expressions it stands in
// for, on any story and any codes and counted words: the word count, every
// counted word and every code must come out the same, from the text and from
// its UTF-8 bytes alike.
//
// Input: one byte that picks the code syntax, then UTF-8 text cut at NUL
// bytes into the legal codes, the counted words (each split at blanks) and
// the story.

#include "core/coding/codepatterns.h"
#include "core/coding/storycounter.h"
#include "core/data/matchdeadline.h"
#include "fuzztesting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace FuzzTesting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QStringList syntaxes = {
        QStringLiteral("=[code]"),  QStringLiteral("[code]"),        QStringLiteral("[code]!"),
        QStringLiteral("#[code]"),  QStringLiteral("= [code]"),      QStringLiteral("\\[[code]\\]"),
        QStringLiteral("<[code]>"), QStringLiteral("[code]-[code]"), QStringLiteral("=[code]\\."),
    };
    const QString syntax = syntaxes.at(data[0] % syntaxes.size());
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\0');
    const QString text = QString::fromUtf8(parts.value(2));
    QStringList patterns;
    for (const QString &code :
         QString::fromUtf8(parts.value(0)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        patterns << QString(syntax).replace(QStringLiteral("[code]"), code);
    const QStringList words =
        QString::fromUtf8(parts.value(1)).split(QLatin1Char(' '), Qt::SkipEmptyParts);

    const MatchDeadline deadline;
    const int wordCount =
        CodePatterns::countWords(text, CodePatterns::codeMatch(patterns), deadline);
    QList<int> wordCounts;
    for (const QString &word : words)
        wordCounts << CodePatterns::countMatchStarts(CodePatterns::codeMatch({word}), text,
                                                     deadline);
    QList<int> codeCounts;
    for (const QString &pattern : patterns)
        codeCounts << CodePatterns::countMatchStarts(CodePatterns::codeMatch({pattern}), text,
                                                     deadline);
    // A count cut short by the time limit proves nothing.
    if (deadline.hasPassed())
        return 0;

    const StoryCounter counter(patterns, words);
    for (const StoryCounter::Counts &counts :
         {counter.count(QStringView(text), deadline), counter.count(text.toUtf8(), deadline)}) {
        if (counts.words != wordCount)
            std::fprintf(stderr, "words: patterns %d, counter %d\n", wordCount, counts.words);
        require(counts.words == wordCount, "the story counter counts the words otherwise");
        require(counts.countedWords == wordCounts,
                "the story counter counts the counted words otherwise");
        require(counts.codes == codeCounts, "the story counter counts the codes otherwise");
    }
    return 0;
}
