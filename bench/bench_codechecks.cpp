// The work the codes panel, the code marks and the Info box do for one
// keystroke in a 3,000-word story: the count of every legal code, the unknown
// codes and the scoring-rule checks (second-sentence rule, the one that checks
// most). Motive codes as scorers use them; about one code per 25 words, one
// in ten unknown. Prints the median of many runs.

#include "benchdata.h"
#include "core/coding/codechecker.h"
#include "core/coding/codescheme.h"
#include "core/data/matchdeadline.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int storyWords = 3000;
constexpr int runs = 200;

QString story()
{
    const QStringList sentence = {
        QStringLiteral("The man looked out of the window =aff1 and thought of his family."),
        QStringLiteral("He wanted to win the race =ach2 and to be the best of them all!"),
        QStringLiteral("His friend =pow3 told him what to do =pow3, and he did it =xy7."),
        QStringLiteral("Was it fair? She asked herself quietly, then went home to sleep."),
    };
    QString text;
    int words = 0;
    for (int i = 0; words < storyWords; ++i) {
        const QString &next = sentence.at(i % sentence.size());
        text += next + QLatin1Char(' ');
        words += int(next.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const CodeScheme scheme(QStringLiteral("=[code]"),
                            {QStringLiteral("aff1 aff2 aff3 aff4"),
                             QStringLiteral("ach1 ach2 ach3 ach4 ach5"),
                             QStringLiteral("pow1 pow2 pow3 pow4 pow5 pow6")});
    const CodeChecker checker(scheme, SentenceRule::SecondSentence);
    QString text = story();
    text.append(QLatin1Char('x'));

    int findings = 0;
    int counted = 0;
    const double perKeystroke = BenchData::medianMSecs(runs, [&] {
        // Each run sees a changed text, as each keystroke does.
        text[text.size() - 1] =
            text.back() == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
        const MatchDeadline deadline;
        for (int count : scheme.counts(text, deadline))
            counted += count;
        findings += int(checker.check(text, deadline).size());
    });
    std::printf("story: %lld characters, %d words; %d findings and %d codes per run\n",
                static_cast<long long>(text.size()), storyWords, findings / runs, counted / runs);
    BenchData::report("code counts + marks + rule checks, 3,000 words", perKeystroke, "ms");
    return 0;
}
