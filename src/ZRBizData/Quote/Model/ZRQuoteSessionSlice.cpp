#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRQuoteSessionSlice ZRQuoteSessionSlice::fromJson(const QJsonObject &o)
{
    ZRQuoteSessionSlice v;
    v.raw = o;
    v.mktStatus = zrReadText(o, "mktStatus");
    v.power = zrReadInteger(o, "power");
    zrReadObjectIfPresent(o, "prepost", v.prepost);
    zrReadObjectIfPresent(o, "nightQuote", v.nightQuote);
    zrReadObjectIfPresent(o, "adrQuote", v.adrQuote);
    zrReadObjectIfPresent(o, "ahQuote", v.ahQuote);
    zrReadObjectIfPresent(o, "dualCounterQuote", v.dualCounterQuote);
    return v;
}
