/*
 * Downcasts the data file's recorder to a change journal; any other recorder gives null.
 */
#include "core/history/filejournal.h"

#include "core/data/datafile.h"
#include "core/history/changejournal.h"

namespace FileJournal {

ChangeJournal *of(const DataFile &file)
{
    return dynamic_cast<ChangeJournal *>(file.recorder());
}

} // namespace FileJournal
