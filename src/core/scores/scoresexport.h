#pragma once

#include "core/scores/scorefileformat.h"
#include "core/scores/scorelevel.h"

#include <QList>
#include <QString>
#include <QStringList>

class SettingsSnapshot;

class ExportTarget;
class SubjectFile;

// The scores export as the window and the command line run it: checks the
// request, builds the table of the subjects and writes it.
namespace ScoresExport {

struct Outcome
{
    // Empty when the file was written; nothing is written when matching a
    // story took longer than its time limit.
    QString error;
    // What the scorer should know about a file that was written.
    QStringList warnings;
};

// target: the data files the scores must never be written over.
Outcome write(const QString &filePath, ScoreLevel level, ScoreFileFormat format, bool byteOrderMark,
              const QList<const SubjectFile *> &subjects, const ExportTarget &target,
              const SettingsSnapshot &settings);

} // namespace ScoresExport
