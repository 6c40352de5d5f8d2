/*
 * Reads one point of the flow series; total is taken as its own member, not summed from the parts.
 */
#include "ZRBizData/Quote/Model/ZRCapitalFlowItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRCapitalFlowItem ZRCapitalFlowItem::fromJson(const QJsonObject &o)
{
    ZRCapitalFlowItem v;
    v.time = zrReadWhole(o, "time");
    v.total = zrReadWhole(o, "total");
    v.big = zrReadWhole(o, "big");
    v.mid = zrReadWhole(o, "mid");
    v.small = zrReadWhole(o, "small");
    return v;
}
