/*
 * Reads one market holiday and prints it on one line.
 */
#include "ZRBizData/Quote/Model/ZRHolidayItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRHolidayItem ZRHolidayItem::fromJson(const QJsonObject &o)
{
    ZRHolidayItem v;
    // The date must arrive as a JSON number; a string such as "20300101" reads as 0.
    v.date = zrReadWhole(o, "date");
    v.market = zrReadText(o, "market");
    v.type = zrReadInteger(o, "type");
    return v;
}

QString ZRHolidayItem::toDisplayString() const
{
    return QStringLiteral("  date=%1 market=%2 type=%3").arg(QString::number(date), market, QString::number(type));
}
