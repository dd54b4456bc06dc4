#pragma once

#include "core/coding/sentencerule.h"
#include "core/scores/scorelevel.h"

struct ScoreTable;

// The final names of a built scores table's columns and what each holds.
namespace ScoreColumnMeanings {

// Makes every column name unique: a group whose column stem another group or
// column already has (two groups of one name, too) gets the stem with "_2"
// (or "_3" ...), so that all its columns keep one stem, and any other name
// given twice gets "_2" after the first. Then sets each column's meaning.
void apply(ScoreTable &table, ScoreLevel level, SentenceRule rule);

} // namespace ScoreColumnMeanings
