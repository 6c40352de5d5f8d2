/*
 * Reads the summary figures together with their own power, so avgPrice can be formatted without
 * the level list's power.
 */
#include "ZRBizData/Quote/Model/ZRTradestatsOverview.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRTradestatsOverview ZRTradestatsOverview::fromJson(const QJsonObject &o)
{
    ZRTradestatsOverview v;
    v.avgPrice = zrReadWhole(o, "avgPrice");
    v.trades = zrReadInteger(o, "trades");
    v.volsum = zrReadWhole(o, "volsum");
    v.power = zrReadInteger(o, "power");
    return v;
}
