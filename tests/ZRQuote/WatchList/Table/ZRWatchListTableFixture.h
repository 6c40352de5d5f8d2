/*
 * Builds predictable rows and shows a table for them, so a test can name the symbol, price and pin
 * state of a row from its number alone.
 */
#pragma once

// Rows and a shown table for the watch-list table tests.
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"

#include <QApplication>
#include <QScrollBar>

namespace zrwatchlisttest {

inline ZRWatchListRowSnapshot row(int i, bool pinned = false)
{
    ZRWatchListRowSnapshot r;
    // Padded to five digits: i = 7 gives hk00007, with price 107.000 and change +0.7%.
    r.code = QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
    r.name = QStringLiteral("Name %1").arg(i);
    r.priceText = QStringLiteral("%1.000").arg(100 + i);
    r.changeText = QStringLiteral("+0.%1%").arg(i % 10);
    r.trend = 1;
    r.marketKind = 6;
    r.pinned = pinned;
    // One empty text per metric id, 0 to 17, so a test can fill a single slot by its id.
    r.metricTexts = QStringList(18);
    return r;
}

inline ZRWatchListViewModel rows(int count, int pinned = 0)
{
    ZRWatchListViewModel model;
    // The first `pinned` rows are the pinned ones, so they form one block at the top.
    for (int i = 0; i < count; ++i)
        model.rows.append(row(i, i < pinned));
    return model;
}

// A shown table with a probe for the hint it would show.
class ProbeTable : public ZRWatchListTable
{
public:
    using ZRWatchListTable::dragMoveEvent;
    using ZRWatchListTable::startDrag;
    QStringList hints;

    void showReorderHint(const QString &text, const QPoint &globalPos) override
    {
        // Recorded first, then passed on, so the real hint still appears.
        hints.append(text);
        ZRWatchListTable::showReorderHint(text, globalPos);
    }
};

inline void showTable(ZRWatchListTable &table, int width = 640, int height = 400)
{
    table.resize(width, height);
    table.show();
    // Handles the pending show and resize events, so tests can rely on row positions and the
    // visible range.
    QApplication::processEvents();
}

} // namespace zrwatchlisttest
