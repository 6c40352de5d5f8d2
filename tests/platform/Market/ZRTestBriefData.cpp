/*
 * Works out the extra fields of a quote, the trading labels and the exchange-rate list from the
 * code, the moment and the price walk, keeping no state between calls. addQuoteFields() leads: it
 * finds the trading day, then adds price history, volume and book ratios, the metrics of the
 * security's kind, related listings and the trading status. The steps read the plain quote's
 * price, pClose, high, low, vol and turnover and write other keys into the same object, so a new
 * metric must not reuse one of those names.
 */
#include "platform/Market/ZRTestBriefData.h"

#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Market/ZRTestLanguage.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestShareCounts.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Market/ZRTestWatchLists.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// The number of decimals in a price: three, to go with prices in thousandths.
constexpr int kBriefPower = 3;
// Percentages travel in hundredths, ratios (P/E, P/B, volume ratio) times 100.
constexpr qint64 kHundredthsOfPercent = 10000;
constexpr qint64 kRatioScale = 100;

// "fx" and two three-letter currencies: forexRates() cuts the codes by position, so a new one must
// keep this shape.
constexpr const char *kBriefRateCodes[] = {"fxHKDUSD", "fxHKDCNY", "fxUSDHKD", "fxUSDCNY", "fxCNYHKD", "fxCNYUSD"};

qint64 briefScaled(const QJsonObject &quote, const char *key)
{
    // A missing key, or a value that is not a whole number, reads as 0.
    return quote.value(QLatin1String(key)).toInteger();
}

// A related listing's quote: the share's figures at a rate, on the listing's grid.
QJsonObject briefRelatedQuote(const QJsonObject &share, double rate, const QString &market)
{
    // The division by 1000 turns thousandths into currency units before snapping: 400000 at a rate
    // of 0.125 is 50.0.
    const auto at = [&](const char *key) {
        return ZRTestTickGrid::snap(market, double(briefScaled(share, key)) * rate / 1000);
    };
    // The change below is taken between the two snapped prices, so it agrees with the price and
    // close sent beside it.
    const qint64 price = at("price");
    const qint64 base = at("pClose");
    // Volume and turnover are both cut by 20, which keeps turnover per share in line with the
    // converted price. The volume's integer division drops the remainder: 1000019 becomes 50000.
    return QJsonObject{{QStringLiteral("power"), kBriefPower},
                       {QStringLiteral("price"), price},
                       {QStringLiteral("pClose"), base},
                       {QStringLiteral("chgVal"), price - base},
                       {QStringLiteral("chgPct"), zrTestRounded(price - base, kHundredthsOfPercent, base)},
                       {QStringLiteral("high"), at("high")},
                       {QStringLiteral("low"), at("low")},
                       {QStringLiteral("vol"), briefScaled(share, "vol") / 20},
                       {QStringLiteral("turnover"), std::llround(double(briefScaled(share, "turnover")) * rate / 20)},
                       {QStringLiteral("qtDate"), share.value(QStringLiteral("qtDate"))},
                       {QStringLiteral("qtTime"), share.value(QStringLiteral("qtTime"))}};
}

// An amount in hundredths of the currency: a price in thousandths times a count.
qint64 briefAmount(qint64 priceThousandths, qint64 count)
{
    // A price of 400.000 (400000) times 100 shares is 400000 * 100 / 10 = 4000000, that is
    // 40000.00.
    return zrTestRounded(priceThousandths, count, 10);
}

// A security's own figures, fixed per code: a uniform number of (0, 1] per stream.
double briefDraw(const QString &code, int stream)
{
    // The day index stays 0, so a code gets the same draws at every moment. The stream number
    // picks the draw; renumbering one changes the figures built on it.
    return ZRTestMinutePath::uniform(ZRTestMinutePath::hashOf(code, "fundamentals"), 0, stream);
}

qint64 roundedTo(double value, qint64 unit)
{
    // Rounds to a multiple of the unit but not below one unit: with 1000, 2499 gives 2000 and 300
    // gives 1000. The counts made here can therefore serve as divisors.
    return std::max(unit, std::llround(value / double(unit)) * unit);
}

// What a stock's figures stand on: shares out and in free float, earnings
// per share over the last twelve months, the last fiscal year and the
// year to come, and book value per share (money in thousandths).
struct StockProfile
{
    qint64 shares = 0;
    qint64 floatShares = 0;
    qint64 epsTtm = 0;
    qint64 epsStatic = 0;
    qint64 epsForecast = 0;
    qint64 bookValue = 0;
};

// The shares (a fund's units) out: a security a trader knows its own count
// (ZRTestShareCounts); any other so that a calm day turns 0.2 % to 1.4 % of
// its float over, its market value at the anchor price kept between 2 and
// 500 billion. 60 % to 100 % of them float.
std::pair<qint64, qint64> sharesOf(const QString &code, double turnedOver)
{
    // Draws reach 1 but not 0, so the floating part lies above 0.6 and may be the whole.
    const double floating = 0.6 + 0.4 * briefDraw(code, 2);
    // With a known count, turnedOver plays no part.
    if (const std::optional<qint64> own = ZRTestShareCounts::of(code))
        return {*own, roundedTo(double(*own) * floating, 1000)};
    const double anchor = double(ZRTestPriceWalk::anchorPrice(code)) / 1000;
    // Volume over turnover gives the float, and dividing by the floating part gives the total. A
    // typical volume of 6 million at 1 % and a floating part of 0.75 means 600 million floating
    // and 800 million out; at an anchor of 50 that is worth 40 billion, inside the limits. The
    // limits are divided by the anchor because the clamp works on shares.
    const double shares = std::clamp(ZRTestPriceWalk(code).typicalVolume() / turnedOver / floating, 2e9 / anchor, 5e11 / anchor);
    return {roundedTo(shares, 1000), roundedTo(shares * floating, 1000)};
}

StockProfile stockProfileOf(const QString &code)
{
    // The profile stands on the anchor price, not the current one, so earnings and book value stay
    // put while P/E and P/B move with the quote.
    const double anchor = double(ZRTestPriceWalk::anchorPrice(code));
    StockProfile p;
    std::tie(p.shares, p.floatShares) = sharesOf(code, 0.002 + 0.012 * briefDraw(code, 1));
    // Profitable companies get a P/E between 8 and 38, the others one between -25 and -85, which
    // makes their earnings per share negative.
    const double pe = ZRTestBriefData::isProfitable(code) ? 8 + 30 * briefDraw(code, 3) : -(25 + 60 * briefDraw(code, 3));
    // Rounds to whole thousandths but keeps at least 1 in size and the sign: 0.2 becomes 1 and
    // -0.3 becomes -1. addStockMetrics() divides by these figures, so none may be zero.
    const auto perShare = [](double v) { return qint64(v >= 0 ? std::max(1.0, std::round(v)) : std::min(-1.0, std::round(v))); };
    // An anchor of 400000 at a P/E of 20 gives 20000, or 20.000 a share.
    p.epsTtm = perShare(anchor / pe);
    p.epsStatic = perShare(double(p.epsTtm) * (0.85 + 0.2 * briefDraw(code, 4)));
    // The forecast is 2 % to 22 % above the last twelve months' profit; for a loss it is 60 % to
    // 90 % of it, a smaller loss.
    p.epsForecast = perShare(double(p.epsTtm) * (pe > 0 ? 1.02 + 0.2 * briefDraw(code, 5) : 0.6 + 0.3 * briefDraw(code, 5)));
    p.bookValue = perShare(anchor / (0.8 + 5 * briefDraw(code, 6)));
    return p;
}

void addStockMetrics(QJsonObject &q, const QString &code, const QDate &day)
{
    const qint64 price = briefScaled(q, "price");
    const StockProfile p = stockProfileOf(code);
    const qint64 dividend = ZRTestPriceWalk(code).dividendOfYearTo(day);
    // Turnover is measured against the float: 6 million traded of 600 million floating gives 100,
    // or 1.00 %.
    q.insert(QStringLiteral("tor"), zrTestRounded(briefScaled(q, "vol"), kHundredthsOfPercent, p.floatShares));
    // A price of 410000 over earnings of 20000 gives 2050, read as 20.50. A loss gives a negative
    // ratio, as its earnings are below zero.
    q.insert(QStringLiteral("peTTM"), zrTestRounded(price, kRatioScale, p.epsTtm));
    q.insert(QStringLiteral("peStatic"), zrTestRounded(price, kRatioScale, p.epsStatic));
    q.insert(QStringLiteral("peDynamic"), zrTestRounded(price, kRatioScale, p.epsForecast));
    q.insert(QStringLiteral("pb"), zrTestRounded(price, kRatioScale, p.bookValue));
    q.insert(QStringLiteral("totalShares"), p.shares);
    q.insert(QStringLiteral("floatShares"), p.floatShares);
    q.insert(QStringLiteral("mktCap"), briefAmount(price, p.shares));
    q.insert(QStringLiteral("floatMktCap"), briefAmount(price, p.floatShares));
    // The card's earnings and net assets per share go with its static P/E and its P/B.
    q.insert(QStringLiteral("eps"), p.epsStatic);
    q.insert(QStringLiteral("nav"), p.bookValue);
    // One dividend figure serves both the twelve-month and the fiscal-year keys, so the two yields
    // below are equal too.
    q.insert(QStringLiteral("dpsTTM"), dividend);
    q.insert(QStringLiteral("dpsLfy"), dividend);
    // A dividend of 5000 at a price of 400000 gives 125, or 1.25 %.
    q.insert(QStringLiteral("dyrTTM"), zrTestRounded(dividend, kHundredthsOfPercent, price));
    q.insert(QStringLiteral("dyrStatic"), zrTestRounded(dividend, kHundredthsOfPercent, price));
}

QString fundCurrencyOf(const QString &code)
{
    // A market other than hk and us falls through to CNH.
    const QString market = ZRTestMarketClock::marketOf(code);
    return market == QLatin1String("hk") ? QStringLiteral("HKD")
           : market == QLatin1String("us") ? QStringLiteral("USD")
                                           : QStringLiteral("CNH");
}

void addFundMetrics(QJsonObject &q, const QString &code)
{
    const qint64 price = briefScaled(q, "price");
    // Just the total is used: a fund's turnover rate below is taken against all its units, where a
    // stock's is taken against the float.
    const qint64 units = sharesOf(code, 0.002 + 0.01 * briefDraw(code, 1)).first;
    // Yesterday's net asset value a little off yesterday's close.
    const qint64 nav = std::max<qint64>(1, std::llround(double(briefScaled(q, "pClose"))
                                                        * (1 + (briefDraw(code, 2) - 0.5) * 0.006)));
    // The draw moves this value at most 0.3 % from the close: 20000 becomes 20060 at a draw of 1.
    // The floor of 1 keeps the premium's divisor above zero even when the close is 0.
    q.insert(QStringLiteral("nav"), nav);
    q.insert(QStringLiteral("premium"), zrTestRounded(price - nav, kHundredthsOfPercent, nav));
    q.insert(QStringLiteral("assetSize"), briefAmount(price, units));
    q.insert(QStringLiteral("issueVol"), units);
    q.insert(QStringLiteral("tor"), zrTestRounded(briefScaled(q, "vol"), kHundredthsOfPercent, units));
    q.insert(QStringLiteral("currency"), fundCurrencyOf(code));
    q.insert(QStringLiteral("fundAssetType"), QStringLiteral("Equity"));
}

void addIndexMetrics(QJsonObject &q)
{
    // Fixed counts, the same for each index and moment.
    q.insert(QStringLiteral("raiseCnt"), 345);
    q.insert(QStringLiteral("fallCnt"), 120);
    q.insert(QStringLiteral("equalCnt"), 12);
}

// The change from a close to the price, in hundredths of a percent.
qint64 changeSince(qint64 price, qint64 close)
{
    // From 400000 to 410000 is 10000 * 10000 / 400000 = 250, or 2.50 %.
    return zrTestRounded(price - close, kHundredthsOfPercent, close);
}

// The 52-week range of the daily closes before the day, with the day's own high and low;
// the period changes from the closes 5 and 20 trading days back and the last one of the year before.
void addHistoryFields(QJsonObject &q, const ZRTestPriceWalk &walk, const QDate &day)
{
    const qint64 price = briefScaled(q, "price");
    qint64 high = std::max(briefScaled(q, "high"), price);
    // A low of 0 counts as no low yet; taking it as a price would pull the 52-week low down to 0.
    qint64 low = briefScaled(q, "low") > 0 ? std::min(briefScaled(q, "low"), price) : price;
    // Without a trading day there is no history to walk, so the range is the quote's own and the
    // period changes are left out.
    if (!day.isValid()) {
        q.insert(QStringLiteral("week52High"), high);
        q.insert(QStringLiteral("week52Low"), low);
        return;
    }
    const QString &market = walk.market();
    // Counts trading days, not calendar days: from a Friday in a week without holidays, the fifth
    // step back is the Friday before.
    int back = 0;
    // Walks backwards and ends at the same date a year earlier, which is not included, or at the
    // walk's first day. If that comes before step 5 or 20, the matching key stays absent.
    for (QDate d = ZRTestMarketClock::tradingDayBefore(market, day);
         d.isValid() && d > day.addYears(-1) && d >= ZRTestPriceWalk::firstDay();
         d = ZRTestMarketClock::tradingDayBefore(market, d)) {
        // Earlier days count by their close alone; just the current day brings in its high and
        // low.
        const qint64 close = walk.dayClose(d);
        high = std::max(high, close);
        low = std::min(low, close);
        ++back;
        if (back == 5)
            q.insert(QStringLiteral("chgPct5d"), changeSince(price, close));
        if (back == 20)
            q.insert(QStringLiteral("chgPct20d"), changeSince(price, close));
    }
    q.insert(QStringLiteral("week52High"), high);
    q.insert(QStringLiteral("week52Low"), low);
    const QDate yearEnd = ZRTestMarketClock::tradingDayOnOrBefore(market, QDate(day.year() - 1, 12, 31));
    // A walk that starts after the year's end leaves the key out; an invalid date compares below a
    // valid one and is left out too.
    if (yearEnd >= ZRTestPriceWalk::firstDay())
        q.insert(QStringLiteral("chgPctYtd"), changeSince(price, walk.dayClose(yearEnd)));
}

// Today's volume a minute against the last five trading days' (times 100); 0 before the open.
qint64 volumeRatio(const QJsonObject &q, const ZRTestPriceWalk &walk, const QDate &day, qint64 now)
{
    if (!day.isValid())
        return 0;
    const QString &market = walk.market();
    // The minute under way counts as a whole one, so trades worth two and a half minutes give 3;
    // the cap stops the extra one from running past the day's end.
    const int minutesToday = std::min(walk.tradesDone(day, now) / ZRTestMinute::kTrades + 1,
                                      ZRTestMarketClock::minutesPerDay(market, day));
    double volume = 0;
    int minutes = 0;
    QDate d = day;
    for (int i = 0; i < 5; ++i) {
        d = ZRTestMarketClock::tradingDayBefore(market, d);
        // Near the start of the walk fewer than five days are averaged.
        if (!d.isValid() || d < ZRTestPriceWalk::firstDay())
            break;
        volume += walk.wholeDay(d).volume;
        // Minutes are summed day by day, so a shortened day weighs by its real length.
        minutes += ZRTestMarketClock::minutesPerDay(market, d);
    }
    // Both are divisors below, as is today's minute count.
    if (volume <= 0 || minutes <= 0 || minutesToday <= 0)
        return 0;
    // 900000 traded in 90 minutes is 10000 a minute; against 8 million in 1000 minutes, or 8000 a
    // minute, the ratio is 1.25 and 125 is returned.
    return std::llround(double(briefScaled(q, "vol")) / minutesToday / (volume / minutes) * double(kRatioScale));
}

} // namespace

qint64 ZRTestBriefData::bidAskRatio(const QString &code, qint64 now)
{
    // The book the quotes API and the pushes send then.
    const QJsonObject book = ZRTestDepthData::quoteBook(code, now);
    // Positive when buyers hold the larger share: 5600 less 4400 gives 1200, or 12.00 %.
    return book.value(QStringLiteral("buyPct")).toInteger() - book.value(QStringLiteral("sellPct")).toInteger();
}

bool ZRTestBriefData::isProfitable(const QString &code)
{
    // Also decides the sign of the earnings in stockProfileOf(), so the label and the P/E agree.
    return code != QLatin1String("usTSLA");
}

void ZRTestBriefData::addQuoteFields(QJsonObject &q, const QString &code, const QString &language, qint64 now)
{
    const ZRTestPriceWalk walk(code);
    const QDate day = walk.currentDay(now);
    // The ten-thousands of "third" give the kind: 10123 is kind 1. A missing value gives 0, which
    // gets the shared fields but no metrics of a kind.
    const int kind = q.value(QLatin1String("third")).toInt() / 10000;
    addHistoryFields(q, walk, day);
    if (kind != 6) {
        q.insert(QStringLiteral("volRatio"), volumeRatio(q, walk, day, now));
        q.insert(QStringLiteral("bidAskRatio"), bidAskRatio(code, now));
    }
    switch (kind) {
    case 1:
        addStockMetrics(q, code, day);
        break;
    case 2:
        addFundMetrics(q, code);
        break;
    case 6:
        addIndexMetrics(q);
        break;
    default:
        break;
    }
    // Related quotes are built from the share's own quote, so they follow its price at the same
    // moment.
    if (code == QLatin1String("hk00700")) {
        QJsonObject adr = briefRelatedQuote(q, ZRTestExchangeRates::rate(QStringLiteral("HKD"), QStringLiteral("USD")),
                                            QStringLiteral("us"));
        adr.insert(QStringLiteral("rawSymbol"), QStringLiteral("usTCEHY"));
        adr.insert(QStringLiteral("name"), zrTestInLanguage(language, "腾讯控股ADR", "騰訊控股ADR", "Tencent ADR"));
        q.insert(QStringLiteral("adrQuote"), adr);
    } else if (code == QLatin1String("hk09988")) {
        QJsonObject counter = briefRelatedQuote(
            q, ZRTestExchangeRates::rate(QStringLiteral("HKD"), QStringLiteral("CNY")), QStringLiteral("hk"));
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
    // A code with neither prefix takes the last value of these choices.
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
    label.insert(QStringLiteral("isProfit"), isProfitable(code));
}

QJsonArray ZRTestBriefData::forexRates(const QStringList &codes, qint64 date)
{
    QJsonArray list;
    // The answer follows this table's order, not the caller's, and a code asked for twice is
    // listed once.
    for (const char *rateCode : kBriefRateCodes) {
        const QString code = QString::fromLatin1(rateCode);
        // In "fxHKDUSD" the three letters from 2 are HKD and those from 5 USD. The date is sent as
        // a string.
        if (codes.contains(code))
            list.append(QJsonObject{{QStringLiteral("code"), code},
                                    {QStringLiteral("rate"), ZRTestExchangeRates::rate(code.mid(2, 3), code.mid(5, 3))},
                                    {QStringLiteral("date"), QString::number(date)}});
    }
    return list;
}

QString ZRTestBriefData::securityStatusText(const QString &code)
{
    // tradeStatus() names the same code as suspended; the text and the status must change
    // together.
    return code == QLatin1String("hk00005") ? QStringLiteral("Suspended") : QString();
}
