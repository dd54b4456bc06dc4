#include "gui/coding/highlighter.h"

#include "core/data/userpattern.h"
#include "core/settings/settingskeys.h"
#include "gui/coding/readablecolor.h"

#include <QColor>
#include <QPalette>
#include <QRegExp>
#include <QTextEdit>

namespace {

// Apart from the red of unknown codes and from the usual code colours.
const QString ruleMarkColor = QStringLiteral("#e67e00");
// The fixed yellow is unreadable under a light text on a dark base; there the
// palette's own selection colours mark the search instead.
QTextCharFormat searchMarkFormat(const QPalette &palette)
{
    QTextCharFormat format;
    if (palette.color(QPalette::Base).lightness() < 128) {
        format.setBackground(palette.color(QPalette::Highlight));
        format.setForeground(palette.color(QPalette::HighlightedText));
    } else {
        format.setBackground(QColor(Qt::yellow));
    }
    return format;
}

} // namespace

Highlighter::Highlighter(QTextEdit *editor, std::shared_ptr<PatternSearcher> searcher)
    : QSyntaxHighlighter(editor)
    , m_editor(editor)
    , m_searcher(std::move(searcher))
{}

void Highlighter::setSearchText(const QString &text)
{
    m_search = text.isEmpty() ? QRegExp() : UserPattern::compile(text, Qt::CaseInsensitive);
}

void Highlighter::highlightBlock(const QString &text)
{
    const MatchDeadline deadline(MatchDeadline::windowLimit(), m_searcher);
    QTextCharFormat codeFormat;
    const QColor base = m_editor->palette().color(QPalette::Base);
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        codeFormat.setForeground(ReadableColor::on(QColor(m_settings.codeColor(group)), base));
        if (!m_settings.groupPatterns(group).isEmpty())
            formatMatches(text, m_settings.groupMatch(group), codeFormat, deadline);
    }

    if (!m_search.isEmpty())
        formatMatches(text, m_search, searchMarkFormat(m_editor->palette()), deadline);
    const QList<CodeFinding> findings =
        m_checker ? m_checker->check(text, deadline) : QList<CodeFinding>();
    m_matchingStopped = deadline.hasPassed();
    // Findings of part of the text would read as all there is.
    m_findings = m_matchingStopped ? QList<CodeFinding>() : findings;
    markFindings();
}

// The marks keep each character's colour and background.
void Highlighter::markFindings()
{
    for (const CodeFinding &finding : std::as_const(m_findings)) {
        const bool unknown = finding.kind == CodeFinding::Kind::UnknownCode;
        for (int i = finding.position; i < finding.position + finding.length; ++i) {
            QTextCharFormat marked = format(i);
            marked.setUnderlineStyle(unknown ? QTextCharFormat::WaveUnderline
                                             : QTextCharFormat::DotLine);
            marked.setUnderlineColor(unknown ? QColor(Qt::red) : QColor(ruleMarkColor));
            setFormat(i, 1, marked);
        }
    }
}

// A pattern that matches the empty string would find the same place again, so
// the search moves on by at least one character.
void Highlighter::formatMatches(const QString &text, const QRegExp &pattern,
                                const QTextCharFormat &format, const MatchDeadline &deadline)
{
    if (!pattern.isValid())
        return;
    int position = deadline.search(pattern, text);
    while (position >= 0) {
        const int length = pattern.matchedLength();
        setFormat(position, length, format);
        position = deadline.search(pattern, text, position + qMax(length, 1));
    }
}
