#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

// One trade (tick) of a security.
struct ZRBIZDATA_EXPORT ZRTradeDetail {
    QString code;
    qint64 id = 0;   // "id", sequence number of the trade
    qint64 time = 0; // "time", hhmmssSSS
};
