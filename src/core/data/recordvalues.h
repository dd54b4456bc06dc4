#pragma once

#include "core/data/subjectrows.h"

#include <QString>
#include <QStringList>

// The values of one subject's record as they are to be saved in the background.
struct RecordValues
{
    QString subjectId;
    QStringList header;
    SubjectRows rows;
    QString filePath;
};
