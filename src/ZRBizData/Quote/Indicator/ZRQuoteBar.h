#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

// One K-line bar with prices in currency units; lists of bars run oldest first.
struct ZRBIZDATA_EXPORT ZRQuoteBar
{
    qint64 time = 0;        // as the K-line item carries it
    double open = 0.0;
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
    double volume = 0.0;    // not scaled
    double turnover = 0.0;
};
