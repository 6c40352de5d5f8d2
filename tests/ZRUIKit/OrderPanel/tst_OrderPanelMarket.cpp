// The ticket on live data: subscriptions, quote pushes and trade messages,
// the delayed-quote poll, late replies, and what the first quote, the book,
// the funds and the coupon fill in.
#include "ZROrderPanelFixture.h"

#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"
#include "common/ZRTestLogCapture.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

namespace zrtest {
namespace {

// A subscription call as the test compares it.
struct StreamCall
{
    // The name the fake quote service logs for the call, such as "subscribeQuote" or
    // "unsubscribeOrderbook".
    QString op;
    QString topic;
    // The subscriber id the call went out under. It ties an unsubscribe to its subscribe, so the
    // tests compare it along with the topic.
    quint64 id = 0;
    QString tag;
    QStringList codes;
    // Memberwise equality lets two whole lists be compared at once, so a missing, extra or
    // reordered call fails the test just as a wrong field does.
    bool operator==(const StreamCall &) const = default;
};

// GoogleTest finds this operator through the namespace of StreamCall and uses it to print lists
// that differ; without it a failure would show raw bytes. It has to stay in the same namespace as
// the struct.
std::ostream &operator<<(std::ostream &out, const StreamCall &c)
{
    return out << c.op.toStdString() << " " << c.topic.toStdString() << " #" << c.id << " " << c.tag.toStdString()
               << " " << c.codes.join(',').toStdString();
}

// A null argument leaves the field unset, which is not the same input as an empty text. The "no
// exdata" row of the push table depends on this.
std::shared_ptr<ZRMessageBody> exdataBody(const char *exdata)
{
    auto body = std::make_shared<ZRMessageBody>();
    if (exdata)
        body->set_exdata(exdata);
    return body;
}

class OrderPanelMarket : public OrderPanelFixture
{
protected:
    // Picks the stream calls out of the fake's log in the order they were made, leaving out others
    // such as requestQuote. Both prefixes are needed, since "unsubscribe" does not start with
    // "subscribe".
    QList<StreamCall> streamCalls() const
    {
        QList<StreamCall> out;
        for (const ZRFakeCall &c : quotes.calls()) {
            if (c.op.startsWith(QLatin1String("subscribe")) || c.op.startsWith(QLatin1String("unsubscribe")))
                out.append({c.op, c.topic, c.subscriberId, c.tag, c.codes});
        }
        return out;
    }
    static QString tag() { return QStringLiteral("ZROrderPanelWidget:quote"); }
    // A trade message as the order pipeline and the push bridge send it.
    static void sendTrade(ZRMsgId id, std::optional<uint64_t> p2 = std::nullopt)
    {
        // p2 is set only when given, because a message without it and one with the value 1 are
        // handled differently for order updates.
        auto body = std::make_shared<ZRMessageBody>();
        if (p2)
            body->set_p2(*p2);
        // Sent synchronously, so a test can look at the refresh timer on the next line without
        // running the event loop.
        IZRMessageDispatch::sendSync(id, body);
    }
};

TEST_F(OrderPanelMarket, SubscriptionsFollowTheCodeUnderOneTaggedIdAndEndWithStop)
{
    startOn("hk00700", panelQuote("hk00700", 385200));
    // value(0) gives a default call when nothing was logged, so a missing subscription shows up as
    // id 0 in the assertion below instead of an out-of-range access.
    const quint64 hk = quotes.callsOf("subscribeQuote").value(0).subscriberId;
    ASSERT_NE(hk, 0u);
    EXPECT_EQ(streamCalls(), (QList<StreamCall>{{"subscribeQuote", "qt", hk, tag(), {"hk00700"}},
                                                {"subscribeOrderbook", "ob", hk, tag(), {"hk00700"}}}));

    // Emptied before the switch, so the next list holds nothing but what followCode itself did.
    quotes.clearCalls();
    panel->followCode("usAAPL");
    const quint64 us = quotes.callsOf("subscribeQuote").value(0).subscriberId;
    EXPECT_NE(us, hk);
    // The old streams must end under the old id before the new ones begin under the new id. The US
    // code takes four streams where the Hong Kong code took two: pre/post-market and night quotes
    // are added between the quote and the order book.
    EXPECT_EQ(streamCalls(), (QList<StreamCall>{{"unsubscribeQuote", "qt", hk, tag(), {"hk00700"}},
                                                {"unsubscribeOrderbook", "ob", hk, tag(), {"hk00700"}},
                                                {"subscribeQuote", "qt", us, tag(), {"usAAPL"}},
                                                {"subscribePrePostQuote", "pqt", us, tag(), {"usAAPL"}},
                                                {"subscribeNightQuote", "qt_nt", us, tag(), {"usAAPL"}},
                                                {"subscribeOrderbook", "ob", us, tag(), {"usAAPL"}}}));

    quotes.clearCalls();
    panel->followCode("usAAPL"); // the same code: nothing
    // Restoring the panel's own saved state names the code it already follows, so it must not drop
    // and reopen the streams.
    panel->restoreState(panel->saveState());
    EXPECT_TRUE(streamCalls().isEmpty());

    // Stopping has to give back all four US streams under the id that opened them, and also end
    // the delayed-quote poll.
    panel->stop();
    EXPECT_EQ(streamCalls(), (QList<StreamCall>{{"unsubscribeQuote", "qt", us, tag(), {"usAAPL"}},
                                                {"unsubscribePrePostQuote", "pqt", us, tag(), {"usAAPL"}},
                                                {"unsubscribeNightQuote", "qt_nt", us, tag(), {"usAAPL"}},
                                                {"unsubscribeOrderbook", "ob", us, tag(), {"usAAPL"}}}));
    EXPECT_FALSE(quotePollTimer()->isActive());

    // Not started, or a code the ticket cannot trade: no streams.
    quotes.clearCalls();
    // The code changes while the panel is stopped, then the panel starts on it. The log is read
    // once after both steps, so neither may open a stream.
    panel->followCode("sh600000");
    panel->start();
    EXPECT_TRUE(streamCalls().isEmpty());
}

TEST_F(OrderPanelMarket, QuotePushTable)
{
    // Order type 9 takes its amount from the last price, which makes the amount text a witness of
    // whether a push was applied. The start price 10000 has three decimals, so 10.000 times 100
    // gives 1,000.00.
    panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 9}, {"quantity", "100"}});
    startOn("hk00700", panelQuote("hk00700", 10000));
    const QString suffix = QStringLiteral(" HKD (%1)").arg(IZRLang::tr(60158));
    ASSERT_EQ(view()->amountText(), "1,000.00" + suffix);

    struct Case
    {
        const char *name;
        const char *exdata; // null: no exdata
        // Whether the amount must change. Rows with false matter as much as the others: a push
        // that is wrongly applied fails the comparison too.
        bool applies;
    };
    // A push applies when any entry pairs a quote or book topic with the shown code, in either
    // letter case, or with an empty code list. A missing "codes" key is not an empty list: it
    // applies to nothing, like a list of the wrong type or text that does not parse.
    const Case cases[] = {
        {"qt, empty codes", R"([{"codes":[],"eventSrc":1,"topic":"qt"}])", true},
        {"another code", R"([{"codes":["hk00005"],"eventSrc":1,"topic":"qt"}])", false},
        {"tick topic", R"([{"codes":["hk00700"],"eventSrc":1,"topic":"tk"}])", false},
        {"no exdata", nullptr, false},
        {"not JSON", "qt hk00700", false},
        {"truncated", R"([{"codes":["hk00700"],"topic":"qt")", false},
        {"one object, upper case", R"({"codes":["HK00700"],"topic":"ob"})", true},
        {"second entry of an array", R"([{"codes":["hk00005"],"topic":"qt"},{"codes":["x","hk00700"],"topic":"pqt"}])",
         true},
        {"no codes", R"([{"topic":"qt"}])", false},
        {"codes not a list", R"([{"codes":"hk00700","topic":"qt"}])", false},
        {"code not a text", R"([{"codes":[700],"topic":"deepob_nt"}])", false},
        {"night quote", R"([{"codes":["hk00700"],"topic":"qt_nt"}])", true},
        {"deep book", R"([{"codes":["hk00700"],"topic":"deepob_nt"}])", true},
        {"empty array", "[]", false},
        {"a number", "7", false},
    };
    qint64 price = 10000;
    for (const Case &c : cases) {
        const QString before = view()->amountText();
        // A new price for each row, 10.020 for the first, which moves the amount from 1,000.00 to
        // 1,002.00. If the price repeated, an applied push would look the same as an ignored one.
        price += 20;
        // The push body names only codes and a topic, so the new price has to be in the quote
        // service before the message is sent.
        quotes.setQuote("hk00700", panelQuote("hk00700", price));
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, exdataBody(c.exdata));
        EXPECT_EQ(view()->amountText() != before, c.applies) << c.name << ": " << view()->amountText().toStdString();
        // Catch up for the next row.
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, exdataBody(R"([{"codes":[],"topic":"qt"}])"));
    }
}

TEST_F(OrderPanelMarket, AnUnchangedQuoteRepaintsNothing)
{
    // A market order shows the last price in its amount.
    panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 9}, {"quantity", "100"}});
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100), panelBook("hk00700", 385000, 385400));
    // Lets the work left over from the start finish before the counters are attached; otherwise
    // those first paints would be counted.
    drainPosted();
    QWidget *amount = view()->findChild<QWidget *>(QStringLiteral("zrOrderPanelAmountText"));
    EventCounter paints(amount, QEvent::Paint);
    EventCounter pricePaints(view()->findChild<QWidget *>(QStringLiteral("zrOrderPanelPriceEdit")), QEvent::Paint);

    // Fields the ticket does not show moved: volume, time, a deeper level.
    ZRQuoteTick quote = panelQuote("hk00700", 385200, 3, 100);
    quote.vol = 999;
    quote.qtTime = 100500;
    quotes.setQuote("hk00700", quote);
    ZROrderbook book = panelBook("hk00700", 385000, 385400);
    // The added level copies the best bid, so the book grows deeper while its first level stays as
    // it was.
    book.buyOrders.append(book.buyOrders.first());
    quotes.setOrderbook("hk00700", book);
    ZRFakeQuoteDataService::postPush("qt", {"hk00700"});
    ZRFakeQuoteDataService::postPush("ob", {"hk00700"});
    drainPosted();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(pricePaints.count, 0);

    // The counterpart to the zero counts: a price the amount does show, 385.400 instead of
    // 385.200, turns 38,520 into 38,540 for 100 shares and must paint. It also proves that the
    // paint counter works.
    quote.price = 385400;
    quotes.setQuote("hk00700", quote);
    ZRFakeQuoteDataService::postPush("qt", {"hk00700"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));
}

// The amount lays out the form only when its width changes; it stays
// right-aligned and whole through shorter, longer and same-width texts and
// a new font.
TEST_F(OrderPanelMarket, TheAmountKeepsItsPlaceAsItChanges)
{
    QWidget *amount = view()->findChild<QWidget *>(QStringLiteral("zrOrderPanelAmountText"));
    // The cast gives null if the widget is not a label, which the assertion below catches before
    // the text is read.
    const auto label = [&] { return qobject_cast<QLabel *>(amount); };
    ASSERT_NE(label(), nullptr);
    view()->setAmountText("10,120.000 HKD");
    drainPosted();
    // The right edge under the first text is the reference for all later checks; a shorter or
    // longer amount may move only the left edge.
    const int right = amount->geometry().right();
    // Qt sends LayoutRequest to the parent when a child's size hint changes, so the count is taken
    // on the parent and not on the label.
    EventCounter layouts(amount->parentWidget(), QEvent::LayoutRequest);
    // The font metrics and the text are read anew at every call, so the same check still holds
    // after the font is changed at the end.
    const auto shownWhole = [&] {
        return amount->geometry().right() == right
               && amount->width() >= amount->fontMetrics().horizontalAdvance(label()->text());
    };
    for (const char *text : {"0.00", "10,120.000 HKD", "10,130.000 HKD", "1,234,567.000 HKD"}) {
        view()->setAmountText(QString::fromLatin1(text));
        drainPosted();
        EXPECT_TRUE(shownWhole()) << text;
    }
    // The loop above changed the width on purpose, so its layout requests are dropped before the
    // same-width step is measured.
    layouts.count = 0;
    view()->setAmountText("1,234,568.000 HKD"); // as wide as the last
    drainPosted();
    EXPECT_EQ(layouts.count, 0);
    EXPECT_TRUE(shownWhole());

    QFont larger = amount->font();
    // Works from a font sized in pixels; pixelSize() is -1 for one sized in points.
    larger.setPixelSize(larger.pixelSize() + 3);
    amount->setFont(larger);
    drainPosted();
    EXPECT_TRUE(shownWhole());
}

TEST_F(OrderPanelMarket, TradeMessagesCoalesceIntoOneForcedRefresh)
{
    // Not started: nothing.
    sendTrade(kZRMsg_AccountUpdate);
    EXPECT_FALSE(fundsRefreshTimer()->isActive());

    startOn("hk00700", panelQuote("hk00700", 385200));
    // The start asks for funds by itself; clearing the log leaves only the requests that the
    // messages cause.
    trade.clearCalls();
    EXPECT_EQ(fundsRefreshTimer()->interval(), 500);
    EXPECT_TRUE(fundsRefreshTimer()->isSingleShot());
    for (const ZRMsgId id : {kZRMsg_AccountUpdate, kZRMsg_PositionUpdate, kZRMsg_AccountUpdate}) {
        sendTrade(id);
        ASSERT_TRUE(fundsRefreshTimer()->isActive());
        EXPECT_GT(fundsRefreshTimer()->remainingTime(), 400); // restarted by each
    }
    // Three messages have come in, but nothing may be asked while the timer is still running.
    EXPECT_TRUE(bidAskCalls().isEmpty());
    fire(fundsRefreshTimer());
    drainPosted();
    // The total is one and the uncached count is one, so together they rule out an extra cached
    // request next to the forced one.
    EXPECT_EQ(bidAskCalls().size(), 1);
    EXPECT_EQ(bidAskCalls(false).size(), 1); // forced: not from the cache

    struct Case
    {
        const char *name;
        ZRMsgId id;
        std::optional<uint64_t> p2;
        bool refreshes;
    };
    // Only an order update with p2 equal to 1 is passed over. The same value on an account update
    // still refreshes, and an order update without p2 counts as a reason to refresh.
    const Case cases[] = {
        {"513 tracking change", kZRMsg_OrderUpdate, 1, false},
        {"513 write accepted", kZRMsg_OrderUpdate, 2, true},
        {"513 without p2", kZRMsg_OrderUpdate, std::nullopt, true},
        {"514 with p2 1", kZRMsg_AccountUpdate, 1, true},
        {"516", kZRMsg_PositionUpdate, std::nullopt, true},
    };
    for (const Case &c : cases) {
        // Stopped before each row, so an active timer afterwards can only come from that row's
        // message.
        fundsRefreshTimer()->stop();
        sendTrade(c.id, c.p2);
        EXPECT_EQ(fundsRefreshTimer()->isActive(), c.refreshes) << c.name;
    }

    // Without a code the refresh asks nothing.
    fundsRefreshTimer()->stop();
    panel->clearCode();
    trade.clearCalls();
    sendTrade(kZRMsg_AccountUpdate);
    fire(fundsRefreshTimer());
    EXPECT_TRUE(bidAskCalls().isEmpty());
}

TEST_F(OrderPanelMarket, DelayedQuotesArePolledOneAtATime)
{
    // Held so that the first poll stays unanswered, which is the state in which a second one must
    // not go out.
    quotes.requests().hold({"requestQuote"});
    // The last argument marks the quote as delayed; quotes made without it are taken as real-time
    // and are not polled.
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100, true));
    ASSERT_TRUE(quotePollTimer()->isActive());
    EXPECT_EQ(quotePollTimer()->interval(), 3000);
    EXPECT_FALSE(quotePollTimer()->isSingleShot());

    const auto polls = [this] { return quotes.callsOf("requestQuote"); };
    fire(quotePollTimer());
    // The timer repeats, so it can fire again while a reply is still out. The second firing must
    // add no request, hence the count of one below.
    fire(quotePollTimer());
    ASSERT_EQ(polls().size(), 1);
    EXPECT_EQ(polls().first().codes, QStringList{"hk00700"});
    EXPECT_TRUE(polls().first().param("force").toBool());

    // The reply applies the cache; then the next poll may go.
    quotes.setQuote("hk00700", panelQuote("hk00700", 386000, 3, 100, true));
    ASSERT_TRUE(quotes.requests().release(polls().first().requestId));
    EXPECT_EQ(view()->priceText(), "385.200"); // the seeded price stays
    fire(quotePollTimer());
    EXPECT_EQ(polls().size(), 2);

    // A reply for a code no longer subscribed neither applies nor lets a second poll out.
    const quint64 old = polls().last().requestId;
    quotes.setQuote("hk00005", panelQuote("hk00005", 60000, 3, 400, true));
    panel->followCode("hk00005");
    // The switch frees the way for a poll of the new code although the old one is unanswered, so
    // the count goes from two to three.
    fire(quotePollTimer());
    ASSERT_EQ(polls().size(), 3);
    // The old reply arrives while the hk00005 poll is still out. It must not mark that poll as
    // finished, or the next firing would send a fourth.
    ASSERT_TRUE(quotes.requests().release(old));
    fire(quotePollTimer());
    EXPECT_EQ(polls().size(), 3);

    // A real-time quote is never polled.
    quotes.requests().releaseAll();
    quotes.setQuote("hk00700", panelQuote("hk00700", 385200));
    panel->followCode("hk00700");
    quotes.clearCalls();
    fire(quotePollTimer());
    EXPECT_TRUE(polls().isEmpty());
}

TEST_F(OrderPanelMarket, MarketRecheckOnlyForTheShownSecurity)
{
    startOn("hk00700", panelQuote("hk00700", 385200));
    ASSERT_EQ(marketRefreshTimer()->interval(), 300);
    EXPECT_TRUE(marketRefreshTimer()->isActive()); // the seeded price asks for it
    // The box counts as the shown security with or without its market prefix. Another code or an
    // empty box, as while the user is typing, must ask nothing.
    for (const auto &[box, refreshes] : {std::pair{"00700", true}, std::pair{"00005", false},
                                         std::pair{"hk00700", true}, std::pair{"", false}}) {
        trade.clearCalls();
        view()->setCodeText(QLatin1String(box));
        fire(marketRefreshTimer());
        // This recheck accepts a cached answer, unlike the refresh after a trade message, which
        // forces a new one.
        EXPECT_EQ(bidAskCalls(true).size(), refreshes ? 1 : 0) << box;
        EXPECT_TRUE(bidAskCalls(false).isEmpty()) << box;
    }
}

TEST_F(OrderPanelMarket, LateRepliesChangeNothing)
{
    trade.setBidAskAnswer(panelFunds("1200", "2400", "500"));
    // Held before the start, so the very first request of the panel is already kept waiting.
    trade.requests().hold({"fetchBidAskInfo"});
    startOn("hk00700", panelQuote("hk00700", 385200));
    ASSERT_EQ(trade.requests().pendingIds().size(), 1u);
    const quint64 first = trade.requests().pendingIds().first();

    quotes.setQuote("hk00005", panelQuote("hk00005", 60000));
    panel->followCode("hk00005");
    // The answer for hk00700 arrives while hk00005 is shown. Its figures must not appear under the
    // other code, so the rows keep "--" until the answer to the second request.
    ASSERT_TRUE(trade.requests().release(first));
    EXPECT_EQ(text("zrOrderPanelCashBuyText"), "--");
    EXPECT_EQ(text("zrOrderPanelMaxBuyText"), "--");
    trade.requests().releaseAll();
    EXPECT_EQ(text("zrOrderPanelCashBuyText"), "1,200");

    // After a stop, or after the panel is gone (only a log line).
    trade.requests().hold({"fetchBidAskInfo"});
    panel->followCode("hk00700");
    panel->stop();
    trade.requests().releaseAll();
    EXPECT_EQ(text("zrOrderPanelCashBuyText"), "--");
    // Starting again sends a new request, which is the one left out when the panel is destroyed;
    // the assertion makes sure there is one to answer.
    panel->start();
    ASSERT_FALSE(trade.requests().pendingIds().isEmpty());
    ZRTestLogCapture log;
    // Destroys the panel along with its host. The reply released next may not touch it, and the
    // code in the log line has to come from the callback itself.
    host.reset();
    trade.requests().releaseAll();
    EXPECT_TRUE(log.contains("[order-panel] bidAsk callback dropped: panel destroyed (code=hk00700)")) << log.dump();
}

TEST_F(OrderPanelMarket, CouponTagBelongsToItsAccount)
{
    // The two markets get different types, so the tag checked below also shows which half of the
    // coupon was used.
    ZRNoloadCoupon coupon;
    coupon.hk.noloadType = 1;
    coupon.us.noloadType = 2;
    trade.setNoloadCouponAnswer(coupon);
    trade.requests().hold({"fetchNoloadCoupon"});
    startOn("hk00700", panelQuote("hk00700", 385200));
    const QList<ZRFakeCall> asked = trade.callsOf("fetchNoloadCoupon");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().param("subAccountId").toString(), "S-alice-8821");

    quotes.setQuote("hk00005", panelQuote("hk00005", 60000));
    quotes.setQuote("usAAPL", panelQuote("usAAPL", 189990));
    // The user moved to another account before the reply.
    user.info().accounts = {panelAccount("S-alice-8821", 1, 0), panelAccount("S-bob-0042", 2, 1)};
    trade.requests().answerAtOnce();
    trade.requests().releaseAll();
    // The reply was asked for S-alice-8821 while S-bob-0042 is now current, so it must leave the
    // tag empty.
    EXPECT_TRUE(tagText().isEmpty());

    // The current account's coupon: the tag of the market.
    panel->followCode("hk00005");
    // The account change is picked up when the code is followed, which asks for the coupon again,
    // this time for the new account.
    EXPECT_EQ(trade.callsOf("fetchNoloadCoupon").last().param("subAccountId").toString(), "S-bob-0042");
    EXPECT_EQ(tagText(), IZRLang::tr(60265));
    EXPECT_EQ(text("zrOrderPanelAccountText"), IZRLang::tr(60056) + " (0042)");
    panel->followCode("usAAPL");
    EXPECT_EQ(tagText(), IZRLang::tr(60694));
    // Asked once per account.
    EXPECT_EQ(trade.callsOf("fetchNoloadCoupon").size(), 2);
}

TEST_F(OrderPanelMarket, FirstQuoteSeedsPriceAndQuantity)
{
    struct Case
    {
        const char *name;
        const char *code;
        qint64 price;
        int lot;        // of the quote
        int fundsLot;   // of the bid/ask reply; -1: no reply yet
        const char *seededPrice;
        const char *seededQuantity;
        const char *amount;
    };
    // The price is brought down to a valid step, 385.300 to 385.200, and 500 shares then make
    // 192,600.00. The quantity takes the quote's lot, else the lot of the bid/ask reply, else 100;
    // the US row starts at 1 despite its lot of 100. A price of 0 leaves the box empty but still
    // fills the quantity.
    const Case cases[] = {
        {"quote lot", "hk00700", 385300, 500, 400, "385.200", "500", "192,600.00 HKD"},
        {"bid/ask lot", "hk00700", 385200, 0, 400, "385.200", "400", "154,080.00 HKD"},
        {"no lot yet", "hk00700", 385200, 0, -1, "385.200", "100", "38,520.00 HKD"},
        {"US", "usAAPL", 189990, 100, 400, "189.99", "1", "189.99 USD"},
        {"price 0", "hk00700", 0, 500, 400, "", "500", "0.00 HKD"},
    };
    for (const Case &c : cases) {
        // Seeding happens on a panel's first quote, so every row needs a new panel.
        makePanel();
        trade.clearCalls();
        // Lifts the holds set by the row before; the ones this row needs are set again below.
        trade.requests().answerAtOnce();
        // The coupon comes later: it would apply the quote again first.
        trade.requests().hold({"fetchNoloadCoupon"});
        if (c.fundsLot < 0)
            trade.requests().hold({"fetchBidAskInfo"});
        trade.setBidAskAnswer(panelFunds("1200", "2400", "-300", c.fundsLot));
        startOn(QLatin1String(c.code), panelQuote(QLatin1String(c.code), c.price, 3, c.lot),
                panelBook(QLatin1String(c.code), c.price - 100, c.price + 100));
        EXPECT_EQ(view()->priceText(), QLatin1String(c.seededPrice)) << c.name;
        EXPECT_EQ(view()->quantityText(), QLatin1String(c.seededQuantity)) << c.name;
        EXPECT_EQ(view()->amountText(), QLatin1String(c.amount)) << c.name;
        // The quantity counts as initialized in all rows, even where no lot was known and 100 was
        // filled in.
        EXPECT_EQ(panel->saveState().value("quantityNeedsQuoteInit").toBool(), false) << c.name;
        if (c.price == 0) {
            // Without a price the gateway is not asked.
            EXPECT_TRUE(bidAskCalls().isEmpty()) << c.name;
        } else {
            ASSERT_FALSE(bidAskCalls().isEmpty()) << c.name;
            const ZRFakeCall ask = bidAskCalls().first();
            // Asked before the seeding, at the quote's own price.
            EXPECT_EQ(ask.param("price").toString(), zrScaledPriceText(c.price, 3)) << c.name;
            EXPECT_EQ(ask.param("stockCode").toString(), zrStripMarketPrefix(QLatin1String(c.code))) << c.name;
            EXPECT_EQ(ask.param("applyAccountId").toString(), "S-alice-8821") << c.name;
        }
        // Answers what this row held back, so that no request is carried over into the next one.
        trade.requests().releaseAll();
    }
}

TEST_F(OrderPanelMarket, BidAskPriceUsesTheQuotesRealPower)
{
    // The form has no price: the gateway is asked at the quote's price.
    for (const auto &[scaled, power, price] : {std::tuple{qint64(12345678901), 8, "123.45678"},
                                               std::tuple{qint64(123), -1, "1230"},
                                               std::tuple{qint64(38520), 2, "385.20"}}) {
        makePanel();
        trade.clearCalls();
        // Order type 2 has no price of its own. It is restored before the start, so the first
        // request already goes out with this type.
        panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 2}});
        quotes.setQuote("hk00700", panelQuote("hk00700", scaled, power));
        quotes.setOrderbook("hk00700", panelBook("hk00700", scaled - 1, scaled + 1, power));
        panel->start();
        ASSERT_FALSE(bidAskCalls().isEmpty()) << price;
        EXPECT_EQ(bidAskCalls().first().param("price").toString(), QLatin1String(price));
        EXPECT_EQ(bidAskCalls().first().param("orderType").toInt(), 2);
    }
}

TEST_F(OrderPanelMarket, FundsRowsAndAmountTexts)
{
    trade.requests().hold({"fetchBidAskInfo"});
    trade.setBidAskAnswer(panelFunds("1200", "2400", "-300"));
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    for (const char *name : {"zrOrderPanelCashBuyText", "zrOrderPanelPositionSellText", "zrOrderPanelMaxBuyText"})
        EXPECT_EQ(text(name), "--") << name;
    trade.requests().releaseAll();
    EXPECT_EQ(text("zrOrderPanelCashBuyText"), "1,200");
    // The reply says -300, but a negative sellable quantity is shown as 0.
    EXPECT_EQ(text("zrOrderPanelPositionSellText"), "0");
    EXPECT_EQ(text("zrOrderPanelMaxBuyText"), "2,400");

    // A market or at-auction order is worth the last price.
    for (const int type : {2, 9}) {
        // Starts from the saved state, so the code stays and only type and quantity change. The
        // last price 385.200 times 1000 gives 385,200.00 for both types.
        QJsonObject state = panel->saveState();
        state.insert("orderType", type);
        state.insert("quantity", "1000");
        panel->restoreState(state);
        EXPECT_EQ(view()->amountText(), QStringLiteral("385,200.00 HKD (%1)").arg(IZRLang::tr(60158))) << type;
    }
    // Without a security: a bare zero.
    panel->clearCode();
    EXPECT_EQ(view()->amountText(), "0.00");
}

// What can be bought is that of the price and quantity in the boxes: from a
// change until its own answer the figures read "--", and an answer for the
// price before, late, changes nothing.
TEST_F(OrderPanelMarket, BuyingPowerIsOnlyThatOfThePriceAndQuantityShown)
{
    trade.setBidAskAnswer(panelFunds("1200", "2400", "300"));
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    // Completes the recheck that the seeded price asked for, so the figures are settled before
    // replies are held.
    fire(marketRefreshTimer());
    ASSERT_EQ(text("zrOrderPanelCashBuyText"), "1,200");
    trade.requests().hold({"fetchBidAskInfo"});
    auto *price = view()->findChild<QLineEdit *>(QStringLiteral("zrOrderPanelPriceEdit"));
    auto *quantity = view()->findChild<QLineEdit *>(QStringLiteral("zrOrderPanelQuantityEdit"));
    // Selects all and types over it, so the box goes through the edits a user would make, partial
    // prices included.
    const auto retype = [](QLineEdit *edit, const char *typed) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(typed));
    };
    const auto buyingPower = [this] {
        return QString(text("zrOrderPanelCashBuyText") + u'/' + text("zrOrderPanelMaxBuyText"));
    };

    // The figures must go blank with the edit itself, before the timer has fired and before any
    // new request exists.
    retype(price, "385.4");
    EXPECT_EQ(buyingPower(), "--/--") << "not the last price's";
    EXPECT_EQ(text("zrOrderPanelPositionSellText"), "300") << "what can be sold is no matter of price";
    fire(marketRefreshTimer());
    ASSERT_EQ(trade.requests().pendingIds().size(), 1);
    const quint64 atFirstPrice = trade.requests().pendingIds().first();
    EXPECT_EQ(bidAskCalls().last().param("price").toString(), "385.4");

    // The answer for 385.4 comes once 385.6 is in the box, before 385.6 is asked for.
    retype(price, "385.6");
    // The replies use different figures, 1,200, then 1,100, then 1,000, so a failure shows whose
    // answer reached the rows.
    trade.setBidAskAnswer(panelFunds("1100", "2200", "300"));
    ASSERT_TRUE(trade.requests().release(atFirstPrice));
    EXPECT_EQ(buyingPower(), "--/--");
    fire(marketRefreshTimer());
    ASSERT_EQ(trade.requests().pendingIds().size(), 1);
    EXPECT_EQ(bidAskCalls().last().param("price").toString(), "385.6");
    trade.setBidAskAnswer(panelFunds("1000", "2000", "300"));
    trade.requests().releaseAll();
    EXPECT_EQ(buyingPower(), "1,000/2,000");

    // A quantity alike.
    retype(quantity, "300");
    EXPECT_EQ(buyingPower(), "--/--");
    fire(marketRefreshTimer());
    EXPECT_EQ(bidAskCalls().last().param("quantity").toString(), "300");
    trade.requests().releaseAll();
    EXPECT_EQ(buyingPower(), "1,000/2,000");
}

TEST_F(OrderPanelMarket, RowsFollowTypeAndSession)
{
    struct Case
    {
        const char *code;
        int orderType;
        int timeInForce;
        bool price;
        bool session;
        bool validity;
    };
    // The price row goes away for types 2 and 9. The session row shows for the US code only. The
    // validity row shows for type 9, and for the US limit row once timeInForce is 4 and not 2.
    // Without a code there is neither session nor validity.
    const Case cases[] = {
        {"hk00700", 4, 2, true, false, false}, {"hk00700", 9, 2, false, false, true},
        {"hk00700", 2, 2, false, false, false}, {"usAAPL", 3, 2, true, true, false},
        {"usAAPL", 3, 4, true, true, true},     {"usAAPL", 9, 0, false, true, true},
        {"", 3, 2, true, false, false},
    };
    for (const Case &c : cases) {
        // One panel serves all rows and is never started, so the rows must follow from the
        // restored state alone, whatever the row before left behind.
        panel->restoreState(
            QJsonObject{{"code", c.code}, {"orderType", c.orderType}, {"timeInForce", c.timeInForce}});
        const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.code)).arg(c.orderType).arg(c.timeInForce);
        EXPECT_EQ(rowVisible(view()->priceAnchor()), c.price) << name.toStdString();
        EXPECT_EQ(rowVisible(view()->sessionAnchor()), c.session) << name.toStdString();
        EXPECT_EQ(rowVisible(view()->validityAnchor()), c.validity) << name.toStdString();
        // The validity field stays disabled even in the rows where it is visible.
        EXPECT_FALSE(view()->validityAnchor()->isEnabled());
    }
}

} // namespace
} // namespace zrtest
