#pragma once

#include <QString>
#include <QStringList>

// Process-wide constant values. The colour is kept as its name so that the
// core library needs no QtGui; widgets turn it into a QColor where they paint.
struct AppConstants
{
    static const QString defaultCodeColor;
    static const QString responseMarker;
    static const QString noteMarker;
    static const QStringList requiredFields;
    static const QString programName;

    // Quillmar's own folder in the user's data location, the same for the
    // window and the command-line tool whatever each process is called.
    static QString userDataFolder();
};
