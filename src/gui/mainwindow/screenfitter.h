#pragma once

#include <QObject>

class QMainWindow;
class QSize;
class QScrollArea;
class QWidget;

// Keeps a main window within the screen it is on. On a screen smaller than
// the layout needs (a laptop at 200 % scaling) the content scrolls instead of
// pushing the window's buttons off the screen; a geometry saved on a larger
// screen is fitted to this one.
class ScreenFitter : public QObject
{
    Q_OBJECT

public:
    // Puts the window's central widget into a scroll area of its own.
    explicit ScreenFitter(QMainWindow *window);

    // As much room as the content asks for, up to what the screen leaves
    // beside the window's frame, menu bar and status bar.
    void limitMinimumSize();
    // The window's size and place, moved into the screen's available part.
    void fit();
    // At least the preferred size, as far as the screen allows.
    void grow(const QSize &preferred);

protected:
    // A changed layout of the content fits the window anew, once it has
    // taken its new size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
    QWidget *m_content;
    QScrollArea *m_scrollArea;
};
