// Brief, session and stock-extension quotes; labels, session slices and market
// status; the session classifier.
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteLinks.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"
#include "ZRBizData/Quote/Model/ZRStockExt.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "common/ZRTestJson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

// Feeds small inline JSON objects to the readers of the smaller quote models and checks single
// fields, then the display text made from them. Many cases sit at the edges of a reader: a wrong
// JSON type, a missing key, a fraction, a value outside the accepted set. Prices stay raw integers
// and are scaled by their power member only when text is made. The last tests follow a status text
// to a session number, first through the classifier alone and then through ZRMarketStatus. Each
// test builds its own objects, so their order does not matter.
TEST(SessionQuote, TypeKeepsOnlyMarkedSessions)
{
    // Besides the unmarked 1 and 4, the refused values guard against loose conversion: 258 is 256
    // + 2 and would pass as 2 if it were cut to a byte first, 2.5 must not be truncated to 2, and
    // the text "2" is not a number.
    const struct { const char *json; int expected; } cases[] = {
        {R"({"type":1})", 0}, {R"({"type":2})", 2}, {R"({"type":3})", 3}, {R"({"type":4})", 0},
        {R"({"type":258})", 0}, {R"({"type":2.5})", 0}, {R"({"type":"2"})", 0}, {R"({})", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRSessionQuote::fromJson(zrtest::jsonObject(c.json)).type, c.expected) << c.json;
}

TEST(SessionQuote, DisplayText)
{
    // The two members are scaled at different times: premium 250 is divided by 100 on reading and
    // held as 2.5, while price 12345 is held as sent and gets its two decimals from power 2 in the
    // text, 123.45.
    const ZRSessionQuote q = ZRSessionQuote::fromJson(zrtest::jsonObject(R"({"premium":250,"price":12345,"power":2})"));
    EXPECT_DOUBLE_EQ(q.premium, 2.5);
    const QStringList lines = q.toDisplayString(QString()).split(QLatin1Char('\n'));
    // An empty title selects the default heading; the last check passes a title, which then
    // replaces it.
    EXPECT_EQ(lines.first(), QStringLiteral("--- 会话行情 ---"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  premium: 2.50%")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  price: 123.45")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  rawSymbol: (空)")));
    EXPECT_TRUE(q.toDisplayString(QStringLiteral("夜盘")).startsWith(QStringLiteral("--- 夜盘 ---\n")));
}

TEST(StockExt, BoardMapping)
{
    // The match is exact in case and blanks, so "GEM" and " select" fall back to 0. That is also
    // the value of "main", so a board of 0 does not tell a main-board stock from an unknown or
    // missing text.
    const struct { const char *json; int expected; } cases[] = {
        {R"({"board":"main"})", 0}, {R"({"board":"gem"})", 1}, {R"({"board":"GEM"})", 0},
        {R"({"board":"star"})", 2}, {R"({"board":"select"})", 3}, {R"({"board":" select"})", 0},
        {R"({"board":2})", 0}, {R"({})", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRStockExt::fromJson(zrtest::jsonObject(c.json)).board, c.expected) << c.json;
}

TEST(StockExt, IntegerFlagAndOptionalBlocks)
{
    // This flag is read as an integer and is set when that is not 0. A JSON true is no integer and
    // therefore gives false, the reverse of flags that accept only true.
    EXPECT_TRUE(ZRStockExt::fromJson(zrtest::jsonObject(R"({"isDeriv":2})")).isDeriv);
    EXPECT_FALSE(ZRStockExt::fromJson(zrtest::jsonObject(R"({"isDeriv":true})")).isDeriv);
    EXPECT_FALSE(ZRStockExt::fromJson(zrtest::jsonObject(R"({"isDeriv":0})")).isDeriv);

    // Only three members are sent, so the text shows which blocks depend on their data. hkPrice
    // 32150 with hkPower 2 must print as 321.50, and marginRatio 50 prints as 50.00%, not divided
    // by 100.
    const ZRStockExt e = ZRStockExt::fromJson(zrtest::jsonObject(R"({"marginRatio":50,"hkPrice":32150,"hkPower":2})"));
    EXPECT_TRUE(e.ahQuote.rawSymbol.isEmpty());
    const QString text = e.toDisplayString();
    // The linked-quote blocks are left out when no such quote was sent, but the stock-connect
    // block below keeps its heading even though none of its members came.
    EXPECT_FALSE(text.contains(QStringLiteral("AH关联")));
    EXPECT_FALSE(text.contains(QStringLiteral("ADR关联")));
    EXPECT_TRUE(text.contains(QStringLiteral("--- 跨市场排行 ---\n  hkPrice: 321.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("--- 沪深港通 ---")));
    EXPECT_TRUE(text.contains(QStringLiteral("--- 融资融券 ---\n  marginRatio: 50.00%")));
    EXPECT_TRUE(text.contains(QStringLiteral("  raiseDetail: 0 项")));
}

TEST(BriefQuote, ReadsAndDefaults)
{
    const QJsonObject o = zrtest::jsonObject(R"({"price":12345,"power":3,"chgPct":-62,"mktCap":150,"delay":true,
                                      "first":1,"tradeStatus":3,"name":"Apple","vol":10.9})");
    const ZRBriefQuote b = ZRBriefQuote::fromJson(o, QStringLiteral("usAAPL"));
    // Presence is recorded for each key sent, whatever its type, so a caller can tell a value that
    // was not sent from a zero. The view points into a temporary byte array, which lives just long
    // enough for this one expression.
    for (const QString &key : o.keys())
        EXPECT_TRUE(b.hasMember(QLatin1StringView(key.toLatin1()))) << key.toStdString();
    EXPECT_FALSE(b.hasMember(QLatin1StringView("pb")));
    EXPECT_EQ(b.code, QStringLiteral("usAAPL"));
    EXPECT_EQ(b.price, 12345);
    EXPECT_DOUBLE_EQ(b.chgPct, -0.62);
    EXPECT_DOUBLE_EQ(b.mktCap, 1.5);
    EXPECT_EQ(b.vol, 10);
    EXPECT_TRUE(b.delay);
    EXPECT_EQ(b.tradeStatus, 3);
    const QString text = b.toDisplayString();
    // The price member is printed under the label latestPrice, and power 3 turns 12345 into
    // 12.345.
    EXPECT_TRUE(text.startsWith(QStringLiteral("=== ZRBriefQuote ===\n  code: usAAPL\n  latestPrice: 12.345")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("  tradeStatus: 3")));

    // Only the code differs from a default value.
    const ZRBriefQuote e = ZRBriefQuote::fromJson(QJsonObject(), QStringLiteral("x"));
    // Comparing the two texts covers the printed members at once, without listing them here.
    ZRBriefQuote expected;
    expected.code = QStringLiteral("x");
    EXPECT_EQ(e.toDisplayString(), expected.toDisplayString());
    // The code does not count as content: a quote holding only "x" as its code is still empty.
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.power, 0);
    EXPECT_FALSE(e.delay);
}

TEST(QuoteLabel, PermissionFallbackAndFlags)
{
    // A label made by hand starts at 0, but a parsed one falls back to -1 when permission is
    // missing, a fraction or a text. The two defaults must stay distinct.
    EXPECT_EQ(ZRQuoteLabel().permission, 0);
    EXPECT_EQ(ZRQuoteLabel::fromJson(QJsonObject()).permission, -1);
    EXPECT_EQ(ZRQuoteLabel::fromJson(zrtest::jsonObject(R"({"permission":2})")).permission, 2);
    EXPECT_EQ(ZRQuoteLabel::fromJson(zrtest::jsonObject(R"({"permission":2.5})")).permission, -1);
    EXPECT_EQ(ZRQuoteLabel::fromJson(zrtest::jsonObject(R"({"permission":"2"})")).permission, -1);

    const QJsonObject o = zrtest::jsonObject(R"({"market":"us","isMargin":true,"marginRate":0.25,"shortable":1,
                                      "nightTrading":true,"currencyMismatch":true,"GMTrade":1})");
    const ZRQuoteLabel l = ZRQuoteLabel::fromJson(o);
    EXPECT_EQ(l.raw, o);
    EXPECT_TRUE(l.isMargin);
    // Sent as 1, and this flag takes only a JSON true. GMTrade is an integer member, so the same 1
    // is kept there.
    EXPECT_FALSE(l.shortable);
    EXPECT_EQ(l.GMTrade, 1);
    // The whole text is fixed, including order and indent. marginRate 0.25 prints as 0.25% without
    // scaling, and GMTrade has no line.
    EXPECT_EQ(l.toDisplayString(), QStringLiteral("--- 证券标签 ---\n  market: us\n  exchange: (空)\n"
                                                  "  secuType: (空)\n  isMargin: true\n  marginRate: 0.25%\n"
                                                  "  shortable: false\n  nightTrading: true\n"
                                                  "  isCryptoETF: false\n  permission: -1\n"
                                                  "  currencyMismatch: true"));
    EXPECT_EQ(ZRQuoteLinks::fromJson(zrtest::jsonObject(R"({"target":"hk00700"})")).target, QStringLiteral("hk00700"));
}

TEST(QuoteSessionSlice, OnlyPresentQuotesAreRead)
{
    const QJsonObject o = zrtest::jsonObject(R"({"mktStatus":"US_PRE_OPEN","power":2,
                                      "prepost":{"price":100,"rawSymbol":"AAPL","type":2},
                                      "adrQuote":"broken"})");
    const ZRQuoteSessionSlice s = ZRQuoteSessionSlice::fromJson(o);
    EXPECT_FALSE(s.isEmpty());
    // A bit stands for a key that was sent, not for a usable value: adrQuote is a text here, yet
    // its bit is set while the quote itself keeps its defaults.
    EXPECT_EQ(s.members, ZRQuoteSessionSlice::kMktStatus | ZRQuoteSessionSlice::kPower | ZRQuoteSessionSlice::kPrepost
                             | ZRQuoteSessionSlice::kAdrQuote);
    EXPECT_EQ(s.mktStatus, QStringLiteral("US_PRE_OPEN"));
    EXPECT_EQ(s.power, 2);
    EXPECT_EQ(s.prepost.price, 100);
    EXPECT_EQ(s.prepost.type, 2);
    EXPECT_EQ(s.prepost.rawSymbol, QStringLiteral("AAPL"));
    EXPECT_TRUE(s.nightQuote.rawSymbol.isEmpty());
    EXPECT_EQ(s.adrQuote.price, 0);
    EXPECT_EQ(s.ahQuote.price, 0);
    EXPECT_EQ(s.dualCounterQuote.power, 0);
}

TEST(SessionType, FromStatus)
{
    // Letter case is ignored and a market prefix is allowed. NIGHT_PRE_OPEN must give 3, so night
    // wins over the pre-open it also contains, and AFTER_CLOSE gives 2 where CLOSED gives 7. A
    // text with no known word gives 0.
    const struct { const char *status; int expected; } cases[] = {
        {"pre_open", 1}, {"Open", 4}, {"holiday", 7}, {"", 0}, {"night", 3},
        {"US_PRE_OPEN", 1}, {"AFTER_CLOSE", 2}, {"NIGHT_PRE_OPEN", 3}, {"TRADING_OPEN", 4},
        {"CLOSED", 7}, {"weekend", 7}, {"LUNCH_BREAK", 0}, {"US", 0}, {"盘中", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrSessionTypeFromStatus(QString::fromUtf8(c.status)), c.expected) << c.status;
}

TEST(MarketStatus, Examples)
{
    // A status is cut at its last underscore: the head gives the session and the tail the
    // description. US_PRE_OPEN_X gives session 1 and "X", while _OPEN has an empty head and so
    // session 0. A desc member takes the place of the tail. With "old" present "status" is not
    // read either, so the HK_HOLIDAY_CLOSED case leaves the new session at 0.
    const struct {
        const char *json;
        int oldSession, newSession;
        const char *desc;
    } cases[] = {
        // US_CLOSE splits into the head US and the detail CLOSE.
        {R"({"status":"US_PRE_OPEN_X","oldStatus":"US_CLOSE"})", 0, 1, "X"},
        // "new" decides; "status" is then not read.
        {R"({"new":"NIGHT_TRADING","status":"US_PRE_OPEN_X"})", 0, 3, "TRADING"},
        {R"({"status":"night"})", 0, 3, ""},
        {R"({"status":""})", 0, 0, ""},
        {R"({"new":"HK_AFTER_CLOSE_Y","old":"HK_TRADING_OPEN_Z","desc":"盘后"})", 4, 2, "盘后"},
        {R"({"old":"HK_HOLIDAY_CLOSED","status":"HK_PRE_OPEN_A"})", 7, 0, ""},
        {R"({"new":"_OPEN"})", 0, 0, "OPEN"},
    };
    for (const auto &c : cases) {
        const ZRMarketStatus s = ZRMarketStatus::fromJson(zrtest::jsonObject(c.json));
        EXPECT_EQ(s.oldSession, c.oldSession) << c.json;
        EXPECT_EQ(s.newSession, c.newSession) << c.json;
        EXPECT_EQ(s.desc, QString::fromUtf8(c.desc)) << c.json;
    }

    const ZRMarketStatus s = ZRMarketStatus::fromJson(
        zrtest::jsonObject(R"({"market":"us","statusType":3,"qtTime":1765872608123.9,"delay":true,
                   "status":"US_PRE_OPEN_X","oldStatus":"US_CLOSE"})"));
    EXPECT_EQ(s.market, QStringLiteral("us"));
    EXPECT_EQ(s.statusType, 3);
    // The fraction .9 is dropped, not rounded, and the number needs more than 32 bits.
    EXPECT_EQ(s.qtTime, 1765872608123);
    EXPECT_TRUE(s.delay);
    EXPECT_EQ(s.toDisplayString(), QStringLiteral("=== ZRMarketStatus ===\n  market: us\n  statusType: 3\n"
                                                  "  oldSession: 无\n  newSession: 盘前\n  desc: X\n  delay: true"));
}

TEST(MarketStatus, SessionTexts)
{
    // The index is the session number. The loop runs one past 7 so that 8 shows the fallback text.
    const char *texts[] = {"无", "盘前", "盘后", "夜盘", "盘中", "集合竞价", "午间休市", "休市", "未知"};
    for (int type = 0; type <= 8; ++type) {
        ZRMarketStatus s;
        s.newSession = type;
        s.oldSession = -1; // read as unsigned: far above 7
        const QStringList lines = s.toDisplayString().split(QLatin1Char('\n'));
        // Lines are found by position: the heading is 0, market 1, statusType 2, then the old and
        // the new session. A line added above them in the display text shifts these indexes.
        EXPECT_EQ(lines.at(4), QStringLiteral("  newSession: ") + QString::fromUtf8(texts[type])) << type;
        EXPECT_EQ(lines.at(3), QStringLiteral("  oldSession: 未知"));
    }
}
