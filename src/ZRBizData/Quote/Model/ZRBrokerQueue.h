#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

// Broker queue of one security.
struct ZRBIZDATA_EXPORT ZRBrokerQueue {
    QString code;
    qint64 qtTime = 0; // "qtTime"
};
