/*
 * Answers row, column and cell queries from a row list it does not own, and hands row moves to a
 * callback. The layout decides which field of a row each column shows.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListAdapter.h"

ZRWatchListAdapter::ZRWatchListAdapter(MoveCallback move, const QList<ZRWatchListRowSnapshot> *rows,
                                       const zrwatchlistcolumns::Layout &layout)
    : m_move(std::move(move))
    , m_rows(rows)
    , m_layout(layout)
{
}

ZRWatchListAdapter::~ZRWatchListAdapter() = default;

qint64 ZRWatchListAdapter::rowCount() const
{
    return m_rows ? m_rows->size() : 0;
}

int ZRWatchListAdapter::columnCount() const
{
    return m_layout.firstMetric + zrwatchlistcolumns::kMetricColumnCount;
}

QVariant ZRWatchListAdapter::cellValue(qint64 row, int column) const
{
    if (!m_rows || row < 0 || row >= m_rows->size())
        return {};
    const ZRWatchListRowSnapshot &r = m_rows->at(row);
    if (column == m_layout.symbol)
        return r.code;
    // A negative index means the layout has no name column, and the extra test keeps a negative
    // column from matching it.
    if (column == m_layout.name && m_layout.name >= 0)
        return r.name;
    if (column == m_layout.price)
        return r.priceText;
    if (column == m_layout.change)
        return r.changeText;
    if (column >= m_layout.firstMetric && column < columnCount()) {
        // With firstMetric 4, column 6 gives kFirstMetricId + 2. A row with too few texts yields
        // an empty value.
        const int metricId = column - m_layout.firstMetric + zrwatchlistcolumns::kFirstMetricId;
        if (metricId < r.metricTexts.size())
            return r.metricTexts.at(metricId);
    }
    return {};
}

bool ZRWatchListAdapter::moveRow(qint64 from, qint64 to)
{
    const qint64 count = rowCount();
    // Both ends must be existing rows before the callback decides.
    if (!m_move || from < 0 || to < 0 || from >= count || to >= count)
        return false;
    return m_move(from, to);
}
