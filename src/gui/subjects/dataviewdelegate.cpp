/*
 * Draws the rows of the subject list and tells the view how large they are. A row that carries an
 * empty hint becomes the drop invitation; any other row becomes a subject with its figure, three
 * texts and status icons. Measuring and painting each work out their own positions from shared
 * font and size helpers, so a change to an offset in one usually needs a matching change in the
 * other. The last measured subject row is kept in m_rowSize, which sizeHint() updates although it
 * is const.
 */
#include "gui/subjects/dataviewdelegate.h"

#include "gui/subjects/datamodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr qreal personScale = 3.0;
constexpr qreal statusScale = 1.2;
constexpr QSize emptyHintSize(100, 200);
constexpr QSize dropArrowBox(100, 100);

QIcon iconOf(const QModelIndex &index)
{
    return index.data(DataModel::SubjectIconRole).value<QIcon>();
}

// Only the presence of a hint text counts: paintEmptyHint() draws its own translated words and
// does not read the role.
bool isPlaceholder(const QModelIndex &index)
{
    return !index.data(DataModel::EmptyHintRole).toString().isEmpty();
}

// The icon is first fitted into the decoration size and enlarged afterwards, so a fitted size of
// 16 by 16 gives 48 by 48. sizeHint() computes the same product itself, and the two must stay
// equal for the figure to fit its row.
QSize personSize(const QModelIndex &index, const QSize &decorationSize)
{
    return iconOf(index).actualSize(decorationSize) * personScale;
}

QFont boldFont()
{
    QFont font = QApplication::font();
    font.setWeight(QFont::Bold);
    return font;
}

// Used for measuring and for painting: dropArrowTop() has to wrap the very text that
// paintEmptyHint() draws, in the same font, or the arrow would overlap it.
QString dropWarning()
{
    return DataViewDelegate::tr("Make sure to work on a COPY of your data.\n All files are saved "
                                "the second you edit them.");
}

QFont warningFont()
{
    QFont font = boldFont();
    font.setPointSizeF(font.pointSizeF() + 2.0);
    return font;
}

// The headline is painted at 30 in the same bold font, so a headline of one line leaves 10 pixels
// free above the warning.
int warningTop()
{
    return QFontMetrics(boldFont()).height() + 40;
}

// 100 pixels below the row's top, or lower where a narrow list or a large font
// wraps the warning into more lines than leave room for the arrow there.
int dropArrowTop(int rowTop, int width)
{
    // The height of 10000 is only room for wrapping. The returned rectangle encloses the wrapped
    // text, so its bottom is where the last line ends.
    const QRect warning = QFontMetrics(warningFont())
                              .boundingRect(QRect(0, warningTop(), width, 10000),
                                            Qt::AlignHCenter | Qt::TextWordWrap, dropWarning());
    // With the row at 0, a warning that ends at 140 puts the arrow at 145, while one that ends at
    // 80 leaves it at 100.
    return qMax(rowTop + 100, warning.bottom() + 5);
}

// A hair lighter than the application font: two steps down on the old 0-99
// weight scale, which are eight steps on today's 1-1000 scale around Normal
// (Qt's own conversion of the old scale maps 48 to 392).
QFont lightFont()
{
    QFont font = QApplication::font();
    // Font weights start at 1, so a font of weight 5 ends at 1 instead of -3.
    font.setWeight(QFont::Weight(qMax(1, font.weight() - 8)));
    return font;
}

} // namespace

DataViewDelegate::DataViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_personWithoutStories(QStringLiteral(":/new/Icons/person_error.png"))
    , m_personNotWritable(QStringLiteral(":/new/Icons/person_notwritable.png"))
    , m_scored(QStringLiteral(":/new/Icons/checked.png"))
    , m_unscored(QStringLiteral(":/new/Icons/unchecked.png"))
    , m_note(QStringLiteral(":/new/Icons/note.png"))
    , m_wordsChanged(QStringLiteral(":/new/Icons/words_changed.png"))
    , m_dropArrow(QStringLiteral(":/new/Icons/drop.png"))
{}

QSize DataViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isPlaceholder(index)) {
        // The height depends on how the warning wraps, which needs a real width: the viewport's if
        // the view is known, otherwise that of the option.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const int width = view ? view->viewport()->width() : option.rect.width();
        if (width <= 0)
            return emptyHintSize;
        // An arrow at 145 needs a row of 245 pixels; with the arrow at 100 the minimum of 200 is
        // just enough.
        return QSize(emptyHintSize.width(),
                     qMax(emptyHintSize.height(), dropArrowTop(0, width) + dropArrowBox.height()));
    }

    // A long list lays out every row. A line of text is as high as its font
    // whatever it says, so rows of one icon, icon size and font are of one
    // size: it is measured on the first of them.
    const QIcon icon = iconOf(index);
    const QFont font = QApplication::font();
    // There is a single entry, so rows that alternate between two icons are measured anew each
    // time. Anything else that comes to influence the size must be added to this comparison, or
    // rows would keep an outdated size.
    if (m_rowSize && m_rowSize->iconKey == icon.cacheKey() &&
        m_rowSize->decorationSize == option.decorationSize && m_rowSize->font == font)
        return m_rowSize->size;
    const QSize picture = icon.actualSize(option.decorationSize) * personScale;
    const QFontMetrics metrics(font);
    const QRect responses =
        metrics.boundingRect(index.data(DataModel::ResponsesTextRole).toString());
    // The figure is painted 6 pixels below the row's top, hence the 6 added to its height: a
    // figure of 48 pixels needs a row of at least 54.
    const QSize size(picture.width(),
                     qMax(responses.height() + metrics.height() + 10, picture.height() + 6));
    m_rowSize = RowSize{icon.cacheKey(), option.decorationSize, font, size};
    return size;
}

void DataViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // Background, selection and focus only: the model has no display text.
    QStyledItemDelegate::paint(painter, option, index);
    if (isPlaceholder(index))
        paintEmptyHint(painter, option);
    else
        paintSubject(painter, option, index);
}

// The order of the checks decides: a subject that is not writable and has no stories gets the
// not-writable figure. A role without data reads as false or 0 and so also leads to a replacement
// figure.
QIcon DataViewDelegate::personIcon(const QModelIndex &index) const
{
    if (!index.data(DataModel::WritableRole).toBool())
        return m_personNotWritable;
    if (index.data(DataModel::StoryCountRole).toInt() == 0)
        return m_personWithoutStories;
    return iconOf(index);
}

void DataViewDelegate::paintSubject(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QRect &r = option.rect;
    // The view paints its rows with one painter, so the pen and fonts set here must not carry over
    // to the next row.
    painter->save();

    const QFont bold = boldFont();
    const QFont light = lightFont();
    const int lineHeight = QFontMetrics(bold).height();

    // The model's own icon sets the size even if personIcon() returns a replacement, so the texts
    // and status icons keep their places whichever figure is drawn.
    const QSize person = personSize(index, option.decorationSize);
    painter->drawPixmap(QPoint(r.left() + 3, r.top() + 6),
                        personIcon(index).pixmap(person, QIcon::Normal, QIcon::Off));

    // Status icons stand on a common line three pixels above the figure's box.
    const int iconsBottom = r.top() + 3 + person.height();
    const QIcon &state = index.data(DataModel::ScoredRole).toBool() ? m_scored : m_unscored;
    const QSize stateSize = state.actualSize(option.decorationSize) * statusScale;
    if (!state.isNull()) {
        painter->drawPixmap(QPoint(r.right() - stateSize.width(), iconsBottom - stateSize.height()),
                            state.pixmap(stateSize));
    }
    // Icons are placed from right to left, and only a note moves iconsLeft. With icons 19 wide and
    // the right edge at 200, the score icon starts at 181, the note at 162 and the changed-words
    // icon at 143, or at 162 when there is no note.
    int iconsLeft = r.right() - stateSize.width();
    if (index.data(DataModel::HasNotesRole).toBool()) {
        const QSize noteSize = m_note.actualSize(option.decorationSize) * statusScale;
        iconsLeft -= noteSize.width();
        painter->drawPixmap(QPoint(iconsLeft, iconsBottom - noteSize.height()),
                            m_note.pixmap(noteSize));
    }
    if (index.data(DataModel::WordsChangedRole).toBool()) {
        const QSize wordsSize = m_wordsChanged.actualSize(option.decorationSize) * statusScale;
        painter->drawPixmap(QPoint(iconsLeft - wordsSize.width(), iconsBottom - wordsSize.height()),
                            m_wordsChanged.pixmap(wordsSize));
    }

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));

    const int x = r.left() + person.width() + 12;
    const QTextOption topLeft;
    painter->setFont(bold);
    // The three texts start 3, 6 + lineHeight and 9 + 2 * lineHeight below the row's top: 3, 21
    // and 39 for a line height of 15.
    painter->drawText(QRectF(x, r.top() + 3, r.width(), r.height()),
                      QString::number(index.row() + 1) + QStringLiteral(".   ") +
                          index.data(DataModel::SubjectTitleRole).toString(),
                      topLeft);
    painter->setFont(light);
    painter->drawText(QRectF(x, r.top() + 6 + lineHeight, r.width(), 1000),
                      QFileInfo(index.data(DataModel::FilePathRole).toString()).fileName(),
                      topLeft);
    // This box ends where the file name's box does: for a line height of 15, 39 + 982 and 21 +
    // 1000 both give 1021.
    painter->drawText(QRectF(x, r.top() + 9 + 2 * lineHeight, r.width(), 997 - lineHeight),
                      index.data(DataModel::ResponsesTextRole).toString(), topLeft);

    painter->restore();
}

void DataViewDelegate::paintEmptyHint(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const QRect &r = option.rect;
    painter->save();

    QFont font = boldFont();
    painter->setFont(font);
    const QTextOption centred(Qt::AlignHCenter);
    // The hint is the list's only row, so its top is the viewport's top.
    const int headlineTop = 30;
    // QRect::bottom() is the last pixel inside the rectangle, hence the 1 added to get a height:
    // from 30 to a bottom of 199 there are 170 pixels.
    painter->drawText(QRectF(r.left(), headlineTop, r.width(), r.bottom() - headlineTop + 1),
                      tr("Drop inquisit output files here."), centred);

    painter->setPen(QColor(255, 0, 0));
    painter->setFont(warningFont());
    painter->drawText(QRectF(r.left(), warningTop(), r.width(), r.bottom() - warningTop() + 1),
                      dropWarning(), centred);

    // 50 is half the width of dropArrowBox, so in a row 300 pixels wide the arrow's box starts at
    // 100.
    painter->drawPixmap(QPoint(r.width() / 2 - 50, dropArrowTop(r.top(), r.width())),
                        m_dropArrow.pixmap(m_dropArrow.actualSize(dropArrowBox)));

    painter->restore();
}
