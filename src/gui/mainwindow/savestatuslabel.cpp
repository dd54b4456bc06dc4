/*
 * Shows the files whose last save failed, driven by the two signals of SaveStatus. A failure adds
 * the file to a map and a success takes it out; both then rebuild the text and tool tip from the
 * map. The label is hidden while the map is empty.
 */
#include "gui/mainwindow/savestatuslabel.h"

#include "core/data/savestatus.h"

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPalette>

namespace {

const QColor warningColor(0xc0, 0x00, 0x00);

} // namespace

SaveStatusLabel::SaveStatusLabel(SaveStatus &status, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("saveStatusLabel"));
    // File names and reasons are shown as they are, even where they look like markup.
    setTextFormat(Qt::PlainText);
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, warningColor);
    setPalette(warning);
    hide();

    connect(&status, &SaveStatus::saveFailed, this, &SaveStatusLabel::addFailure);
    connect(&status, &SaveStatus::saveSucceeded, this, &SaveStatusLabel::removeFailure);
}

void SaveStatusLabel::addFailure(const QString &filePath, const QString &reason)
{
    // A repeated failure of the same file replaces its reason, so the map's size is the number of
    // failing files.
    failures.insert(filePath, reason);
    latestFailedPath = filePath;
    showFailures();
}

void SaveStatusLabel::removeFailure(const QString &filePath)
{
    if (failures.remove(filePath) > 0)
        showFailures();
}

// The reasons stay in the language they were given in.
void SaveStatusLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showFailures();
}

void SaveStatusLabel::showFailures()
{
    if (failures.isEmpty()) {
        clear();
        setToolTip(QString());
        hide();
        return;
    }
    const QString shownPath =
        failures.contains(latestFailedPath) ? latestFailedPath : failures.firstKey();
    // If the latest failed file was saved since, the first remaining path in sorted order is
    // named. With three files failing, the text names one and counts 2 more.
    QString message =
        tr("Not saved: %1: %2").arg(QFileInfo(shownPath).fileName(), failures.value(shownPath));
    if (failures.size() > 1)
        message += tr(" (and %n more file(s))", nullptr, int(failures.size()) - 1);
    setText(message);

    // Every failing file, with its folder; escaped, since tool tips read rich text.
    QStringList details;
    for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
        details.append(
            (QDir::toNativeSeparators(failure.key()) + QStringLiteral(": ") + failure.value())
                .toHtmlEscaped());
    setToolTip(QStringLiteral("<qt>") + details.join(QStringLiteral("<br>")) +
               QStringLiteral("</qt>"));
    show();
}
