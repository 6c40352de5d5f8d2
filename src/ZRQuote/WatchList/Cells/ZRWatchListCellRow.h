#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QList>

class QWidget;

// What the three row cells share: the row they look at (an empty one outside
// the list), the trend, and the row height that shows second lines.
namespace zrwatchlistcell {

// The row, or an empty one (flat, no texts) when index is outside rows.
const ZRWatchListRowSnapshot &rowAt(const QList<ZRWatchListRowSnapshot> *rows, int index);
EnZRTrend trendOf(int trend);
// Taller than a compact row: second lines are shown.
bool isTall(const QWidget *cell);
// Cells show data, never take input.
void makePassive(QWidget *widget);

} // namespace zrwatchlistcell
