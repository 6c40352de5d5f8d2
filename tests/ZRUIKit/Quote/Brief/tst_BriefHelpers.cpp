// Push matching, topics, quote objects, stamps, currencies and kinds.
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the free functions behind the quote brief by calling them directly and comparing the
// results with literals. No test leaves state behind for the next, so each can be read alone. JSON
// literals go through helperObjectOf, which turns text that does not parse, or is not an object,
// into an empty object instead of failing. A typing slip in a literal therefore becomes an
// empty-input case.
QJsonObject helperObjectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The time is read as HHmmss first and as HHmmssSSS when that gives no clock time. 235960 has a
// sixtieth second, so it becomes 00:02:35.960, or 155 seconds; 616161 becomes 00:06:16.161, or
// 376. Milliseconds are dropped, and zero, negative and unreadable times give -1.
TEST(BriefHelpers, QuoteTimeSeconds)
{
    const std::pair<qint64, qint64> cases[] = {
        {93000123, 34200}, {235960, 155}, {240000, 160}, {0, -1}, {236000000, -1}, {93000, 34200},
        {235959, 86399},   {-5, -1},      {235959999, 86399},     {236000000000, -1}, {616161, 376}, {1, 1},
    };
    for (const auto &[time, seconds] : cases)
        EXPECT_EQ(quoteTimeSeconds(time), seconds) << time;
}

TEST(BriefHelpers, ParseQuoteStamp)
{
    struct Case
    {
        qint64 date;
        qint64 time;
        // True allows only the HHmmssSSS reading, so 30000 is thirty seconds; false tries HHmmss
        // first, where the same number is three o'clock, or 10800000 ms.
        bool milliseconds;
        bool valid;
        int msecs;
    };
    const Case cases[] = {
        {20240101, 500000, false, true, 300000}, // 00:05:00 as HHmmssSSS
        {20240101, 30000, true, true, 30000},
        {20240101, 30000, false, true, 3 * 3600000},
        {20240101, 93000, true, false, 0}, // 93 seconds is no clock time
        {20240230, 93000, false, false, 0},
        {0, 93000, false, false, 0},
        {2024010, 93000, false, false, 0},
        {std::numeric_limits<qint64>::max(), 93000, false, false, 0},
        {20240101, 0, false, false, 0},
        {20240101, std::numeric_limits<qint64>::min(), false, false, 0},
    };
    for (const Case &c : cases) {
        const ZRQuoteStamp stamp = parseQuoteStamp(c.date, c.time, c.milliseconds);
        EXPECT_EQ(stamp.valid, c.valid) << c.date << " " << c.time;
        if (c.valid) {
            EXPECT_EQ(stamp.msecsOfDay, c.msecs) << c.time;
            EXPECT_EQ(stamp.date, QDate(2024, 1, 1));
        }
    }
}

TEST(BriefHelpers, StaleAndNewerStamps)
{
    const auto stale = [](const char *kept, const char *incoming) {
        return isStaleQuoteJson(helperObjectOf(kept), helperObjectOf(incoming));
    };
    // On one date an earlier time alone is not enough to be stale: 12:00 after 15:00 is, while
    // 09:30 after 15:00 is let through.
    EXPECT_TRUE(stale(R"({"qtDate":20240101,"qtTime":150000})", R"({"qtDate":20240101,"qtTime":120000})"));
    EXPECT_FALSE(stale(R"({"qtDate":20240101,"qtTime":150000})", R"({"qtDate":20240101,"qtTime":93000})"));
    EXPECT_FALSE(stale(R"({"qtDate":20240101,"qtTime":100000})", R"({"qtDate":20240101,"qtTime":235900})"));
    // The date is compared before the time, and numbers sent as strings count too: 11:00 on the
    // earlier day is stale against 10:00 on the later one.
    EXPECT_TRUE(stale(R"({"qtDate":20240102,"qtTime":100000})", R"({"qtDate":"20240101","qtTime":"110000"})"));
    EXPECT_FALSE(stale(R"({"qtDate":20240101,"qtTime":100000})", R"({"qtDate":20240102,"qtTime":90000})"));
    EXPECT_FALSE(stale(R"({"qtTime":150000})", R"({})"));
    EXPECT_FALSE(stale(R"({"qtTime":1e300})", R"({"qtTime":"x"})"));

    EXPECT_FALSE(isNewerQuoteStamp(20240101, 100000, 20240101, 0));
    EXPECT_TRUE(isNewerQuoteStamp(0, 0, 20240101, 100000));
    EXPECT_TRUE(isNewerQuoteStamp(20240101, 100000, 20240102, 90000));
    EXPECT_FALSE(isNewerQuoteStamp(20240102, 100000, 20240101, 110000));
    // The two layouts are brought to one scale first: 100001000 is 10:00:01.000, one second after
    // 100000. Against 100001 it is the same instant, and equal is not newer.
    EXPECT_TRUE(isNewerQuoteStamp(20240101, 100000, 20240101, 100001000));
    EXPECT_FALSE(isNewerQuoteStamp(20240101, 100001, 20240101, 100001000));

    // The results fit 900 less the third argument, not below 0: 900 - 300 = 600. For the largest
    // quint64 a plain unsigned subtraction would wrap around to 901 instead of giving 0.
    EXPECT_EQ(realTimePresentDelay(20240101, 100000, 300), 600);
    EXPECT_EQ(realTimePresentDelay(20240101, 100000, 900), 0);
    EXPECT_EQ(realTimePresentDelay(0, 100000, 0), 0);
    EXPECT_EQ(realTimePresentDelay(20240101, 100000, std::numeric_limits<quint64>::max()), 0);
}

TEST(BriefHelpers, PushEventMatching)
{
    const QByteArray two = R"([{"topic":"ob","codes":["hk00700"]},{"topic":"qt","code":"HK00700"}])";
    EXPECT_TRUE(pushEventMatches(two, QStringLiteral("hk00700"), {QStringLiteral("qt")}));
    EXPECT_FALSE(pushEventMatches(two, QStringLiteral("hk00005"), {QStringLiteral("qt")}));
    EXPECT_FALSE(pushEventMatches(two, QStringLiteral("hk00700"), {QStringLiteral("QT")})); // topics exact

    const QByteArray codesWin = R"({"topic":"qt","codes":["hk00005"],"code":"hk00700"})";
    EXPECT_FALSE(pushEventMatches(codesWin, QStringLiteral("hk00700"), {QStringLiteral("qt")}));

    const ZRPushEventMatch secondary = matchPushEvent(R"({"topic":"bq","codes":["hk00700"]})",
                                                      QStringLiteral("hk00700"), {QStringLiteral("qt")},
                                                      {QStringLiteral("bq")});
    EXPECT_FALSE(secondary.primary);
    EXPECT_TRUE(secondary.any);

    for (const QByteArray &bad : {QByteArray(), QByteArray("{"), QByteArray("[1,\"x\",null]"), QByteArray("42")})
        EXPECT_FALSE(pushEventMatches(bad, QStringLiteral("hk00700"), {QStringLiteral("qt")})) << bad.constData();
    EXPECT_FALSE(pushEventMatches(two, QString(), {QStringLiteral("qt")}));
    EXPECT_FALSE(matchPushEvent(two, QStringLiteral("hk00700"), {}, {}).any);

    const QByteArray market = R"([{"topic":"mkt","codes":["usAAPL"],"eventSrc":1},)"
                              R"({"topic":"mkt","codes":["usAAPL"],"eventSrc":3}])";
    // The result is a number, not a flag: 0 for no match, 1 for the single entry with eventSrc 1,
    // and 2 for the pair with eventSrc 1 and 3.
    EXPECT_EQ(matchMarketPushEvent(market, QStringLiteral("usaapl")), 2);
    EXPECT_EQ(matchMarketPushEvent(R"([{"topic":"mkt","codes":["usAAPL"],"eventSrc":1}])", QStringLiteral("usAAPL")),
              1);
    // Without "mkt" in quotes the bytes are not even parsed.
    EXPECT_EQ(matchMarketPushEvent("{ not json mkt", QStringLiteral("usAAPL")), 0);
    EXPECT_EQ(matchMarketPushEvent(R"({"topic":"mkt" broken)", QStringLiteral("usAAPL")), 0);
    EXPECT_EQ(matchMarketPushEvent(market, QString()), 0);
}

TEST(BriefHelpers, TopicsAndPolling)
{
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("USAAPL")),
              QStringList({QStringLiteral("qt"), QStringLiteral("pqt"), QStringLiteral("qt_nt")}));
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("hk00700")), QStringList({QStringLiteral("qt")}));
    // The arguments are the old and the new topics, and the results keep the order of the list
    // they come from. The comparison is exact, so QT is added although qt is already there.
    const auto [added, removed] =
        diffTopics({QStringLiteral("qt"), QStringLiteral("pqt"), QStringLiteral("qt_nt")},
                   {QStringLiteral("ob"), QStringLiteral("qt"), QStringLiteral("QT")});
    EXPECT_EQ(added, QStringList({QStringLiteral("ob"), QStringLiteral("QT")}));
    EXPECT_EQ(removed, QStringList({QStringLiteral("pqt"), QStringLiteral("qt_nt")}));
    EXPECT_EQ(briefPollInterval(true), 3000);
    EXPECT_EQ(briefPollInterval(false), 15000);
}

TEST(BriefHelpers, QuoteObjects)
{
    const QJsonObject zeros = helperObjectOf(R"({"raiseCnt":0,"fallCnt":0,"equalCnt":0,"price":1})");
    EXPECT_EQ(dropZeroUpDownCounts(zeros), helperObjectOf(R"({"price":1})"));
    // The counts go only as a set: all three have to be present as the number 0. A missing count,
    // a 1, a string and a null each leave the object as it was.
    for (const char *kept : {R"({"raiseCnt":0,"fallCnt":0})", R"({"raiseCnt":0,"fallCnt":0,"equalCnt":1})",
                             R"({"raiseCnt":0,"fallCnt":0,"equalCnt":"0"})", R"({"raiseCnt":0,"fallCnt":0,"equalCnt":null})"}) {
        const QJsonObject object = helperObjectOf(kept);
        EXPECT_EQ(dropZeroUpDownCounts(object), object) << kept;
    }
    EXPECT_EQ(mergeQuoteJson(helperObjectOf(R"({"a":1,"b":2})"), helperObjectOf(R"({"b":3,"c":4})")),
              helperObjectOf(R"({"a":1,"b":3,"c":4})"));
}

TEST(BriefHelpers, CurrenciesAndRates)
{
    EXPECT_EQ(currencyOfCode(QStringLiteral("HK00700")), 1);
    EXPECT_EQ(currencyOfCode(QStringLiteral("usAAPL")), 2);
    EXPECT_EQ(currencyOfCode(QStringLiteral("bj430047")), 3);
    EXPECT_EQ(currencyOfCode(QStringLiteral("sg1")), 0);
    EXPECT_EQ(marketGroupIdOfCode(QStringLiteral("sz000001")), 3);
    EXPECT_EQ(marketGroupIdOfCode(QStringLiteral("x")), -1);
    EXPECT_EQ(otherCurrencies(2), QList<int>({1, 3}));
    EXPECT_TRUE(otherCurrencies(4).isEmpty());
    // Ids 1, 2 and 3 are HKD, USD and CNY, and the key names the source currency first. A currency
    // paired with itself, or with the unknown id 0, has no key.
    EXPECT_EQ(forexKey(3, 1), QStringLiteral("fxCNYHKD"));
    EXPECT_TRUE(forexKey(1, 1).isEmpty());
    EXPECT_TRUE(forexKey(0, 2).isEmpty());
    EXPECT_EQ(forexCodesForCode(QStringLiteral("sh600000")),
              QStringList({QStringLiteral("fxCNYHKD"), QStringLiteral("fxCNYUSD")}));
    EXPECT_TRUE(forexCodesForCode(QStringLiteral("sg1")).isEmpty());

    const ZRQuoteBriefForex ready{{QStringLiteral("fxHKDUSD"), 0.128}, {QStringLiteral("fxHKDCNY"), 0.91}};
    EXPECT_TRUE(forexReady(QStringLiteral("hk00700"), ready));
    EXPECT_FALSE(forexReady(QStringLiteral("sg1"), ready));
    // One bad rate out of two is enough to fail. The check also has to catch NaN, for which a test
    // like rate <= 0 is false.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        ZRQuoteBriefForex rates = ready;
        rates[QStringLiteral("fxHKDCNY")] = bad;
        EXPECT_FALSE(forexReady(QStringLiteral("hk00700"), rates)) << bad;
    }
    EXPECT_FALSE(forexReady(QStringLiteral("hk00700"), {{QStringLiteral("fxHKDUSD"), 0.128}}));
    // QMetaType::fromName finds registered names only, so this fails if the registration of the
    // type is lost.
    EXPECT_TRUE(QMetaType::fromName("ZRQuoteBriefForex").isValid());
}

TEST(BriefHelpers, SecurityKinds)
{
    // Neighbouring numbers can differ: 20102 is kind 3, while 20103 is kind 0 and so cannot go on
    // the watch list.
    const std::pair<int, int> cases[] = {{10101, 1}, {20102, 3}, {20103, 0}, {60000, 2}, {0, 0}, {120000, 0}};
    for (const auto &[third, kind] : cases) {
        ZRQuoteTick quote;
        quote.code = QStringLiteral("hk00700");
        quote.third = third;
        EXPECT_EQ(securityKindOfQuote(quote), kind) << third;
        EXPECT_EQ(isWatchListable(quote), kind != 0) << third;
    }
    ZRQuoteTick warrant;
    warrant.third = 10101;
    warrant.warrantExt.emplace();
    EXPECT_EQ(securityKindOfQuote(warrant), 0);
    ZRQuoteTick unknownMarket;
    unknownMarket.code = QStringLiteral("sg1");
    unknownMarket.third = 10101;
    // The kind is not enough for the watch list: 10101 is kind 1 for hk00700, but the market of
    // sg1 is unknown.
    EXPECT_FALSE(isWatchListable(unknownMarket));
}

} // namespace
