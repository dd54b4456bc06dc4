#pragma once

#include "core/data/loadcontext.h"
#include "core/data/savestatus.h"
#include "core/history/historystatus.h"
#include "core/history/journalattacher.h"

// What a program hands the files it loads, owned by a test as the window
// owns its own: the saves' status, the journals' status and what attaches
// the journals. It outlives every file loaded with its context.
class LoadServices
{
public:
    LoadServices()
        : journals(history)
    {}
    LoadServices(const LoadServices &) = delete;
    LoadServices &operator=(const LoadServices &) = delete;

    LoadContext context() { return {&saves, &journals}; }

    SaveStatus saves;
    HistoryStatus history;
    JournalAttacher journals;
};
