/*
 * Fills a scrolling grid with a button and two count labels per code, under a header wherever the
 * group changes. setScheme discards the old rows and builds new ones; setCounts then writes into
 * the labels it made, so the scheme has to come first. Buttons and labels sit in parallel lists
 * indexed by the code's place in the scheme, which the shortcuts use too. A click leaves the panel
 * as codeChosen.
 */
#include "gui/coding/codespanel.h"

#include "gui/coding/readablecolor.h"

#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int shortcutCount = 9;

QLabel *countLabel(const QString &objectName)
{
    auto *label = new QLabel(QStringLiteral("0"));
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CodesPanel::CodesPanel(QWidget *parent)
    : QWidget(parent)
{
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    m_grid = new QGridLayout(rows);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setColumnStretch(0, 1);
    m_scroll->setWidget(rows);

    m_emptyNote = new QLabel;
    m_emptyNote->setObjectName(QStringLiteral("codesPanelNote"));
    m_emptyNote->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(tr("Codes:"));
    layout->addWidget(m_title);
    layout->addWidget(m_emptyNote);
    layout->addWidget(m_scroll, 1);

    // The shortcuts live as long as the panel; a number without a code does nothing.
    for (int number = 0; number < shortcutCount; ++number) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + number)), this);
        // The button is looked up at the key press, not captured, since setScheme deletes the
        // buttons. Number 0 is Alt+1, the first code.
        connect(shortcut, &QShortcut::activated, this, [this, number] {
            if (number < m_buttons.size() && m_buttons.at(number)->isEnabled())
                m_buttons.at(number)->click();
        });
    }
}

void CodesPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_title->setText(tr("Codes:"));
}

void CodesPanel::setScheme(const CodeScheme &scheme)
{
    // Comes before the early return below, so that an unusable scheme leaves no old rows standing.
    clearRows();
    if (!scheme.isUsable())
        m_emptyNote->setText(tr("Off: the code syntax finds no codes (see Info)."));
    else if (scheme.codes().isEmpty())
        m_emptyNote->setText(tr("No legal codes yet: add them in Settings › Codes."));
    m_emptyNote->setVisible(!scheme.isUsable() || scheme.codes().isEmpty());
    if (!scheme.isUsable())
        return;

    auto *story = new QLabel(tr("Story"));
    auto *subject = new QLabel(tr("Subject"));
    m_grid->addWidget(story, 0, 1);
    m_grid->addWidget(subject, 0, 2);
    m_rowWidgets << story << subject;
    story->setVisible(!scheme.codes().isEmpty());
    subject->setVisible(!scheme.codes().isEmpty());

    int group = -1;
    for (int index = 0; index < scheme.codes().size(); ++index) {
        const LegalCode &code = scheme.codes().at(index);
        // Groups 0, 0, 1 get two headers. Codes of one group have to stand together: 0, 1, 0 would
        // get three.
        if (code.group != group) {
            group = code.group;
            addGroupHeader(scheme.groupName(group), scheme.groupColor(group));
        }
        addCodeRow(index, code, scheme.groupColor(group));
    }
    // An empty last row takes the spare height and keeps the codes at the top. On a first build
    // with one group of two codes, rows 0 to 3 are filled, row 4 gets the stretch and rowCount
    // becomes 5.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
    // As wide as the codes and their counts: narrower, the panel would cut them.
    m_scroll->setMinimumWidth(m_scroll->widget()->minimumSizeHint().width() +
                              m_scroll->verticalScrollBar()->sizeHint().width());
}

void CodesPanel::setCounts(const QList<int> &inStory, const QList<int> &inSubject)
{
    for (int index = 0; index < m_storyCounts.size(); ++index) {
        // value() gives 0 past the end of a list, so a short or empty one shows zeros.
        m_storyCounts.at(index)->setNum(inStory.value(index));
        m_subjectCounts.at(index)->setNum(inSubject.value(index));
    }
}

void CodesPanel::clearRows()
{
    // The grid never gives rows back, so the next build goes on below the old ones. A stretch left
    // there would open a gap under the column heads in row 0.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowStretch(row, 0);
    // Deleting a widget also takes it out of the grid. The lists below point to some of the same
    // widgets and must be emptied with this one.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_buttons.clear();
    m_storyCounts.clear();
    m_subjectCounts.clear();
}

void CodesPanel::addGroupHeader(const QString &name, const QString &color)
{
    const QString shown =
        ReadableColor::on(QColor(color), palette().color(QPalette::Window)).name();
    // The label reads its text as HTML, hence the escaping. With both values in one arg call, a %1
    // inside a group name stays as it is.
    auto *header =
        new QLabel(QStringLiteral("<b style=\"color:%1\">%2</b>").arg(shown, name.toHtmlEscaped()));
    header->setObjectName(QStringLiteral("groupHeader"));
    m_grid->addWidget(header, m_grid->rowCount(), 0, 1, 3);
    m_rowWidgets << header;
}

void CodesPanel::addCodeRow(int index, const LegalCode &code, const QString &color)
{
    // Read once, before the button goes in: adding it raises rowCount, and the labels would land a
    // row lower.
    const int row = m_grid->rowCount();
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("codeButton%1").arg(index));
    button->setAutoRaise(true);
    button->setText(code.text.isEmpty() ? code.pattern : code.text);
    QPalette palette = button->palette();
    // Raised only under the mouse: the code stands on the panel's background.
    palette.setColor(QPalette::ButtonText,
                     ReadableColor::on(QColor(color), palette.color(QPalette::Window)));
    button->setPalette(palette);
    if (code.text.isEmpty()) {
        button->setEnabled(false);
        button->setToolTip(tr("A pattern, not one code: type the code itself."));
    } else {
        const QString shortcut = index < shortcutCount ? tr(" (Alt+%1)").arg(index + 1) : QString();
        button->setToolTip(tr("Insert %1 at the cursor%2").arg(code.text, shortcut));
        // Captures a copy of the text, as the referenced code need not outlive setScheme.
        connect(button, &QToolButton::clicked, this,
                [this, text = code.text] { emit codeChosen(text); });
    }
    // The panel's keys pick codes; the focus stays in the response.
    button->setFocusPolicy(Qt::NoFocus);

    QLabel *inStory = countLabel(QStringLiteral("storyCount%1").arg(index));
    QLabel *inSubject = countLabel(QStringLiteral("subjectCount%1").arg(index));
    m_grid->addWidget(button, row, 0, Qt::AlignLeft);
    m_grid->addWidget(inStory, row, 1);
    m_grid->addWidget(inSubject, row, 2);
    m_buttons << button;
    m_storyCounts << inStory;
    m_subjectCounts << inSubject;
    m_rowWidgets << button << inStory << inSubject;
}
