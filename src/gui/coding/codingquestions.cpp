/*
 * Puts two yes-or-no questions to the scorer in modal boxes and returns the answer as a bool.
 * Nothing is stored or changed here: marking the subject or going on with the search is left to
 * the caller.
 */
#include "gui/coding/codingquestions.h"

#include "core/data/subjectfile.h"
#include "core/settings/appconstants.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

bool CodingQuestions::markScored(QWidget *parent, const SubjectFile &subject)
{
    QMessageBox box(parent);
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::RichText);
    // The box shows rich text for the bold id, so the id is escaped; one like a<b would otherwise
    // be read as markup.
    box.setText(tr("You are about to leave <b>subject %1</b>.<br>Do you want to mark the subject "
                   "as \"scored?\"")
                    .arg(subject.subjectId.toHtmlEscaped()));
    QPushButton *mark = box.addButton(tr("Mark as Scored [Enter]"), QMessageBox::AcceptRole);
    mark->setIcon(QIcon(QStringLiteral(":/new/Icons/checked.png")));
    QPushButton *keep = box.addButton(tr("Do not Mark as Scored [ESC]"), QMessageBox::RejectRole);
    keep->setIcon(QIcon(QStringLiteral(":/new/Icons/unchecked.png")));
    box.setDefaultButton(mark);
    box.setEscapeButton(keep);
    box.exec();
    // Escape and closing the box both count as the keep button, so they return false.
    return box.clickedButton() == mark;
}

bool CodingQuestions::searchAgain(QWidget *parent, CodingSession::Search search)
{
    QString question;
    // There is no default branch: a value added to Search would show an empty question until it
    // gets a case here.
    switch (search) {
    case CodingSession::Search::NextNote:
        question = tr("No more subsequent notes found!\nStart searching from the top?");
        break;
    case CodingSession::Search::PreviousNote:
        question = tr("No more previous notes found!\nStart searching from the bottom?");
        break;
    case CodingSession::Search::NextStory:
        question = tr("No more subsequent unseen responses found!\nStart searching from the top?");
        break;
    case CodingSession::Search::PreviousStory:
        question = tr("No more previous unseen responses found!\nStart searching from the bottom?");
        break;
    }
    return QMessageBox::warning(parent, AppConstants::programName, question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}
