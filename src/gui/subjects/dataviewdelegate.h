#pragma once

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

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

    // What the size of a subject row depends on.
    struct SizeKey
    {
        qint64 iconKey;
        QSize decorationSize;
        QString fontKey;

        bool operator==(const SizeKey &other) const;
    };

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
    mutable QHash<SizeKey, QSize> m_sizes;
};

size_t qHash(const DataViewDelegate::SizeKey &key, size_t seed = 0);
