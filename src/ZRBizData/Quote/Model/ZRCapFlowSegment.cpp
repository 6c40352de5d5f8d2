/*
 * Reads one flow direction; ZRCapDist uses it for both, and total and shares are taken from the
 * JSON, not computed from the parts.
 */
#include "ZRBizData/Quote/Model/ZRCapFlowSegment.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRCapFlowSegment ZRCapFlowSegment::fromJson(const QJsonObject &o)
{
    ZRCapFlowSegment v;
    v.total = zrReadWhole(o, "total");
    v.big = zrReadWhole(o, "big");
    v.bigPct = zrReadInteger(o, "bigPct");
    v.mid = zrReadWhole(o, "mid");
    v.midPct = zrReadInteger(o, "midPct");
    v.small = zrReadWhole(o, "small");
    v.smallPct = zrReadInteger(o, "smallPct");
    return v;
}
