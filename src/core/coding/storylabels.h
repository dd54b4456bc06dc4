#pragma once

#include <QStringList>

class SubjectFile;

// The labels of the story list and the stories they stand for. A label is a
// story's trialcode, which need not be unique: a repeated run of a participant
// appended to one file repeats its trialcodes. The n-th label with a given
// text therefore stands for the n-th story with that trialcode.
namespace StoryLabels {

// The trialcodes of the subject's stories in story order, sorted as text when
// the settings ask for sorted trials.
QStringList of(const SubjectFile &subject);

// The story that the label at row stands for, or -1 when the subject has none.
int storyAt(const SubjectFile &subject, const QStringList &labels, int row);

} // namespace StoryLabels
