// The test platform as one market: at moments across each market's day (its
// clock driven), the quote, the order book, the ticks, the bars and minutes
// and the holdings read one price, sessions follow each market's clock, the
// ADR stands at the share's price in dollars, and today's orders are
// today's. The market API is read over its socket as the client reads it.
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestTodayOrders.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"

#include "common/ZRTestWait.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr qint64 kDemoUin = 100009999;

struct SessionSample
{
    const char *name;
    QDateTime local;       // on the market's own clock
    const char *market;    // "hk", "us", "cn"
    const char *code;
    const char *status;    // the status text the market reports
    const char *ts;        // the session the ticks and minutes are asked for
    const char *language;  // "X-lang" of the requests
    const char *name0;     // the security's name in that language
};

QDateTime at(const char *zone, int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

class PlatformMarketSessions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(http.listen());
        market.attach(http);
        market.data().setTickCount(0);
        brokerage.addDemoUser(kDemoUin);
    }

    void setClock(qint64 ms)
    {
        market.data().setClock(ZRTestMarketClock::fixedAt(ms));
        brokerage.setQuoteClock(ZRTestMarketClock::fixedAt(ms));
    }

    QByteArray body(const QByteArray &pathAndQuery, const char *language = "zhCn")
    {
        QNetworkRequest request(QUrl(QString::fromLatin1(http.url(pathAndQuery))));
        request.setRawHeader("X-lang", language);
        QNetworkReply *reply = network.get(request);
        const bool finished = waitUntil([reply] { return reply->isFinished(); });
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        EXPECT_TRUE(finished) << pathAndQuery.constData();
        return bytes;
    }

    QJsonValue get(const QByteArray &pathAndQuery, const char *language = "zhCn")
    {
        return QJsonDocument::fromJson(body(pathAndQuery, language)).object().value(QStringLiteral("result"));
    }

    ZRTestHttpServer http;
    ZRTestMarketService market;
    ZRTestBrokerage brokerage;
    QNetworkAccessManager network;
};

qint64 integer(const QJsonValue &v, const char *key)
{
    return v.toObject().value(QLatin1String(key)).toInteger();
}

} // namespace

TEST_F(PlatformMarketSessions, EveryScreenReadsOnePriceInEverySessionOfEveryMarket)
{
    const SessionSample samples[] = {
        {"hk morning", at("Asia/Hong_Kong", 2026, 12, 16, 10, 15, 31), "hk", "hk00700",
         "HK_OPEN_NORMAL", "", "en", "Tencent Holdings"},
        {"hk afternoon", at("Asia/Hong_Kong", 2026, 12, 16, 14, 40, 7), "hk", "hk09988",
         "HK_OPEN_NORMAL", "", "zhTc", "阿里巴巴-SW"},
        {"shanghai morning", at("Asia/Shanghai", 2026, 12, 16, 10, 5, 12), "cn", "sh600519",
         "CN_OPEN_NORMAL", "", "zhCn", "贵州茅台"},
        {"new york pre-market", at("America/New_York", 2026, 12, 16, 7, 15, 42), "us", "usAAPL",
         "US_PRE_OPEN", "pre", "zhCn", "苹果"},
        {"new york regular", at("America/New_York", 2026, 12, 16, 11, 0, 3), "us", "usTSLA",
         "US_OPEN_NORMAL", "", "en", "Tesla Inc"},
        {"new york after hours", at("America/New_York", 2026, 12, 16, 16, 0, 30), "us", "usAAPL",
         "US_AFTER_HOURS", "post", "zhCn", "苹果"},
        {"new york night", at("America/New_York", 2026, 12, 16, 22, 30, 11), "us", "usNVDA",
         "US_NIGHT_NORMAL", "nt", "zhTc", "輝達"},
    };
    for (const SessionSample &s : samples) {
        SCOPED_TRACE(s.name);
        const qint64 now = s.local.toMSecsSinceEpoch();
        setClock(now);
        const QString market = QString::fromLatin1(s.market);
        const QByteArray code(s.code);

        // The market reports the session its clock is in.
        const QJsonValue status = get("/market/v2/exchange/status?mkt=" + QByteArray(s.market));
        EXPECT_EQ(status.toObject().value(QStringLiteral("status")).toString(), QLatin1String(s.status));

        // The quote, in the language asked for; in an extended session its price is that session's.
        const QJsonObject quote = get("/market/v1/secu/quote?codes=" + code, s.language).toArray().first().toObject();
        EXPECT_EQ(quote.value(QStringLiteral("name")).toString(), QString::fromUtf8(s.name0));
        EXPECT_EQ(quote.value(QStringLiteral("mktStatus")).toString(), QLatin1String(s.status));
        const QByteArray ts(s.ts);
        const QJsonObject session = ts == "pre" || ts == "post" ? quote.value(QStringLiteral("prepost")).toObject()
                                    : ts == "nt"                ? quote.value(QStringLiteral("nightQuote")).toObject()
                                                                : quote;
        const qint64 price = integer(session, "price");
        ASSERT_GT(price, 0);
        if (ts == "pre" || ts == "post")
            EXPECT_EQ(integer(session, "type"), ts == "pre" ? 2 : 3);

        // The security's clock is that session's last trade.
        const QJsonObject clockStamp = get("/market/v1/secu/realTime?code=" + code).toObject();
        EXPECT_EQ(integer(clockStamp, "realTime"), integer(session, "qtTime"));
        EXPECT_EQ(integer(clockStamp, "qtDate"), integer(session, "qtDate"));

        // The newest tick is that price; the ticks of the session lie inside it.
        const QJsonArray ticks =
            get("/market/v1/secu/tick?code=" + code + "&count=-10&id=-1&ts=" + ts).toObject().value("data").toArray();
        ASSERT_EQ(ticks.size(), 10);
        EXPECT_EQ(integer(ticks.first(), "p"), price);
        const qint64 hhmmsszzz = integer(ticks.first(), "time");
        const QTime newest(int(hhmmsszzz / 10000000), int(hhmmsszzz / 100000 % 100), int(hhmmsszzz / 1000 % 100));
        const qint64 behind = newest.secsTo(s.local.time());
        EXPECT_TRUE(behind >= 0 && behind < 2) << "the newest tick is the trade of the moment";

        // The book stands on the grid around it: the best bid at the price, the ask a step above.
        const QJsonObject book = get("/market/v2/secu/orderbook?code=" + code).toObject();
        const qint64 bid = integer(book.value("buyOrders").toArray().first(), "p");
        const qint64 ask = integer(book.value("sellOrders").toArray().first(), "p");
        EXPECT_EQ(bid, price);
        EXPECT_EQ(ask, price + ZRTestTickGrid::stepAbove(market, price));
        EXPECT_EQ(ZRTestTickGrid::snap(market, double(price) / 1000), price) << "on the grid";

        // The running minute of the session ends at the price.
        const QJsonArray days = get("/market/v1/day_min?code=" + code + "&num=1&ts=" + (ts.isEmpty() ? "" : ts))
                                    .toObject().value("min").toArray();
        ASSERT_FALSE(days.isEmpty());
        EXPECT_EQ(integer(days.last().toObject().value("data").toArray().last(), "price"), price);

        // Regular hours: the newest bars close at the quote, their range holds it, and the day's
        // volume and turnover are the sums of its trades.
        if (ts.isEmpty()) {
            for (const char *ktype : {"min1", "min5", "day"}) {
                const QJsonArray bars = get("/market/v1/kline?code=" + code + "&ktype=" + ktype + "&num=2")
                                            .toObject().value("data").toArray();
                ASSERT_EQ(bars.size(), 2) << ktype;
                EXPECT_EQ(integer(bars.last(), "close"), price) << ktype;
                EXPECT_LE(integer(bars.last(), "low"), price) << ktype;
                EXPECT_GE(integer(bars.last(), "high"), price) << ktype;
            }
            qint64 volume = 0;
            double turnover = 0;
            for (qint64 before = -1;;) {
                const QJsonArray page = get("/market/v1/secu/tick?code=" + code + "&count=-1000&id="
                                            + QByteArray::number(before)).toObject().value("data").toArray();
                if (page.isEmpty())
                    break;
                for (const QJsonValue &tick : page) {
                    volume += integer(tick, "v");
                    turnover += double(integer(tick, "p")) * double(integer(tick, "v")) / 1000;
                }
                before = integer(page.last(), "id");
            }
            EXPECT_EQ(integer(quote, "vol"), volume);
            EXPECT_NEAR(double(integer(quote, "turnover")) / 1000, turnover, turnover * 1e-9 + 1);
        }

        // The holdings are worth that price (the regular sessions' last trade).
        QByteArray error;
        const QJsonObject holdings =
            brokerage.portfolio(kDemoUin).answer("/portfolio/v6/Holdings", {{"start", 0}, {"count", 999}}, {}, error);
        for (const QJsonValue &row : holdings.value("list").toArray()) {
            const QJsonObject h = row.toObject();
            if (h.value("marketCode").toString().toLower() + h.value("stockCode").toString() != QLatin1String(code))
                continue;
            const qint64 held = std::llround(h.value("price").toString().toDouble() * 1000);
            EXPECT_EQ(held, integer(quote, "price"));
            EXPECT_EQ(std::llround(h.value("closePrice").toString().toDouble() * 1000), integer(quote, "pClose"));
            EXPECT_EQ(std::llround(h.value("marketValue").toString().toDouble() * 100),
                      (held * h.value("quantity").toInteger() + 5) / 10);
        }

        // Hong Kong's ADR trades at the share's price in dollars, at the platform's own rate.
        if (code == "hk00700") {
            const QJsonObject adr = quote.value(QStringLiteral("adrQuote")).toObject();
            const QJsonArray rates = get("/market/v1/forexPrice?codes=fxHKDUSD").toArray();
            ASSERT_EQ(rates.size(), 1);
            const double rate = rates.first().toObject().value("rate").toDouble();
            EXPECT_NEAR(double(integer(adr, "price")) / 1000 / rate, double(price) / 1000, 0.005 / rate);
        }
    }
}

TEST_F(PlatformMarketSessions, DayMinutesAnsweredFromKeptDaysAreTheDaysBuiltAfreshAtEveryMoment)
{
    struct Sample
    {
        const char *name;
        QDateTime local;
        const char *code;
        const char *ts;
        bool changes; // two seconds on: while a session trades, its running minute has another trade
    };
    const Sample samples[] = {
        {"hk morning", at("Asia/Hong_Kong", 2026, 12, 16, 10, 15, 31), "hk00700", "intraday", true},
        {"hk lunch", at("Asia/Hong_Kong", 2026, 12, 16, 12, 40, 0), "hk00700", "", false},
        {"shanghai afternoon", at("Asia/Shanghai", 2026, 12, 16, 14, 20, 6), "sh600519", "", true},
        // The closing call auction prints nothing while it runs; its one trade closes the day.
        {"shanghai's closing auction", at("Asia/Shanghai", 2026, 12, 16, 14, 58, 30), "sh600519", "", false},
        {"shanghai's auction done", at("Asia/Shanghai", 2026, 12, 16, 15, 0, 0), "sh600519", "", false},
        {"new york pre-market", at("America/New_York", 2026, 12, 16, 7, 15, 42), "usAAPL", "pre", true},
        {"new york regular", at("America/New_York", 2026, 12, 16, 11, 0, 3), "usTSLA", "", true},
        {"new york regular, all sessions", at("America/New_York", 2026, 12, 16, 11, 0, 3), "usTSLA", "24H", true},
        {"new york after hours", at("America/New_York", 2026, 12, 16, 16, 0, 30), "usAAPL", "post", true},
        {"new york night", at("America/New_York", 2026, 12, 16, 22, 30, 11), "usNVDA", "nt", true},
        {"saturday", at("America/New_York", 2026, 12, 19, 12, 0, 0), "usAAPL", "24H", false},
        {"saturday in hong kong", at("Asia/Hong_Kong", 2026, 12, 19, 12, 0, 0), "hk00700", "", false},
    };
    for (const Sample &s : samples) {
        SCOPED_TRACE(s.name);
        const QByteArray query = "/market/v1/day_min?code=" + QByteArray(s.code) + "&num=10&ts=" + s.ts;
        const auto fresh = [&] {
            return QJsonDocument(QJsonObject{{"result", market.data().dayMinutes(s.code, 10, s.ts)}})
                .toJson(QJsonDocument::Compact);
        };
        const qint64 now = s.local.toMSecsSinceEpoch();
        setClock(now);
        const QByteArray first = body(query);
        ASSERT_GT(first.size(), 10000);
        EXPECT_EQ(first, fresh());
        EXPECT_EQ(body(query), first) << "asked again at the same moment";

        setClock(now + 2000);
        const QByteArray next = body(query);
        EXPECT_EQ(next, fresh());
        EXPECT_EQ(next != first, s.changes);

        setClock(now);
        EXPECT_EQ(body(query), first) << "back at the first moment, its answer again";
    }
}

TEST_F(PlatformMarketSessions, LunchBreaksHoldTheMorningCloseAndNightsEndAtTheOpen)
{
    struct Lunch { const char *zone; const char *market; const char *code; int closeHour, closeMinute; };
    for (const Lunch &l : {Lunch{"Asia/Hong_Kong", "hk", "hk00700", 12, 0}, Lunch{"Asia/Shanghai", "cn", "sh600519", 11, 30}}) {
        SCOPED_TRACE(l.code);
        setClock(at(l.zone, 2026, 12, 16, 12, 40, 0).toMSecsSinceEpoch());
        const QJsonObject status = get("/market/v2/exchange/status?mkt=" + QByteArray(l.market)).toObject();
        EXPECT_EQ(ZRTestMarketPhase::kindOfStatus(status.value("status").toString()), ZRTestMarketPhase::LunchBreak);
        const qint64 lunch = integer(get("/market/v1/secu/quote?codes=" + QByteArray(l.code)).toArray().first(), "price");
        const QJsonArray ticks = get("/market/v1/secu/tick?code=" + QByteArray(l.code) + "&count=-1&id=-1")
                                     .toObject().value("data").toArray();
        EXPECT_EQ(integer(ticks.first(), "p"), lunch);
        const QTime lastMinute = QTime(l.closeHour, l.closeMinute).addSecs(-60);
        EXPECT_EQ(integer(ticks.first(), "time") / 100000, lastMinute.hour() * 100 + lastMinute.minute())
            << "the last trade before the break";
        setClock(at(l.zone, 2026, 12, 16, 12, 55, 0).toMSecsSinceEpoch());
        EXPECT_EQ(integer(get("/market/v1/secu/quote?codes=" + QByteArray(l.code)).toArray().first(), "price"), lunch);
    }

    // New York's night runs from the evening's after-hours close into the next morning's pre-market,
    // which ends at the regular open.
    setClock(at("America/New_York", 2026, 12, 16, 19, 59, 59).toMSecsSinceEpoch());
    const qint64 evening = integer(get("/market/v1/secu/quote?codes=usAAPL").toArray().first().toObject().value("prepost"), "price");
    setClock(at("America/New_York", 2026, 12, 16, 20, 0, 0).toMSecsSinceEpoch());
    EXPECT_EQ(integer(get("/market/v1/secu/quote?codes=usAAPL").toArray().first().toObject().value("nightQuote"), "price"),
              evening);
    setClock(at("America/New_York", 2026, 12, 17, 9, 29, 59).toMSecsSinceEpoch());
    const qint64 lastPre = integer(get("/market/v1/secu/quote?codes=usAAPL").toArray().first().toObject().value("prepost"), "price");
    setClock(at("America/New_York", 2026, 12, 17, 9, 30, 0).toMSecsSinceEpoch());
    const QJsonObject opened = get("/market/v1/secu/quote?codes=usAAPL").toArray().first().toObject();
    EXPECT_EQ(integer(opened, "open"), lastPre);
    EXPECT_FALSE(opened.contains("prepost")) << "no extended quote in regular hours";
    // A Saturday: every market closed.
    setClock(at("America/New_York", 2026, 12, 19, 12, 0, 0).toMSecsSinceEpoch());
    for (const char *m : {"hk", "us", "cn"})
        EXPECT_EQ(ZRTestMarketPhase::kindOfStatus(get("/market/v2/exchange/status?mkt=" + QByteArray(m)).toObject().value("status").toString()),
                  ZRTestMarketPhase::Closed) << m;
}

TEST_F(PlatformMarketSessions, TodaysOrdersAreTodaysAndOlderOnesAreDone)
{
    // The orders were made at the platform's clock.
    const qint64 nowSecs = brokerage.quoteClock().nowMs() / 1000;
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    const QList<QJsonObject> working = brokerage.orders(kDemoUin, open);
    ASSERT_FALSE(working.isEmpty());
    EXPECT_LT(working.size(), 20) << "a handful, not the history";
    int done = 0;
    for (const QJsonObject &o : brokerage.orders(kDemoUin, {})) {
        const qint64 submitted = o.contains("submittedTimestamp") ? o.value("submittedTimestamp").toInteger()
                                                                  : QDateTime::fromString(o.value("submittedTime").toString(),
                                                                                          "yyyy-MM-dd HH:mm:ss")
                                                                        .toSecsSinceEpoch();
        // Today's are of their market's trading day: today's once its first session has opened, else the last one.
        const QString market = ZRTestMarketClock::marketOf(o.value("marketCode").toString().toLower());
        const QDateTime local = ZRTestMarketClock::marketTime(market, nowSecs * 1000);
        QDate tradingDay = local.date();
        if (!ZRTestMarketClock::isTradingDay(market, tradingDay)
            || local.time().hour() * 60 + local.time().minute() < ZRTestMarketClock::sessions(market, tradingDay).first().open)
            tradingDay = ZRTestMarketClock::tradingDayBefore(market, tradingDay);
        const QDate placedOn = ZRTestMarketClock::marketTime(market, submitted * 1000).date();
        const bool today = placedOn >= tradingDay;
        // A working day order is of the day it is now in its market, whether or not that day has opened.
        if (ZRTestBrokerage::openStatuses().contains(o.value("orderStatus").toInt()))
            EXPECT_EQ(placedOn, local.date()) << "an open order of another day: " << o.value("orderId").toString().toStdString();
        if (today) {
            EXPECT_LE(submitted, nowSecs);
            done += ZRTestBrokerage::openStatuses().contains(o.value("orderStatus").toInt()) ? 0 : 1;
        }
    }
    EXPECT_GT(done, 0) << "some of today's orders are done";
    // Every open status among today's orders; the part-filled one (New York's)
    // only once its market has traded today.
    QSet<int> statuses;
    for (const QJsonObject &o : working)
        statuses.insert(o.value("orderStatus").toInt());
    QSet<int> expected(ZRTestBrokerage::openStatuses().cbegin(), ZRTestBrokerage::openStatuses().cend());
    if (!zrMarketOpenedToday(QStringLiteral("us"), nowSecs))
        expected.remove(60);
    EXPECT_EQ(statuses, expected);
}

TEST_F(PlatformMarketSessions, PushesCarryTheFiguresOfTheQuotesApiInTheClientsLanguage)
{
    // New York's pre-market: the extended session's quote, trades and minute are pushed, not the regular price.
    const qint64 now = at("America/New_York", 2026, 12, 16, 7, 15, 42).toMSecsSinceEpoch();
    setClock(now);
    ZRTestWsServer ws;
    ASSERT_TRUE(ws.listen());
    ZRTestPushServer push(ws);
    push.setClock(ZRTestMarketClock::fixedAt(now));
    QWebSocket client;
    QNetworkRequest request(QUrl(ws.url("/pcws")));
    request.setRawHeader("X-lang", "en");
    QHash<QString, QJsonObject> pushed; // by topic and code
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&pushed](const QString &text) {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        for (const QJsonValue &item : frame.value("items").toArray())
            pushed.insert(frame.value("topic").toString() + QLatin1Char('/') + item.toObject().value("code").toString(),
                          QJsonDocument::fromJson(item.toObject().value("msg").toString().toUtf8()).object());
    });
    client.open(request);
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    const auto sub = [](const char *topic, const char *code) {
        return QJsonObject{{"topic", topic}, {"code", QJsonArray{QString::fromLatin1(code)}}};
    };
    client.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
        {"act", "sub"}, {"requestid", "1"},
        {"items", QJsonArray{sub("qt", "usAAPL"), sub("pqt", "usAAPL"), sub("ptk", "usAAPL"), sub("pmin", "usAAPL"),
                             sub("mqt", "hk00700")}}}).toJson(QJsonDocument::Compact)));
    ASSERT_TRUE(waitUntil([&] { return push.isSubscribed("mqt", "hk00700"); }));
    push.setGenerator(20);
    ASSERT_TRUE(waitUntil([&] {
        return pushed.contains("qt/usAAPL") && pushed.contains("pqt/usAAPL") && pushed.contains("ptk/usAAPL")
               && pushed.contains("pmin/usAAPL") && pushed.contains("mqt/hk00700");
    }));
    push.setGenerator(0);

    const QJsonObject quote = get("/market/v1/secu/quote?codes=usAAPL", "en").toArray().first().toObject();
    const QJsonObject prepost = quote.value("prepost").toObject();
    EXPECT_EQ(integer(pushed.value("qt/usAAPL"), "price"), integer(quote, "price"));
    EXPECT_EQ(integer(pushed.value("pqt/usAAPL"), "price"), integer(prepost, "price"));
    EXPECT_NE(integer(prepost, "price"), integer(quote, "price")) << "the pre-market trades at its own price";
    EXPECT_EQ(integer(pushed.value("ptk/usAAPL"), "p"), integer(prepost, "price"));
    EXPECT_EQ(integer(pushed.value("pmin/usAAPL"), "price"), integer(prepost, "price"));
    EXPECT_EQ(pushed.value("qt/usAAPL").value("mktStatus").toString(), QLatin1String("US_PRE_OPEN"));
    EXPECT_EQ(pushed.value("mqt/hk00700").value("name").toString(), QLatin1String("Tencent Holdings"));
    client.close();
}

// A restarted platform shows the same book for the same moment: nothing of
// it may come from a hash Qt seeds per process. (The moment is Hong Kong's
// close: the book stands as its last trade left it.)
TEST(PlatformDepth, ABookIsTheSameInEveryPlatformProcess)
{
    const QByteArray book = QJsonDocument(ZRTestDepthData::orderbook("hk00700", 388000, 1781078400000LL, 10))
                                .toJson(QJsonDocument::Compact);
    EXPECT_EQ(QCryptographicHash::hash(book, QCryptographicHash::Sha1).toHex().toStdString(), "2fd7495fc98a9ce1b412b4b29e8b481c55cac829");
}
