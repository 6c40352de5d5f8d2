#pragma once

// How the tick panel keys, orders and merges trade ticks. Pure functions of
// their arguments: no service, no state.
#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The trading period whose ticks the panel keeps for the code: 1 pre-market,
// 2 after-hours or 3 night for a US code (not of class 4) in that session by
// its cached quote, else the cached US market status; 0 for everything else.
ZRUIKIT_EXPORT int tickPeriodOfCode(const QString &code);
// The topics the tick panel follows: "qt", "tk".
ZRUIKIT_EXPORT QStringList tickTopics();
// The tick's id, or its time when the id is 0.
ZRUIKIT_EXPORT qint64 tickKey(const ZRTradeDetail &tick);
// Newest first: the larger key, on equal keys the later time.
ZRUIKIT_EXPORT bool tickIsNewer(const ZRTradeDetail &a, const ZRTradeDetail &b);
ZRUIKIT_EXPORT QList<ZRTradeDetail> filterTicksByPeriod(const QList<ZRTradeDetail> &ticks, int period);
// Base and incoming by key (incoming, and a later duplicate, win), newest first.
ZRUIKIT_EXPORT QList<ZRTradeDetail> mergeTicks(const QList<ZRTradeDetail> &base, const QList<ZRTradeDetail> &incoming);
// The kept ticks, then the page's ticks older than the oldest kept one.
ZRUIKIT_EXPORT QList<ZRTradeDetail> appendOlderTicks(const QList<ZRTradeDetail> &kept, const ZRTickPage &page);
