#pragma once

// Trading session of a market or a security, as the market-status readers,
// the quote services and the order pipeline pass it around (a 32-bit integer).

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

enum ZRSessionType : qint32 {
    ZRSessionNone = 0,
    ZRSessionPreMarket = 1,
    ZRSessionAfterHours = 2,
    ZRSessionNight = 3,
    ZRSessionTrading = 4,
    ZRSessionCallAuction = 5,
    ZRSessionLunchBreak = 6,
    ZRSessionClosed = 7,
};

// Session of a status text such as "US_PRE_OPEN": the first of "NIGHT" (3),
// "PRE" (1), "AFTER" (2), "OPEN" (4), "CLOSE"/"WEEKEND"/"HOLIDAY" (7) that the
// text contains, ignoring case; 0 when none does. Yields only 0-4 and 7.
ZRBIZDATA_EXPORT qint32 zrSessionTypeFromStatus(const QString &status);

// Chinese display word of a session type; "未知" for anything above 7.
QString zrSessionTypeText(quint32 sessionType);
