/*
 * Reads one day's chip figures from its JSON object, leaving prices as unscaled integers for the
 * caller to format with power.
 */
#include "ZRBizData/Quote/Model/ZRChipDistItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRChipDistItem ZRChipDistItem::fromJson(const QJsonObject &o)
{
    ZRChipDistItem v;
    v.date = zrReadWhole(o, "date");
    v.power = zrReadInteger(o, "power");
    v.close = zrReadWhole(o, "close");
    v.avgPrice = zrReadWhole(o, "avgPrice");
    v.resist = zrReadWhole(o, "resist");
    v.support = zrReadWhole(o, "support");
    // Kept in hundredths, so display code has to divide by 100.
    v.profRatio = zrReadInteger(o, "profRatio");
    v.overLap = zrReadInteger(o, "overLap");
    v.interval = zrReadInteger(o, "interval");
    v.minPrice = zrReadWhole(o, "minPrice");
    v.maxPrice = zrReadWhole(o, "maxPrice");
    v.dist = zrReadWholeList(o, "dist");
    return v;
}
