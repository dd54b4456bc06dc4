#pragma once

#include "core/coding/codescheme.h"
#include "core/coding/scoringconventions.h"
#include "core/data/storyfilter.h"

#include <QList>
#include <QMap>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class MatchDeadline;

// The settings the core and the widgets read, taken from the store at one
// moment with their patterns compiled: built when the settings change and
// handed to whoever needs them, worker threads included, so that no keystroke
// reads the store or compiles a pattern. Immutable; copies share one value.
// A QRegExp keeps its last match, so another thread searches with a copy of
// a pattern (copying compiles nothing).
class SettingsSnapshot
{
public:
    // Where a snapshot's values come from: the store, or the table's defaults.
    using Source = std::function<QVariant(const QString &key, const QVariant &defaultValue)>;

    // The defaults of the settings table, as a first start has them.
    SettingsSnapshot();

    // The one reading of the store: every setting through the settings table,
    // so a stored value of the wrong type reads as the default.
    static SettingsSnapshot fromSettings();
    // The same from another source, such as a dialog's values over the store.
    static SettingsSnapshot fromSource(const Source &source);

    const CodeScheme &codeScheme() const { return d->codeScheme; }
    const StoryFilter &storyFilter() const { return d->storyFilter; }
    const ScoringConventions &scoringConventions() const { return d->scoringConventions; }
    bool sortTrials() const { return d->sortTrials; }
    bool protectParticipantText() const { return d->protectParticipantText; }

    QString codeSyntax() const { return d->codeSyntax; }
    // The legal codes of one group as stored, split at blanks.
    QStringList legalCodes(int group) const { return d->legalCodes.value(group); }
    // The name the scorer gave a group, or its default name.
    QString groupName(int group) const { return d->codeScheme.groupName(group); }
    // The colour of a group as stored: a colour name.
    QString codeColor(int group) const { return d->codeColors.value(group); }
    // The codes of one group in the code syntax.
    QStringList groupPatterns(int group) const { return d->groupPatterns.value(group); }
    // The codes of one group in the code syntax, any of them followed by a
    // word boundary; invalid for a group without codes.
    const QRegExp &groupMatch(int group) const { return d->groupMatches.at(group); }
    // The legal codes of all groups, group 0 first; duplicates stay.
    const QStringList &allLegalCodes() const { return d->allLegalCodes; }
    // The codes of all groups in the code syntax, group 0 first.
    const QStringList &codePatterns() const { return d->codePatterns; }
    // Any of codePatterns() followed by a word boundary.
    const QRegExp &codeMatch() const { return d->codeMatch; }
    // Each of codePatterns() alone.
    const QList<QRegExp> &exactCodes() const { return d->exactCodes; }
    // Every legal code that more than one group lists, with those groups.
    const QMap<QString, QList<int>> &codesInSeveralGroups() const
    {
        return d->codesInSeveralGroups;
    }

    // The words the count table counts, as the scorer listed them.
    const QStringList &countedWords() const { return d->countedWords; }
    QString exportCode() const { return d->exportCode; }
    // The level a trainee has to reach, as stored (see TrainingCriterion).
    double agreementCriterion() const { return d->agreementCriterion; }

    // The words of text once its codes are removed; incomplete once the
    // deadline has passed.
    int countWords(const QString &text, const MatchDeadline &deadline) const;

private:
    struct Data
    {
        explicit Data(CodeScheme scheme)
            : codeScheme(std::move(scheme))
        {}

        CodeScheme codeScheme;
        StoryFilter storyFilter;
        ScoringConventions scoringConventions;
        bool sortTrials = true;
        bool protectParticipantText = false;
        QString codeSyntax;
        QList<QStringList> legalCodes;
        QStringList codeColors;
        QList<QStringList> groupPatterns;
        QList<QRegExp> groupMatches;
        QStringList allLegalCodes;
        QStringList codePatterns;
        QRegExp codeMatch;
        QList<QRegExp> exactCodes;
        QMap<QString, QList<int>> codesInSeveralGroups;
        QStringList countedWords;
        QString exportCode;
        double agreementCriterion = 0;
    };

    explicit SettingsSnapshot(std::shared_ptr<const Data> data);

    std::shared_ptr<const Data> d;
};
