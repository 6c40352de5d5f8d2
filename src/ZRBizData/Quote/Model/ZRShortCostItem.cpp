/*
 * Reads one day's short-selling cost and prints it as an indented line without a header.
 */
#include "ZRBizData/Quote/Model/ZRShortCostItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRShortCostItem ZRShortCostItem::fromJson(const QJsonObject &o)
{
    ZRShortCostItem v;
    v.date = zrReadWhole(o, "date");
    v.avgShortPrice = zrReadDouble(o, "avgShortPrice");
    v.avgPrice = zrReadDouble(o, "avgPrice");
    return v;
}

QString ZRShortCostItem::toDisplayString() const
{
    // The two averages differ in precision: 12.5 prints as 12.500 for avgShortPrice but as 12.50
    // for avgPrice.
    return QStringLiteral("  date=%1 avgShort=%2 avg=%3")
        .arg(date)
        .arg(avgShortPrice, 0, 'f', 3)
        .arg(avgPrice, 0, 'f', 2);
}
