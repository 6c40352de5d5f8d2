/*
 * Reads one exchange rate and prints it on one line.
 */
#include "ZRBizData/Quote/Model/ZRForexPriceItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRForexPriceItem ZRForexPriceItem::fromJson(const QJsonObject &o)
{
    ZRForexPriceItem v;
    v.code = zrReadText(o, "code");
    v.date = zrReadText(o, "date");
    v.rate = zrReadDouble(o, "rate");
    return v;
}

QString ZRForexPriceItem::toDisplayString() const
{
    // The rate is rounded to four decimals for display only: 7.81256 shows as 7.8126.
    return QStringLiteral("  %1 rate=%2 date=%3").arg(code, QString::number(rate, 'f', 4), date);
}
