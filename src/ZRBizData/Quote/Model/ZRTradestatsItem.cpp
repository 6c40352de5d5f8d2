/*
 * Reads one price level. The price stays a whole number because the power that places its decimal
 * point is held by ZRTradestats.
 */
#include "ZRBizData/Quote/Model/ZRTradestatsItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRTradestatsItem ZRTradestatsItem::fromJson(const QJsonObject &o)
{
    ZRTradestatsItem v;
    v.price = zrReadWhole(o, "price");
    v.buy = zrReadWhole(o, "buy");
    v.sell = zrReadWhole(o, "sell");
    v.neutral = zrReadWhole(o, "neutral");
    v.vol = zrReadWhole(o, "vol");
    v.rate = zrReadInteger(o, "rate");
    return v;
}
