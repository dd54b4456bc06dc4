/*
 * Paints a row of fixed height with a centred, wrapped message and, when the model supplies a
 * progress value, a bar below the middle. Both values are read from the index on each paint, so
 * the delegate keeps no state of its own.
 */
#include "gui/subjects/infodataviewdelegate.h"

#include "gui/subjects/infodatamodel.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QTextOption>

namespace {

constexpr QSize feedbackRowSize(0, 300);
constexpr int progressMargin = 24;
constexpr int progressSteps = 1000;

} // namespace

InfoDataViewDelegate::InfoDataViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QSize InfoDataViewDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return feedbackRowSize;
}

void InfoDataViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setFont(QApplication::font());
    QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    painter->drawText(QRectF(option.rect), index.data(InfoDataModel::MessageRole).toString(),
                      centred);
    painter->restore();

    const QVariant progress = index.data(InfoDataModel::ProgressRole);
    if (!progress.isValid())
        return;
    QStyleOptionProgressBar bar;
    bar.initFrom(option.widget);
    // In a row 400 pixels wide that starts at 0, the bar starts at 24 and is 352 wide.
    bar.rect = QRect(option.rect.left() + progressMargin,
                     option.rect.center().y() + option.fontMetrics.height() * 2,
                     option.rect.width() - 2 * progressMargin, option.fontMetrics.height() + 6);
    bar.minimum = 0;
    bar.maximum = progressSteps;
    // The style option counts in whole numbers, so the fraction is turned into thousandths: 0.5
    // becomes 500.
    bar.progress = int(progress.toDouble() * progressSteps);
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}
