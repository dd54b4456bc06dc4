#include "gui/mainwindow/wrappedlabel.h"

#include <QEvent>

namespace {

constexpr qsizetype keptWidths = 32;

} // namespace

WrappedLabel::WrappedLabel(QWidget *parent)
    : QLabel(parent)
{}

bool WrappedLabel::Layout::operator==(const Layout &other) const
{
    return text == other.text && format == other.format && wordWrap == other.wordWrap &&
           margin == other.margin && indent == other.indent &&
           contentsMargins == other.contentsMargins;
}

WrappedLabel::Layout WrappedLabel::currentLayout() const
{
    return {text(), textFormat(), wordWrap(), margin(), indent(), contentsMargins()};
}

int WrappedLabel::heightForWidth(int width) const
{
    const Layout layout = currentLayout();
    // A window's width changes now and then; the heights of earlier widths
    // are of no more use then.
    if (!m_measuredLayout || !(*m_measuredLayout == layout) || m_heights.size() >= keptWidths) {
        m_heights.clear();
        m_measuredLayout = layout;
    }
    const auto known = m_heights.constFind(width);
    if (known != m_heights.cend())
        return *known;
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

bool WrappedLabel::event(QEvent *event)
{
    // Another font, style or screen gives the text another height.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
        m_measuredLayout.reset();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
