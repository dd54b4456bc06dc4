#pragma once

#include <QHash>
#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

class MatchDeadline;

// One legal code of a group, as the code scheme knows it.
struct LegalCode
{
    // As the settings list it ("ach1").
    QString code;
    int group = 0;
    // The code in the code syntax ("=ach1"), a regular expression.
    QString pattern;
    // What inserting the code types ("=ach1"); empty when the code or the
    // syntax is a pattern with no one literal form.
    QString text;
};

// The code settings taken at one moment: the syntax, every group's legal codes,
// name and colour, and what the syntax makes of a text. The codes panel, the
// completion, the highlighting marks and the code checks share one, so a
// keystroke reads no settings and builds no pattern.
class CodeScheme
{
public:
    // groupCodes[i]: the legal codes of group i as stored, split at blanks.
    // Missing names and colours get the defaults.
    CodeScheme(const QString &syntax, const QStringList &groupCodes,
               const QStringList &groupNames = {}, const QStringList &groupColors = {});

    // False for a syntax without "[code]" or one that is no valid pattern: then
    // nothing of the text is taken for a code, and problem() says why.
    bool isUsable() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    const QList<LegalCode> &codes() const { return m_codes; }
    int groupCount() const { return m_groupNames.size(); }
    QString groupName(int group) const { return m_groupNames.value(group); }
    // A colour name, as QColor reads it.
    QString groupColor(int group) const { return m_groupColors.value(group); }

    // The literal text the syntax puts before a code ("=" by default); empty
    // when the syntax starts with the code or with a pattern.
    QString codeStart() const { return m_codeStart; }

    // The legal code that token is, as an index into codes(); -1 when none
    // or when the deadline passed before it was known.
    int codeIndexOf(const QString &token, const MatchDeadline &deadline) const;

    // The positions of every legal code, matched as the count table matches
    // codes, and of every code-like token (the syntax around a run of letters
    // and digits) that does not overlap one, in text order. A token is
    // unknown unless it is a legal code. Incomplete once the deadline has
    // passed.
    struct Occurrence
    {
        int position = 0;
        int length = 0;
        // Into codes(); -1 for an unknown code.
        int code = -1;
    };
    QList<Occurrence> occurrences(const QString &text, const MatchDeadline &deadline) const;

    // How often each legal code stands in text, counted as the count table
    // counts: every position at which the code matches. Incomplete once the
    // deadline has passed.
    QList<int> counts(const QString &text, const MatchDeadline &deadline) const;

private:
    int countOf(int code, const QString &text, const MatchDeadline &deadline) const;

    QString m_problem;
    QList<LegalCode> m_codes;
    QStringList m_groupNames;
    QStringList m_groupColors;
    QString m_codeStart;
    QRegExp m_anyCode;
    QRegExp m_token;
    QList<QRegExp> m_codeMatches;
    QList<QRegExp> m_exactMatches;
    QHash<QString, int> m_codeOfText;
};
