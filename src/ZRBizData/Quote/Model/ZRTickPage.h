#pragma once

// One page of ticks, fetched backwards through the day. Filled by the quote
// services from the tick-page reply; it has no reader of its own.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"

#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRTickPage {
    QList<ZRTradeDetail> ticks; // in the order of the reply
    QString cursor; // decimal id of the last tick, asks for the next older page; empty without ticks
    bool reachedEnd = false; // fewer ticks than asked for: nothing older to fetch
    qint32 power = 0; // decimal places of every tick price
};
