/*
 * Reads the 5, 20 and 60 day sums, each from its own key.
 */
#include "ZRBizData/Quote/Model/ZRScAccFlowItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRScAccFlowItem ZRScAccFlowItem::fromJson(const QJsonObject &o)
{
    ZRScAccFlowItem v;
    v.day5 = zrReadWhole(o, "day5");
    v.day20 = zrReadWhole(o, "day20");
    v.day60 = zrReadWhole(o, "day60");
    return v;
}
