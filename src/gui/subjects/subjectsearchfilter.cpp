/*
 * Keeps one verdict per source row, worked out by setSearchText() and read back by
 * filterAcceptsRow() through shows(). A search builds on the previous verdicts when its text
 * contains the previous one and they still hold, and looks at all rows otherwise. Changed data
 * only ends that reuse, while a reset also drops the verdicts.
 */
#include "gui/subjects/subjectsearchfilter.h"

#include "core/data/subjectfile.h"
#include "gui/subjects/datamodel.h"

#include <QFileInfo>

#include <algorithm>

namespace {

bool matchesFilter(const SubjectFile &subject, const QString &text)
{
    // Only this test trims: spaces around other text are searched for as typed.
    if (text.trimmed().isEmpty())
        return true;
    return QFileInfo(subject.filePath).fileName().contains(text, Qt::CaseInsensitive) ||
           subject.anyStoryMatches(text);
}

} // namespace

SubjectSearchFilter::SubjectSearchFilter(DataModel *subjects, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_subjects(subjects)
{
    // The verdicts change only with a search, not with every edit.
    setDynamicSortFilter(false);
    setSourceModel(subjects);
    // A reset lists other rows: they all pass, as the list shows them.
    connect(subjects, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Verdicts go by row number, so old ones would otherwise fall on the new rows.
        m_matching.clear();
        forgetMatches();
    });
    connect(subjects, &QAbstractItemModel::dataChanged, this, &SubjectSearchFilter::forgetMatches);
}

void SubjectSearchFilter::setSearchText(const QString &text)
{
    const size_t rows = size_t(m_subjects->subjects().size());
    // From "an" to "Ann" only the rows that matched are searched; back to "an", all are. A
    // differing row count means that the verdicts no longer fit the rows.
    const bool narrows = m_narrowable && m_matching.size() == rows &&
                         !m_matchedText.trimmed().isEmpty() &&
                         text.contains(m_matchedText, Qt::CaseInsensitive);
    const std::vector<bool> before = m_matching;
    if (!narrows)
        m_matching.assign(rows, true);
    size_t row = 0;
    // Takes the order of the map as the order of the source rows.
    for (const SubjectFile &subject : std::as_const(m_subjects->subjects())) {
        if (m_matching[row])
            m_matching[row] = matchesFilter(subject, text);
        ++row;
    }
    m_matchedText = text;
    m_narrowable = true;
    // Typing on mostly keeps every verdict: the proxy's rows stay as they are then.
    if (m_matching != before)
        invalidateFilter();
}

void SubjectSearchFilter::showEverySubject()
{
    m_matching.clear();
    forgetMatches();
    invalidateFilter();
}

bool SubjectSearchFilter::shows(int sourceRow) const
{
    // A row without a verdict passes: with three verdicts, row 2 goes by its own and row 3 is
    // shown.
    return sourceRow < 0 || size_t(sourceRow) >= m_matching.size() || m_matching[size_t(sourceRow)];
}

int SubjectSearchFilter::matchingCount(const QString &text) const
{
    // Searches all subjects afresh and leaves the stored verdicts alone.
    return int(std::count_if(
        m_subjects->subjects().cbegin(), m_subjects->subjects().cend(),
        [&text](const SubjectFile &subject) { return matchesFilter(subject, text); }));
}

void SubjectSearchFilter::forgetMatches()
{
    m_narrowable = false;
}

bool SubjectSearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return shows(sourceRow);
}
