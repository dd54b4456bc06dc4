#pragma once

// What a run of the command-line tool ended with, as the process's exit status.
// Scripts tell the outcomes apart by these numbers; 64 is the usage error of sysexits.h.
enum class ExitStatus
{
    Success = 0,
    InvalidInput = 1,
    Warnings = 2,
    UsageError = 64,
};

// The status that tells more of a run that met both: a failure outweighs warnings.
inline ExitStatus moreSevere(ExitStatus a, ExitStatus b)
{
    const auto severity = [](ExitStatus status) {
        switch (status) {
        case ExitStatus::Success:
            return 0;
        case ExitStatus::Warnings:
            return 1;
        case ExitStatus::InvalidInput:
            return 2;
        case ExitStatus::UsageError:
            return 3;
        }
        return 3;
    };
    return severity(a) >= severity(b) ? a : b;
}
