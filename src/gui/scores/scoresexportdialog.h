#pragma once

#include "core/scores/scorefileformat.h"
#include "core/scores/scorelevel.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ScoresExportDialog;
}

// Asks what a scores export writes: all listed subjects or the selected ones,
// a row per story, subject or sentence, the file format and the file. Export
// is offered once a file is named.
class ScoresExportDialog : public QDialog
{
    Q_OBJECT

public:
    // folder: where the file is proposed, as "scores.csv".
    ScoresExportDialog(int allSubjects, int selectedSubjects, const QString &folder,
                       QWidget *parent = nullptr);
    ~ScoresExportDialog() override;

    bool allSubjects() const;
    ScoreLevel level() const;
    ScoreFileFormat format() const;
    bool byteOrderMark() const;
    QString filePath() const;

private:
    void formatChanged();
    void browse();
    void updateExportButton();

    std::unique_ptr<Ui::ScoresExportDialog> ui;
};
