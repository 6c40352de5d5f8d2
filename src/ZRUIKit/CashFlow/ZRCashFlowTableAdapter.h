#pragma once

#include "ZRStdUI/StdUI/IZRTableAdapter.h"

#include <QVariantMap>

#include <functional>

// A fixed number of columns over two functions: the row count and the cell
// map of a cell. The cash-flow list cannot be sorted.
class ZRCashFlowTableAdapter final : public IZRTableAdapter
{
public:
    using RowCount = std::function<qint64()>;
    using CellValue = std::function<QVariantMap(qint64 row, int column)>;

    ZRCashFlowTableAdapter(int columnCount, RowCount rowCount, CellValue cellValue);
    ~ZRCashFlowTableAdapter() override;

    qint64 rowCount() const override;
    int columnCount() const override { return m_columnCount; }
    // Invalid without a function.
    QVariant cellValue(qint64 row, int column) const override;
    bool sort(int column, Qt::SortOrder order) override;

private:
    int m_columnCount = 0;
    RowCount m_rowCount;
    CellValue m_cellValue;
};
