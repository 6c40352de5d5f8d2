#pragma once

#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the watch list as the presenter fills it and the cells show it.
struct ZRWatchListRowSnapshot
{
    QString code;          // begins with its market's two letters ("hk00700")
    QString name;
    QString priceText;
    QString extPriceText;  // the extended session's price; empty when there is none
    QString changeText;
    int trend = 0;         // 1 up, 2 down, anything else flat
    QString extChangeText;
    int extSessionKind = 0; // 0 none; US 1 pre-market, 2 after-hours, 3 overnight; 4 HK second line
    quint32 marketKind = 0; // zrWatchListMarketCode
    int status = 0;         // ZRStockStatusBadge::Status, 1 to 9; else no badge
    QList<double> sparkSeries;
    double sparkBase = 0.0;
    QStringList metricTexts;
    bool pinned = false;
    bool flashPending = false;
    QList<std::optional<int>> metricTrends;
    QList<ZRWatchListRowGroup> groupEntries;
    bool tradable = false;
};

// How the change column shows the change.
enum ZRWatchListChangeStyle : int {
    kZRWatchListChangeChip = 0,
    kZRWatchListChangePlain = 1,
};
