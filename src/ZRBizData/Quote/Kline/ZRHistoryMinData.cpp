/*
 * Turns a reply into one day of minute points and gives its prices back in drawable form. Prices
 * stay scaled integers in the struct; power is applied when they are drawn or printed.
 */
#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <cmath>
#include <optional>

namespace {

// The period a reply's "type" imposes on all of its points, if any.
std::optional<ZRMinutePeriod> periodOfReplyType(qint32 type)
{
    // An empty result means that the type imposes nothing, so the points keep the period they were
    // read with.
    switch (type) {
    case 4: return ZRMinutePeriod::Pre;
    case 5:
    case 6: return ZRMinutePeriod::Post;
    case 8: return ZRMinutePeriod::Night;
    default: return std::nullopt;
    }
}

} // namespace

ZRHistoryMinData ZRHistoryMinData::fromJson(const QJsonObject &json)
{
    ZRHistoryMinData day;
    day.date = zrReadWhole(json, "date");
    day.preDate = zrReadWhole(json, "preDate");
    day.nextDate = zrReadWhole(json, "nextDate");
    day.pClose = zrReadWhole(json, "pClose");
    day.power = zrReadInteger(json, "power");
    day.total = zrReadInteger(json, "total");
    day.data = zrReadList<ZRMinuteData>(json, "data");
    // Runs after the points are read, since it overwrites the period each of them brought along.
    if (const auto period = periodOfReplyType(zrReadInteger(json, "type"))) {
        for (ZRMinuteData &point : day.data)
            point.period = *period;
    }
    return day;
}

QList<double> ZRHistoryMinData::drawnPrices() const
{
    // With power 3 the scale is 1000, so a stored price of 12345 is drawn as 12.345. The list
    // keeps one price per point in the same order, so indices match those of data.
    const double scale = std::pow(10.0, power);
    QList<double> prices;
    prices.reserve(data.size());
    for (const ZRMinuteData &point : data)
        prices.append(double(point.price) / scale);
    return prices;
}

double ZRHistoryMinData::drawnPreviousClose() const
{
    return double(pClose) / std::pow(10.0, power);
}

QString ZRHistoryMinData::toDisplayString() const
{
    return QStringLiteral("--- 历史分时 ---\ndate=%1 pClose=%2 power=%3 items=%4")
        .arg(date)
        .arg(zrFormatScaled(pClose, power))
        .arg(power)
        .arg(data.size());
}
