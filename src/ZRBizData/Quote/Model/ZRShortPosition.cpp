/*
 * Reads one day's short position and prints it as a single labelled line.
 */
#include "ZRBizData/Quote/Model/ZRShortPosition.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRShortPosition ZRShortPosition::fromJson(const QJsonObject &o)
{
    ZRShortPosition v;
    v.date = zrReadWhole(o, "date");
    v.shares = zrReadWhole(o, "shares");
    v.amt = zrReadWhole(o, "amt");
    v.cost = zrReadDouble(o, "cost");
    return v;
}

QString ZRShortPosition::toDisplayString() const
{
    // Only cost is a double and gets two fixed decimals, so 8.5 prints as 8.50; the others print
    // as whole numbers.
    return QStringLiteral("最新持仓: date=%1 shares=%2 amt=%3 cost=%4")
        .arg(date)
        .arg(shares)
        .arg(amt)
        .arg(cost, 0, 'f', 2);
}
