#pragma once

#include <QList>

class ChangeJournal;
class SubjectFile;
struct StoryFilter;

// Brings a data file's journal in line with the file as it was loaded, at
// the first change a program writes into it. The data file is the truth:
// where a field's last entry does not hold what the file holds (a process
// killed between journal and save, an edit by another program), an entry of
// origin reconcile records the file's value. Only entries up to comparedUpTo
// are compared: the records hold the file as it was before later ones. Stories
// without any entry get their response and note as loaded as their original,
// once. False when the journal could not be read or did not take every entry.
namespace JournalReconciler {

bool reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const StoryFilter &stories, qint64 comparedUpTo);

} // namespace JournalReconciler
