#pragma once

#include "core/coding/codechecker.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"

#include <QList>
#include <QRegExp>
#include <QString>
#include <QSyntaxHighlighter>

#include <memory>
#include <optional>

class QTextEdit;

// Colours the annotation codes of a response, each code group in its own
// colour, and marks the text of the subject search in yellow (in the palette's
// selection colours on a dark palette), with the code settings handed in, so
// rehighlight() after setSettings() shows the new codes, syntax and colours.
// With checks set, it also
// underlines unknown codes with a red wave and codes that break the scoring
// rule with dots, and keeps what it found.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextEdit *editor, std::shared_ptr<PatternSearcher> searcher =
                                                std::make_shared<PatternSearcher>());

    // The text of the subject search; marked wherever it matches, without
    // case, from the next rehighlight() on.
    void setSearchText(const QString &text);

    // The codes, their syntax and colours; rehighlight() applies them.
    void setSettings(const SettingsSnapshot &settings) { m_settings = settings; }
    // The checks of the text; rehighlight() applies them.
    void setChecks(const CodeChecker &checker) { m_checker = checker; }
    // What the checks found in the text last highlighted.
    const QList<CodeFinding> &findings() const { return m_findings; }
    // Whether the matching of the text last highlighted stopped at its time
    // limit, leaving codes unmarked and unchecked.
    bool matchingStopped() const { return m_matchingStopped; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void formatMatches(const QString &text, const QRegExp &pattern, const QTextCharFormat &format,
                       const MatchDeadline &deadline);
    void markFindings();

    SettingsSnapshot m_settings;
    // Compiled once per search, not per block.
    QRegExp m_search;
    std::optional<CodeChecker> m_checker;
    QList<CodeFinding> m_findings;
    QTextEdit *m_editor;
    std::shared_ptr<PatternSearcher> m_searcher;
    bool m_matchingStopped = false;
};
