#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QtGlobal>

// One price level of an order book; the price is scaled by the book's power.
struct ZRBIZDATA_EXPORT ZROrderbookItem {
    qint64 price = 0; // "p"
};
