#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"

#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include <QWidget>

namespace zrwatchlistcell {

const ZRWatchListRowSnapshot &rowAt(const QList<ZRWatchListRowSnapshot> *rows, int index)
{
    static const ZRWatchListRowSnapshot empty;
    if (!rows || index < 0 || index >= rows->size())
        return empty;
    return rows->at(index);
}

EnZRTrend trendOf(int trend)
{
    return trend == 1 ? kZRTrendUp : (trend == 2 ? kZRTrendDown : kZRTrendFlat);
}

bool isTall(const QWidget *cell)
{
    return cell->height() > ZRWatchListRow::heightForMode(1);
}

void makePassive(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace zrwatchlistcell
