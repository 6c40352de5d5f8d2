#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QVariant>

#include <initializer_list>

// One row of a table: its cell values by column index. Copies share the list.
struct ZRSTDUI_EXPORT ZRTableRow
{
    ZRTableRow() = default;
    ZRTableRow(std::initializer_list<QVariant> values);

    // Invalid for an index outside the cells.
    QVariant cell(int index) const;
    int cellCount() const;
    // Grows the row with invalid cells up to index; a negative index is ignored.
    void setCell(int index, const QVariant &value);

    QList<QVariant> cells;
};
