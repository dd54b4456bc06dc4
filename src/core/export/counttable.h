#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MatchRun;
class SettingsSnapshot;
class SubjectFile;

// The table of counts per subject and story: for every trialcode its block
// number, the word count of its response, the counts of the configured words
// and of every legal code. Trialcodes are listed in the order in which they
// first appear, so the same data always gives the same columns.
namespace CountTable {

// The column-name line, then one line per subject in the order given; fields
// are joined with TAB. Nothing once the run stopped at a story's time limit.
QStringList countTableLines(const QList<const SubjectFile *> &subjects, MatchRun &run,
                            const SettingsSnapshot &settings);

// The stories the table leaves out: every story after the first of its
// trialcode in its subject.
int leftOutStoryCount(const QList<const SubjectFile *> &subjects);
// What the scorer is told when stories are left out; empty when none are.
QString leftOutWarning(int leftOutStories);

// Writes lines joined by line feeds, as UTF-8, in text mode (so with the
// platform's line ends), replacing the file. False when it cannot be written.
bool writeCountTable(const QString &filePath, const QStringList &lines);

} // namespace CountTable
