/*
 * Reads the channel and index series into hashes of point lists and prints a short summary of the
 * channel ones.
 */
#include "ZRBizData/Quote/Model/ZRScCapflow.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRScCapflow ZRScCapflow::fromJson(const QJsonObject &o)
{
    ZRScCapflow v;
    v.total = zrReadInteger(o, "total");
    v.date = zrReadText(o, "date");
    // If "sc" is missing or not an object, an empty object is passed on; the same holds for
    // "index".
    v.sc = zrListHashFromJson(o.value(QLatin1StringView("sc")).toObject(), &ZRScCapflowItem::fromJson);
    v.index = zrListHashFromJson(o.value(QLatin1StringView("index")).toObject(), &ZRScCapflowItem::fromJson);
    return v;
}

QString ZRScCapflow::toDisplayString() const
{
    QStringList lines{QStringLiteral("--- 沪深港通资金流 ---"),
                      QStringLiteral("date=%1 total=%2").arg(date, QString::number(total))};
    // Shows how many points each channel holds, not the points themselves, in no fixed order.
    for (auto it = sc.constBegin(); it != sc.constEnd(); ++it)
        lines << QStringLiteral("%1: %2 条").arg(it.key(), QString::number(it.value().size()));
    return lines.join(QLatin1Char('\n'));
}
