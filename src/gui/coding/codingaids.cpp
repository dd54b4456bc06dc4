/*
 * Hands the code settings to the highlighter, the completer and the panel, then turns the
 * highlighter's findings and fresh counts into the panel's numbers and the Info lines.
 * updateCodeInfo reads what the last highlighting left behind, so highlighting has to come first.
 * It counts the shown story anew each time, while the other stories' counts stay in m_info until
 * countOtherStories runs again. Matching can run out of time, which is checked before a count is
 * used.
 */
#include "gui/coding/codingaids.h"

#include "core/coding/codechecker.h"
#include "core/coding/scoringconventions.h"
#include "core/data/fieldtext.h"
#include "gui/coding/codecompleter.h"
#include "gui/coding/codespanel.h"
#include "gui/coding/codingsession.h"
#include "gui/coding/highlighter.h"
#include "gui/coding/responseedit.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

CodingAids::CodingAids(const Widgets &widgets, const CodingSession *session,
                       std::shared_ptr<PatternSearcher> searcher)
    : m_widgets(widgets)
    , m_session(session)
    , m_searcher(std::move(searcher))
    , m_highlighter(new Highlighter(widgets.response, m_searcher))
    , m_completer(new CodeCompleter(widgets.response))
{
    ResponseEdit *response = widgets.response;
    // A code from the panel is a step of its own for Undo, apart from the
    // typing around it.
    QObject::connect(widgets.panel, &CodesPanel::codeChosen, response,
                     [response, session](const QString &code) {
                         session->endTypingBurst();
                         response->insertCode(code);
                         session->endTypingBurst();
                         response->setFocus();
                     });
    // A line of its own even while empty, so that the response below stays in
    // place as lines about the codes come and go.
    widgets.codesInfo->setMinimumHeight(widgets.codesInfo->fontMetrics().lineSpacing());
    // A code left unfinished is reported once the cursor leaves it.
    m_cursorMoves = QObject::connect(response, &QTextEdit::cursorPositionChanged, response, [this] {
        // Counting on every cursor move would be wasted work; the lines can change this way only
        // while a finding is being held back.
        if (m_typedCodeLeftOut)
            updateCodeInfo();
    });
}

CodingAids::~CodingAids()
{
    // The lambda holds this, but the connection is bound to the editor, which lives longer and
    // would call into a destroyed object.
    QObject::disconnect(m_cursorMoves);
}

void CodingAids::applySettings(const SettingsSnapshot &settings)
{
    m_settings = settings;
    m_scheme = settings.codeScheme();
    const ScoringConventions &conventions = settings.scoringConventions();
    m_highlighter->setSettings(settings);
    m_highlighter->setChecks(CodeChecker(m_scheme, conventions.sentenceRule,
                                         Abbreviations(conventions.addedAbbreviations)));
    // The panel's new rows start at zero, so updateCodeInfo comes last to fill them. By then it
    // needs the findings from rehighlight and the other stories' counts under the new scheme.
    m_widgets.panel->setScheme(m_scheme);
    m_completer->setScheme(m_scheme);
    rehighlight();
    countOtherStories();
    updateCodeInfo();
}

void CodingAids::setSearchText(const QString &text)
{
    m_highlighter->setSearchText(text);
    rehighlight();
}

void CodingAids::rehighlight()
{
    const QSignalBlocker blocker(m_widgets.response);
    m_highlighter->rehighlight();
}

void CodingAids::countOtherStories()
{
    m_info.countOtherStories(m_scheme, m_session->subject(), m_session->stories(),
                             m_session->selectedStory(), m_searcher);
}

void CodingAids::updateStoryInfo()
{
    // Counting would match the patterns that ran out of time again.
    const MatchDeadline deadline = m_session->deadline();
    const int words = m_highlighter->matchingStopped()
                          ? 0
                          : m_settings.countWords(m_widgets.response->storedText(), deadline);
    // The deadline is asked again after counting, because a count cut short would look like a real
    // number.
    m_widgets.wordCount->setText(m_highlighter->matchingStopped() || deadline.hasPassed()
                                     ? QStringLiteral("?")
                                     : QString::number(words));
    updateCodeInfo();
}

// The highlighter has checked the response by the time its text is reported changed.
void CodingAids::updateCodeInfo()
{
    const MatchDeadline deadline = m_session->deadline();
    QList<int> inStory = m_highlighter->matchingStopped()
                             ? QList<int>()
                             : m_scheme.counts(m_widgets.response->storedText(), deadline);
    const bool storyStopped = m_highlighter->matchingStopped() || deadline.hasPassed();
    // Drops a partial count for one zero per code: three codes give 0, 0, 0. storyStopped goes to
    // the Info lines as well, so that these zeros can be told from a real result.
    if (storyStopped)
        inStory = QList<int>(m_scheme.codes().size(), 0);
    m_widgets.panel->setCounts(inStory, m_info.inSubject(inStory));
    const QStringList lines = m_info.lines(m_scheme, findingsBesideTyping(), storyStopped);
    m_widgets.codesInfo->setText(lines.join(QLatin1Char('\n')));
}

QList<CodeFinding> CodingAids::findingsBesideTyping()
{
    QList<CodeFinding> findings = m_highlighter->findings();
    const int cursor = m_widgets.response->textCursor().position();
    const QList<LegalCode> &codes = m_scheme.codes();
    // A finding at position 10 of length 3 ends at 13, so it counts as being typed while the
    // cursor is at 13 and some code's text starts with it. Codes that are patterns have an empty
    // text and do not match here.
    const auto typing = [cursor, &codes](const CodeFinding &finding) {
        return finding.kind == CodeFinding::Kind::UnknownCode &&
               finding.position + finding.length == cursor &&
               std::any_of(codes.cbegin(), codes.cend(), [&finding](const LegalCode &code) {
                   return code.text.startsWith(finding.code);
               });
    };
    findings.erase(std::remove_if(findings.begin(), findings.end(), typing), findings.end());
    // A smaller list means something was held back. The next cursor move then runs updateCodeInfo
    // again, which reports the finding if the cursor no longer ends it and resets the flag.
    m_typedCodeLeftOut = findings.size() != m_highlighter->findings().size();
    return findings;
}
