#pragma once

#include "core/history/historyentry.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <memory>

namespace Ui {
class StoryHistoryDialog;
}

// Every version of a story's response and note that its journal holds, with
// time and origin; the chosen version is shown against the current text
// (words removed and added since), and can be restored.
class StoryHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    // current: the story's fields as they are now, by field name. It opens
    // on the entry of index shown, the newest for -1.
    StoryHistoryDialog(const QString &title, const QList<HistoryEntry> &entries,
                       const QHash<QString, QString> &current, int shown = -1,
                       QWidget *parent = nullptr);
    ~StoryHistoryDialog() override;

signals:
    void restoreRequested(const QString &field, const QString &text);

private:
    void showVersion();
    const HistoryEntry *chosenEntry() const;

    std::unique_ptr<Ui::StoryHistoryDialog> ui;
    QList<HistoryEntry> m_entries;
    QHash<QString, QString> m_current;
};
