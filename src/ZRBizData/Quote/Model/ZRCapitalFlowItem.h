#pragma once

// One point of the intraday net capital flow.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRCapitalFlowItem {
    qint64 time = 0;
    qint64 total = 0;
    qint64 big = 0;
    qint64 mid = 0;
    qint64 small = 0;

    static ZRCapitalFlowItem fromJson(const QJsonObject &o);
};
