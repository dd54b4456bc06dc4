#include "core/coding/codepatterns.h"

#include "core/coding/matchdeadline.h"
#include "core/coding/wordscanner.h"
#include "core/settings/settingskeys.h"

namespace CodePatterns {

namespace {

const QString codePlaceholder = QStringLiteral("[code]");

QString codeSyntax()
{
    return SettingsKeys::codeSyntax.value();
}

} // namespace

QStringList legalCodes(int group)
{
    return SettingsKeys::legalCodes(group).value().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString groupName(int group)
{
    const Setting<QString> setting = SettingsKeys::groupName(group);
    const QString name = setting.value().trimmed();
    return name.isEmpty() ? setting.defaultValue : name;
}

QMap<QString, QList<int>> codesInSeveralGroups()
{
    QMap<QString, QList<int>> groupsOfCode;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        for (const QString &code : legalCodes(group)) {
            QList<int> &groups = groupsOfCode[code];
            if (!groups.contains(group))
                groups.append(group);
        }
    }
    for (auto it = groupsOfCode.begin(); it != groupsOfCode.end();) {
        if (it->size() < 2)
            it = groupsOfCode.erase(it);
        else
            ++it;
    }
    return groupsOfCode;
}

QStringList groupPatterns(int group, bool withSyntax)
{
    QStringList patterns = legalCodes(group);
    if (withSyntax) {
        const QString syntax = codeSyntax();
        for (QString &code : patterns)
            code = QString(syntax).replace(codePlaceholder, code);
    }
    return patterns;
}

QStringList codePatterns(bool withSyntax)
{
    QStringList patterns;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group)
        patterns += groupPatterns(group, withSyntax);
    return patterns;
}

QRegExp syntaxMatch(const QString &syntax)
{
    QStringList patterns = codePatterns(false);
    for (QString &code : patterns)
        code = QString(syntax).replace(codePlaceholder, code);
    return codeMatch(patterns);
}

QRegExp codeMatch(const QStringList &patterns)
{
    return QRegExp(QLatin1Char('(') + patterns.join(QLatin1Char('|')) + QStringLiteral(")\\b"),
                   Qt::CaseSensitive, QRegExp::RegExp);
}

int countMatchStarts(const QRegExp &pattern, const QString &text)
{
    int count = 0;
    int position = -1;
    while (position < text.size() - 1) {
        position = pattern.indexIn(text, position + 1);
        if (position < 0)
            break;
        ++count;
    }
    return count;
}

std::optional<QString> removeCodes(const QString &text, const QRegExp &codes,
                                   const MatchDeadline &deadline)
{
    QString kept;
    qsizetype from = 0;
    QRegExp::CaretMode caret = QRegExp::CaretAtZero;
    while (from <= text.size()) {
        if (deadline.hasPassed())
            return std::nullopt;
        const qsizetype at = codes.indexIn(text, int(from), caret);
        if (at < 0)
            break;
        caret = QRegExp::CaretWontMatch;
        kept += QStringView(text).mid(from, at - from);
        const qsizetype length = codes.matchedLength();
        // An empty match removes nothing; the search goes on after its place.
        if (length == 0) {
            if (at < text.size())
                kept += text.at(at);
            from = at + 1;
        } else {
            from = at + length;
        }
    }
    if (from < text.size())
        kept += QStringView(text).mid(from);
    return kept;
}

int countWords(const QString &text)
{
    return countWords(text, codeMatch(codePatterns(true)));
}

int countWords(const QString &text, const QRegExp &codes)
{
    QString words = codes.removeIn(text);
    words.replace(QLatin1Char('-'), QLatin1Char(' '));
    words.replace(QLatin1Char('.'), QStringLiteral(". "));
    return WordScanner::count(words);
}

} // namespace CodePatterns
