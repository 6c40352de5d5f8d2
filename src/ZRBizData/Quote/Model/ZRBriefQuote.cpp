#include "ZRBizData/Quote/Model/ZRBriefQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonFieldTable.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

#include <iterator>


namespace {

// One member of the brief quote object and the fields it alone decides.
struct BriefField
{
    std::u16string_view key;
    void (*read)(ZRBriefQuote &v, const QJsonValue &x);
};

constexpr BriefField kBriefFields[] = {
    {u"amp", [](ZRBriefQuote &v, const QJsonValue &x) { v.amp = zrJsonHundredth(x); }},
    {u"bidAskRatio", [](ZRBriefQuote &v, const QJsonValue &x) { v.bidAskRatio = zrJsonHundredth(x); }},
    {u"chgPct", [](ZRBriefQuote &v, const QJsonValue &x) { v.chgPct = zrJsonHundredth(x); }},
    {u"chgPct20d", [](ZRBriefQuote &v, const QJsonValue &x) { v.chgPct20d = zrJsonHundredth(x); }},
    {u"chgPct5d", [](ZRBriefQuote &v, const QJsonValue &x) { v.chgPct5d = zrJsonHundredth(x); }},
    {u"chgPctYtd", [](ZRBriefQuote &v, const QJsonValue &x) { v.chgPctYtd = zrJsonHundredth(x); }},
    {u"chgVal", [](ZRBriefQuote &v, const QJsonValue &x) { v.chgVal = zrJsonWhole(x); }},
    {u"delay", [](ZRBriefQuote &v, const QJsonValue &x) { v.delay = zrJsonFlag(x); }},
    {u"dyrTTM", [](ZRBriefQuote &v, const QJsonValue &x) { v.dyrTTM = zrJsonHundredth(x); }},
    {u"first", [](ZRBriefQuote &v, const QJsonValue &x) { v.first = zrJsonInteger(x); }},
    {u"floatMktCap", [](ZRBriefQuote &v, const QJsonValue &x) { v.floatMktCap = zrJsonHundredth(x); }},
    {u"mkt", [](ZRBriefQuote &v, const QJsonValue &x) { v.mkt = zrJsonText(x); }},
    {u"mktCap", [](ZRBriefQuote &v, const QJsonValue &x) { v.mktCap = zrJsonHundredth(x); }},
    {u"name", [](ZRBriefQuote &v, const QJsonValue &x) { v.name = zrJsonText(x); }},
    {u"pb", [](ZRBriefQuote &v, const QJsonValue &x) { v.pb = zrJsonHundredth(x); }},
    {u"peDynamic", [](ZRBriefQuote &v, const QJsonValue &x) { v.peDynamic = zrJsonHundredth(x); }},
    {u"peStatic", [](ZRBriefQuote &v, const QJsonValue &x) { v.peStatic = zrJsonHundredth(x); }},
    {u"peTTM", [](ZRBriefQuote &v, const QJsonValue &x) { v.peTTM = zrJsonHundredth(x); }},
    {u"power", [](ZRBriefQuote &v, const QJsonValue &x) { v.power = zrJsonInteger(x); }},
    {u"price", [](ZRBriefQuote &v, const QJsonValue &x) { v.price = zrJsonWhole(x); }},
    {u"qtDate", [](ZRBriefQuote &v, const QJsonValue &x) { v.qtDate = zrJsonWhole(x); }},
    {u"qtTime", [](ZRBriefQuote &v, const QJsonValue &x) { v.qtTime = zrJsonWhole(x); }},
    {u"secType", [](ZRBriefQuote &v, const QJsonValue &x) { v.secType = zrJsonText(x); }},
    {u"tor", [](ZRBriefQuote &v, const QJsonValue &x) { v.tor = zrJsonHundredth(x); }},
    {u"tradeStatus", [](ZRBriefQuote &v, const QJsonValue &x) { v.tradeStatus = zrJsonInteger(x); }},
    {u"turnover", [](ZRBriefQuote &v, const QJsonValue &x) { v.turnover = zrJsonWhole(x); }},
    {u"vol", [](ZRBriefQuote &v, const QJsonValue &x) { v.vol = zrJsonWhole(x); }},
    {u"volRatio", [](ZRBriefQuote &v, const QJsonValue &x) { v.volRatio = zrJsonHundredth(x); }},
};

const BriefField *briefFieldOf(const QString &key)
{
    static const ZRJsonFieldIndex<BriefField, std::size(kBriefFields)> index(kBriefFields);
    return index.find(key);
}

} // namespace

ZRBriefQuote ZRBriefQuote::fromJson(const QJsonObject &o, const QString &code)
{
    ZRBriefQuote v;
    v.raw = o;
    v.code = code;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (const BriefField *field = briefFieldOf(it.key()))
            field->read(v, it.value());
    }
    return v;
}

void ZRBriefQuote::mergeIn(const QJsonObject &newer)
{
    if (raw.isEmpty()) {
        *this = fromJson(newer, code);
        return;
    }
    for (auto it = newer.constBegin(); it != newer.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        raw.insert(key, value);
        if (const BriefField *field = briefFieldOf(key))
            field->read(*this, value);
    }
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
