#pragma once

class ChangeJournal;
class DataFile;

// The change journal that records a data file's edits.
namespace FileJournal {

// Null while the file has none, or records its edits elsewhere.
ChangeJournal *of(const DataFile &file);

} // namespace FileJournal
