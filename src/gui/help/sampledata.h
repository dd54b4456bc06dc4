#pragma once

#include <QStringList>

class QSettings;

// The sample data set built into the program: twelve subjects' picture
// stories, some coded, and the settings that make their codes legal and
// coloured.
class SampleData
{
public:
    // Copies the data files into folder, writable, so that the built-in set
    // is never changed; returns the copies' paths, or none when a copy failed.
    static QStringList copyTo(const QString &folder);

    // Whether the store's code groups differ from the sample's, and whether
    // it has any codes at all.
    static bool codesDifferIn(const QSettings &store);
    static bool hasCodes(const QSettings &store);
    // Writes the sample's codes, colours and group names into the store.
    static void applyCodesTo(QSettings &store);
    // The sample's legal codes, all groups together, for the question.
    static QString codeList();
};
