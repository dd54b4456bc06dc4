#include "gui/coding/storylistitems.h"

#include "core/data/subjectfile.h"
#include "gui/coding/codingsession.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>

namespace {

// The items keep the icon they show, so that an icon is set only when it
// changes: setting one repaints the list, at every keystroke.
constexpr int iconRole = Qt::UserRole + 1;

// In the order of StoryListItems::m_icons.
enum class StoryIcon
{
    Seen,
    SeenWithNote,
    WordsChanged,
    WordsChangedWithNote
};

// The same picture for the selected item: the style's selected tint turns the
// orange button a muddy grey.
QIcon seenIcon(const QString &picturePath)
{
    const QPixmap picture(picturePath);
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

// The warning with the note's mark in its corner, so that neither hides the other.
QIcon wordsChangedWithNoteIcon()
{
    QPixmap picture(QStringLiteral(":/new/Icons/words_changed.png"));
    const QPixmap note =
        QPixmap(QStringLiteral(":/new/Icons/note.png"))
            .scaled(picture.size() * 0.6, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.drawPixmap(picture.width() - note.width(), picture.height() - note.height(), note);
    painter.end();
    return QIcon(picture);
}

} // namespace

StoryListItems::StoryListItems(QListWidget *list, const CodingSession *session)
    : m_list(list)
    , m_session(session)
    , m_icons{seenIcon(QStringLiteral(":/new/Icons/seen3.png")),
              seenIcon(QStringLiteral(":/new/Icons/seen4.png")),
              QIcon(QStringLiteral(":/new/Icons/words_changed.png")), wordsChangedWithNoteIcon()}
{}

void StoryListItems::fill()
{
    for (const StoryLabels::Label &label : m_session->stories())
        new QListWidgetItem(label.text, m_list);
}

void StoryListItems::updateMarks()
{
    const SubjectFile *subject = m_session->subject();
    if (!subject)
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const int story = m_session->storyAt(row);
        if (story < 0)
            continue;
        const bool wordsChanged = m_session->wordsChangedAt(row);
        const bool note = subject->hasNote(story);
        const StoryIcon icon =
            wordsChanged ? (note ? StoryIcon::WordsChangedWithNote : StoryIcon::WordsChanged)
                         : (note ? StoryIcon::SeenWithNote : StoryIcon::Seen);
        if (item->data(iconRole) != int(icon)) {
            item->setData(iconRole, int(icon));
            item->setIcon(m_icons.at(int(icon)));
        }
        const QString toolTip = wordsChanged
                                    ? tr("The participant's words differ from the original "
                                         "(Edit › Story history… shows the changes).")
                                    : QString();
        if (item->toolTip() != toolTip)
            item->setToolTip(toolTip);
    }
}
