#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One column of a scores export.
struct ScoreColumn
{
    QString name;
    // The name of the code group whose figure the column holds; empty for
    // the other columns. SPSS labels name it.
    QString groupName;
    bool numeric = true;
};

// How the robust regression of one group's sum on word count went.
struct RobustFitNote
{
    QString groupName;
    int subjects = 0;
    int rounds = 0;
    bool converged = true;
};

// A scores export before it is written in a file format: its columns, its
// rows and what the scorer should know about them. A cell is a double in a
// numeric column, a QString in a text column, and a null QVariant when the
// value is missing.
struct ScoreTable
{
    QList<ScoreColumn> columns;
    QList<QVariantList> rows;
    QStringList warnings;
    // What each column holds, in a phrase for codebooks and SPSS labels, in
    // column order; set once the table is built.
    QStringList meanings;
    // One per group when the residuals were fitted, in group order.
    QList<RobustFitNote> robustFits;
};
