#pragma once

#include <QFont>
#include <QIcon>
#include <QStyledItemDelegate>

#include <optional>

// Paints a subject row (person figure, number, title, file name, story count
// and status icons) or, while nothing is loaded, the invitation to drop files.
class DataViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DataViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintSubject(QPainter *painter, const QStyleOptionViewItem &option,
                      const QModelIndex &index) const;
    void paintEmptyHint(QPainter *painter, const QStyleOptionViewItem &option) const;
    QIcon personIcon(const QModelIndex &index) const;

    const QIcon m_personWithoutStories;
    const QIcon m_personNotWritable;
    const QIcon m_scored;
    const QIcon m_unscored;
    const QIcon m_note;
    const QIcon m_wordsChanged;
    const QIcon m_dropArrow;
    // The size of the subject rows last measured, and what it depends on.
    struct RowSize
    {
        qint64 iconKey;
        QSize decorationSize;
        QFont font;
        QSize size;
    };
    mutable std::optional<RowSize> m_rowSize;
};
