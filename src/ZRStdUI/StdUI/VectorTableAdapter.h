#pragma once

#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableRow.h"

#include <vector>

// The ready-made adapter over rows held in memory. It can sort and move rows.
class ZRSTDUI_EXPORT VectorTableAdapter : public IZRTableAdapter
{
public:
    VectorTableAdapter() = default;

    qint64 rowCount() const override;
    int columnCount() const override;
    QVariant cellValue(qint64 row, int column) const override;
    // Stable; descending is the ascending result reversed. Numbers compare as
    // doubles, anything else by its text in UTF-16 code units.
    bool sort(int column, Qt::SortOrder order) override;
    bool moveRow(qint64 from, qint64 to) override;

    // Negative counts as 0; a change resets the model.
    void setColumnCount(int count);
    void addRow(const ZRTableRow &row);
    void addRow(ZRTableRow &&row);
    // One insertion for the whole block.
    void appendRows(QList<ZRTableRow> &&rows);
    void removeRow(qint64 row);
    void clear();
    // Bounds-checked (std::out_of_range); changes through it are not announced.
    const ZRTableRow &rowAt(qint64 row) const;
    ZRTableRow &rowAt(qint64 row);

private:
    void widenTo(const ZRTableRow &row);

    std::vector<ZRTableRow> m_rows;
    int m_columnCount = 0;
};
