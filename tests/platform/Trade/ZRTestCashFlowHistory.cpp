/*
 * Builds cash movement rows as JSON from fixed tables and a seeded random generator. Both generate
 * overloads hand cashFlowsBefore a function giving a market's today; it walks the days from 2012,
 * draws a type, security, currency and amount for each row, and sorts the rows newest first. The
 * rows hold the simplified Chinese texts, which inLanguage later finds again in kHistoryPhrases by
 * exact match, so a new business type or remark needs its entry there to be translated. The draws
 * share one generator, so adding or removing one shifts the rows that follow. fillMovement builds
 * the row of a single fill in the same format, and oddShapes returns fixed rows without any draw.
 */
#include "platform/Trade/ZRTestCashFlowHistory.h"

#include "platform/Market/ZRTestLanguage.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestWealthProducts.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Null names leave the name to the security's quote. An empty market marks a product without one;
// market itself must not be null, since putSecurity reads its first character.
struct HistorySecurity
{
    // Upper case as the rows carry it; walkCodeOf and cashFlowNameOf lower it to form a quote code
    // such as "hk00700".
    const char *market;
    const char *code;
    const char *zhCn;
    const char *zhTc;
    const char *en;
    const char *currency;
    int productType;
};

// Listed securities in every market the account trades, and products
// without a market. A quoted one goes by its quote's names.
constexpr HistorySecurity kHistoryStocks[] = {
    {"HK", "00700", nullptr, nullptr, nullptr, "HKD", 1},
    {"HK", "09988", nullptr, nullptr, nullptr, "HKD", 1},
    {"HK", "03690", nullptr, nullptr, nullptr, "HKD", 1},
    {"US", "AAPL", nullptr, nullptr, nullptr, "USD", 1},
    {"US", "TSLA", nullptr, nullptr, nullptr, "USD", 1},
    {"US", "NVDA", nullptr, nullptr, nullptr, "USD", 1},
    {"SH", "600519", nullptr, nullptr, nullptr, "CNH", 1},
    {"SZ", "000858", nullptr, nullptr, nullptr, "CNH", 1},
    {"BJ", "430047", "诺思兰德", "諾思蘭德", "Northland Biotech", "CNH", 1},
    {"SG", "D05", "星展集团", "星展集團", "DBS Group", "USD", 1},
};
// Code and names come from the second entry of the wealth product table, so reordering that table
// changes the fund in the rows.
constexpr HistorySecurity kHistoryFund = {"",         kZRTestWealthProducts[1].code, kZRTestWealthProducts[1].zhCn,
                                          kZRTestWealthProducts[1].zhTc, kZRTestWealthProducts[1].en, "USD", 3};
constexpr HistorySecurity kHistoryBond = {"", "XS2345678901", "美国国债 2030", "美國國債 2030", "US Treasury 2030", "USD", 4};

// The business types and remarks of the rows, in each language.
constexpr ZRTestTexts kHistoryPhrases[] = {
    {"证券买卖", "證券買賣", "Securities Trading"},     {"成交交收", "成交交收", "Trade Settlement"},
    {"证券买入", "證券買入", "Securities Bought"},      {"证券卖出", "證券賣出", "Securities Sold"},
    {"股息", "股息", "Dividend"},                       {"现金股息", "現金股息", "Cash Dividend"},
    {"资金存入", "資金存入", "Deposit"},                {"银行转入", "銀行轉入", "Bank Transfer In"},
    {"资金提取", "資金提取", "Withdrawal"},             {"提取至银行账户", "提取至銀行賬戶", "Withdrawal to Bank Account"},
    {"货币兑换", "貨幣兌換", "Currency Exchange"},      {"换汇", "換匯", "Currency Conversion"},
    {"利息", "利息", "Interest"},                       {"利息结算", "利息結算", "Interest Settlement"},
    {"费用", "費用", "Fees"},                           {"平台使用费", "平台使用費", "Platform Fee"},
    {"公司行动", "公司行動", "Corporate Action"},       {"供股及红股", "供股及紅股", "Rights and Bonus Issue"},
    {"资金调拨", "資金調撥", "Fund Transfer"},          {"账户间调拨", "賬戶間調撥", "Transfer between Accounts"},
    {"基金申购", "基金申購", "Fund Subscription"},      {"基金认购扣款", "基金認購扣款", "Fund Subscription Payment"},
    {"基金赎回", "基金贖回", "Fund Redemption"},        {"基金赎回到账", "基金贖回到賬", "Fund Redemption Proceeds"},
    {"新股认购", "新股認購", "IPO Subscription"},       {"新股申购", "新股申購", "IPO Application"},
    {"债券", "債券", "Bonds"},                          {"债券交收", "債券交收", "Bond Settlement"},
    {"期权", "期權", "Options"},                        {"期权交收", "期權交收", "Option Settlement"},
    {"结构性产品", "結構性產品", "Structured Products"}, {"结构性产品交收", "結構性產品交收", "Structured Product Settlement"},
    {"其他", "其他", "Other"},                          {"其他调整", "其他調整", "Other Adjustment"},
};

// Stock draws from the whole of kHistoryStocks and HongKongStock from its first three entries.
// Fund and Bond each stand for one fixed product. Option and Note have no table entry:
// putExpiringSecurity makes them up from the row's day.
enum class HistorySecurityKind { None, Stock, HongKongStock, Fund, Bond, Option, Note };

// One kind of movement: its texts, its direction, the security it needs and the range its amount
// is drawn from.
struct HistoryRowType
{
    // The code written into the row. cashFlowsBefore tests for 10 (trades) and 6 (dividends) by
    // number, so those two must keep their values.
    int flowType;
    const char *business;    // the gateway's business type
    const char *remark;
    int sign;                // 1 money in, -1 out, 0 either
    HistorySecurityKind security;
    // Hundredths are drawn on top, so 5 to 600 gives amounts from 5.00 to 600.99. Trades and
    // dividends of a security with a price walk ignore the range and take their amount from the
    // day's close.
    int minUnits;            // amount range in whole currency units
    int maxUnits;
};

// kHistoryTypePool refers to these rows by index: insert a row in the middle and the pool's
// weights land on other types. A row whose index is not in the pool is never drawn.
constexpr HistoryRowType kHistoryTypes[] = {
    {10, "证券买卖", "成交交收", 0, HistorySecurityKind::Stock, 500, 400000},
    {6, "股息", "现金股息", 1, HistorySecurityKind::Stock, 20, 20000},
    {4, "资金存入", "银行转入", 1, HistorySecurityKind::None, 1000, 300000},
    {5, "资金提取", "提取至银行账户", -1, HistorySecurityKind::None, 500, 150000},
    {2, "货币兑换", "换汇", 0, HistorySecurityKind::None, 100, 80000},
    {3, "利息", "利息结算", 0, HistorySecurityKind::None, 1, 3000},
    {9, "费用", "平台使用费", -1, HistorySecurityKind::None, 5, 600},
    {8, "公司行动", "供股及红股", 0, HistorySecurityKind::Stock, 50, 50000},
    {7, "资金调拨", "账户间调拨", 0, HistorySecurityKind::None, 100, 100000},
    {22, "基金申购", "基金认购扣款", -1, HistorySecurityKind::Fund, 1000, 100000},
    {32, "基金赎回", "基金赎回到账", 1, HistorySecurityKind::Fund, 1000, 100000},
    {11, "新股认购", "新股申购", -1, HistorySecurityKind::HongKongStock, 3000, 200000},
    {30, "债券", "债券交收", 0, HistorySecurityKind::Bond, 1000, 200000},
    {40, "期权", "期权交收", 0, HistorySecurityKind::Option, 50, 30000},
    {31, "结构性产品", "结构性产品交收", 0, HistorySecurityKind::Note, 1000, 200000},
    {1, "其他", "其他调整", 0, HistorySecurityKind::None, 1, 5000},
};
// Trades, fees and dividends come most often.
constexpr int kHistoryTypePool[] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Repeats are weights: HKD comes up 4 times in 11, USD 3, CNH 2, EUR and GBP once each. Used just
// for rows that involve no security; the others have their currency set by the security or its
// kind.
constexpr const char *kHistoryCurrencies[] = {"HKD", "HKD", "HKD", "HKD", "USD", "USD", "USD", "CNH", "CNH",
                                              "EUR", "GBP"};

// An entry of the type list. Its codes are not the rows' flowType: trades are 100 here and 10 in a
// row. The simplified name is what ties an entry to a kHistoryTypes business text.
struct HistoryTypeName
{
    int code;
    const char *cn;
    const char *tc;
};
constexpr HistoryTypeName kHistoryTypeNames[] = {
    {100, "证券买卖", "證券買賣"},   {110, "股息", "股息"},         {120, "资金存入", "資金存入"},
    {130, "资金提取", "資金提取"},   {140, "货币兑换", "貨幣兌換"}, {150, "利息", "利息"},
    {160, "费用", "費用"},           {170, "公司行动", "公司行動"}, {180, "资金调拨", "資金調撥"},
    {190, "基金申购", "基金申購"},   {200, "基金赎回", "基金贖回"}, {210, "新股认购", "新股認購"},
    {220, "债券", "債券"},           {230, "期权", "期權"},         {240, "结构性产品", "結構性產品"},
    {900, "其他", "其他"},
};

// The sign is written apart from the digits because whole units alone would lose it: -5 has 0
// whole units and must still give "-0.05". Zero gives "0.00", without a minus.
QString historyMoney(qint64 hundredths)
{
    const qint64 a = std::llabs(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// secondOfDay must stay below 86400, as QTime wraps at midnight without moving the day on. 86300
// gives 23:58:20. The fixed-width format makes text order the same as time order, which the sort
// in cashFlowsBefore relies on.
QString historyStamp(const QDate &day, int secondOfDay)
{
    return QDateTime(day, QTime(0, 0).addSecs(secondOfDay)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A movement's fields every row carries.
QJsonObject historyRow(qint64 id, const QString &subAccountId, const QDate &day, int second, const char *currency,
                       int flowType, const char *business, const char *remark)
{
    // counterNo is the id's last ten digits, padded with zeros, and referenceId its last eight
    // without padding: 7100000000000000001 gives "CF0000000001" and "R1". The amount is not set
    // here; each caller inserts its own.
    return QJsonObject{{"flowId", id},
                       {"counterNo", QStringLiteral("CF%1").arg(id % 10000000000LL, 10, 10, QLatin1Char('0'))},
                       {"referenceId", QStringLiteral("R%1").arg(id % 100000000LL)},
                       {"subAccountId", subAccountId},
                       {"currency", QString::fromUtf8(currency)},
                       {"tradeDate", historyStamp(day, second)},
                       {"flowType", flowType},
                       {"businessType", QString::fromUtf8(business)},
                       {"remark", QString::fromUtf8(remark)}};
}

// A row's security's name in a language: a quoted security's its quote's,
// a product's or an unquoted one's of the tables; none for another.
std::optional<QString> cashFlowNameOf(const QString &market, const QString &code, const QString &language)
{
    // The quote is tried first, so a listed security has the same name here as in its quote. The
    // tables serve just for codes without a quote.
    const QString quoted = market.toLower() + code;
    if (ZRTestListedSecurities::find(quoted))
        return ZRTestListedSecurities::name(quoted, language);
    // Entries with null names are passed over, as they have nothing to offer when their quote is
    // missing. The market is compared in upper case, as the tables and rows spell it.
    for (const HistorySecurity &s : kHistoryStocks)
        if (s.zhCn && market == QLatin1String(s.market) && code == QLatin1String(s.code))
            return zrTestInLanguage(language, s.zhCn, s.zhTc, s.en);
    // Matched by code alone, since the bond has no market.
    if (code == QLatin1String(kHistoryBond.code))
        return zrTestInLanguage(language, kHistoryBond.zhCn, kHistoryBond.zhTc, kHistoryBond.en);
    return zrTestWealthProductName(code, language);
}

// Rows carry the simplified Chinese names.
void putSecurity(QJsonObject &row, const HistorySecurity &s)
{
    row.insert("stockCode", QString::fromUtf8(s.code));
    // The empty language asks for the simplified Chinese name. A security that no table names
    // shows its code instead, so stockName is always set.
    row.insert("stockName", cashFlowNameOf(QString::fromLatin1(s.market), QString::fromLatin1(s.code), QString())
                                .value_or(QString::fromLatin1(s.code)));
    row.insert("productType", s.productType);
    // Funds and bonds have an empty market and get neither marketCode nor symbol.
    if (*s.market) {
        row.insert("marketCode", QString::fromUtf8(s.market));
        row.insert("symbol", QStringLiteral("%1.%2").arg(QString::fromUtf8(s.code), QString::fromUtf8(s.market)));
    }
}

// Returns a reference into the constant tables, so cashFlowsBefore can keep a pointer to it. Funds
// and bonds use up no random number.
const HistorySecurity &pickSecurity(HistorySecurityKind kind, QRandomGenerator &random)
{
    switch (kind) {
    case HistorySecurityKind::HongKongStock:
        // Relies on the first three entries of kHistoryStocks being the Hong Kong ones; keep them
        // there when adding stocks, and raise the bound for a fourth.
        return kHistoryStocks[random.bounded(3)];
    case HistorySecurityKind::Fund:
        return kHistoryFund;
    case HistorySecurityKind::Bond:
        return kHistoryBond;
    default:
        return kHistoryStocks[random.bounded(int(std::size(kHistoryStocks)))];
    }
}

// The third Friday of a month, when listed options expire.
QDate thirdFriday(const QDate &inMonth)
{
    // The first Friday falls on the 1st to the 7th, so two weeks later is the 15th to the 21st.
    // March 2024 starts on a Friday, which gives the 15th.
    QDate day(inMonth.year(), inMonth.month(), 1);
    while (day.dayOfWeek() != 5)
        day = day.addDays(1);
    return day.addDays(14);
}

// Instruments that expire, alive on the day they move money: an Apple call
// expiring one to three months on, a note maturing a year on.
void putExpiringSecurity(QJsonObject &row, HistorySecurityKind kind, const QDate &day, QRandomGenerator &random)
{
    // Moving on at least one calendar month before looking for the third Friday keeps the expiry
    // after the row's day, even late in a month.
    if (kind == HistorySecurityKind::Option) {
        const QDate expiry = thirdFriday(day.addMonths(1 + int(random.bounded(3))));
        // The close is in thousandths, and the strike is the next multiple of 5 above it: 187650 /
        // 5000 is 37, plus 1 is 38, times 5 is 190. A close of exactly 185 also gives 190, so the
        // strike is never at or below the close.
        const qint64 strike = (ZRTestPriceWalk(QStringLiteral("usAAPL")).dayClose(day) / 5000 + 1) * 5;
        const QString yymmdd = expiry.toString(QStringLiteral("yyMMdd"));
        // The code holds the strike in thousandths, the name in whole dollars: a strike of 190
        // expiring on 15 March 2024 is "AAPL240315C190000" and "AAPL 240315 190.0C".
        row.insert("stockCode", QStringLiteral("AAPL%1C%2").arg(yymmdd).arg(strike * 1000));
        row.insert("stockName", QStringLiteral("AAPL %1 %2.0C").arg(yymmdd).arg(strike));
        row.insert("productType", 2);
        row.insert("marketCode", "US");
        row.insert("symbol", QStringLiteral("AAPL%1C%2.US").arg(yymmdd).arg(strike * 1000));
        return;
    }
    // The code is made from the maturity alone, so two note rows of one day name the same note. No
    // marketCode or symbol is set, as for funds and bonds.
    const QDate maturity = day.addYears(1);
    const QString note = QStringLiteral("SN%1").arg(maturity.toString(QStringLiteral("yyyyMMdd")));
    row.insert("stockCode", note);
    row.insert("stockName", zrTestWealthProductName(note, QString()).value_or(note));
    row.insert("productType", 5);
}

// A security of a market the price walks know.
bool hasPriceWalk(const HistorySecurity &s)
{
    // False for the Singapore stock, the fund and the bond. Their rows skip the trading-day check
    // and keep the amount drawn from the type's range.
    const QByteArray market(s.market);
    return market == "HK" || market == "US" || market == "SH" || market == "SZ" || market == "BJ";
}

QString walkCodeOf(const HistorySecurity &s)
{
    return QString::fromLatin1(s.market).toLower() + QString::fromLatin1(s.code);
}

// A decimal text as digits and a scale; false when it is not one.
bool historyDecimal(const QString &text, qint64 &digits, int &scale)
{
    // Drops the point and counts the places behind it: "12.50" gives 1250 with scale 2, "100"
    // gives 100 with scale 0. Text with a leading minus or more than eight decimals is refused.
    // The outputs are written even then, so use them only after true.
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString joined = point < 0 ? t : t.left(point) + t.mid(point + 1);
    bool ok = false;
    digits = joined.toLongLong(&ok);
    scale = point < 0 ? 0 : int(t.size() - point - 1);
    return ok && scale <= 8 && !t.startsWith(QLatin1Char('-'));
}

// quantity x price in hundredths, half away from zero.
qint64 historyFillValue(const QString &quantity, const QString &price)
{
    // Either text failing to parse makes the value 0 rather than an error.
    qint64 q = 0, p = 0;
    int qs = 0, ps = 0;
    if (!historyDecimal(quantity, q, qs) || !historyDecimal(price, p, ps))
        return 0;
    // Two 64-bit factors can exceed 64 bits, hence the 128-bit product. Digits past the third
    // decimal are cut off and only the last step rounds, which keeps one rounding from feeding
    // another. "1.5" x "10.333" is 154995 at scale 4, then 15499, then 1550, which is 15.50.
    __int128 product = __int128(q) * p;
    int scale = qs + ps;
    for (; scale > 2; --scale)
        product = scale == 3 ? (product + 5) / 10 : product / 10;
    // For short scales: "100" x "5" is 500 at scale 0 and becomes 50000 hundredths. At most one of
    // the two loops runs.
    for (; scale < 2; ++scale)
        product *= 10;
    return qint64(product);
}

// Every movement since 2012 up to the day before the account's today (Hong
// Kong's), a listed security's only on days before its market's today.
QList<QJsonObject> cashFlowsBefore(quint32 seed, const QString &subAccountId,
                                   const std::function<QDate(const QString &)> &todayOf)
{
    // Hong Kong's date ends the walk for all rows; a market whose date is behind is held back
    // further inside the loop.
    const QDate today = todayOf(QStringLiteral("hk"));
    QRandomGenerator random(seed);
    QList<QJsonObject> rows;
    // Raised only when base makes a row, so dropped candidates leave no gaps. Ids rise with the
    // day, but within a day they follow the order of creation, not the time.
    qint64 flowId = 7100000000000000001LL;
    const auto base = [&](const QDate &day, int second, const char *currency, int flowType, const char *business,
                          const char *remark) {
        return historyRow(flowId++, subAccountId, day, second, currency, flowType, business, remark);
    };

    // Up to yesterday: today's movements are the fills booked as they happen.
    for (QDate day(2012, 1, 1); day < today; day = day.addDays(1 + int(random.bounded(3)))) {
        // Money moves on business days.
        if (day.dayOfWeek() > 5)
            continue;
        // One day in four tries for two movements. These are attempts: a candidate that falls on
        // its market's holiday is dropped without a replacement.
        const int count = random.bounded(4) == 0 ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const HistoryRowType &type = kHistoryTypes[kHistoryTypePool[random.bounded(int(std::size(kHistoryTypePool)))]];
            const bool expiring = type.security == HistorySecurityKind::Option || type.security == HistorySecurityKind::Note;
            const bool withSecurity = type.security != HistorySecurityKind::None && !expiring;
            // Options and notes stay null here and are built from the day further down, once the
            // row exists.
            const HistorySecurity *security = withSecurity ? &pickSecurity(type.security, random) : nullptr;
            // A listed security's money moves on its market's trading days before its today, at that day's prices.
            const bool priced = security && hasPriceWalk(*security);
            const QString market = priced ? ZRTestMarketClock::marketOf(walkCodeOf(*security)) : QString();
            // A market's date can lag behind Hong Kong's: early on a Wednesday there, New York is
            // still on Tuesday. Tuesday passes the loop's own limit, yet has to be left out for a
            // US stock because its day is not over.
            if (priced && (!ZRTestMarketClock::isTradingDay(market, day) || day >= todayOf(market)))
                continue;
            const char *currency = security                                        ? security->currency
                                   : type.security == HistorySecurityKind::Option ? "USD"
                                   : type.security == HistorySecurityKind::Note   ? "HKD"
                                   : kHistoryCurrencies[random.bounded(int(std::size(kHistoryCurrencies)))];
            // Types with a fixed direction draw nothing here. A negative sign is money out, which
            // for a trade means a buy.
            const int sign = type.sign != 0 ? type.sign : (random.bounded(2) == 0 ? -1 : 1);
            qint64 amount = sign * (qint64(type.minUnits + random.bounded(type.maxUnits - type.minUnits + 1)) * 100
                                    + random.bounded(100));
            if (priced && (type.flowType == 10 || type.flowType == 6)) {
                // Whole lots at the day's close; a dividend of 1 % to 3 % of their worth.
                const QString code = walkCodeOf(*security);
                // A lot size below 1 counts as one share, so a trade never has zero shares. The
                // draw gives 1 to 20 lots.
                const qint64 shares = qint64(std::max(1, ZRTestTickGrid::lotSize(code))) * (1 + random.bounded(20));
                // Thousandths times shares, divided by 10, gives hundredths: a close of 385200 for
                // 200 shares is 7704000, or 77040.00. A 2 % dividend on that is 154080, or
                // 1540.80.
                const qint64 worth = zrTestRounded(ZRTestPriceWalk(code).dayClose(day), shares, 10);
                amount = sign * (type.flowType == 10 ? worth : zrTestRounded(worth, 1 + random.bounded(3), 100));
            }
            // Market hours: 09:00 to 17:59.
            QJsonObject row = base(day, 9 * 3600 + int(random.bounded(9 * 3600)), currency, type.flowType,
                                   type.business, type.remark);
            // Replaces the type's general trading text with the direction. Both texts must stay in
            // kHistoryPhrases for inLanguage to translate them.
            if (type.flowType == 10)
                row.insert("businessType", QString::fromUtf8(sign < 0 ? "证券买入" : "证券卖出"));
            row.insert("amount", historyMoney(amount));
            if (security)
                putSecurity(row, *security);
            else if (expiring)
                putExpiringSecurity(row, type.security, day, random);
            rows.append(row);
        }
    }
    // Compares the stamps as text, newest first. Stability leaves rows of the same second in the
    // order they were made, so equal stamps don't make the result vary.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("tradeDate").toString() > b.value("tradeDate").toString();
    });
    return rows;
}

} // namespace

namespace ZRTestCashFlowHistory {

QList<QJsonObject> generate(quint32 seed, const QDate &today, const QString &subAccountId)
{
    // With one date for every market the per-market check on today never drops a row, because the
    // walk already stops before it.
    return cashFlowsBefore(seed, subAccountId, [&today](const QString &) { return today; });
}

QList<QJsonObject> generate(quint32 seed, const ZRTestMarketClock &clock, const QString &subAccountId)
{
    // The date is read in the market's own time zone, so at one moment two markets can be on
    // different days.
    return cashFlowsBefore(seed, subAccountId, [&clock](const QString &market) {
        return ZRTestMarketClock::marketTime(market, clock.nowMs(market)).date();
    });
}

QList<QJsonObject> oddShapes(const QString &subAccountId)
{
    // Starts well above the ids generate begins with, so both sets can be shown together without
    // sharing an id.
    qint64 flowId = 7190000000000000001LL;
    const auto base = [&](const QDate &day, int second, const char *currency, int flowType, const char *business,
                          const char *remark) {
        return historyRow(flowId++, subAccountId, day, second, currency, flowType, business, remark);
    };
    QList<QJsonObject> rows;
    // Each on a day of its own at its end, so that it leads its day's group.
    QJsonObject padded = base(QDate(2019, 5, 6), 86000, " eur ", 2, "货币兑换", "换汇");
    padded.insert("amount", "2500.00");
    rows.append(padded);
    for (const QDate &day : {QDate(2021, 3, 15), QDate(2022, 11, 11), QDate(2023, 8, 1)}) {
        QJsonObject lead = base(day, 86300, "HKD", 4, "资金存入", "银行转入");
        lead.insert("amount", "8000.00");
        rows.append(lead);
        // Stamped 100 seconds before the deposit, so in newest-first order the row without a
        // currency directly follows one in HKD.
        QJsonObject blank = base(day, 86200, "", 9, "费用", "结算费");
        blank.insert("amount", "-15.00");
        // On this day the key is missing altogether; on the other two it is present with an empty
        // text.
        if (day == QDate(2022, 11, 11))
            blank.remove("currency");
        rows.append(blank);
    }
    QJsonObject waived = base(QDate(2020, 2, 3), 86000, "HKD", 9, "费用", "费用豁免");
    // A text historyMoney never produces, since it writes a minus only for values below zero.
    waived.insert("amount", "-0.00");
    rows.append(waived);
    QJsonObject unpriced = base(QDate(2018, 7, 9), 86000, "USD", 1, "其他", "待定调整");
    unpriced.insert("amount", "");
    rows.append(unpriced);
    QJsonObject monthOnly = base(QDate(2024, 3, 1), 0, "HKD", 3, "利息", "三月利息");
    // Overwrites the full stamp from base, so the day and second passed there do not reach the
    // row.
    monthOnly.insert("tradeDate", "2024-03");
    monthOnly.insert("amount", "12.34");
    rows.append(monthOnly);
    QJsonObject numeric = base(QDate(2016, 9, 30), 86000, "USD", 6, "股息", "现金股息");
    // The amount is a JSON number and the id a text, the reverse of the generated rows.
    numeric.insert("amount", 1234.5);
    numeric.insert("flowId", QStringLiteral("7199999999999999999"));
    // Index 3 is AAPL, which fits the row's USD and gives it a market and a name. Keep that entry
    // in place when editing the table.
    putSecurity(numeric, kHistoryStocks[3]);
    rows.append(numeric);
    QJsonObject noMarket = base(QDate(2017, 4, 18), 86000, "HKD", 10, "证券卖出", "成交交收");
    noMarket.insert("amount", "18250.00");
    // Only the code is given: no marketCode, symbol, productType or stockName.
    noMarket.insert("stockCode", "03690");
    rows.append(noMarket);
    // Returned in the order written above, not sorted by date.
    return rows;
}

QJsonObject typeList()
{
    QJsonArray types;
    for (const HistoryTypeName &t : kHistoryTypeNames) {
        QJsonObject type{{"flowTypeId", t.code},
                         {"flowTypeNameCn", QString::fromUtf8(t.cn)},
                         {"flowTypeNameTc", QString::fromUtf8(t.tc)}};
        // Trades alone have sub-types, which split them into buys and sells.
        if (t.code == 100)
            type.insert("subFlowTypeList",
                        QJsonArray{QJsonObject{{"flowTypeId", 101}, {"flowTypeNameCn", "买入"}, {"flowTypeNameTc",
                                                                                             "買入"}},
                                   QJsonObject{{"flowTypeId", 102}, {"flowTypeNameCn", "卖出"}, {"flowTypeNameTc",
                                                                                             "賣出"}}});
        types.append(type);
    }
    return {{"flowTypeList", types}, {"multiCurrencyList", QJsonArray{"HKD", "USD", "CNH", "EUR", "GBP", "JPY"}}};
}

QJsonObject inLanguage(QJsonObject row, const QString &language)
{
    // The row is a copy, so the caller's stays in simplified Chinese. Without a name for the code,
    // stockName is left as it was.
    if (const std::optional<QString> name = cashFlowNameOf(row.value("marketCode").toString(),
                                                          row.value("stockCode").toString(), language))
        row.insert("stockName", *name);
    // Whole texts are compared with the simplified entries: "费用" becomes "Fees" for "en". Start
    // from an original row, because one already in English matches nothing and would keep its
    // English. Remarks outside the table, such as a fill's "100 @ 385.2", stay unchanged.
    for (const char *key : {"businessType", "remark"}) {
        const QString text = row.value(QLatin1String(key)).toString();
        for (const ZRTestTexts &phrase : kHistoryPhrases)
            if (text == QString::fromUtf8(phrase.zhCn))
                row.insert(QLatin1String(key), phrase.in(language));
    }
    return row;
}

QJsonObject fillMovement(const QJsonObject &order, const QString &quantity, const QString &price,
                         const QDateTime &at, qint64 flowId)
{
    // Only 2 is a sell; any other direction, or none at all, books as a buy.
    const bool buy = order.value("direction").toInt() != 2;
    const qint64 value = historyFillValue(quantity, price);
    // Dated on the order's market's clock.
    const QDateTime local = ZRTestMarketClock::marketTime(
        ZRTestMarketClock::marketOf(order.value("marketCode").toString().toLower()), at.toMSecsSinceEpoch());
    // Uses flowType 10 and the stamp format of the generated trades, so both kinds of row sort and
    // filter together. referenceId is the order's id here, which links the movement to its order.
    // An unreadable quantity or price gives an amount of "0.00".
    QJsonObject row{{"flowId", flowId},
                    {"counterNo", QStringLiteral("CF%1").arg(flowId % 10000000000LL, 10, 10, QLatin1Char('0'))},
                    {"referenceId", order.value("orderId")},
                    {"subAccountId", order.value("subAccountId")},
                    {"currency", order.value("currency")},
                    {"amount", historyMoney(buy ? -value : value)},
                    {"tradeDate", local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                    {"flowType", 10},
                    {"businessType", QString::fromUtf8(buy ? "证券买入" : "证券卖出")},
                    {"remark", QStringLiteral("%1 @ %2").arg(quantity, price)},
                    {"stockCode", order.value("stockCode")},
                    {"marketCode", order.value("marketCode")},
                    {"productType", 1}};
    // An order without a name leaves the key out instead of storing an empty text.
    const QString name = order.value("name").toString();
    if (!name.isEmpty())
        row.insert("stockName", name);
    return row;
}

} // namespace ZRTestCashFlowHistory
