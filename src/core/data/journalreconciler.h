#pragma once

#include <QList>

class ChangeJournal;
class SubjectFile;
struct StoryFilter;

// Brings a data file's journal in line with the file as it was just loaded.
// The data file is the truth: where a field's last entry does not hold what
// the file holds (a process killed between journal and save, an edit by
// another program), an entry of origin reconcile records the file's value.
// Stories without any entry get their response and note as loaded as their
// original, once. fileStamp is the file's stamp as it was read (empty when
// it tells no change apart): the stamp fixes the file's bytes and stories
// their stories, so once the journal agrees with both, a later load of the
// unchanged file under the same row filter compares nothing. A journal whose
// stories the file does not hold (one left by another file of that name) is
// set aside first and a new one started: nothing of it is applied to the file.
namespace JournalReconciler {

void reconcile(ChangeJournal &journal, const QList<const SubjectFile *> &records,
               const QString &fileStamp, const StoryFilter &stories);

} // namespace JournalReconciler
