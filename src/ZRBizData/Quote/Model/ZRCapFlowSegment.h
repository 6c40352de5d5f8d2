#pragma once

// One direction of the day's capital flow, split by order size. Amounts and
// shares are stored as sent.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRCapFlowSegment {
    qint64 total = 0;
    qint64 big = 0;
    qint32 bigPct = 0;
    qint64 mid = 0;
    qint32 midPct = 0;
    qint64 small = 0;
    qint32 smallPct = 0;

    static ZRCapFlowSegment fromJson(const QJsonObject &o);
};
