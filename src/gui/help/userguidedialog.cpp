#include "gui/help/userguidedialog.h"

#include "gui/mainwindow/dialogfitter.h"
#include "ui_userguidedialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace {

// The guide in the program's language: a translation names its own file.
QString guidePath()
{
    return QCoreApplication::translate("UserGuideDialog", ":/guide/README.md",
                                       "the resource file of the user guide in this language");
}

// Sections for developers and packagers; everything else is the scorer's.
const QStringList developerSections = {
    QStringLiteral("Setting up"),
    QStringLiteral("Building on Windows and macOS"),
    QStringLiteral("Tests, benchmarks and fuzzing"),
    QStringLiteral("Screenshots"),
    QStringLiteral("Installing and packaging"),
    QStringLiteral("For developers"),
};

} // namespace

UserGuideDialog::UserGuideDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::UserGuideDialog>())
{
    ui->setupUi(this);
    DialogFitter::watch(this);
    // The screenshots are named relative to the README, in every language.
    ui->guideBrowser->document()->setBaseUrl(QUrl(QStringLiteral("qrc:/guide/")));
    showGuide();
    resize(size().boundedTo(screen()->availableGeometry().size() * 9 / 10));
}

UserGuideDialog::~UserGuideDialog() = default;

void UserGuideDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showGuide();
    }
}

void UserGuideDialog::showGuide()
{
    QFile guide(guidePath());
    const QString text =
        guide.open(QIODevice::ReadOnly) ? QString::fromUtf8(guide.readAll()) : QString();
    ui->guideBrowser->setMarkdown(scorerSections(text));
}

QString UserGuideDialog::scorerSections(const QString &readme)
{
    // The blank after the two signs keeps "### " headings from matching, so subsections stay with
    // their section.
    static const QRegularExpression sectionStart(QStringLiteral("^## "),
                                                 QRegularExpression::MultilineOption);
    QStringList parts = readme.split(sectionStart);
    if (parts.isEmpty())
        return QString();
    // Before the first section: the title, the commands and the contents,
    // whose links lead nowhere here. The title stays.
    const QString title = parts.takeFirst().section(QLatin1Char('\n'), 0, 0);
    QString guide = title + QStringLiteral("\n\n");
    for (const QString &part : std::as_const(parts)) {
        // The split took the "## " away, so a part begins with its heading. The comparison is
        // exact: a developer section renamed in the README shows up in the guide until the list
        // above is changed too.
        const QString heading = part.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!developerSections.contains(heading))
            guide += QStringLiteral("## ") + part;
    }
    return guide;
}
