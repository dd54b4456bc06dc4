#include "gui/subjects/infodataviewdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr QSize feedbackRowSize(0, 300);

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
    painter->drawText(QRectF(option.rect), index.data(Qt::UserRole).toString(), centred);
    painter->restore();
}
