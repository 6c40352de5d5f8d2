/*
 * Reads one time-share point from JSON and prints it as raw integers; prices stay in their scaled
 * form both ways.
 */
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRMinuteData ZRMinuteData::fromJson(const QJsonObject &json)
{
    ZRMinuteData point;
    point.time = zrReadWhole(json, "time");
    point.price = zrReadWhole(json, "price");
    point.vol = zrReadWhole(json, "vol");
    point.turnover = zrReadWhole(json, "turnover");
    point.avg = zrReadWhole(json, "avg");
    // The cast does no range check, so code that switches on period must allow for values without
    // an enumerator.
    point.period = static_cast<ZRMinutePeriod>(zrReadInteger(json, "period"));
    return point;
}

QString ZRMinuteData::toDisplayString() const
{
    return QStringLiteral("  time=%1 price=%2 vol=%3 turnover=%4 avg=%5 period=%6")
        .arg(time)
        .arg(price)
        .arg(vol)
        .arg(turnover)
        .arg(avg)
        .arg(static_cast<qint32>(period));
}
