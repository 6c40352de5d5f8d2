/*
 * Gathers trade statistics from the nested objects "overView" and "items" and from top-level keys,
 * then prints the summary and the leading price levels.
 */
#include "ZRBizData/Quote/Model/ZRTradestats.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRTradestats ZRTradestats::fromJson(const QJsonObject &o)
{
    ZRTradestats v;
    v.overView = zrReadObject<ZRTradestatsOverview>(o, "overView");
    v.shares = o.value(QLatin1StringView("shares")).toObject();
    v.dateList = zrReadWholeList(o, "dateList");
    // toObject gives an empty object when "items" is missing or of another type, so the reads
    // below still run and find no keys.
    const QJsonObject items = o.value(QLatin1StringView("items")).toObject();
    v.power = zrReadInteger(items, "power");
    v.pClose = zrReadWhole(items, "pClose");
    v.list = zrReadList<ZRTradestatsItem>(items, "list");
    return v;
}

// The average is formatted with the overview's own power, the levels with the one from "items";
// swapping them could shift the decimal point. shares, dateList and pClose aren't printed.
QString ZRTradestats::toDisplayString() const
{
    QStringList lines{QStringLiteral("--- 成交统计 ---"),
                      QStringLiteral("均价: %1  笔数: %2  总量: %3")
                          .arg(zrFormatScaled(overView.avgPrice, overView.power), QString::number(overView.trades),
                               QString::number(overView.volsum)),
                      QStringLiteral("价量分布 (%1 条):").arg(list.size())};
    for (qsizetype i = 0; i < qMin<qsizetype>(list.size(), 10); ++i) {
        const ZRTradestatsItem &level = list.at(i);
        lines << QStringLiteral("  price=%1 buy=%2 sell=%3 neutral=%4 vol=%5 rate=%6")
                     .arg(zrFormatScaled(level.price, power), QString::number(level.buy),
                          QString::number(level.sell), QString::number(level.neutral), QString::number(level.vol),
                          QString::number(level.rate));
    }
    return lines.join(QLatin1Char('\n'));
}
