#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class UserGuideDialog;
}

// Help › User guide: the scorer's sections of the README that is built into
// the program (or of its German translation while the program speaks German),
// with its screenshots, in a window beside the main window.
class UserGuideDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserGuideDialog(QWidget *parent = nullptr);
    ~UserGuideDialog() override;

    // The README without the sections for those who build, test or package
    // the program.
    static QString scorerSections(const QString &readme);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The guide in the program's language, or the English one.
    void showGuide();

    std::unique_ptr<Ui::UserGuideDialog> ui;
};
