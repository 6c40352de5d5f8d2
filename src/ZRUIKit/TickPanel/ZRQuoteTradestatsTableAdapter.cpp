/*
 * Serves as the table's view of a row list that it does not own, and reorders that list in place,
 * so everything reading the same list sees the new order.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsTableAdapter.h"

#include <algorithm>

ZRQuoteTradestatsTableAdapter::ZRQuoteTradestatsTableAdapter(QList<ZRQuoteTradestatsRow> *rows)
    : m_rows(rows)
{
}

ZRQuoteTradestatsTableAdapter::~ZRQuoteTradestatsTableAdapter() = default;

qint64 ZRQuoteTradestatsTableAdapter::rowCount() const
{
    return m_rows ? m_rows->size() : 0;
}

int ZRQuoteTradestatsTableAdapter::columnCount() const
{
    return kColumnCount;
}

QVariant ZRQuoteTradestatsTableAdapter::cellValue(qint64, int) const
{
    return {};
}

bool ZRQuoteTradestatsTableAdapter::sort(int column, Qt::SortOrder order)
{
    // A refusal leaves the order untouched and notifies no one.
    if (!m_rows || column != 0)
        return false;
    // Equal prices keep their current order in both directions, so switching direction is not a
    // plain reversal.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows->begin(), m_rows->end(),
                         [](const ZRQuoteTradestatsRow &a, const ZRQuoteTradestatsRow &b) { return a.price < b.price; });
    else
        std::stable_sort(m_rows->begin(), m_rows->end(),
                         [](const ZRQuoteTradestatsRow &a, const ZRQuoteTradestatsRow &b) { return a.price > b.price; });
    // Comes after the sort, so listeners find the rows in their final order.
    notifyAllChanged();
    return true;
}
