#pragma once

#include "core/export/exporttarget.h"

#include <QString>
#include <QStringList>

class QDir;
class SubjectFile;

// One text file per story holding its response, named by the file-name
// pattern of the settings, in which bracketed required field names stand for
// the story's values.
namespace ResponseFiles {

// The file name for story i: pattern (the settings' file-name pattern) with
// the story's values put in, then every "/", "\" and ":" turned into "-".
QString exportFileName(const SubjectFile &subject, int i, const QString &pattern);

// Writes every story's response into directory, in the data file's encoding,
// overwriting files of the same name. Returns the paths that could not be
// written, among them those whose name is empty, "." or "..", which would not
// make a file of the story's own there, a symbolic link, which could lead
// outside it, and the subject's own data file or one of dataFiles; the other
// stories are written all the same.
QStringList exportResponseFiles(const SubjectFile &subject, const QDir &directory,
                                const QString &pattern,
                                const ExportTarget &dataFiles = ExportTarget());

} // namespace ResponseFiles
