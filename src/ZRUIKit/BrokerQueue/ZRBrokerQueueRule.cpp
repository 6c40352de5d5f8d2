/*
 * Holds the broker queue's decisions as free functions without state: when the panel shows, which
 * push concerns it and how price levels become a flat list of rows.
 */
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"

#include "ZRBizData/Quote/Model/ZRBrokerItem.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"

bool brokerQueueDisplayRule(int market, int permission, uint8_t securityClass)
{
    return market == kZRMarketHk && securityClass != 3 && (permission == 2 || permission == 3);
}

bool brokerQueuePushMatches(const std::shared_ptr<ZRMessageBody> &body, const QString &code)
{
    return quotePushNamesCode(body, QStringLiteral("bq"), code);
}

QList<ZRBrokerQueueRowItem> brokerQueueRowsOf(const QList<ZRBrokerItem> &items, int limit)
{
    QList<ZRBrokerQueueRowItem> rows;
    if (limit <= 0)
        return rows;
    // Caps the reservation, so a huge limit does not claim memory for rows that may not come.
    rows.reserve(qMin(limit, 64));
    // Returns false once the list is full, which ends the whole walk. With limit 3, a level with
    // spread 0 and ids A and B, then one with spread 1 and id C, give A, B and the marker +1; C no
    // longer fits.
    const auto append = [&rows, limit](ZRBrokerQueueRowItem row) {
        if (rows.size() >= limit)
            return false;
        rows.append(std::move(row));
        return true;
    };
    for (const ZRBrokerItem &item : items) {
        if (item.spread != 0 && !append({ZRBrokerQueueRowItem::kSpreadMarker, item.spread, {}}))
            return rows;
        if (item.ids.isEmpty() && !append({ZRBrokerQueueRowItem::kBrokerSlot, 0, {}}))
            return rows;
        for (const QString &id : item.ids)
            if (!append({ZRBrokerQueueRowItem::kBrokerSlot, 0, id}))
                return rows;
    }
    return rows;
}

QString brokerQueueSpreadText(int spread)
{
    return spread > 0 ? QStringLiteral("+%1").arg(spread) : QString::number(spread);
}
