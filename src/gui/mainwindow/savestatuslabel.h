#pragma once

#include <QLabel>
#include <QMap>

class SaveStatus;

// The status bar's warning about data files whose last save failed. Every
// keystroke saves, so a failure must not open a box; the warning stays until
// the next good save of that file instead.
class SaveStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit SaveStatusLabel(SaveStatus &status, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void addFailure(const QString &filePath, const QString &reason);
    void removeFailure(const QString &filePath);
    void showFailures();

    // Reasons by file path; the latest failure is the one spelled out.
    QMap<QString, QString> failures;
    QString latestFailedPath;
};
