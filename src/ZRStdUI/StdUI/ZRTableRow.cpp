#include "ZRStdUI/StdUI/ZRTableRow.h"

ZRTableRow::ZRTableRow(std::initializer_list<QVariant> values)
    : cells(values)
{
}

QVariant ZRTableRow::cell(int index) const
{
    if (index < 0 || index >= cells.size())
        return {};
    return cells.at(index);
}

int ZRTableRow::cellCount() const
{
    return int(cells.size());
}

void ZRTableRow::setCell(int index, const QVariant &value)
{
    if (index < 0)
        return;
    if (index >= cells.size())
        cells.resize(index + 1);
    cells[index] = value;
}
