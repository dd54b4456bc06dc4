#pragma once

#include "core/agreement/agreementreport.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class DisagreementModel;
class QSortFilterProxyModel;

namespace Ui {
class CompareScorersDialog;
}

// Compares scorer A's data files with the copies scorer B coded, kept in a
// folder, and shows the outcome: the summary, and the disagreements the two
// scorers talk over, sortable and saved with the full report. Data files are
// only read.
class CompareScorersDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for scorer B's folder, starting beside scorer A's first file;
    // empty when the scorer cancels.
    static QString chooseFolderOfB(const QStringList &filesOfA, QWidget *parent);

    CompareScorersDialog(const QStringList &filesOfA, const QString &folderOfB,
                         QWidget *parent = nullptr);
    ~CompareScorersDialog() override;

signals:
    // A disagreement was activated; the story is scorer A's.
    void storyActivated(const QString &filePath, const QString &subjectId, int storyIndex);

private:
    void showReport();
    void activateDisagreement(const QModelIndex &index);
    void saveReport();
    bool isComparedDataFile(const QString &path) const;

    std::unique_ptr<Ui::CompareScorersDialog> ui;
    QString m_folderOfB;
    AgreementReport m_report;
    // Every file either side read, so that the report never replaces one.
    QStringList m_dataFiles;
    DisagreementModel *m_model = nullptr;
    QSortFilterProxyModel *m_sortedModel = nullptr;
};
