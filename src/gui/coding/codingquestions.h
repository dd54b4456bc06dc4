#pragma once

#include "gui/coding/codingsession.h"

#include <QCoreApplication>

class QWidget;
class SubjectFile;

// The boxes in which the coding session asks the scorer.
class CodingQuestions
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // Whether to mark the subject being left as scored.
    static bool markScored(QWidget *parent, const SubjectFile &subject);
    // Whether a search that ran off the end starts again from the other end.
    static bool searchAgain(QWidget *parent, CodingSession::Search search);
};
