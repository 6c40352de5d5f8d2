/*
 * Reads the two broker rankings and prints them one after the other, leaving the line format to
 * ZRBrokerHoldItem.
 */
#include "ZRBizData/Quote/Model/ZRBrokerHold.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRBrokerHold ZRBrokerHold::fromJson(const QJsonObject &o)
{
    ZRBrokerHold v;
    v.buyTop = zrReadList<ZRBrokerHoldItem>(o, "buyTop");
    v.sellTop = zrReadList<ZRBrokerHoldItem>(o, "sellTop");
    v.updateTime = zrReadWhole(o, "updateTime");
    return v;
}

QString ZRBrokerHold::toDisplayString() const
{
    // Both headings appear even when their lists are empty, and the items keep the order received.
    // updateTime is not shown.
    QStringList lines{QStringLiteral("--- 十大券商 买入前十 ---")};
    for (const ZRBrokerHoldItem &item : buyTop)
        lines << item.toDisplayString();
    lines << QStringLiteral("--- 卖出前十 ---");
    for (const ZRBrokerHoldItem &item : sellTop)
        lines << item.toDisplayString();
    return lines.join(QLatin1Char('\n'));
}
