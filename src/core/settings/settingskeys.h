#pragma once

#include "core/settings/appconstants.h"
#include "core/settings/fieldnames.h"
#include "core/settings/setting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every setting of the program: its key, its default and, through the
// default, its type. One line per setting; a setting that exists once per code
// group is a function of the group.
namespace SettingsKeys {

inline const Setting<bool> sortTrials{QStringLiteral("general/sortTrials"), true};
inline const Setting<bool> protectParticipantText{QStringLiteral("general/protectParticipantText"),
                                                  false};
inline const Setting<QString> rowFilterField{QStringLiteral("rowFilter/field"),
                                             FieldNames::trialcode};
inline const Setting<QString> rowFilterRegExp{QStringLiteral("rowFilter/regExp"),
                                              QStringLiteral("story*")};
inline const Setting<QString> codeSyntax{QStringLiteral("codes/codeSyntax"),
                                         QStringLiteral("=[code]")};
inline const Setting<QString> words{QStringLiteral("wordCount/words"), QStringLiteral("nicht")};
// How the scores count words: "reader" or "letterRuns".
inline const Setting<QString> wordCountMethod{QStringLiteral("wordCount/method"),
                                              QStringLiteral("reader")};
inline const Setting<QString> exportCode{
    QStringLiteral("export/code"),
    QStringLiteral("[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt")};
inline const Setting<QString> lastSubject{QStringLiteral("state/lastSubject"), QString()};
// The subject of that file and its story (by its place among the subject's
// stories) shown last.
inline const Setting<QString> lastSubjectId{QStringLiteral("state/lastSubjectId"), QString()};
inline const Setting<int> lastStory{QStringLiteral("state/lastStory"), -1};
inline const Setting<QString> sentenceRule{QStringLiteral("codes/sentenceRule"),
                                           QStringLiteral("oncePerSentence")};
// Abbreviations after which a full stop ends no sentence, beyond the program's
// own list; separated by blanks.
inline const Setting<QString> abbreviations{QStringLiteral("codes/abbreviations"), QString()};
// The level a trainee's agreement with an expert has to reach.
inline const Setting<double> agreementCriterion{QStringLiteral("agreement/criterion"), 0.85};

inline const Setting<bool> reopenLastSession{QStringLiteral("general/reopenLastSession"), true};
// "system", "en" or "de".
inline const Setting<QString> language{QStringLiteral("general/language"),
                                       QStringLiteral("system")};
// Newest first, at most ten.
inline const Setting<QStringList> recentFiles{QStringLiteral("files/recent"), QStringList()};
// The window as it was last closed.
inline const Setting<QByteArray> windowGeometry{QStringLiteral("window/geometry"), QByteArray()};
inline const Setting<QByteArray> windowState{QStringLiteral("window/state"), QByteArray()};
inline const Setting<int> windowTab{QStringLiteral("window/tab"), 0};
// The files loaded when the window last closed: an array of path, size and
// modification time under this group.
inline const QString sessionFiles = QStringLiteral("session/files");

constexpr int codeGroupCount = 8;
inline Setting<QString> legalCodes(int group)
{
    return {QStringLiteral("codes/legalCodes%1").arg(group), QString()};
}
inline Setting<QString> codeColor(int group)
{
    return {QStringLiteral("codes/codeColor%1").arg(group), AppConstants::defaultCodeColor};
}
inline Setting<QString> groupName(int group)
{
    return {QStringLiteral("codes/groupName%1").arg(group),
            QStringLiteral("Group %1").arg(group + 1)};
}

} // namespace SettingsKeys
