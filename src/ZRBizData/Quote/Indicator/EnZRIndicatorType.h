#pragma once

#include <QtGlobal>

// Number of a technical indicator; the enumerator's name is its tag ("type"
// in the stored settings). 1 to 4 are in price units and may share the price
// scale, 10 to 18 have scales of their own; 5 to 9 are unused.
enum class EnZRIndicatorType : qint32 {
    None = 0,
    MA = 1,
    EMA = 2,
    BOLL = 3,
    SAR = 4,
    VOL = 10,
    MACD = 11,
    KDJ = 12,
    RSI = 13,
    WR = 14,
    DMA = 15,
    ARBR = 16,
    EMV = 17,
    CR = 18,
};
