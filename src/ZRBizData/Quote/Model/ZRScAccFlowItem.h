#pragma once

// Flow accumulated over the last 5, 20 and 60 days.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRScAccFlowItem {
    qint64 day5 = 0;
    qint64 day20 = 0;
    qint64 day60 = 0;

    static ZRScAccFlowItem fromJson(const QJsonObject &o);
};
