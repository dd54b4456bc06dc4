/*
 * Keeps one message per data file, shows one of them as its text and lists them all in the
 * tooltip.
 */
#include "gui/mainwindow/historystatuslabel.h"

#include "core/history/historystatus.h"

HistoryStatusLabel::HistoryStatusLabel(HistoryStatus &status, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("historyStatusLabel"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    connect(&status, &HistoryStatus::messageChanged, this, &HistoryStatusLabel::update);
}

void HistoryStatusLabel::update(const QString &dataFilePath, const QString &message)
{
    if (message.isEmpty()) {
        m_messages.remove(dataFilePath);
        // When the shown message goes, the last remaining path in sort order takes over. With none
        // left the path is empty, and the lookup below clears the label.
        if (m_latestPath == dataFilePath)
            m_latestPath = m_messages.isEmpty() ? QString() : m_messages.lastKey();
    } else {
        m_messages.insert(dataFilePath, message);
        m_latestPath = dataFilePath;
    }
    setText(m_messages.value(m_latestPath));
    setToolTip(QStringList(m_messages.cbegin(), m_messages.cend()).join(QLatin1Char('\n')));
}
