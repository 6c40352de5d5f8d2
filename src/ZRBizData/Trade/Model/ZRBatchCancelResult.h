#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>
#include <vector>

// What the gateway did with a batch of cancellations, in its reply's order.
struct ZRBIZDATA_EXPORT ZRBatchCancelResult
{
    std::vector<std::string> successList;
    std::vector<std::string> failList;
};

// "successList" and "failList" of the reply's result: each element taken as
// text (an element that is not a string reads as an empty id); a missing or
// non-array member gives an empty list.
ZRBIZDATA_EXPORT ZRBatchCancelResult zrReadBatchCancelResult(const QJsonObject &object);
