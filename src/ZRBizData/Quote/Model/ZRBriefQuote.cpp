#include "ZRBizData/Quote/Model/ZRBriefQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRBriefQuote ZRBriefQuote::fromJson(const QJsonObject &o, const QString &code)
{
    ZRBriefQuote v;
    v.raw = o;
    v.code = code;
    v.price = zrReadWhole(o, "price");
    v.chgVal = zrReadWhole(o, "chgVal");
    v.chgPct = zrReadHundredth(o, "chgPct");
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.power = zrReadInteger(o, "power");
    v.vol = zrReadWhole(o, "vol");
    v.turnover = zrReadWhole(o, "turnover");
    v.tor = zrReadHundredth(o, "tor");
    v.mktCap = zrReadHundredth(o, "mktCap");
    v.floatMktCap = zrReadHundredth(o, "floatMktCap");
    v.amp = zrReadHundredth(o, "amp");
    v.peTTM = zrReadHundredth(o, "peTTM");
    v.peStatic = zrReadHundredth(o, "peStatic");
    v.peDynamic = zrReadHundredth(o, "peDynamic");
    v.pb = zrReadHundredth(o, "pb");
    v.dyrTTM = zrReadHundredth(o, "dyrTTM");
    v.volRatio = zrReadHundredth(o, "volRatio");
    v.bidAskRatio = zrReadHundredth(o, "bidAskRatio");
    v.name = zrReadText(o, "name");
    v.mkt = zrReadText(o, "mkt");
    v.first = zrReadInteger(o, "first");
    v.secType = zrReadText(o, "secType");
    v.delay = zrReadFlag(o, "delay");
    v.chgPct5d = zrReadHundredth(o, "chgPct5d");
    v.chgPct20d = zrReadHundredth(o, "chgPct20d");
    v.chgPctYtd = zrReadHundredth(o, "chgPctYtd");
    v.tradeStatus = zrReadInteger(o, "tradeStatus");
    return v;
}

QString ZRBriefQuote::toDisplayString() const
{
    const QStringList lines{zrFieldLineText("code", code),
                            zrFieldLineScaled("latestPrice", price, power),
                            zrFieldLineScaled("changeValue", chgVal, power),
                            zrFieldLinePercent("changePercent", chgPct),
                            zrFieldLineInt("volume", vol),
                            zrFieldLinePercent("turnoverRate", tor),
                            zrFieldLineDouble("marketCap", mktCap, 2),
                            zrFieldLineDouble("peTTM", peTTM, 2),
                            zrFieldLineDouble("pb", pb, 2),
                            zrFieldLinePercent("dividendYield", dyrTTM),
                            zrFieldLineText("name", name),
                            zrFieldLineBool("delay", delay),
                            zrFieldLineInt("tradeStatus", tradeStatus)};
    return QStringLiteral("=== ZRBriefQuote ===\n") + lines.join(QLatin1Char('\n'));
}
