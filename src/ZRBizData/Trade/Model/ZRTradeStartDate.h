#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>

// The first day the account traded; the history order list starts there.
struct ZRBIZDATA_EXPORT ZRTradeStartDate
{
    std::string startDate;
};

ZRBIZDATA_EXPORT ZRTradeStartDate zrReadTradeStartDate(const QJsonObject &object);
