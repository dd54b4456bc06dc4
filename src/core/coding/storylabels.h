#pragma once

#include <QList>
#include <QString>

class SubjectFile;

// The labels of the story list. A label is a story's trialcode, which need not
// be unique: a repeated run of a participant appended to one file repeats its
// trialcodes. Each label therefore carries the number of its story.
namespace StoryLabels {

struct Label
{
    QString text;
    int story = -1;
};

// The subject's stories in story order, sorted by their trialcodes when
// sortTrials says so (stories of one trialcode keep their order).
QList<Label> of(const SubjectFile &subject, bool sortTrials);

} // namespace StoryLabels
