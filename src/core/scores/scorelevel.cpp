/*
 * Converts score levels to lower-case names and back; fromName() compares with what name()
 * returns, so the two directions cannot drift apart.
 */
#include "core/scores/scorelevel.h"

namespace ScoreLevels {

namespace {

// names() lists the levels in this order, and fromName() finds only those entered here.
constexpr ScoreLevel levels[] = {ScoreLevel::Story, ScoreLevel::Subject, ScoreLevel::Sentence};

} // namespace

QString name(ScoreLevel level)
{
    switch (level) {
    case ScoreLevel::Story:
        return QStringLiteral("story");
    case ScoreLevel::Subject:
        return QStringLiteral("subject");
    case ScoreLevel::Sentence:
        return QStringLiteral("sentence");
    }
    return {};
}

QStringList names()
{
    QStringList result;
    for (ScoreLevel level : levels)
        result << name(level);
    return result;
}

std::optional<ScoreLevel> fromName(const QString &text)
{
    for (ScoreLevel level : levels) {
        if (name(level) == text)
            return level;
    }
    return std::nullopt;
}

} // namespace ScoreLevels
