#pragma once

#include <QObject>

class QWidget;

// Keeps a dialog within the screen it opens on: as large as its layout asks,
// no larger than the screen leaves beside its frame, and placed inside the
// screen. Its content scrolls where it needs more (each dialog puts what can
// grow into a scroll area), so no button is off the screen.
class DialogFitter : public QObject
{
    Q_OBJECT

public:
    // Owned by the dialog; fits it each time it is shown.
    static void watch(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogFitter(QWidget *dialog);
    void fit();

    QWidget *m_dialog;
};
