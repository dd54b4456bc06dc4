/*
 * Builds one immutable value from the settings that a source function hands out, and lets copies
 * share it. The default constructor and fromSettings() differ only in the source they pass to
 * fromSource(), which reads the raw values first, then puts the codes into the code syntax,
 * compiles the patterns and collects the codes that several groups list. Word counting afterwards
 * uses the compiled patterns and does not go back to the source.
 */
#include "core/coding/settingssnapshot.h"

#include "core/coding/codepatterns.h"
#include "core/coding/sentencerule.h"
#include "core/coding/wordcountmethod.h"
#include "core/data/userpattern.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"

#include <QRegularExpression>

#include <functional>

namespace {

const QString codePlaceholder = QStringLiteral("[code]");

using Source = SettingsSnapshot::Source;

template<typename T>
T read(const Source &source, const Setting<T> &setting)
{
    // The source receives the default and decides when to return it; a returned value that does
    // not convert to T becomes T(), not the setting's default.
    return source(setting.key, QVariant::fromValue(setting.defaultValue)).template value<T>();
}

QString groupNameOf(const Source &source, int group)
{
    const Setting<QString> setting = SettingsKeys::groupName(group);
    // A name of blanks only counts as no name.
    const QString name = read(source, setting).trimmed();
    return name.isEmpty() ? setting.defaultValue : name;
}

} // namespace

SettingsSnapshot::SettingsSnapshot()
    : SettingsSnapshot(
          fromSource([](const QString &, const QVariant &defaultValue) { return defaultValue; }))
{}

SettingsSnapshot SettingsSnapshot::fromSettings()
{
    return fromSource(&AppSettings::storedValue);
}

SettingsSnapshot::SettingsSnapshot(std::shared_ptr<const Data> data)
    : d(std::move(data))
{}

SettingsSnapshot SettingsSnapshot::fromSource(const Source &source)
{
    const QString syntax = read(source, SettingsKeys::codeSyntax);
    QStringList storedCodes;
    QStringList names;
    QStringList colors;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        storedCodes.append(read(source, SettingsKeys::legalCodes(group)));
        names.append(groupNameOf(source, group));
        colors.append(read(source, SettingsKeys::codeColor(group)));
    }
    auto data = std::make_shared<Data>(CodeScheme(syntax, storedCodes, names, colors));
    data->storyFilter = {read(source, SettingsKeys::rowFilterField),
                         read(source, SettingsKeys::rowFilterRegExp)};
    data->scoringConventions.wordCount =
        WordCountMethods::fromSettingsValue(read(source, SettingsKeys::wordCountMethod));
    data->scoringConventions.sentenceRule =
        SentenceRules::fromSettingsValue(read(source, SettingsKeys::sentenceRule));
    // Splits at any run of whitespace, line breaks included, while codes and counted words split
    // at the space character only.
    data->scoringConventions.addedAbbreviations =
        read(source, SettingsKeys::abbreviations)
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    data->sortTrials = read(source, SettingsKeys::sortTrials);
    data->protectParticipantText = read(source, SettingsKeys::protectParticipantText);
    data->codeSyntax = syntax;
    data->codeColors = colors;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        const QStringList codes = storedCodes.at(group).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList patterns = codes;
        // replace() changes its string in place, so each code starts from a fresh copy of the
        // syntax: "=[code]" and "aff1" give "=aff1".
        for (QString &code : patterns)
            code = QString(syntax).replace(codePlaceholder, code);
        data->legalCodes.append(codes);
        data->groupPatterns.append(patterns);
        // A group without codes still gets an entry, since groupMatch() indexes this list by group
        // number.
        data->groupMatches.append(patterns.isEmpty() ? QRegExp()
                                                     : CodePatterns::codeMatch(patterns));
        data->allLegalCodes += codes;
        data->codePatterns += patterns;
        for (const QString &code : codes) {
            QList<int> &groups = data->codesInSeveralGroups[code];
            // A code repeated within one group is noted once: "a a" in group 0 gives {0}, which
            // the loop below drops, while "a" in groups 0 and 2 gives {0, 2} and stays.
            if (!groups.contains(group))
                groups.append(group);
        }
    }
    for (auto it = data->codesInSeveralGroups.begin(); it != data->codesInSeveralGroups.end();) {
        // erase() already returns the next entry, so only the other branch advances.
        if (it->size() < 2)
            it = data->codesInSeveralGroups.erase(it);
        else
            ++it;
    }
    data->codeMatch = CodePatterns::codeMatch(data->codePatterns);
    for (const QString &pattern : std::as_const(data->codePatterns))
        data->exactCodes.append(UserPattern::compile(pattern));
    data->countedWords =
        read(source, SettingsKeys::words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    data->exportCode = read(source, SettingsKeys::exportCode);
    data->agreementCriterion = read(source, SettingsKeys::agreementCriterion);
    // The data becomes const here; all filling must happen before this line.
    return SettingsSnapshot(std::move(data));
}

int SettingsSnapshot::countWords(const QString &text, const MatchDeadline &deadline) const
{
    return CodePatterns::countWords(text, d->codeMatch, deadline);
}
