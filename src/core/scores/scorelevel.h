#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What one row of a scores export stands for.
enum class ScoreLevel
{
    Story,
    Subject,
    Sentence,
};

namespace ScoreLevels {

// "story", "subject", "sentence": as the command line takes them.
QString name(ScoreLevel level);
QStringList names();
std::optional<ScoreLevel> fromName(const QString &name);

} // namespace ScoreLevels
