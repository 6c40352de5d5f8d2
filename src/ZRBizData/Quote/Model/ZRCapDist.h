#pragma once

// Distribution of the day's inflow and outflow over large, medium and small
// orders. No power is applied to the amounts.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRCapFlowSegment.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCapDist {
    qint64 qtTime = 0;
    qint64 qtDate = 0;
    qint32 power = 0; // as sent
    ZRCapFlowSegment capIn;
    ZRCapFlowSegment capOut;
    qint64 capNetIn = 0; // as sent, not derived from the segments
    bool delay = false;

    static ZRCapDist fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
