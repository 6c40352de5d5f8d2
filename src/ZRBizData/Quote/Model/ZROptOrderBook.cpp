/*
 * Reads one option leg's book and, where sent, its quote. The sides go through the same template
 * as ZROrderbook, and the summary prints only how many levels each side has.
 */
#include "ZRBizData/Quote/Model/ZROptOrderBook.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZROrderbookReader.h"

#include <QStringList>

ZROptOrderBook ZROptOrderBook::fromJson(const QJsonObject &o)
{
    ZROptOrderBook v;
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.qtTime = zrReadWhole(o, "qtTime");
    zrReadOrderbookSides(o, v);
    const QLatin1StringView legKey("legQuote");
    // Needs rawSymbol read first, as the quote takes it as its code. A "legQuote" that is not an
    // object is parsed as an empty one, which still sets the code and makes the quote not
    // tradable.
    if (o.contains(legKey))
        v.legQuote = ZRQuoteTick::fromJson(v.rawSymbol, o.value(legKey).toObject());
    return v;
}

QString ZROptOrderBook::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 组合期权腿 ---"), zrFieldLineText("rawSymbol", rawSymbol),
                            zrFieldLinePercent("buyPct", buyPct), zrFieldLinePercent("sellPct", sellPct),
                            QStringLiteral("  buyOrders: %1 档").arg(buyOrders.size()),
                            QStringLiteral("  sellOrders: %1 档").arg(sellOrders.size())};
    return lines.join(QLatin1Char('\n'));
}
