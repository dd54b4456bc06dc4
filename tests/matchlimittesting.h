#pragma once

#include "core/data/patternsearcher.h"

#include <QByteArray>
#include <QTest>

// The processor time a story's matching may take, set for one test in this
// program and the programs it starts. Slow patterns in tests take hundreds of
// times this limit on any machine, and normal ones a tiny part of it, so no
// result depends on the machine's speed or load.
class MatchLimitForTest
{
public:
    static constexpr int ms = 20;

    MatchLimitForTest() { qputenv(variable, QByteArray::number(ms)); }
    ~MatchLimitForTest() { qunsetenv(variable); }

    MatchLimitForTest(const MatchLimitForTest &) = delete;
    MatchLimitForTest &operator=(const MatchLimitForTest &) = delete;

    // The limit as messages give it.
    static QString seconds() { return QStringLiteral("0.02"); }

    // Searches given up on end before the test program does, so that none
    // meets its static destructors.
    static bool searchesGivenUpEnd()
    {
        return QTest::qWaitFor([] { return !PatternSearcher::searchesLeftRunning(); }, 300000);
    }

private:
    static constexpr const char *variable = "QUILLMAR_MATCH_LIMIT_MS";
};
