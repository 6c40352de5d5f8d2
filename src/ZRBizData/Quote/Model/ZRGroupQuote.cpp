/*
 * Splits one combined reply into the models of its nested parts and joins their texts for
 * inspection. The security code comes from the caller and is handed to the parts that take it,
 * while the underlying stock is flattened into the target fields.
 */
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// Gives an empty object when the key is absent or holds another type, so the nested readers still
// run and produce their defaults.
QJsonObject member(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1StringView(key)).toObject();
}

} // namespace

ZRGroupQuote ZRGroupQuote::fromJson(const QJsonObject &o, const QString &code)
{
    ZRGroupQuote v;
    // The code comes first here but second in the order book and broker queue calls.
    v.quote = ZRQuoteTick::fromJson(code, member(o, "quote"));
    v.orderbook = ZROrderbook::fromJson(member(o, "orderbook"), code);
    v.label = zrReadObject<ZRQuoteLabel>(o, "label");
    v.brokerList = ZRBrokerQueue::fromJson(member(o, "brokerList"), code);
    v.ipoCalendar = zrReadObject<ZRIPOCalendar>(o, "ipoCalendar");
    v.realStatus = zrReadObject<ZRMarketStatus>(o, "realStatus");
    v.status = zrReadObject<ZRMarketStatus>(o, "status");
    v.delay = zrReadFlag(o, "delay");

    // Fetched once and read flat; without it the target fields fall back to zero, false or empty
    // text.
    const QJsonObject target = member(o, "targetStockQuote");
    v.targetRawSymbol = zrReadText(target, "targetRawSymbol");
    v.targetMarket = zrReadText(target, "targetMarket");
    v.targetName = zrReadText(target, "name");
    // Stays an integer to be shown with targetPower: 12345 with power 3 prints as 12.345.
    v.targetPrice = zrReadWhole(target, "price");
    v.targetChgPct = zrReadHundredth(target, "chgPct");
    v.targetChgVal = zrReadWhole(target, "chgVal");
    v.targetPower = zrReadInteger(target, "power");
    v.targetDelay = zrReadFlag(target, "delay");
    v.targetTs = zrReadText(target, "ts");

    // A non-object element still adds a default entry, so positions match the array sent.
    v.optOrderBooks = zrReadList<ZROptOrderBook>(o, "optOrderBooks");
    return v;
}

QString ZRGroupQuote::toDisplayString() const
{
    // The legs appear only as a count, and targetMarket and targetChgVal are not printed.
    const QStringList lines{QStringLiteral("=== ZRGroupQuote ===\n") + quote.toDisplayString(),
                            orderbook.toDisplayString(),
                            label.toDisplayString(),
                            brokerList.toDisplayString(),
                            ipoCalendar.toDisplayString(),
                            realStatus.toDisplayString(),
                            status.toDisplayString(),
                            zrFieldLineBool("delay", delay),
                            QStringLiteral("--- 标的正股 ---"),
                            zrFieldLineText("targetRawSymbol", targetRawSymbol),
                            zrFieldLineText("targetName", targetName),
                            zrFieldLineScaled("targetPrice", targetPrice, targetPower),
                            zrFieldLinePercent("targetChgPct", targetChgPct),
                            zrFieldLineText("targetTs", targetTs),
                            zrFieldLineBool("targetDelay", targetDelay),
                            QStringLiteral("  optOrderBooks: %1 腿").arg(optOrderBooks.size())};
    return lines.join(QLatin1Char('\n'));
}
