// Push frames from the platform through the worker into the caches and the
// messages of the dispatch.
#include "PushTestSupport.h"

#include "common/ZRTestLogCapture.h"

namespace {

// The date is fixed, so between two quotes of one code only qtTime decides which is newer.
QJsonObject quote(qint64 price, qint64 qtTime)
{
    return {{"price", double(price)}, {"power", 3}, {"qtDate", 20261217.0}, {"qtTime", double(qtTime)}};
}

// QJsonObject keeps its keys sorted, so equal objects give equal text whatever order they were
// written in. The news test relies on this when it compares a posted body with a text built anew.
QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// Four frames with three distinct changes must end in a single message 256. Quotes for hkA arrive
// twice but the code is announced once, and the order book event comes first although its frame
// was sent last.
TEST_F(PushTest, BurstIsAnnouncedOnceOrderedByTopic)
{
    connectClient();
    // The baseline is taken after connecting, so any frame the client received before this point
    // is not counted among the four.
    const int before = int(clientTexts.size());
    {
        WorkerHold hold(&receiver);
        push.pushObject("qt", "hkA", quote(1000, 100000000));
        push.pushObject("qt", "hkB", quote(2000, 100000000));
        push.pushObject("qt", "hkA", quote(1001, 100000001));
        push.pushObject("ob", "hkA", QJsonObject{{"qtDate", 20261217.0}, {"qtTime", 100000000.0}});
        // All four frames have to be with the client before the worker is let go; otherwise a late
        // one could fall into a second batch and be announced apart.
        ASSERT_TRUE(waitUntil([&] { return clientTexts.size() == before + 4; }));
        hold.release();
        // The main thread runs nothing until the worker is done, so every
        // change lands in one 10 ms window however slow the machine is.
        ASSERT_TRUE(ZRPost::drainPendingTasks(20000));
    }
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == 4 && events().size() == 1; }));
    // The wait above ends as soon as one message is there. Settling gives a surplus second one the
    // chance to show up before the count is checked again.
    settleMain();
    ASSERT_EQ(events().size(), 1);
    const QJsonArray flush = events().first();
    ASSERT_EQ(flush.size(), 2);
    EXPECT_EQ(flush.at(0).toObject(), event("ob", 0, {"hkA"}));
    EXPECT_EQ(flush.at(1)["topic"], "qt");
    EXPECT_EQ(flush.at(1)["eventSrc"], 0);
    // The order of codes inside a merged event is not part of the contract tested here, so they
    // are sorted before the comparison.
    QStringList codes;
    for (const QJsonValue &c : flush.at(1)["codes"].toArray())
        codes.append(c.toString());
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"hkA", "hkB"}));
    // Every data frame is re-posted as it was received.
    EXPECT_EQ(QString::fromUtf8(of(kZRMsg_RawPush).at(3).exdata()), clientTexts.last());
}

// Staleness is judged per code and per item. A late item is left out of the cache, the
// announcement and the listener call, while its neighbour in the same frame goes through.
TEST_F(PushTest, StaleItemsAreStoredNeverAndAnnouncedNever)
{
    connectClient();
    QStringList listened;
    manager->setQuotePushListener([&](const QStringList &codes) { listened += codes; });
    push.pushObject("qt", "hkA", quote(1000, 100000500));
    // Waiting here keeps the two frames in separate messages, so the second one can be checked by
    // itself at index 1.
    ASSERT_TRUE(waitUntil([&] { return events().size() == 1; }));
    // hkA at 100000100 is older than the held 100000500 and is dropped; hkB has the same time but
    // no earlier quote, so it is stored.
    push.push("qt", {{"hkA", compact(quote(999, 100000100))}, {"hkB", compact(quote(50, 100000100))}});
    ASSERT_TRUE(waitUntil([&] { return events().size() == 2; }));
    EXPECT_EQ(events().at(1), QJsonArray{event("qt", 0, {"hkB"})});
    EXPECT_EQ(cache.getQuote("hkA")->price, 1000);
    // The raw re-post does not depend on staleness: the frame with the late item is passed on as
    // well.
    EXPECT_EQ(of(kZRMsg_RawPush).size(), 2);
    EXPECT_EQ(listened, (QStringList{"hkA", "hkB"}));
}

// The second frame also serves as a marker. It was sent after the broken one, so once it has been
// handled, a raw message for the broken one would have been recorded too. Its topic is not a known
// one and its items are empty, yet it is re-posted raw and announces nothing.
TEST_F(PushTest, UnparsableFrameGivesNoRawMessage)
{
    connectClient();
    push.sendRaw("{not json");
    push.sendRaw(R"({"topic":"zzz","items":[]})");
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == 1; }));
    waitHandled("zzz", 1);
    ASSERT_EQ(of(kZRMsg_RawPush).size(), 1);
    EXPECT_EQ(of(kZRMsg_RawPush).first().exdata(), R"({"topic":"zzz","items":[]})");
    EXPECT_TRUE(events().isEmpty());
}

// Good data is stored for ob and bq first, then bad items are sent for five topics. Held records
// must survive, and topics without earlier data must not gain an empty record.
TEST_F(PushTest, ItemsWithoutAnObjectNeverReplaceGoodData)
{
    ZRTestLogCapture log;
    connectClient();
    const QJsonObject book{{"power", 3},
                           {"qtDate", 20261217.0},
                           {"qtTime", 100000000.0},
                           {"buyOrders", QJsonArray{QJsonObject{{"p", 990}, {"v", 10}}}}};
    push.pushObject("ob", "hkA", book);
    push.pushObject("bq", "hkA", QJsonObject{{"qtDate", 20261217.0}, {"qtTime", 100000000.0}});
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == 2; }));
    ASSERT_TRUE(cache.getBrokerQueue("hkA").has_value());
    const int raw = 2;
    // Not an object: a list, a broken text, a number, a JSON null.
    const QList<QPair<QString, QString>> bad{{"hkA", "[1,2]"}, {"hkA", "oops"}, {"hkA", "5"}, {"hkA", "null"}};
    for (const char *topic : {"ob", "bq", "tk", "min", "qt"})
        push.push(topic, bad);
    // Here msg is a nested object and not a text, the form in which the other frames carry it; the
    // held book must stay as it was.
    push.sendRaw(R"({"topic":"ob","items":[{"code":"hkA","msg":{"qtTime":1}}]})");
    // Five topic frames and the one sent raw make six. Bad items do not stop their frame from
    // being re-posted.
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == raw + 6; }));
    settleMain();
    ASSERT_TRUE(cache.getOrderbook("hkA").has_value());
    // One buy order and the first qtTime show that the book is still the one stored at the start.
    EXPECT_EQ(cache.getOrderbook("hkA")->buyOrders.size(), 1);
    EXPECT_EQ(cache.getOrderbook("hkA")->qtTime, 100000000);
    // hkA had no ticks, minutes or quote before, so a default record made from a bad item would
    // show up in these three checks.
    EXPECT_TRUE(cache.getTicks("hkA", 10).isEmpty());
    EXPECT_TRUE(cache.getMinute("hkA").isEmpty());
    EXPECT_FALSE(cache.getQuote("hkA").has_value());
    EXPECT_TRUE(log.contains("item without a JSON object skipped topic=ob code=hkA"));
    EXPECT_TRUE(log.contains("item without a JSON object skipped topic=tk code=hkA"));
}

// Every payload carries the same period 3, yet the stored periods differ, so the period comes from
// the topic and, for ptk and pmin, from the time as well.
TEST_F(PushTest, TickAndMinutePeriodsFollowTheTopic)
{
    connectClient();
    struct Case
    {
        const char *topic;
        qint64 time;
        ZRMinutePeriod period;
    };
    // For ptk the border is noon in hhmmssSSS: 120000000 is still Pre and 120000001 is Post. Time
    // 1, just after midnight, counts as Post too, so a plain "before noon" test would be wrong.
    const Case ticks[] = {{"tk", 93000000, ZRMinutePeriod::Intraday},  {"ptk", 120000000, ZRMinutePeriod::Pre},
                          {"ptk", 120000001, ZRMinutePeriod::Post},    {"ptk", 1, ZRMinutePeriod::Post},
                          {"tk_nt", 10000, ZRMinutePeriod::Night},     {"tk_op", 93000000, ZRMinutePeriod::Intraday}};
    for (const Case &c : ticks)
        push.pushObject(c.topic, "hkT", QJsonObject{{"time", double(c.time)}, {"period", 3}, {"p", 1}});
    // The same border in hhmm: 1200 is Pre, 1201 and 1 are Post.
    const Case minutes[] = {{"pmin", 1200, ZRMinutePeriod::Pre}, {"pmin", 1201, ZRMinutePeriod::Post},
                            {"pmin", 1, ZRMinutePeriod::Post},   {"min_nt", 100, ZRMinutePeriod::Night},
                            {"min", 930, ZRMinutePeriod::Intraday}};
    for (const Case &c : minutes)
        push.pushObject(c.topic, "hkM", QJsonObject{{"time", double(c.time)}, {"period", 3}});
    // Six ticks and five minutes, one frame each.
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == 11; }));
    // Ticks of all four topics end up in one list per code, in the order they arrived and not
    // sorted by time; the index-by-index comparison below depends on that.
    const QList<ZRTradeDetail> got = cache.getTicks("hkT", 20);
    ASSERT_EQ(got.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got.at(i).period, ticks[i].period) << ticks[i].topic << " " << ticks[i].time;
    const QList<ZRMinuteData> points = cache.getMinute("hkM");
    ASSERT_EQ(points.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(points.at(i).period, minutes[i].period) << minutes[i].topic << " " << minutes[i].time;
    // Searches every event of every message so far, because the changes may be spread over several
    // windows.
    auto announced = [&](const char *topic) {
        for (const QJsonArray &e : events()) {
            for (const QJsonValue &o : e) {
                if (o["topic"] == topic)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return announced("pmin") && announced("tk") && announced("min_nt"); }));
    // The ptk ticks are stored, but no event carries that topic. The min_nt frame was pushed after
    // them and its event has been seen by now, which gives this negative check its weight.
    EXPECT_FALSE(announced("ptk"));
}

// A session message needs a known earlier session and a real change. The first status only sets
// the state, a second open status leaves the session as it is, and the close is the one step that
// posts.
TEST_F(PushTest, MarketStatusChangesPostSessionMessages)
{
    ZRTestLogCapture log;
    connectClient();
    auto status = [](const char *text) { return compact(QJsonObject{{"status", text}, {"qtTime", 1}}); };
    // One usable item, one with broken JSON and one without a market. The bad ones must not keep
    // hk from being handled.
    push.push("mkt", {{"hk", status("HK_OPEN_NORMAL")}, {"us", "{broken"}, {"", status("X_OPEN_Y")}});
    // The same change is announced in two separate messages, one with source 3 and one with source
    // 0.
    ASSERT_TRUE(waitUntil([&] { return hasImmediateEvent("mkt", 3, {"hk"}) && hasImmediateEvent("mkt", 0, {"hk"}); }));
    EXPECT_TRUE(of(kZRMsg_MarketSessionChanged).isEmpty());
    EXPECT_TRUE(log.contains("Market status push malformed payload market=us"));
    // HK_OPEN_NORMAL maps to session 4, the one the later message names as the old session.
    EXPECT_EQ(cache.getMarketStatus("hk")->newSession, 4);

    push.push("mkt", {{"hk", status("HK_OPEN_AGAIN")}});   // same session: no change
    push.push("mkt", {{"hk", status("HK_CLOSE_NORMAL")}}); // trading -> closed
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_MarketSessionChanged).size() == 1; }));
    // Makes sure the worker and the main thread are done with the closing frame before the events
    // are counted.
    waitHandled("HK_CLOSE_NORMAL", 1);
    EXPECT_EQ(QJsonDocument::fromJson(of(kZRMsg_MarketSessionChanged).first().exdata()).object(),
              (QJsonObject{{"market", "hk"}, {"old", "盘中"}, {"new", "休市"}}));
    int source3 = 0;
    for (const QJsonArray &e : events())
        source3 += e == QJsonArray{event("mkt", 3, {"hk"})} ? 1 : 0;
    // Three statuses were sent for hk but only two count: the first one and the close.
    // HK_OPEN_AGAIN adds no source 3 event.
    EXPECT_EQ(source3, 2);
}

// Of four items three are posted, since the one that is not JSON is skipped, and the whole frame
// gets a single answer. Item 0 is posted but left out of the answer, so scode holds just 7 and 9.
TEST_F(PushTest, NewsIsPostedPerItemAndAcknowledgedOnce)
{
    connectClient();
    auto news = [](qint64 id, int type) {
        return compact(QJsonObject{{"id", QString::number(id)}, {"type", type}, {"title", "t"}, {"msgTime", 5}});
    };
    push.push("news", {{"", news(7, 1)}, {"", news(0, -1)}, {"", "not json"}, {"", news(9, 3)}});
    ASSERT_TRUE(waitUntil([&] { return push.received("rsp").size() == 1; }));
    const QJsonObject rsp = push.received("rsp").first();
    EXPECT_EQ(rsp["topic"], "news");
    EXPECT_EQ(rsp["scode"].toArray(), (QJsonArray{"7", "9"}));
    EXPECT_FALSE(rsp["requestid"].toString().isEmpty());
    // The posts are read without another wait, so the test also expects them to be delivered by
    // the time the server has the answer.
    const QList<Posted> posts = of(kZRMsg_NewsPush);
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(posts.at(0).body->p1(), 7u);
    // A negative type travels in an unsigned field: -1 becomes 2^64 - 1 and has to be cast back by
    // the reader.
    EXPECT_EQ(posts.at(1).body->p2(), quint64(qint64(-1)));
    // An id of 0 is still set explicitly, so a receiver can tell it from an absent one.
    EXPECT_TRUE(posts.at(1).body->has_p1());
    EXPECT_EQ(posts.at(2).exdata(), news(9, 3).toUtf8());
}

// Trade fields sit either in the item itself or inside "data", and each usable one fills a
// parameter: p1 updateType, p2 orderId, p3 orderStatus, p4 updateTimestamp. Message centre items
// are filtered by pushType: 8, 16 and 4 are posted here, 12 and 5 are not.
TEST_F(PushTest, TradeAndMessageCentreItems)
{
    connectClient();
    // The second item has an empty "data", so its outer fields count; the third has a filled one,
    // so the inner fields do. The last is an array and gives no post, which leaves three.
    push.push("trade",
              {{"", compact({{"updateType", 0}, {"orderId", "12345678901"}, {"orderStatus", 20.9}})},
               {"", compact({{"data", QJsonObject()}, {"updateType", 3}, {"orderStatus", "abc"}})},
               {"", compact({{"data", QJsonObject{{"updateType", 2}, {"orderId", 0}, {"updateTimestamp", 77}}}})},
               {"", "[]"}});
    const QString mcObject = R"({"pushType":4,"id":11,"business1Id":-2,"timestamp":9})";
    push.push("mc_push", {{"", R"({"pushType":12,"id":1})"}, {"", R"({"pushType":5,"id":2})"},
                          {"", R"({"pushType":8,"id":3})"}, {"", R"({"pushType":16,"id":4,"title":"x"})"}});
    push.sendRaw(QStringLiteral(R"({"topic":"mc_push","items":[{"msg":%1}]})").arg(mcObject));
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == 3; }));
    settleMain();

    const QList<Posted> trades = of(kZRMsg_TradePush);
    ASSERT_EQ(trades.size(), 3);
    // updateType 0 is a real value and is set, whereas the orderId 0 of the third item leaves p2
    // unset.
    EXPECT_TRUE(trades.at(0).body->has_p1());
    EXPECT_EQ(trades.at(0).body->p1(), 0u);
    // The id is sent as text and is larger than 32 bits can hold, so p2 must keep the full 64-bit
    // value.
    EXPECT_EQ(trades.at(0).body->p2(), 12345678901u);
    // A fractional status is cut, 20.9 to 20, while the text "abc" in the second item leaves p3
    // unset.
    EXPECT_EQ(trades.at(0).body->p3(), 20u);
    EXPECT_FALSE(trades.at(0).body->has_p4());
    EXPECT_EQ(QJsonDocument::fromJson(trades.at(0).exdata()).object()["orderId"], "12345678901");
    EXPECT_EQ(trades.at(1).body->p1(), 3u);
    EXPECT_FALSE(trades.at(1).body->has_p3());
    EXPECT_TRUE(QJsonDocument::fromJson(trades.at(1).exdata()).object().contains("data"));
    EXPECT_EQ(trades.at(2).body->p1(), 2u);
    EXPECT_FALSE(trades.at(2).body->has_p2());
    EXPECT_EQ(trades.at(2).body->p4(), 77u);

    const QList<Posted> mc = of(kZRMsg_McPush);
    ASSERT_EQ(mc.size(), 3);
    EXPECT_EQ(mc.at(0).body->p1(), 3u);
    EXPECT_EQ(mc.at(1).body->p2(), 16u);
    // A msg sent as an object is posted as compact JSON written anew, so its keys come out sorted
    // and not in the order they were sent.
    EXPECT_EQ(mc.at(2).exdata(), QJsonDocument::fromJson(mcObject.toUtf8()).toJson(QJsonDocument::Compact));
    // business1Id -2 wraps to 2^64 - 2, as the news type does.
    EXPECT_EQ(mc.at(2).body->p3(), quint64(qint64(-2)));
}

// A brief quote updates the full quote of its code only if one is held. For hkN there is none, so
// the brief is announced but no full quote appears.
TEST_F(PushTest, BriefQuotePatchesTheHeldFullQuote)
{
    connectClient();
    push.pushObject("mqt", "hkN", QJsonObject{{"name", "Nobody"}, {"mkt", "hk"}, {"qtDate", 20261217.0}, {"qtTime", 1.0}});
    ASSERT_TRUE(waitUntil([&] { return events().size() == 1; }));
    EXPECT_FALSE(store.getQuote("hkN").has_value());

    push.pushObject("qt", "hkA", quote(1000, 100000000));
    ASSERT_TRUE(waitUntil([&] { return events().size() == 2; }));
    // One unit newer than the full quote, so the brief does not count as stale.
    push.pushObject("mqt", "hkA",
                    QJsonObject{{"name", "Alpha"}, {"mkt", "hk"}, {"secType", "STK"}, {"chgPct5d", 1.5},
                                {"qtDate", 20261217.0}, {"qtTime", 100000001.0}});
    ASSERT_TRUE(waitUntil([&] { return events().size() == 3; }));
    const ZRQuoteTick held = *store.getQuote("hkA");
    EXPECT_EQ(held.name, "Alpha");
    EXPECT_EQ(held.secType, "STK");
    // Compared with the stored brief and not with 1.5, so the check holds whatever scale the cache
    // keeps; the next line rules out that both are simply zero.
    EXPECT_DOUBLE_EQ(held.chgPct5d, store.getBriefQuote("hkA")->chgPct5d);
    EXPECT_NE(held.chgPct5d, 0.0);
    // The patch is announced under the brief topic alone, although it changed the full quote.
    EXPECT_EQ(events().at(2), QJsonArray{event("mqt", 0, {"hkA"})});
}

// The platform's account events go only to a client signed in as their
// user: another user's order never reaches this one.
TEST_F(PushTest, AnAccountEventReachesOnlyItsOwnUsersClient)
{
    constexpr qint64 kSignedIn = 1001;
    constexpr qint64 kOther = 1002;
    // Stands in for the sign-in: this client's session belongs to kSignedIn, and any other session
    // to user 0.
    push.setSessionOwner([](const QByteArray &session) { return session == "own-token" ? kSignedIn : 0; });
    // The headers are sent with the handshake, so they must be set before connecting.
    client.setHandshakeHeaders({{QStringLiteral("X-session"), QStringLiteral("session=own-token;session3=q")}});
    connectClient();
    manager->subscribe(1, QStringLiteral("trade"), {QString()});
    // Without this wait the events could be pushed before the server knows the subscription, and
    // nobody would receive them.
    ASSERT_TRUE(waitUntil([&] { return push.isSubscribed(QStringLiteral("trade"), QString()); }));

    const auto order = [](const char *id) {
        return QJsonObject{{"data", QJsonObject{{"updateType", 3}, {"orderId", id}, {"orderStatus", 70}}}};
    };
    // The other user's order goes first on purpose: if it were delivered, it would arrive ahead of
    // order 100, and the count of one below would fail.
    push.pushAccountEvent(kOther, QStringLiteral("trade"), order("200"));
    push.pushAccountEvent(kSignedIn, QStringLiteral("trade"), order("100"));
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_TradePush).size() == 1; }));
    settleMain();
    ASSERT_EQ(of(kZRMsg_TradePush).size(), 1);
    EXPECT_EQ(of(kZRMsg_TradePush).first().body->p2(), 100u);
}
