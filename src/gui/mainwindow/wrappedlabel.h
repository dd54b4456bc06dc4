#pragma once

#include <QHash>
#include <QLabel>
#include <QMargins>

#include <optional>

// A label whose text wraps and which keeps the height it worked out for a
// width. A plain label lays its text out anew on every question, and a
// window's layout asks many times, also for the labels of pages not shown.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    // What the height depends on besides the width.
    struct Layout
    {
        QString text;
        Qt::TextFormat format;
        bool wordWrap;
        int margin;
        int indent;
        QMargins contentsMargins;

        bool operator==(const Layout &other) const;
    };
    Layout currentLayout() const;

    mutable std::optional<Layout> m_measuredLayout;
    // Heights by width, of m_measuredLayout.
    mutable QHash<int, int> m_heights;
};
