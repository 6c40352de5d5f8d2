/*
 * Reads the totals and the list of channel quotas, and prints the totals first, then one line per
 * channel.
 */
#include "ZRBizData/Quote/Model/ZRScQuota.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRScQuota ZRScQuota::fromJson(const QJsonObject &o)
{
    ZRScQuota v;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    // Both totals come from their own keys and are not checked against the sum of the items.
    v.totalUsed = zrReadWhole(o, "totalUsed");
    v.totalNetBuy = zrReadWhole(o, "totalNetBuy");
    v.quotaLimits = zrReadList<ZRScQuotaItem>(o, "quotaLimits");
    return v;
}

QString ZRScQuota::toDisplayString() const
{
    QStringList lines{QStringLiteral("--- 沪深港通额度 ---"),
                      QStringLiteral("总已用: %1  总净买: %2").arg(totalUsed).arg(totalNetBuy)};
    for (const ZRScQuotaItem &item : quotaLimits) {
        // Passing all strings to one arg() call fills the markers in a single pass, so a "%2"
        // inside mkt would stay plain text.
        lines << QStringLiteral("  %1: limit=%2 balance=%3 used=%4 netBuy=%5")
                     .arg(item.mkt, QString::number(item.limit), QString::number(item.balance),
                          QString::number(item.used), QString::number(item.netBuy));
    }
    return lines.join(QLatin1Char('\n'));
}
