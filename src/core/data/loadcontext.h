#pragma once

class RecorderSource;
class SaveStatus;

// What a load hands each data file it reads: where its saves report, and
// where its history comes from. Both belong to the program that loads and
// outlive its files; a load without them reports to nobody and keeps no
// history (a benchmark, a check of a file).
struct LoadContext
{
    SaveStatus *saves = nullptr;
    const RecorderSource *history = nullptr;
};
