#pragma once

// How the tick panel keys, orders and merges trade ticks. Pure functions of
// their arguments: no service, no state.
#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How a newest-first list of ticks differs from the list before it: the
// `keptCount` ticks from index `keptFrom` of the list before are the same
// ticks, now from index `newCount` on; every tick in front of them and after
// them is new. Nothing kept (both 0) means a list new throughout.
struct ZRUIKIT_EXPORT ZRTickListChange {
    qsizetype newCount = 0;
    qsizetype keptFrom = 0;
    qsizetype keptCount = 0;

    bool operator==(const ZRTickListChange &other) const = default;
};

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
// Pushed ticks merged into the kept ones, newest first: the newest `head`
// kept ticks are merged with `incoming` (mergeTicks), kept ticks after them
// that repeat the merged oldest key are dropped, the rest stay. The kept list
// takes the result, in place, only when its length or its newest id changes;
// the change, or nothing when the list stays as it was. Costs what the head
// and the pushed ticks cost, however many ticks are kept.
ZRUIKIT_EXPORT std::optional<ZRTickListChange> mergePushedTicksInto(QList<ZRTradeDetail> &kept,
                                                                   const QList<ZRTradeDetail> &incoming,
                                                                   qsizetype head);
// The kept ticks, then the page's ticks older than the oldest kept one.
ZRUIKIT_EXPORT QList<ZRTradeDetail> appendOlderTicks(const QList<ZRTradeDetail> &kept, const ZRTickPage &page);
