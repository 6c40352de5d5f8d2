/*
 * Reads one price level from short member names and prints it. The printed price is the raw scaled
 * integer, since a level does not know its book's power.
 */
#include "ZRBizData/Quote/Model/ZROrderbookItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZROrderbookItem ZROrderbookItem::fromJson(const QJsonObject &o)
{
    ZROrderbookItem v;
    v.price = zrReadWhole(o, "p");
    v.volume = zrReadWhole(o, "v");
    v.orderCount = zrReadInteger(o, "o");
    v.exchange = zrReadText(o, "ex");
    // The short name wins; "exchange" is read only when "ex" gives no text.
    if (v.exchange.isEmpty())
        v.exchange = zrReadText(o, "exchange");
    return v;
}

QString ZROrderbookItem::toDisplayString() const
{
    return QStringLiteral("  price=%1 vol=%2 cnt=%3")
        .arg(QString::number(price), QString::number(volume), QString::number(orderCount));
}
