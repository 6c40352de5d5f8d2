#include "platform/Market/ZRTestBriefData.h"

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

QJsonObject briefSessionQuote(qint64 price, qint64 base, qint64 date, qint64 time, int type)
{
    return QJsonObject{{QStringLiteral("type"), type},
                       {QStringLiteral("power"), kBriefPower},
                       {QStringLiteral("price"), price},
                       {QStringLiteral("pClose"), base},
                       {QStringLiteral("chgVal"), price - base},
                       {QStringLiteral("chgPct"), base > 0 ? double((price - base) * 10000 / base) : 0.0},
                       {QStringLiteral("high"), price + price / 200},
                       {QStringLiteral("low"), price - price / 300},
                       {QStringLiteral("vol"), 125000},
                       {QStringLiteral("turnover"), price * 125},
                       {QStringLiteral("qtDate"), date},
                       {QStringLiteral("qtTime"), time}};
}

void addStockMetrics(QJsonObject &q, qint64 price)
{
    const qint64 shares = 9270000000;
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

// The US session the status text names: 1 pre-market, 2 after-hours, else 0.
// Period changes in hundredths of a percent, fixed per code so sorting by them
// gives a stable, mixed order (some up, some down).
double briefPeriodChange(const QString &code, int period)
{
    int sum = 0;
    for (const QChar c : code)
        sum += c.unicode();
    return double((sum * 37 + period * 911) % 6001 - 2500);
}

int briefUsExtendedSession(const QString &status)
{
    const QString upper = status.toUpper();
    if (upper.contains(QLatin1String("NIGHT")))
        return 0;
    if (upper.contains(QLatin1String("PRE")))
        return 1;
    if (upper.contains(QLatin1String("AFTER")) || upper.contains(QLatin1String("POST")))
        return 2;
    return 0;
}

} // namespace

void ZRTestBriefData::addQuoteFields(QJsonObject &q, const QString &code, const QString &usStatus)
{
    const qint64 price = briefScaled(q, "price");
    q.insert(QStringLiteral("chgVal"), briefScaled(q, "chg"));
    q.insert(QStringLiteral("pClose"), briefScaled(q, "preClose"));
    const qint64 high = briefScaled(q, "high");
    const qint64 low = briefScaled(q, "low");
    const qint64 preClose = briefScaled(q, "preClose");
    q.insert(QStringLiteral("amp"), preClose > 0 ? double((high - low) * 10000 / preClose) : 0.0);
    q.insert(QStringLiteral("avg"), (high + low) / 2);
    q.insert(QStringLiteral("week52High"), price + price / 5);
    q.insert(QStringLiteral("week52Low"), price - price / 4);
    q.insert(QStringLiteral("tor"), 35);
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
    const qint64 date = briefScaled(q, "qtDate");
    const qint64 time = briefScaled(q, "qtTime");
    if (code.startsWith(QLatin1String("us"))) {
        if (const int session = briefUsExtendedSession(usStatus); session != 0)
            q.insert(QStringLiteral("prepost"),
                     briefSessionQuote(price + price / 250, price, date, time, session == 1 ? 2 : 3));
    } else if (code == QLatin1String("hk00700")) {
        // The ADR in US dollars, a cent apart from the Hong Kong price.
        const qint64 adr = price * 1283 / 10000 + 10;
        QJsonObject adrQuote = briefSessionQuote(adr, adr - adr / 150, date, time, 0);
        adrQuote.insert(QStringLiteral("rawSymbol"), QStringLiteral("usTCEHY"));
        adrQuote.insert(QStringLiteral("name"), QStringLiteral("Tencent ADR"));
        q.insert(QStringLiteral("adrQuote"), adrQuote);
    } else if (code == QLatin1String("hk09988")) {
        // The renminbi counter.
        const qint64 other = price * 9215 / 10000;
        QJsonObject counter = briefSessionQuote(other, other + other / 120, date, time, 0);
        counter.insert(QStringLiteral("rawSymbol"), QStringLiteral("hk89988"));
        counter.insert(QStringLiteral("name"), QStringLiteral("Alibaba Group-R"));
        q.insert(QStringLiteral("dualCounterQuote"), counter);
    } else if (code == QLatin1String("hk00005")) {
        q.insert(QStringLiteral("tradeStatus"), kSuspendedStatus);
    } else if (code == ZRTestWatchLists::suspendedCode()) {
        // The watch list shows this one's row as "--" throughout.
        q.insert(QStringLiteral("tradeStatus"), kDelistedStatus);
    }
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

QString ZRTestBriefData::securityStatusText(const QString &code)
{
    return code == QLatin1String("hk00005") ? QStringLiteral("Suspended") : QString();
}
