/*
 * Lists a story's journal entries and compares the chosen one with the current text of the same
 * field. Each row carries its index into m_entries, by which chosenEntry() finds the entry for
 * both the comparison and the restore button. The dialog changes no story itself: it emits
 * restoreRequested and closes.
 */
#include "gui/history/storyhistorydialog.h"

#include "core/history/worddiff.h"
#include "gui/mainwindow/dialogfitter.h"
#include "ui_storyhistorydialog.h"

#include <QDateTime>
#include <QPushButton>

namespace {

constexpr int entryRole = Qt::UserRole;
// Shortens the list's column only; the tooltip, the comparison and a restore use the whole text.
constexpr int shownTextLength = 80;

QString localTime(const QString &isoTime)
{
    // A time that cannot be parsed is shown as it was recorded.
    const QDateTime time = QDateTime::fromString(isoTime, Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : isoTime;
}

QString differenceHtml(const QString &version, const QString &current)
{
    QStringList words;
    for (const WordDiff::Part &part : WordDiff::between(version, current)) {
        // The words go into an HTML view, so a typed < or & must be escaped before the tags are
        // put around it. From "a dog ran" to "a cat ran", dog comes out struck through and cat
        // underlined.
        const QString word = part.word.toHtmlEscaped();
        switch (part.kind) {
        case WordDiff::Part::Kept:
            words.append(word);
            break;
        case WordDiff::Part::Removed:
            words.append(QStringLiteral("<s style=\"color:#b00020\">%1</s>").arg(word));
            break;
        case WordDiff::Part::Added:
            words.append(QStringLiteral("<u style=\"color:#1b7f2a\">%1</u>").arg(word));
            break;
        }
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

StoryHistoryDialog::StoryHistoryDialog(const QString &title, const QList<HistoryEntry> &entries,
                                       const QHash<QString, QString> &current, int shown,
                                       QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::StoryHistoryDialog>())
    , m_entries(entries)
    , m_current(current)
{
    ui->setupUi(this);
    DialogFitter::watch(this);
    ui->storyLabel->setText(title);
    for (int i = 0; i < m_entries.size(); ++i) {
        const HistoryEntry &entry = m_entries.at(i);
        auto *item = new QTreeWidgetItem(ui->versionList);
        item->setText(0, localTime(entry.time));
        item->setText(1, entry.field);
        item->setText(2, ChangeOrigins::name(entry.origin));
        item->setText(3, entry.after.left(shownTextLength));
        item->setToolTip(3, entry.after);
        item->setData(0, entryRole, i);
    }
    ui->versionList->resizeColumnToContents(0);
    // Connected before the first row is chosen below, so that this choice already fills the
    // comparison and sets the button.
    connect(ui->versionList, &QTreeWidget::currentItemChanged, this,
            &StoryHistoryDialog::showVersion);
    connect(ui->restoreButton, &QPushButton::clicked, this, [this] {
        // The request is emitted before accept(), while the dialog and the entry still exist.
        if (const HistoryEntry *entry = chosenEntry()) {
            emit restoreRequested(entry->field, entry->after);
            accept();
        }
    });
    // With 5 entries, shown 2 picks row 2, while -1 or 5 picks row 4, the last. An empty list
    // leaves nothing chosen.
    const int items = ui->versionList->topLevelItemCount();
    if (items > 0)
        ui->versionList->setCurrentItem(
            ui->versionList->topLevelItem(shown >= 0 && shown < items ? shown : items - 1));
}

StoryHistoryDialog::~StoryHistoryDialog() = default;

const HistoryEntry *StoryHistoryDialog::chosenEntry() const
{
    const QTreeWidgetItem *item = ui->versionList->currentItem();
    if (!item)
        return nullptr;
    // The pointer leads into m_entries, which stays unchanged after construction, so it holds as
    // long as the dialog does.
    return &m_entries.at(item->data(0, entryRole).toInt());
}

void StoryHistoryDialog::showVersion()
{
    const HistoryEntry *entry = chosenEntry();
    // Restoring a version equal to the current text would change nothing, so the button is off for
    // it. A field missing from m_current counts as empty text.
    ui->restoreButton->setEnabled(entry && entry->after != m_current.value(entry->field));
    ui->differenceView->setHtml(entry ? differenceHtml(entry->after, m_current.value(entry->field))
                                      : QString());
}
