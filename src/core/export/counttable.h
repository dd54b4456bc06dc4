#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MatchRun;
class SettingsSnapshot;
class SubjectFile;

// The table of counts per subject and story: for every trialcode its block
// number, the word count of its response, the counts of the configured words
// and of every legal code. Trialcodes are listed in the order in which they
// first appear, so the same data always gives the same columns.
namespace CountTable {

// Hands take the column-name line, then one line per subject in the order
// given, each as soon as it is made; fields are joined with TAB. False once the
// run stopped at a story's time limit: the lines taken before are no table.
bool forEachLine(const QList<const SubjectFile *> &subjects, MatchRun &run,
                 const SettingsSnapshot &settings,
                 const std::function<void(const QString &line)> &take);
// The same lines in a list; nothing once the run stopped.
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
// The same with each line written as it is made, so that the table is never
// held whole; the file stays as it was when the run stops. False then too.
bool writeCountTable(const QString &filePath, const QList<const SubjectFile *> &subjects,
                     MatchRun &run, const SettingsSnapshot &settings);

} // namespace CountTable
