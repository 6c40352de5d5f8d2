/*
 * Reads one channel's quota; balance comes from its own key and is not worked out as limit minus
 * used.
 */
#include "ZRBizData/Quote/Model/ZRScQuotaItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRScQuotaItem ZRScQuotaItem::fromJson(const QJsonObject &o)
{
    ZRScQuotaItem v;
    v.mkt = zrReadText(o, "mkt");
    v.limit = zrReadWhole(o, "limit");
    v.balance = zrReadWhole(o, "balance");
    v.used = zrReadWhole(o, "used");
    v.netBuy = zrReadWhole(o, "netBuy");
    v.status = zrReadInteger(o, "status");
    v.ratio = zrReadInteger(o, "ratio");
    return v;
}
