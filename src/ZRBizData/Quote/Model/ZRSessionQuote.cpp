/*
 * Reads a session or related-listing quote from JSON and prints it as a titled block of field
 * lines. Prices stay scaled integers in the struct; only the text output applies power to them.
 * The session type is narrowed to the accepted values while reading, so the printed type is the
 * narrowed one.
 */
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// Only the two session kinds that the server marks are kept.
quint8 sessionQuoteType(qint32 sent)
{
    // The test runs on the full qint32 before the cast. A sent 258 gives 0 here, while casting
    // first would cut it to 2 and let it pass as a valid type. A sent 1 also gives 0.
    return (sent == 2 || sent == 3) ? static_cast<quint8>(sent) : 0;
}

} // namespace

ZRSessionQuote ZRSessionQuote::fromJson(const QJsonObject &o)
{
    ZRSessionQuote v;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.price = zrReadWhole(o, "price");
    v.chgVal = zrReadWhole(o, "chgVal");
    // Percentages arrive as 100x, so a sent 125 is kept as 1.25; premium below is read the same
    // way.
    v.chgPct = zrReadHundredth(o, "chgPct");
    v.high = zrReadWhole(o, "high");
    v.low = zrReadWhole(o, "low");
    v.pClose = zrReadWhole(o, "pClose");
    v.turnover = zrReadWhole(o, "turnover");
    v.vol = zrReadWhole(o, "vol");
    // This quote carries its own power, which may differ from that of the ZRQuoteTick holding it.
    v.power = zrReadInteger(o, "power");
    v.type = sessionQuoteType(zrReadInteger(o, "type"));
    v.desc = zrReadText(o, "desc");
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.name = zrReadText(o, "name");
    v.mkt = zrReadText(o, "mkt");
    v.premium = zrReadHundredth(o, "premium");
    return v;
}

QString ZRSessionQuote::toDisplayString(const QString &title) const
{
    const QString header = title.isEmpty() ? QStringLiteral("--- 会话行情 ---")
                                           : QStringLiteral("--- %1 ---").arg(title);
    // Prices and chgVal use this quote's power: 12345 with power 3 stands for 12.345. The turnover
    // and vol lines take no power. Time, date and desc are not part of the text.
    const QStringList lines{header,
                            zrFieldLineScaled("price", price, power),
                            zrFieldLineScaled("chgVal", chgVal, power),
                            zrFieldLinePercent("chgPct", chgPct),
                            zrFieldLineScaled("high", high, power),
                            zrFieldLineScaled("low", low, power),
                            zrFieldLineScaled("pClose", pClose, power),
                            zrFieldLineInt("turnover", turnover),
                            zrFieldLineInt("vol", vol),
                            zrFieldLineInt("power", power),
                            zrFieldLineInt("type", type),
                            zrFieldLineText("rawSymbol", rawSymbol),
                            zrFieldLineText("name", name),
                            zrFieldLineText("mkt", mkt),
                            zrFieldLinePercent("premium", premium)};
    return lines.join(QLatin1Char('\n'));
}
