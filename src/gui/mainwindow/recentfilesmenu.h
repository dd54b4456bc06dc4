#pragma once

#include <QMenu>

class QSettings;

// File › Open Recent: the files opened last, newest first, and "Clear list".
// A file that no longer exists is shown greyed; choosing it says so and takes
// it off the list.
class RecentFilesMenu : public QMenu
{
    Q_OBJECT

public:
    explicit RecentFilesMenu(QWidget *parent = nullptr);

    // Whether the entry stands for a file that no longer exists.
    static bool isMissingEntry(const QAction *action);

signals:
    void fileChosen(const QString &path);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void changeEvent(QEvent *event) override;

private:
    void fill();
    void choose(const QString &path);
};
