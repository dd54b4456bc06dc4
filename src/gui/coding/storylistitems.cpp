#include "gui/coding/storylistitems.h"

#include "core/data/subjectfile.h"
#include "gui/coding/codingsession.h"

#include <QListWidget>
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
    WordsChanged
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

} // namespace

StoryListItems::StoryListItems(QListWidget *list, const CodingSession *session)
    : m_list(list)
    , m_session(session)
    , m_icons{seenIcon(QStringLiteral(":/new/Icons/seen3.png")),
              seenIcon(QStringLiteral(":/new/Icons/seen4.png")),
              QIcon(QStringLiteral(":/new/Icons/words_changed.png"))}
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
        const StoryIcon icon = wordsChanged              ? StoryIcon::WordsChanged
                               : subject->hasNote(story) ? StoryIcon::SeenWithNote
                                                         : StoryIcon::Seen;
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
