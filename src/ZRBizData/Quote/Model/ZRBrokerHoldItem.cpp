/*
 * Reads one ranked broker from JSON and formats the line that ZRBrokerHold puts under its
 * headings.
 */
#include "ZRBizData/Quote/Model/ZRBrokerHoldItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRBrokerHoldItem ZRBrokerHoldItem::fromJson(const QJsonObject &o)
{
    ZRBrokerHoldItem v;
    v.brokerID = zrReadText(o, "brokerID");
    v.brokerName = zrReadText(o, "brokerName");
    v.netBuyVol = zrReadWhole(o, "netBuyVol");
    return v;
}

QString ZRBrokerHoldItem::toDisplayString() const
{
    return QStringLiteral("  %1 %2 netBuyVol=%3").arg(brokerID, brokerName, QString::number(netBuyVol));
}
