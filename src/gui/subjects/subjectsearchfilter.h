#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <vector>

class DataModel;

// The subjects the search shows: plain text, found in the file name as typed
// or in the stories. The list hides what this filter leaves out, and the
// coding session walks only what it lets through. A verdict holds until the
// next search: an edited story changes no row's verdict, it only makes the
// next search look at every row again.
class SubjectSearchFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SubjectSearchFilter(DataModel *subjects, QObject *parent = nullptr);

    // Typing on only narrows: a row that does not hold the text searched
    // before cannot hold a text that contains it, so only the rows that
    // matched are searched again.
    void setSearchText(const QString &text);
    // Every row passes until the next search.
    void showEverySubject();
    // Whether the source row passes the filter.
    bool shows(int sourceRow) const;
    // The subjects that hold the search text, whatever the list shows.
    int matchingCount(const QString &text) const;
    // After a change of the rows or of a story's text the next search starts afresh.
    void forgetMatches();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    DataModel *m_subjects;
    // The verdict of every row; empty while every row passes.
    std::vector<bool> m_matching;
    QString m_matchedText;
    // Whether m_matching may be narrowed by a longer text.
    bool m_narrowable = false;
};
