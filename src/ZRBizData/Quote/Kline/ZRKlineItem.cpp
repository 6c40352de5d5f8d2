/*
 * Reads one bar from JSON and prints it, leaving all numbers as the raw integers received. A bar
 * does not know its own scale; that is kept in the series holding it. The printed line leaves out
 * turnover.
 */
#include "ZRBizData/Quote/Kline/ZRKlineItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRKlineItem ZRKlineItem::fromJson(const QJsonObject &json)
{
    ZRKlineItem item;
    item.time = zrReadWhole(json, "time");
    item.open = zrReadWhole(json, "open");
    item.close = zrReadWhole(json, "close");
    item.high = zrReadWhole(json, "high");
    item.low = zrReadWhole(json, "low");
    item.vol = zrReadWhole(json, "vol");
    item.turnover = zrReadWhole(json, "turnover");
    return item;
}

QString ZRKlineItem::toDisplayString() const
{
    return QStringLiteral("  ts=%1 o=%2 c=%3 h=%4 l=%5 v=%6")
        .arg(time)
        .arg(open)
        .arg(close)
        .arg(high)
        .arg(low)
        .arg(vol);
}
