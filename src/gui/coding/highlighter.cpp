#include "gui/coding/highlighter.h"

#include "core/coding/codepatterns.h"
#include "core/settings/settingskeys.h"

#include <QColor>
#include <QRegExp>
#include <QTextEdit>

Highlighter::Highlighter(QTextEdit *editor)
    : QSyntaxHighlighter(editor)
{}

void Highlighter::highlightBlock(const QString &text)
{
    QTextCharFormat codeFormat;
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        codeFormat.setForeground(QColor(SettingsKeys::codeColor(group).value()));
        const QStringList patterns = CodePatterns::groupPatterns(group, true);
        if (!patterns.isEmpty())
            formatMatches(text, CodePatterns::codeMatch(patterns), codeFormat);
    }

    if (!searchText.isEmpty()) {
        QTextCharFormat searchFormat;
        searchFormat.setBackground(QColor(Qt::yellow));
        formatMatches(text, QRegExp(searchText, Qt::CaseInsensitive, QRegExp::RegExp),
                      searchFormat);
    }
}

// A pattern that matches the empty string would find the same place again, so
// the search moves on by at least one character.
void Highlighter::formatMatches(const QString &text, const QRegExp &pattern,
                                const QTextCharFormat &format)
{
    if (!pattern.isValid())
        return;
    int position = pattern.indexIn(text);
    while (position >= 0) {
        const int length = pattern.matchedLength();
        setFormat(position, length, format);
        position = pattern.indexIn(text, position + qMax(length, 1));
    }
}
