/*
 * Drives ZRQuoteCache over a real ZRQuotePushDataCache and checks what ends up in the store, what
 * a call answers and what is logged. Quote writes pass a freshness test on date and time and are
 * then merged with the held value, or dropped with a log line; reads combine the full and the
 * brief quote without storing the result. Some tests write to the store directly to set up states
 * the cache would have merged or cut. The table tests build a new store and cache for each row, so
 * no row sees the values of another.
 */
#include "QuoteCacheTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>

using namespace quotecachetest;

namespace {

// Expected log lines spell this code out as hk00700, so the two have to change together.
const QString kCode = QStringLiteral("hk00700");

struct Fixture : ::testing::Test
{
    ZRTestLogCapture log;
    ZRQuotePushDataCache store;
    // Takes the address of store, so store has to be declared above it: members are built in that
    // order and destroyed in reverse.
    ZRQuoteCache cache{&store};
};

using QuoteCacheTest = Fixture;

// The four quote writers driven alike: the value's object and a result
// (push writers answer; HTTP writers are judged by what got stored).
struct Writer
{
    // Also the source name in the log line; a tag that starts with push marks a writer whose
    // answer is checked.
    const char *tag;
    std::function<bool(ZRQuoteCache &, const QJsonObject &)> put;
    // Whether the stored quote's objects named the member.
    std::function<bool(const ZRQuotePushDataCache &, const char *)> names;
};

QList<Writer> writers()
{
    const auto fullStored = [](const ZRQuotePushDataCache &s, const char *key) {
        return s.getQuote(kCode).value_or(ZRQuoteTick()).raw.contains(QLatin1StringView(key));
    };
    const auto briefStored = [](const ZRQuotePushDataCache &s, const char *key) {
        return s.getBriefQuote(kCode).value_or(ZRBriefQuote()).hasMember(QLatin1StringView(key));
    };
    return {
        {"push-qt", [](ZRQuoteCache &c, const QJsonObject &o) { return c.putPushQuote(kCode, ZRQuoteTick::fromJson(kCode, o)); },
         fullStored},
        {"http-qt",
         [](ZRQuoteCache &c, const QJsonObject &o) {
             // The HTTP call is not judged by an answer, so the true below stands in for one and
             // lets the shared setup assertion pass.
             c.putHttpQuote(kCode, ZRQuoteTick::fromJson(kCode, o));
             return true;
         },
         fullStored},
        {"push-mqt",
         [](ZRQuoteCache &c, const QJsonObject &o) { return c.putPushBriefQuote(kCode, ZRBriefQuote::fromJson(o, kCode)); },
         briefStored},
        {"http-mqt",
         [](ZRQuoteCache &c, const QJsonObject &o) {
             c.putHttpBriefQuote(kCode, ZRBriefQuote::fromJson(o, kCode));
             return true;
         },
         briefStored},
    };
}

// `marker` names a member both kinds of quote read.
QJsonObject stamped(qint64 date, qint64 time, const char *marker)
{
    // A date of 0 is left out of the object, while a time of 0 is written as a member; both have
    // to count as unknown.
    QJsonObject o{{QStringLiteral("qtTime"), time}, {QLatin1StringView(marker), 1}};
    if (date != 0)
        o.insert(QStringLiteral("qtDate"), date);
    return o;
}

} // namespace

// The rows add up to this rule: an unknown time on either side counts as fresh; otherwise two
// known dates that differ decide; otherwise the time decides, and equal is fresh. So 20240103/50
// beats 20240102/100, while time 99 against 100 is stale when the incoming date is unknown.
TEST_F(QuoteCacheTest, FreshnessRuleForEveryWriter)
{
    struct Case
    {
        const char *what;
        qint64 heldDate, heldTime, inDate, inTime;
        bool fresh;
    };
    const Case cases[] = {
        {"incoming time unknown", 20240102, 100, 20240102, 0, true},
        {"held time unknown", 20240102, 0, 20240102, 50, true},
        {"later date, earlier time", 20240102, 100, 20240103, 50, true},
        {"earlier date, later time", 20240103, 50, 20240102, 100, false},
        {"equal time and date", 20240102, 100, 20240102, 100, true},
        {"later time, same date", 20240102, 100, 20240102, 101, true},
        {"earlier time, same date", 20240102, 100, 20240102, 99, false},
        {"incoming date unknown, earlier time", 20240102, 100, 0, 99, false},
        {"held date unknown, equal time", 0, 100, 20240102, 100, true},
    };
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(w.tag) + ": " + c.what);
            // Each row has its own capture and cache: a cache logs the same stale case once, and a
            // count taken over several rows would mix them.
            ZRTestLogCapture caseLog;
            ZRQuotePushDataCache caseStore;
            ZRQuoteCache caseCache(&caseStore);
            ASSERT_TRUE(w.put(caseCache, stamped(c.heldDate, c.heldTime, "amp"))) << "nothing held: always fresh";
            // The held object names amp and the incoming one tor, so the stored members tell
            // whether the second write got through.
            const bool accepted = w.put(caseCache, stamped(c.inDate, c.inTime, "tor"));
            EXPECT_EQ(w.names(caseStore, "tor"), c.fresh);
            // Holds for fresh writes too, HTTP ones included: a non-empty reply is merged into the
            // held object rather than put in its place.
            EXPECT_TRUE(w.names(caseStore, "amp"));
            if (QByteArray(w.tag).startsWith("push")) {
                EXPECT_EQ(accepted, c.fresh);
            }
            const std::string line = "[cache] stale " + std::string(w.tag) + " dropped code=hk00700 in="
                + std::to_string(c.inDate) + "/" + std::to_string(c.inTime) + " existing="
                + std::to_string(c.heldDate) + "/" + std::to_string(c.heldTime);
            EXPECT_EQ(countLines(caseLog, line), c.fresh ? 0 : 1) << caseLog.dump();
        }
    }
}

TEST_F(QuoteCacheTest, PartialPushKeepsEveryOtherMemberAndFieldsComeFromTheMergedObject)
{
    ASSERT_TRUE(cache.putPushQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 93000000, "price": 100,
        "vol": 7, "name": "Tencent", "power": 3, "nightQuote": {"price": 5}})")));
    // This push names neither date, name, volume nor power. Its raw object is laid over the held
    // one and the fields are read again from the result, so the defaults of the short push do not
    // wipe held values.
    ASSERT_TRUE(cache.putPushQuote(kCode, tick(kCode, R"({"price": 101, "qtTime": 93001000})")));
    const ZRQuoteTick q = store.getQuote(kCode).value();
    EXPECT_EQ(q.price, 101);
    EXPECT_EQ(q.vol, 7);
    EXPECT_EQ(q.name, QStringLiteral("Tencent"));
    EXPECT_EQ(q.power, 3);
    EXPECT_EQ(q.qtDate, 20240102);
    EXPECT_EQ(q.qtTime, 93001000);
    EXPECT_EQ(q.nightQuote.price, 5);
    EXPECT_EQ(q.code, kCode);
    // The first push named seven members; the second replaced two of them and added none.
    EXPECT_EQ(q.raw.size(), 7);

    // A pushed empty object is laid over the held one: nothing changes.
    ASSERT_TRUE(cache.putPushQuote(kCode, ZRQuoteTick()));
    // An empty quote has no time, which counts as fresh, so the call is accepted though it changes
    // nothing.
    EXPECT_EQ(store.getQuote(kCode)->raw, q.raw);
    // A fresh HTTP reply with an empty object replaces the quote as it is.
    cache.putHttpQuote(kCode, ZRQuoteTick());
    EXPECT_TRUE(store.getQuote(kCode)->raw.isEmpty());
}

TEST_F(QuoteCacheTest, BriefQuotesMergeAndKeepTheHeldIdentity)
{
    const char *held = R"({"qtTime": 100, "name": "Tencent", "mkt": "hk", "first": 1, "secType": "STK", "price": 9})";
    const char *blank = R"({"qtTime": 200, "name": "", "mkt": "", "first": 0, "secType": "", "price": 10})";

    cache.putHttpBriefQuote(kCode, brief(kCode, held));
    // Both texts name the four identity members, this one with blank values. A push fills each of
    // them from the held quote; the HTTP reply further down fills name alone and takes the other
    // blanks as sent.
    ASSERT_TRUE(cache.putPushBriefQuote(kCode, brief(kCode, blank)));
    ZRBriefQuote b = store.getBriefQuote(kCode).value();
    EXPECT_EQ(b.price, 10);
    EXPECT_EQ(b.name, QStringLiteral("Tencent"));
    EXPECT_EQ(b.mkt, QStringLiteral("hk"));
    EXPECT_EQ(b.first, 1);
    EXPECT_EQ(b.secType, QStringLiteral("STK"));
    // The fills are fields only; the members stay the ones sent.
    EXPECT_TRUE(b.hasMember(QLatin1StringView("name")));
    EXPECT_FALSE(b.hasMember(QLatin1StringView("vol")));

    store.removeCode(kCode);
    cache.putHttpBriefQuote(kCode, brief(kCode, held));
    cache.putHttpBriefQuote(kCode, brief(kCode, blank));
    b = store.getBriefQuote(kCode).value();
    EXPECT_EQ(b.name, QStringLiteral("Tencent"));
    EXPECT_EQ(b.mkt, QString());
    EXPECT_EQ(b.first, 0);
    EXPECT_EQ(b.secType, QString());

    // An empty pushed object leaves the held object and parses it again; an
    // empty HTTP object replaces it.
    store.removeCode(kCode);
    cache.putHttpBriefQuote(kCode, brief(kCode, held));
    ASSERT_TRUE(cache.putPushBriefQuote(kCode, ZRBriefQuote()));
    EXPECT_TRUE(*store.getBriefQuote(kCode) == brief(kCode, held));
    EXPECT_EQ(store.getBriefQuote(kCode)->price, 9);
    cache.putHttpBriefQuote(kCode, ZRBriefQuote());
    EXPECT_TRUE(store.getBriefQuote(kCode)->isEmpty());
    EXPECT_EQ(store.getBriefQuote(kCode)->name, QString());
}

TEST_F(QuoteCacheTest, StaleCasesAreLoggedOnceUntilTheRecordFills)
{
    // Keeps the log from folding repeats into one line a second, as the burst test below shows it
    // does otherwise; the counts here need each line. It must be a named object, since a temporary
    // would end with its statement.
    const ZRTestUnfoldedLog everyLine;
    ASSERT_TRUE(cache.putPushQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 500})")));
    EXPECT_FALSE(cache.putPushQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 400})")));
    EXPECT_FALSE(cache.putPushQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 400})")));
    EXPECT_EQ(countLines(log, "[cache] stale push-qt dropped"), 1);
    // The same numbers from another source count as the same case.
    cache.putHttpQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 400})"));
    EXPECT_EQ(countLines(log, "[cache] stale"), 1);

    // A code with pattern characters is kept as it is in the key and the line.
    cache.noteStaleDrop(QStringLiteral("%2x"), QStringLiteral("push-qt"), 1, 2, 3, 4);
    EXPECT_EQ(countLines(log, "code=%2x in=1/2 existing=3/4"), 1);

    // 4096 distinct keys fill the record; the next case empties it and is
    // logged, even a repeated one; after that repeats are quiet again.
    ZRTestLogCapture fill;
    ZRQuoteCache fresh(&store);
    // noteStaleDrop does not test the times itself, so varying one number is enough to get
    // distinct cases, and time 0 counts like the rest.
    for (int i = 0; i < ZRQuoteCache::kMaxStaleLogKeys; ++i)
        fresh.noteStaleDrop(kCode, QStringLiteral("push-mqt"), 20240102, i, 20240102, 99999);
    EXPECT_EQ(countLines(fill, "[cache] stale push-mqt"), 4096);
    // Time 7 was noted in the loop, but the full record is emptied before it is looked up, so it
    // is logged again: 4096 + 1.
    fresh.noteStaleDrop(kCode, QStringLiteral("push-mqt"), 20240102, 7, 20240102, 99999);
    EXPECT_EQ(countLines(fill, "[cache] stale push-mqt"), 4097);
    fresh.noteStaleDrop(kCode, QStringLiteral("push-mqt"), 20240102, 7, 20240102, 99999);
    EXPECT_EQ(countLines(fill, "[cache] stale push-mqt"), 4097);
    // Time 8 went out with the old record and is new again, while the second 7 was quiet because
    // it had been noted since.
    fresh.noteStaleDrop(kCode, QStringLiteral("push-mqt"), 20240102, 8, 20240102, 99999);
    EXPECT_EQ(countLines(fill, "[cache] stale push-mqt"), 4098);
}

// Two limits are at work: the record of seen cases and a time window for each source. The codes
// differ, so the record lets each drop through and the window alone holds the lines back.
TEST_F(QuoteCacheTest, ABurstOfStaleCasesWritesALineASecondPerSource)
{
    ZRTestLogClock clock;
    // A reply answered after the pushes moved on: every code of it is older.
    for (int i = 0; i < 300; ++i) {
        const QString code = QStringLiteral("hk%1").arg(30000 + i);
        // 500 is held, then 400 comes by HTTP and 300 by push: each round drops one case for each
        // source, 300 for each in the end.
        ASSERT_TRUE(cache.putPushBriefQuote(code, brief(code, R"({"qtDate": 20240102, "qtTime": 500})")));
        cache.putHttpBriefQuote(code, brief(code, R"({"qtDate": 20240102, "qtTime": 400})"));
        EXPECT_FALSE(cache.putPushBriefQuote(code, brief(code, R"({"qtDate": 20240102, "qtTime": 300})")));
    }
    EXPECT_EQ(countLines(log, "[cache] stale http-mqt dropped code=hk30000 "), 1) << log.dump();
    EXPECT_EQ(countLines(log, "[cache] stale push-mqt dropped code=hk30000 "), 1);
    // One written line for each source; the other 299 drops of each are counted and wait.
    EXPECT_EQ(countLines(log, "[cache] stale"), 2);
    clock.advance(zr::ZRLogRateLimit::kWindowMs);
    const QString late = QStringLiteral("hk39999");
    ASSERT_TRUE(cache.putPushBriefQuote(late, brief(late, R"({"qtDate": 20240102, "qtTime": 500})")));
    // This drop is the first of its source after the window and takes the waiting count with it,
    // so it reports the 299 earlier ones and not itself.
    cache.putHttpBriefQuote(late, brief(late, R"({"qtDate": 20240102, "qtTime": 400})"));
    EXPECT_EQ(countLines(log, "[cache] stale http-mqt dropped code=hk39999 in=20240102/400 existing=20240102/500 "
                              "(repeated 299 times in the last 1 s, not written)"),
              1)
        << log.dump();
    // The other source's count is written when its second is over, without a call of its own.
    EXPECT_EQ(countLines(log, "[cache] stale push-mqt dropped code=hk30000 in=20240102/300 existing=20240102/500 "
                              "(repeated 299 times in the last 1 s, not written)"),
              1)
        << log.dump();
}

// The last argument picks the part: true for nightQuote, false for prepost. Times are compared
// with those of the held part and not with those of the quote around it.
TEST_F(QuoteCacheTest, ExtendedHoursOverlay)
{
    // Refused empty object: nothing stored, nothing logged.
    EXPECT_FALSE(cache.putExtendedHoursQuote(kCode, QJsonObject(), true));
    EXPECT_FALSE(store.getQuote(kCode).has_value());

    // No quote held: a quote holding only the night part.
    const QJsonObject night = json(R"({"qtDate": 20240103, "qtTime": 201500000, "price": 385900, "power": 3})");
    ASSERT_TRUE(cache.putExtendedHoursQuote(kCode, night, true));
    ZRQuoteTick q = store.getQuote(kCode).value();
    EXPECT_EQ(q.raw, (QJsonObject{{QStringLiteral("nightQuote"), night}}));
    EXPECT_EQ(q.nightQuote.price, 385900);
    EXPECT_EQ(q.code, kCode);

    // Over a held quote: the part's members are laid over, the rest stays.
    store.removeCode(kCode);
    ASSERT_TRUE(cache.putPushQuote(kCode, tick(kCode, R"({"qtDate": 20240102, "qtTime": 160000000, "price": 100,
        "prepost": {"qtDate": 20240102, "qtTime": 170000000, "price": 99, "vol": 7}})")));
    // No date is sent, so the time decides: the text 170100000 is read as a number and is later
    // than the held 170000000.
    ASSERT_TRUE(cache.putExtendedHoursQuote(kCode, json(R"({"qtTime": "170100000", "price": 98})"), false));
    q = store.getQuote(kCode).value();
    EXPECT_EQ(q.price, 100);
    EXPECT_EQ(q.prepost.price, 98);
    EXPECT_EQ(q.prepost.vol, 7);
    EXPECT_EQ(q.prepost.qtDate, 20240102);
    EXPECT_EQ(q.raw.value(QLatin1StringView("prepost")).toObject().value(QLatin1StringView("qtTime")),
              QJsonValue(QStringLiteral("170100000")));

    // Older than the held part (a numeric text counts as its number): refused and logged.
    EXPECT_FALSE(cache.putExtendedHoursQuote(kCode, json(R"({"qtDate": 20240102, "qtTime": 170000500, "price": 1})"), false));
    // The refused time 170000500 is later than the quote's own 160000000 but earlier than the
    // part's 170100000, which shows which of the two is compared.
    EXPECT_EQ(store.getQuote(kCode)->prepost.price, 98);
    EXPECT_EQ(countLines(log, "[cache] stale push-prepost dropped code=hk00700 in=20240102/170000500 existing=20240102/170100000"), 1)
        << log.dump();
    // The night part has no times yet: any night object is fresh.
    EXPECT_TRUE(cache.putExtendedHoursQuote(kCode, json(R"({"qtDate": 20240101, "qtTime": 1, "price": 2})"), true));
    // Its date, 20240101, is older than that of the quote and of the prepost part; neither counts
    // for the night part.
    EXPECT_EQ(store.getQuote(kCode)->nightQuote.price, 2);
    EXPECT_EQ(store.getQuote(kCode)->prepost.price, 98);
}

// A slice is merged member by member with one exception: mktStatus follows the incoming object and
// is gone when that does not name it.
TEST_F(QuoteCacheTest, SessionSliceMerge)
{
    const auto slice = [](const char *text) { return ZRQuoteSessionSlice::fromJson(json(text)); };
    cache.mergeSessionSlice(kCode, slice(R"({"mktStatus": "US_OPEN", "power": 2, "prepost": {"price": 1}})"));
    EXPECT_EQ(store.getQuoteSessionSlice(kCode)->mktStatus, QStringLiteral("US_OPEN"));

    // Without "mktStatus" the held one goes; other members stay.
    cache.mergeSessionSlice(kCode, slice(R"({"power": 3})"));
    ZRQuoteSessionSlice s = store.getQuoteSessionSlice(kCode).value();
    // The bit tells a member that was not sent from one sent empty, which the text alone cannot
    // show.
    EXPECT_FALSE(s.members & ZRQuoteSessionSlice::kMktStatus);
    EXPECT_EQ(s.mktStatus, QString());
    EXPECT_EQ(s.power, 3);
    EXPECT_EQ(s.prepost.price, 1);

    cache.mergeSessionSlice(kCode, slice(R"({"mktStatus": "US_CLOSE"})"));
    s = store.getQuoteSessionSlice(kCode).value();
    EXPECT_EQ(s.mktStatus, QStringLiteral("US_CLOSE"));
    EXPECT_EQ(s.power, 3);

    // An empty incoming object replaces the slice as it is.
    cache.mergeSessionSlice(kCode, ZRQuoteSessionSlice());
    EXPECT_TRUE(store.getQuoteSessionSlice(kCode)->isEmpty());
}

// A book of another date is taken, even an older one. For the same date these rows ask for a later
// time, and a shallower book is refused even then for a US code while the US session is 3. Depth
// is not the sum of both sides: 5 and 9 count as shallower than 10 and 2.
TEST_F(QuoteCacheTest, OrderBookKeepsDepthDuringTheUsNightSession)
{
    const auto book = [](qint64 date, qint64 time, int buy, int sell) {
        ZROrderbook b;
        b.qtDate = date;
        b.qtTime = time;
        b.buyOrders.resize(buy);
        b.sellOrders.resize(sell);
        return b;
    };
    struct Case
    {
        const char *what;
        const char *code;
        qint32 usSession; // -1: no US status
        ZROrderbook held;
        ZROrderbook incoming;
        bool accepted;
    };
    const Case cases[] = {
        {"other day, older", "usAAPL", 3, book(20240102, 5, 10, 10), book(20240101, 1, 1, 1), true},
        {"deeper, newer", "usAAPL", 3, book(20240102, 5, 5, 5), book(20240102, 6, 10, 1), true},
        {"same depth, equal time", "usAAPL", 4, book(20240102, 5, 5, 5), book(20240102, 5, 5, 5), false},
        {"same depth, older", "usAAPL", 4, book(20240102, 5, 5, 5), book(20240102, 4, 5, 5), false},
        {"shallower, US night", "usAAPL", 3, book(20240102, 5, 10, 2), book(20240102, 6, 5, 9), false},
        {"shallower, upper-case code, US night", "US.AAPL", 3, book(20240102, 5, 10, 2), book(20240102, 6, 5, 5), false},
        {"shallower, US trading", "usAAPL", 4, book(20240102, 5, 10, 2), book(20240102, 6, 5, 5), true},
        {"shallower, no US status", "usAAPL", -1, book(20240102, 5, 10, 2), book(20240102, 6, 5, 5), true},
        {"shallower, HK code, US night", "hk00700", 3, book(20240102, 5, 10, 2), book(20240102, 6, 5, 5), true},
        {"shallower, US night, older", "hk00700", 3, book(20240102, 5, 10, 2), book(20240102, 4, 5, 5), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZRQuotePushDataCache caseStore;
        ZRQuoteCache caseCache(&caseStore);
        const QString code = QString::fromLatin1(c.code);
        // -1 leaves the cache without a US status, which must not count as night.
        if (c.usSession >= 0)
            caseCache.putMarketStatus(QStringLiteral("us"), status(QStringLiteral("us"), c.usSession), false);
        ASSERT_TRUE(caseCache.putOrderbook(code, c.held));
        EXPECT_EQ(caseCache.putOrderbook(code, c.incoming), c.accepted);
        EXPECT_EQ(caseCache.getOrderbook(code)->qtTime, c.accepted ? c.incoming.qtTime : c.held.qtTime);
    }
    // The US status is the chosen one: a later HTTP "closed" does not hide the pushed night.
    cache.putMarketStatus(QStringLiteral("us"), status(QStringLiteral("us"), 3), false);
    cache.putMarketStatus(QStringLiteral("us"), status(QStringLiteral("us"), 7), true);
    ASSERT_TRUE(cache.putOrderbook(QStringLiteral("usAAPL"), book(20240102, 5, 10, 10)));
    // Newer but shallower, 1 and 1 against 10 and 10: refused because the pushed session 3 still
    // counts after the HTTP 7.
    EXPECT_FALSE(cache.putOrderbook(QStringLiteral("usAAPL"), book(20240102, 6, 1, 1)));
    // setOrderbook replaces without any test.
    cache.setOrderbook(QStringLiteral("usAAPL"), book(20240101, 1, 1, 1));
    EXPECT_EQ(cache.getOrderbook(QStringLiteral("usAAPL"))->qtTime, 1);
    // Refused books leave no stale line, unlike refused quotes.
    EXPECT_FALSE(log.contains("stale"));
}

TEST_F(QuoteCacheTest, KlineSeriesMergeAndReplace)
{
    const auto items = [](qint64 first, qint64 count, qint64 close) {
        QList<ZRKlineItem> list;
        for (qint64 t = first; t < first + count; ++t) {
            ZRKlineItem item;
            item.time = t;
            item.close = close;
            list.append(item);
        }
        return list;
    };
    // An empty merge answers false and must not leave an empty series behind.
    EXPECT_FALSE(cache.mergeKlineBars(kCode, ZRKlineType::Day, ZRAdjustType::Forward, {}));
    EXPECT_FALSE(store.getKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());

    // Nothing held: a new series, sorted and cut to the newest 1000.
    QList<ZRKlineItem> reversed = items(1, 1100, 0);
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_TRUE(cache.mergeKlineBars(kCode, ZRKlineType::Min1, ZRAdjustType::None, reversed));
    ZRKlineData series = store.getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).value();
    EXPECT_EQ(series.code, kCode);
    EXPECT_EQ(series.type, ZRKlineType::Min1);
    ASSERT_EQ(series.list.size(), 1000);
    // 1100 bars came in newest first; after the sort the oldest 100 go, which leaves 101 to 1100.
    EXPECT_EQ(series.list.first().time, 101);
    EXPECT_EQ(series.list.last().time, 1100);

    // 1200 held (written past the front) + 10 new times: the newest 1000;
    // a known time is replaced in place and the series' other fields stay.
    ZRKlineData held;
    held.code = kCode;
    held.power = 3;
    held.total = 77;
    held.list = items(1, 1200, 0);
    store.putKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward, held);
    // 1200 held bars and ten new times make 1210, as 1150 is already known; the oldest 210 go and
    // 211 to 1210 stay.
    QList<ZRKlineItem> incoming = items(1201, 10, 1);
    incoming.append(items(1150, 1, 2));
    ASSERT_TRUE(cache.mergeKlineBars(kCode, ZRKlineType::Day, ZRAdjustType::Forward, incoming));
    series = store.getKline(kCode, ZRKlineType::Day, ZRAdjustType::Forward).value();
    ASSERT_EQ(series.list.size(), 1000);
    EXPECT_EQ(series.list.first().time, 211);
    EXPECT_EQ(series.list.last().time, 1210);
    EXPECT_EQ(series.list.last().close, 1);
    EXPECT_EQ(series.list[1150 - 211].close, 2);
    EXPECT_EQ(series.power, 3);
    EXPECT_EQ(series.total, 77);

    // Only replacements: the held order is kept as it is.
    ZRKlineData unsorted;
    // Time 5 stands before 3, so a sort after a pure replacement would swap them and fail the
    // checks below.
    unsorted.list = items(5, 1, 0) + items(3, 1, 0);
    store.putKline(kCode, ZRKlineType::Week, ZRAdjustType::None, unsorted);
    ASSERT_TRUE(cache.mergeKlineBars(kCode, ZRKlineType::Week, ZRAdjustType::None, items(3, 1, 9)));
    series = store.getKline(kCode, ZRKlineType::Week, ZRAdjustType::None).value();
    ASSERT_EQ(series.list.size(), 2);
    EXPECT_EQ(series.list[0].time, 5);
    EXPECT_EQ(series.list[1].close, 9);

    // setKline stores under the given identity, cut to 1000.
    ZRKlineData other;
    other.code = QStringLiteral("elsewhere");
    other.type = ZRKlineType::Year;
    other.list = items(1, 1500, 0);
    cache.setKline(kCode, ZRKlineType::Month, ZRAdjustType::Backward, other);
    series = cache.getKline(kCode, ZRKlineType::Month, ZRAdjustType::Backward).value();
    // The series arrived as elsewhere and Year; the arguments win, so the value agrees with the
    // identity it is stored under.
    EXPECT_EQ(series.code, kCode);
    EXPECT_EQ(series.type, ZRKlineType::Month);
    EXPECT_EQ(series.adjust, ZRAdjustType::Backward);
    ASSERT_EQ(series.list.size(), 1000);
    EXPECT_EQ(series.list.first().time, 501);
}

// Reads follow the freshness rule of the writes. If the other kind of quote is fresh, its members
// are laid over the asked one; if it is older, it just fills in members the asked one lacks.
TEST_F(QuoteCacheTest, ReadsFillFullAndBriefQuotesFromEachOther)
{
    // Neither read answers without its own kind held.
    cache.putHttpBriefQuote(kCode, brief(kCode, R"({"price": 1})"));
    EXPECT_FALSE(cache.getQuote(kCode).has_value());
    store.removeCode(kCode);
    cache.putHttpQuote(kCode, tick(kCode, R"({"price": 1, "qtTime": 5})"));
    EXPECT_FALSE(cache.getBriefQuote(kCode).has_value());
    // Without a brief quote the full quote comes back as stored.
    EXPECT_EQ(cache.getQuote(kCode)->raw, store.getQuote(kCode)->raw);

    struct Case
    {
        const char *what;
        const char *full;
        const char *brief;
        qint64 price; // full quote's price after the fill
        qint64 vol;
        qint64 briefPrice; // brief quote's price after the fill
        qint64 briefVol;
    };
    // With the brief time unknown each side counts as fresh to the other: the full read gives the
    // brief's 20 and the brief read the full's 10. An empty object has no time either, so it is
    // fresh and, like an empty HTTP reply, replaces the whole value: hence the pairs of zeros in
    // the last two rows.
    const Case cases[] = {
        {"brief fresher", R"({"qtTime": 100, "price": 10, "vol": 1})", R"({"qtTime": 200, "price": 20})", 20, 1, 20, 1},
        {"brief older", R"({"qtTime": 200, "price": 10, "vol": 1})", R"({"qtTime": 100, "price": 20, "vol": 2})", 10, 1, 10, 1},
        {"full lacks vol", R"({"qtTime": 200, "price": 10})", R"({"qtTime": 100, "price": 20, "vol": 2})", 10, 2, 10, 2},
        {"brief time unknown", R"({"qtTime": 200, "price": 10})", R"({"price": 20})", 20, 0, 10, 0},
        {"full object empty", R"({})", R"({"qtTime": 100, "price": 20, "vol": 2})", 20, 2, 0, 0},
        {"brief object empty", R"({"qtTime": 100, "price": 10, "vol": 1})", R"({})", 0, 0, 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZRQuotePushDataCache caseStore;
        ZRQuoteCache caseCache(&caseStore);
        // Written straight to the store, so the two texts are held exactly as given.
        caseStore.putQuote(kCode, tick(kCode, c.full));
        caseStore.putBriefQuote(kCode, brief(kCode, c.brief));
        const ZRQuoteTick q = caseCache.getQuote(kCode).value();
        EXPECT_EQ(q.price, c.price);
        EXPECT_EQ(q.vol, c.vol);
        const ZRBriefQuote b = caseCache.getBriefQuote(kCode).value();
        EXPECT_EQ(b.price, c.briefPrice);
        EXPECT_EQ(b.vol, c.briefVol);
        // Reads write nothing back.
        EXPECT_EQ(caseStore.getQuote(kCode)->raw, json(c.full));
        EXPECT_TRUE(*caseStore.getBriefQuote(kCode) == brief(kCode, c.brief));
    }

    // The full quote takes the brief one's identity and multi-day changes where it has none.
    ZRQuotePushDataCache identityStore;
    ZRQuoteCache identity(&identityStore);
    // The brief quote is older, 50 against 100, so it may fill gaps but not replace: the full
    // quote's chgPct20d of 5 stays and reads as 0.05, while the brief's 100 and -300 come through
    // as 1.0 and -3.0.
    identityStore.putQuote(kCode, tick(kCode, R"({"qtTime": 100, "chgPct20d": 5})"));
    identityStore.putBriefQuote(kCode, brief(kCode, R"({"qtTime": 50, "name": "Tencent", "mkt": "hk", "first": 1,
        "secType": "STK", "chgPct5d": 100, "chgPct20d": 200, "chgPctYtd": -300})"));
    const ZRQuoteTick q = identity.getQuote(kCode).value();
    EXPECT_EQ(q.name, QStringLiteral("Tencent"));
    EXPECT_EQ(q.mkt, QStringLiteral("hk"));
    EXPECT_EQ(q.first, 1);
    EXPECT_EQ(q.secType, QStringLiteral("STK"));
    EXPECT_DOUBLE_EQ(q.chgPct5d, 1.0);
    EXPECT_DOUBLE_EQ(q.chgPct20d, 0.05);
    EXPECT_DOUBLE_EQ(q.chgPctYtd, -3.0);
}

TEST_F(QuoteCacheTest, ForwardsReachTheStore)
{
    ZRTradeDetail t;
    t.id = 9;
    cache.appendTick(kCode, t);
    cache.appendMinutePoint(kCode, point(930, ZRMinutePeriod::Intraday));
    cache.putBrokerQueue(kCode, ZRBrokerQueue{kCode, 5});
    cache.putDayMinutes(kCode, {day(20240102, 20240101, {point(930, ZRMinutePeriod::Intraday)})});
    // Lands in 20240102, the one day held at this point, next to its 930 point, which gives the
    // two points counted below.
    EXPECT_TRUE(cache.mergeDayMinutePoint(kCode, point(931, ZRMinutePeriod::Intraday)));
    cache.putDayMinute(kCode, day(20240103, 20240102));
    EXPECT_EQ(cache.getTicks(kCode, 10).value(0).id, 9);
    EXPECT_EQ(cache.getMinute(kCode).size(), 1);
    EXPECT_EQ(cache.getBrokerQueue(kCode)->qtTime, 5);
    EXPECT_EQ(cache.getDayMinute(kCode, 20240102)->data.size(), 2);
    // A count of 0 gives both days here, so it does not mean none.
    EXPECT_EQ(cache.getDayMinutes(kCode, 0).size(), 2);
    EXPECT_TRUE(cache.hasCachedData(QStringLiteral("tk"), kCode));
    cache.removeKline(kCode, ZRKlineType::Day, ZRAdjustType::None);
    cache.removeCode(kCode);
    EXPECT_FALSE(cache.hasCachedData(QStringLiteral("min"), kCode));
    // Put after removeCode, so that the check after clear() has a value that was still there to
    // lose.
    cache.putMarketStatus(QStringLiteral("hk"), status(QStringLiteral("hk"), 4), true);
    EXPECT_EQ(cache.getMarketStatus(QStringLiteral("hk"))->newSession, 4);
    cache.clear();
    EXPECT_FALSE(cache.getMarketStatus(QStringLiteral("hk")).has_value());
}
