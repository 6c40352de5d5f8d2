#pragma once

// The trade statistics by price as the tick panel's second tab shows them.
#include "ZRBizData/Quote/Model/ZRTradestats.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

struct ZRUIKIT_EXPORT ZRQuoteTradestatsRow {
    QString priceText;
    qint64 price = 0; // the raw scaled price: the sort key
    uint8_t trend = 2; // EnZRTrend against the previous close
    QString buyText;
    QString sellText;
    QString neutralText;
    QString volumeText;
    QString rateText;
    double buyRatio = 0; // shares of buy + sell + neutral; 0 each when that is 0
    double sellRatio = 0;
    double neutralRatio = 0;
};

struct ZRUIKIT_EXPORT ZRQuoteTradestatsSnapshot {
    QList<ZRQuoteTradestatsRow> rows; // highest price first
    QString emptyText;
};

// At most this many price rows are asked for and shown.
inline constexpr int kZRTradestatsMaxRows = 5000;

ZRUIKIT_EXPORT QJsonObject tradestatsRequestBody(const QString &code);
// Rows by price, highest first, stable among equal prices; at most
// kZRTradestatsMaxRows of the items are read.
ZRUIKIT_EXPORT QList<ZRQuoteTradestatsRow> buildTradestatsSnapshot(const ZRTradestats &stats, ZRMarketPrefix market);
// Integer widths of three shares filling `total`: every share above 0 keeps
// at least one pixel (from a total of 3 on), the largest pays for it.
ZRUIKIT_EXPORT std::array<int, 3> splitTradestatsBar(double a, double b, double c, int total);
