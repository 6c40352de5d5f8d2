#include "platform/Market/ZRTestBriefData.h"

#include "platform/Market/ZRTestLanguage.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Market/ZRTestWatchLists.h"

namespace {

constexpr int kBriefPower = 3;

struct BriefRate
{
    const char *code;
    double rate;
};
// One unit of the first currency in the second.
constexpr BriefRate kBriefRates[] = {
    {"fxHKDUSD", 0.1283}, {"fxHKDCNY", 0.9215}, {"fxUSDHKD", 7.7942},
    {"fxUSDCNY", 7.1826}, {"fxCNYHKD", 1.0852}, {"fxCNYUSD", 0.1392},
};

qint64 briefScaled(const QJsonObject &quote, const char *key)
{
    return quote.value(QLatin1String(key)).toInteger();
}

// A related listing's quote: the share's figures at a rate, on the listing's grid.
QJsonObject briefRelatedQuote(const QJsonObject &share, double rate, const QString &market)
{
    const auto at = [&](const char *key) {
        return ZRTestTickGrid::snap(market, double(briefScaled(share, key)) * rate / 1000);
    };
    const qint64 price = at("price");
    const qint64 base = at("pClose");
    return QJsonObject{{QStringLiteral("power"), kBriefPower},
                       {QStringLiteral("price"), price},
                       {QStringLiteral("pClose"), base},
                       {QStringLiteral("chgVal"), price - base},
                       {QStringLiteral("chgPct"), base > 0 ? double((price - base) * 10000 / base) : 0.0},
                       {QStringLiteral("high"), at("high")},
                       {QStringLiteral("low"), at("low")},
                       {QStringLiteral("vol"), briefScaled(share, "vol") / 20},
                       {QStringLiteral("turnover"), qint64(double(briefScaled(share, "turnover")) * rate / 20)},
                       {QStringLiteral("qtDate"), share.value(QStringLiteral("qtDate"))},
                       {QStringLiteral("qtTime"), share.value(QStringLiteral("qtTime"))}};
}

// The turnover rate in hundredths of a percent of the shares that trade.
qint64 briefTurnoverRate(const QJsonObject &q, qint64 floating)
{
    return floating > 0 ? briefScaled(q, "vol") * 10000 / floating : 0;
}

void addStockMetrics(QJsonObject &q, qint64 price)
{
    const qint64 shares = 9270000000;
    q.insert(QStringLiteral("tor"), briefTurnoverRate(q, shares - shares / 100));
    q.insert(QStringLiteral("peTTM"), 1534);
    q.insert(QStringLiteral("peStatic"), 1620);
    q.insert(QStringLiteral("peDynamic"), 1488);
    q.insert(QStringLiteral("pb"), 345);
    q.insert(QStringLiteral("totalShares"), shares);
    q.insert(QStringLiteral("floatShares"), shares - shares / 100);
    q.insert(QStringLiteral("mktCap"), price * shares);
    q.insert(QStringLiteral("floatMktCap"), price * (shares - shares / 100));
    q.insert(QStringLiteral("eps"), price / 15);
    q.insert(QStringLiteral("dyrTTM"), 85);
    q.insert(QStringLiteral("dyrStatic"), 88);
    q.insert(QStringLiteral("dpsTTM"), price / 120);
    q.insert(QStringLiteral("dpsLfy"), price / 118);
    q.insert(QStringLiteral("minTradeUnit"), 100);
}

void addFundMetrics(QJsonObject &q, qint64 price)
{
    q.insert(QStringLiteral("nav"), price - price / 400);
    q.insert(QStringLiteral("premium"), 25);
    q.insert(QStringLiteral("assetSize"), price * 1000000000);
    q.insert(QStringLiteral("issueVol"), 900000000);
    q.insert(QStringLiteral("tor"), briefTurnoverRate(q, 900000000));
    q.insert(QStringLiteral("currency"), QStringLiteral("HKD"));
    q.insert(QStringLiteral("fundAssetType"), QStringLiteral("Equity"));
    q.insert(QStringLiteral("minTradeUnit"), 500);
}

void addIndexMetrics(QJsonObject &q)
{
    q.insert(QStringLiteral("raiseCnt"), 345);
    q.insert(QStringLiteral("fallCnt"), 120);
    q.insert(QStringLiteral("equalCnt"), 12);
}

// Period changes in hundredths of a percent, fixed per code so sorting by them
// gives a stable, mixed order (some up, some down).
double briefPeriodChange(const QString &code, int period)
{
    int sum = 0;
    for (const QChar c : code)
        sum += c.unicode();
    return double((sum * 37 + period * 911) % 6001 - 2500);
}

} // namespace

void ZRTestBriefData::addQuoteFields(QJsonObject &q, const QString &code, const QString &language)
{
    const qint64 price = briefScaled(q, "price");
    q.insert(QStringLiteral("week52High"), price + price / 5);
    q.insert(QStringLiteral("week52Low"), price - price / 4);
    q.insert(QStringLiteral("volRatio"), 87);
    q.insert(QStringLiteral("bidAskRatio"), -1250);
    q.insert(QStringLiteral("chgPctYtd"), briefPeriodChange(code, 250));
    q.insert(QStringLiteral("chgPct5d"), briefPeriodChange(code, 5));
    q.insert(QStringLiteral("chgPct20d"), briefPeriodChange(code, 20));
    switch (q.value(QLatin1String("third")).toInt() / 10000) {
    case 1:
        addStockMetrics(q, price);
        break;
    case 2:
        addFundMetrics(q, price);
        break;
    case 6:
        addIndexMetrics(q);
        break;
    default:
        break;
    }
    if (code == QLatin1String("hk00700")) {
        QJsonObject adr = briefRelatedQuote(q, rate("HKD", "USD"), QStringLiteral("us"));
        adr.insert(QStringLiteral("rawSymbol"), QStringLiteral("usTCEHY"));
        adr.insert(QStringLiteral("name"), zrTestInLanguage(language, "腾讯控股ADR", "騰訊控股ADR", "Tencent ADR"));
        q.insert(QStringLiteral("adrQuote"), adr);
    } else if (code == QLatin1String("hk09988")) {
        QJsonObject counter = briefRelatedQuote(q, rate("HKD", "CNY"), QStringLiteral("hk"));
        counter.insert(QStringLiteral("rawSymbol"), QStringLiteral("hk89988"));
        counter.insert(QStringLiteral("name"), zrTestInLanguage(language, "阿里巴巴-WR", "阿里巴巴-SWR", "Alibaba Group-R"));
        q.insert(QStringLiteral("dualCounterQuote"), counter);
    }
    // The watch list shows a delisted security's row as "--" throughout.
    if (const int status = tradeStatus(code); status != 0)
        q.insert(QStringLiteral("tradeStatus"), status);
}

int ZRTestBriefData::tradeStatus(const QString &code)
{
    if (code == QLatin1String("hk00005"))
        return kSuspendedStatus;
    return code == ZRTestWatchLists::suspendedCode() ? kDelistedStatus : 0;
}

void ZRTestBriefData::addLabelFields(QJsonObject &label, const QString &code)
{
    const bool hk = code.startsWith(QLatin1String("hk"));
    const bool us = code.startsWith(QLatin1String("us"));
    label.insert(QStringLiteral("permission"), hk ? 5 : (us ? 3 : 1));
    label.insert(QStringLiteral("exchange"),
                 hk ? QStringLiteral("HKEX") : (us ? QStringLiteral("NASDAQ") : QStringLiteral("SSE")));
    label.insert(QStringLiteral("connType"), code.startsWith(QLatin1String("sh")) ? 1 : 0);
    label.insert(QStringLiteral("isMargin"), hk || us);
    label.insert(QStringLiteral("marginRate"), 0.5);
    label.insert(QStringLiteral("stockLongInitialMargin"), 0.5);
    label.insert(QStringLiteral("stockLongMaintainMargin"), 0.35);
    label.insert(QStringLiteral("shortable"), us);
    label.insert(QStringLiteral("shortReferenceRate"), 0.25);
    label.insert(QStringLiteral("GMTrade"), code == QLatin1String("hk09988") ? 1 : 0);
    label.insert(QStringLiteral("oneClassShare"), code == QLatin1String("hk00700"));
    label.insert(QStringLiteral("isProfit"), code != QLatin1String("usTSLA"));
}

QJsonArray ZRTestBriefData::forexRates(const QStringList &codes, qint64 date)
{
    QJsonArray list;
    for (const BriefRate &r : kBriefRates) {
        const QString code = QString::fromLatin1(r.code);
        if (codes.contains(code))
            list.append(QJsonObject{{QStringLiteral("code"), code},
                                    {QStringLiteral("rate"), r.rate},
                                    {QStringLiteral("date"), QString::number(date)}});
    }
    return list;
}

double ZRTestBriefData::rate(const char *from, const char *to)
{
    const QByteArray code = QByteArray("fx") + from + to;
    for (const BriefRate &r : kBriefRates) {
        if (code == r.code)
            return r.rate;
    }
    return 0;
}

QString ZRTestBriefData::securityStatusText(const QString &code)
{
    return code == QLatin1String("hk00005") ? QStringLiteral("Suspended") : QString();
}
