#pragma once

#include "core/agreement/agreementreport.h"
#include "core/agreement/consensuscopy.h"
#include "core/coding/settingssnapshot.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class DisagreementModel;
class QSortFilterProxyModel;
class QTextEdit;

namespace Ui {
class CompareScorersDialog;
}

// Compares scorer A's data files with the copies scorer B coded, kept in a
// folder, and shows the outcome: the summary, optionally with scorer B as the
// expert, and the disagreements the two scorers talk over, sortable and saved
// with the full report. Story by story they choose the response of the
// consensus copy, which is written into a folder of its own. The compared
// data files are only read.
class CompareScorersDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for scorer B's folder, starting beside scorer A's first file;
    // empty when the scorer cancels.
    static QString chooseFolderOfB(const QStringList &filesOfA, QWidget *parent);

    // Both scorers' files are compared under settings: their row filter,
    // codes and criterion.
    CompareScorersDialog(const QStringList &filesOfA, const QString &folderOfB,
                         const SettingsSnapshot &settings, QWidget *parent = nullptr);
    ~CompareScorersDialog() override;

signals:
    // A disagreement was activated; the story is scorer A's.
    void storyActivated(const QString &filePath, const QString &subjectId, int storyIndex);
    // The scorer stored another criterion.
    void criterionChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showReport();
    void showDisagreementCount();
    void showSummary();
    void storeCriterion(double level);
    void activateDisagreement(const QModelIndex &index);
    // The consensus story of the selected disagreement, or -1.
    int selectedStory() const;
    void showSelectedStory();
    void showResponse(QTextEdit *view, const QString &response,
                      const ConsensusCopy::Story &story) const;
    void takeForSelectedStory(ConsensusCopy::Choice side);
    void editSelectedStory();
    void saveReport();
    void writeConsensus();
    bool isComparedDataFile(const QString &path) const;
    // Beside scorer B's folder rather than in it, where the next comparison
    // would take an output for a data file.
    QString besideFolderOfB(const QString &name) const;

    std::unique_ptr<Ui::CompareScorersDialog> ui;
    QString m_folderOfB;
    AgreementReport m_report;
    // Why the comparison stopped at a story's time limit; empty when it did not.
    QString m_matchingStopped;
    std::unique_ptr<ConsensusCopy> m_consensus;
    DisagreementModel *m_model = nullptr;
    QSortFilterProxyModel *m_sortedModel = nullptr;
};
