#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ConsensusEditDialog;
}

// The consensus response as the scorers agree on it. Like a response in the
// window, it stays on one line: Enter accepts the text instead of breaking
// it, and the text wraps at the box's edge.
class ConsensusEditDialog : public QDialog
{
    Q_OBJECT

public:
    ConsensusEditDialog(const QString &response, QWidget *parent = nullptr);
    ~ConsensusEditDialog() override;

    // As a data file stores it.
    QString response() const;

private:
    std::unique_ptr<Ui::ConsensusEditDialog> ui;
};
