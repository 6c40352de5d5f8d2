/*
 * Answers a table's questions through two functions given at construction and holds no rows
 * itself, so each call returns what they give at that moment.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowTableAdapter.h"

ZRCashFlowTableAdapter::ZRCashFlowTableAdapter(int columnCount, RowCount rowCount, CellValue cellValue)
    : m_columnCount(columnCount)
    , m_rowCount(std::move(rowCount))
    , m_cellValue(std::move(cellValue))
{
}

ZRCashFlowTableAdapter::~ZRCashFlowTableAdapter() = default;

qint64 ZRCashFlowTableAdapter::rowCount() const
{
    return m_rowCount ? m_rowCount() : 0;
}

QVariant ZRCashFlowTableAdapter::cellValue(qint64 row, int column) const
{
    // An empty map still makes a valid QVariant.
    return m_cellValue ? QVariant(m_cellValue(row, column)) : QVariant();
}

bool ZRCashFlowTableAdapter::sort(int, Qt::SortOrder)
{
    return false;
}
