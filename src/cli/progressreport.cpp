#include "cli/progressreport.h"

#include "cli/console.h"

namespace {

// Fewer steps than this end before a progress line would help.
constexpr int minimumStepCount = 10;

} // namespace

ProgressReport::ProgressReport(const QString &activity, int stepCount)
    : m_activity(activity)
    , m_stepCount(stepCount)
    , m_visible(stepCount >= minimumStepCount && Console::errorIsTerminal())
{}

ProgressReport::~ProgressReport()
{
    show(QString());
}

void ProgressReport::advance()
{
    ++m_step;
    show(QStringLiteral("%1 %2 of %3").arg(m_activity).arg(m_step).arg(m_stepCount));
}

// Blanks over the rest of a longer line keep the terminal free of escape
// sequences it may not know. The cursor returns to the line's start at the end,
// so that whatever is written next begins there.
void ProgressReport::show(const QString &text)
{
    if (!m_visible)
        return;
    const QByteArray line = text.toUtf8();
    const int padding = qMax(0, m_shownLength - int(line.size()));
    Console::writeError('\r' + line + QByteArray(padding, ' ') + (line.isEmpty() ? "\r" : ""));
    m_shownLength = int(line.size());
}
