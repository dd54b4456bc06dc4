#pragma once

#include <QStyledItemDelegate>

// Paints the feedback row shown while files are dragged over the subject list:
// the message of the row, centred in a tall box.
class InfoDataViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit InfoDataViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
