/*
 * Keeps table rows in a vector and answers the table's questions about them by index. Changes made
 * through the adapter's own methods first alter the vector and then send the matching
 * notification, so a listener that reads back sees the new state. Adding rows can widen the column
 * count, while removing them leaves it as it is.
 */
#include "ZRStdUI/StdUI/VectorTableAdapter.h"

#include <algorithm>

namespace {

// Goes by the stored type, not the content: a string holding "12" is not numeric here.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Both values must be numeric for a numeric comparison. So 9 sorts before 10 as numbers, but the
// strings "9" and "10" sort the other way round.
bool lessThan(const QVariant &a, const QVariant &b)
{
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() < b.toDouble();
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0;
}

} // namespace

qint64 VectorTableAdapter::rowCount() const
{
    return qint64(m_rows.size());
}

int VectorTableAdapter::columnCount() const
{
    return m_columnCount;
}

QVariant VectorTableAdapter::cellValue(qint64 row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[size_t(row)].cell(column);
}

// Reorders the stored rows themselves, so the earlier order is lost and row indexes held by
// callers may point to other rows.
bool VectorTableAdapter::sort(int column, Qt::SortOrder order)
{
    if (column < 0)
        return false;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const ZRTableRow &a, const ZRTableRow &b) {
        return lessThan(a.cell(column), b.cell(column));
    });
    // Reversing also turns round rows with equal keys: a and b with key 1 and c with key 0 give c,
    // a, b ascending and b, a, c descending.
    if (order == Qt::DescendingOrder)
        std::reverse(m_rows.begin(), m_rows.end());
    notifyAllChanged();
    return true;
}

// The target is a gap between rows, counted before the move, so it may equal the row count to mean
// the end. The gaps directly before and after the row leave it in place and succeed without a
// notification.
bool VectorTableAdapter::moveRow(qint64 from, qint64 to)
{
    const qint64 n = rowCount();
    if (from < 0 || from >= n || to < 0 || to > n)
        return false;
    if (to == from || to == from + 1)
        return true;
    ZRTableRow row = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    // Erasing shifts later rows down by one, so a gap behind the row is lowered too. Moving row 0
    // of A B C D to gap 3 inserts at index 2 and gives B C A D.
    m_rows.insert(m_rows.begin() + (to > from ? to - 1 : to), std::move(row));
    notifyRowsMoved(from, to, 1);
    return true;
}

void VectorTableAdapter::setColumnCount(int count)
{
    count = std::max(count, 0);
    if (count == m_columnCount)
        return;
    m_columnCount = count;
    notifyAllChanged();
}

void VectorTableAdapter::widenTo(const ZRTableRow &row)
{
    m_columnCount = std::max(m_columnCount, row.cellCount());
}

void VectorTableAdapter::addRow(const ZRTableRow &row)
{
    addRow(ZRTableRow(row));
}

void VectorTableAdapter::addRow(ZRTableRow &&row)
{
    // The width is read before the row is moved into the vector, since a moved-from row may have
    // no cells left.
    widenTo(row);
    m_rows.push_back(std::move(row));
    notifyRowsInserted(rowCount() - 1, 1);
}

void VectorTableAdapter::appendRows(QList<ZRTableRow> &&rows)
{
    if (rows.isEmpty())
        return;
    const qint64 first = rowCount();
    if (m_rows.capacity() < m_rows.size() + size_t(rows.size()))
        m_rows.reserve(m_rows.size() + size_t(rows.size()));
    for (ZRTableRow &row : rows) {
        widenTo(row);
        m_rows.push_back(std::move(row));
    }
    // Taken before the caller's list is emptied, because the notification still needs the number.
    const qint64 count = qint64(rows.size());
    rows.clear();
    notifyRowsInserted(first, count);
}

void VectorTableAdapter::removeRow(qint64 row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows.erase(m_rows.begin() + row);
    notifyRowsRemoved(row, 1);
}

void VectorTableAdapter::clear()
{
    if (m_rows.empty())
        return;
    const qint64 count = rowCount();
    m_rows.clear();
    notifyRowsRemoved(0, count);
}

const ZRTableRow &VectorTableAdapter::rowAt(qint64 row) const
{
    // A negative index becomes a huge unsigned one in the cast, so at() throws for it as well.
    return m_rows.at(size_t(row));
}

ZRTableRow &VectorTableAdapter::rowAt(qint64 row)
{
    return m_rows.at(size_t(row));
}
