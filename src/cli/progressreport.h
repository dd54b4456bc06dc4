#pragma once

#include <QString>

// A line on standard error that counts the steps of a long run, redrawn at
// every step and erased at the end. It shows only on a terminal and only for
// runs long enough to need it, so that scripts and logs never see it.
class ProgressReport
{
public:
    // activity names what each step does, as in "Reading data file" (3 of 120).
    ProgressReport(const QString &activity, int stepCount);
    ~ProgressReport();

    ProgressReport(const ProgressReport &) = delete;
    ProgressReport &operator=(const ProgressReport &) = delete;

    // Shows that the next step has begun.
    void advance();

private:
    void show(const QString &text);

    QString m_activity;
    int m_stepCount;
    int m_step = 0;
    bool m_visible;
    int m_shownLength = 0;
};
