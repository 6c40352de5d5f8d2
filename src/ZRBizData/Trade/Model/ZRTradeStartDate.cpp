/*
 * Reads "startDate" by the text rule, without checking that it is a date.
 */
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRTradeStartDate zrReadTradeStartDate(const QJsonObject &object)
{
    return ZRTradeStartDate{zrUtf8(zrJsonText(object, "startDate"))};
}
