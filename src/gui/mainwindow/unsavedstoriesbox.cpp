/*
 * Decides whether the window may close when stories are still unsaved. With nothing unsaved it
 * agrees without asking; otherwise a modal box offers three ways on, and only quitting anyway lets
 * the window close. Copying fills the clipboard, and trying again saves each affected file once
 * through the document.
 */
#include "gui/mainwindow/unsavedstoriesbox.h"

#include "core/export/unsavedstories.h"
#include "core/settings/appconstants.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

bool UnsavedStoriesBox::allowsClosing(QWidget *parent, QStatusBar *statusBar, Document &document)
{
    const UnsavedStories unsaved(document.subjects());
    if (unsaved.isEmpty())
        return true;
    switch (ask(parent, unsaved)) {
    case Answer::QuitAnyway:
        return true;
    case Answer::CopyToClipboard:
        QGuiApplication::clipboard()->setText(unsaved.clipboardText());
        statusBar->showMessage(tr("The unsaved stories are on the clipboard: paste them "
                                  "somewhere safe before you quit."),
                               10000);
        return false;
    case Answer::KeepTrying:
        break;
    }
    // One record per file: a save writes the whole table.
    QStringList again = unsaved.filePaths();
    // removeOne strikes a path off at its first subject, so later subjects of that file are passed
    // over: three subjects in one file and one in another give two saves. The saves wait until the
    // loop is done, so none runs while the map is being iterated.
    QList<SubjectHandle> saving;
    const SubjectMap &subjects = document.subjects();
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        if (again.removeOne(it->filePath))
            saving.append(document.handleOf(it.key()));
    }
    for (const SubjectHandle subject : std::as_const(saving))
        document.save(subject);
    // The window stays open even if these saves succeed; the next attempt to close checks afresh
    // and then passes without a question.
    return false;
}

UnsavedStoriesBox::Answer UnsavedStoriesBox::ask(QWidget *parent, const UnsavedStories &unsaved)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("unsavedStoriesBox"));
    box.setWindowTitle(AppConstants::programName);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("Stories you changed could not be saved into these data files:") +
                QStringLiteral("\n\n") + unsaved.files().join(QLatin1Char('\n')));
    box.setInformativeText(
        tr("Keep Trying leaves the window open and saves them again; your text stays in the "
           "window and is written with the next save that works. Copy Unsaved Stories puts "
           "them on the clipboard as text, to paste somewhere safe, and leaves the window "
           "open. Quit Anyway loses them."));
    QPushButton *keep = box.addButton(tr("Keep Trying"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepTryingButton"));
    QPushButton *copy = box.addButton(tr("Copy Unsaved Stories"), QMessageBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyUnsavedStoriesButton"));
    QPushButton *quit = box.addButton(tr("Quit Anyway"), QMessageBox::DestructiveRole);
    quit->setObjectName(QStringLiteral("quitAnywayButton"));
    // Enter and Escape both lead to the choice that loses nothing.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == quit)
        return Answer::QuitAnyway;
    if (box.clickedButton() == copy)
        return Answer::CopyToClipboard;
    // Anything but the other two buttons counts as trying again, so dismissing the box cannot
    // discard text.
    return Answer::KeepTrying;
}
