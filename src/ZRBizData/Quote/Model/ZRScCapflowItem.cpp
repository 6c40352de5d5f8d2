/*
 * Reads one time and flow pair, the element that ZRScCapflow keeps in its lists.
 */
#include "ZRBizData/Quote/Model/ZRScCapflowItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRScCapflowItem ZRScCapflowItem::fromJson(const QJsonObject &o)
{
    ZRScCapflowItem v;
    v.time = zrReadWhole(o, "time");
    v.flowed = zrReadWhole(o, "flowed");
    return v;
}
