/*
 * Runs the order service over a real ZROrderSubmitter whose gateway is a fake, so each test
 * decides when and how a request is answered. A write goes through funds, the write itself, the
 * open orders and the day's orders; the tests answer these in that order. When an answer is lost
 * and neither list shows the write's id, the service keeps the write as unknown and reads the
 * day's orders again on a timer, up to a fixed number of times. Other tests cover the polling
 * interval kept in the settings, tracking and callbacks per owner, and the static order
 * classification, which needs no service.
 */
#include "../Support/ZRFakeOrderGateway.h"
#include "../Support/ZRMessageRecorder.h"

#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"

#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestLogCapture.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr char kKey[] = "trade/order_query_interval_ms";

class TradeOrderService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRMessageDispatch::init();
        IZRConfig::init("");
    }
    void TearDown() override
    {
        // The service goes first: it reads its interval from the config and announces orders
        // through the message dispatch, so both have to outlive it.
        service.reset();
        IZRConfig::unInit();
        IZRMessageDispatch::unInit();
    }

    // The settings file holds exactly this value (none: the key is absent)
    // when the store opens it.
    static void storeInterval(const std::optional<QString> &value)
    {
        // The store is closed while the file is edited behind its back and opened again
        // afterwards. Otherwise it would go on with the value it had already loaded.
        IZRConfig::unInit();
        {
            // The inner scope matters: QSettings writes pending changes when it is destroyed, and
            // that has to happen before init() opens the file.
            QSettings file(QString::fromStdString(IZRConfig::settingsFilePath()), QSettings::IniFormat);
            if (value)
                file.setValue(kKey, *value);
            else
                file.remove(kKey);
        }
        IZRConfig::init("");
    }
    static QString fileInterval()
    {
        // Values set through the store may still be in memory, so they are flushed before the file
        // is read. An absent key reads as an empty string.
        IZRConfig::sync();
        return QSettings(QString::fromStdString(IZRConfig::settingsFilePath()), QSettings::IniFormat)
            .value(kKey)
            .toString();
    }
    // A service whose submitter polls the fake gateway.
    void create()
    {
        // The service takes ownership; the raw pointer is kept only to look at the submitter's
        // interval and dangles once the service is reset.
        auto owned = std::make_unique<ZROrderSubmitter>(&gateway);
        submitter = owned.get();
        service = std::make_unique<ZRTradeOrderService>(std::move(owned), nullptr);
    }

    // A request that passes the submitter's checks with the contexts used below: 200 shares are
    // two lots of 100. clientOrderId stays empty, since a sender takes it from unknownWrites()
    // first. An orderId is given only for a modify.
    static ZROrderRequest hkBuy(const char *price = "10.02", const char *orderId = "")
    {
        ZROrderRequest request;
        request.stockCode = "00700";
        request.marketCode = "hk";
        request.currency = "HKD";
        request.orderType = 3;
        request.direction = 1;
        request.price = price;
        request.quantity = "200";
        request.orderId = orderId;
        return request;
    }
    // requestId is what ties a listed order to a write: it is compared with the clientOrderId the
    // write was sent with. The orderId plays no part in that match.
    static ZROrder orderOf(const std::string &requestId, int status, const char *orderId = "8800000000000000555")
    {
        ZROrder o;
        o.orderId = orderId;
        o.orderStatus = status;
        o.requestId = requestId;
        o.price = "10.02";
        o.quantity = "200";
        return o;
    }
    // Writes `request` (a modify of `modified` when given) and loses its
    // answer; the open orders and the day's orders read after it list
    // nothing. Its id, and the result handed over.
    std::string writeUnknown(ZROrderRequest request, std::optional<ZROrderSubmitResult> &result,
                             const std::optional<ZROrder> &modified = std::nullopt)
    {
        // The id has to be in the request before it is sent, because the orders read later can be
        // matched to this write by nothing else.
        request.clientOrderId = service->unknownWrites().clientOrderIdFor(0, request);
        ZROrderMarketContext market;
        market.hasQuote = true;
        market.marketCode = "hk";
        market.spreadCode = 1;
        market.lotSize = 100;
        const auto done = [&result](const ZROrderSubmitResult &r) { result = r; };
        if (modified)
            service->modify(*modified, request, market, true, done);
        else
            service->submit(request, market, true, done);
        ZROrderFundsContext funds;
        funds.available = true;
        funds.maxBuy = funds.maxBuyCash = "100000";
        funds.maxSell = "1000";
        funds.lot = 100;
        // The funds answer lets the submitter go on to the write. The maximum of 100000 is far
        // above the 200 wanted, so funds do not block it.
        gateway.answerFunds(true, funds);
        EXPECT_EQ(gateway.writes.size(), 1u);
        gateway.answerWrite(false, ZROrderReceiptMapper::makeResultUnknown(false, false));
        // With no open order listing the id, the outcome stays open and the day's orders are
        // needed as well.
        gateway.answerPoll(true, {});
        EXPECT_EQ(gateway.dayReads.size(), 1u) << "the day's orders are read before the answer is told";
        // A failed EXPECT does not end the function, so the read is answered only if there is one.
        if (!gateway.dayReads.empty())
            gateway.answerDayRead(true, {});
        return request.clientOrderId;
    }
    // Turns the event loop for up to 20 seconds so that the service's timer can fire; it returns
    // at once when a read is already pending.
    bool waitForDayRead() { return QTest::qWaitFor([this] { return !gateway.dayReads.empty(); }, 20000); }

    // Declared before the service so that it is destroyed after it: the submitter keeps a plain
    // pointer to this gateway.
    ZRFakeOrderGateway gateway;
    ZROrderSubmitter *submitter = nullptr;
    std::unique_ptr<ZRTradeOrderService> service;
};

TEST_F(TradeOrderService, AMissingOrNonPositiveIntervalBecomesTheDefaultAndIsWrittenBack)
{
    struct Case
    {
        const char *name;
        // nullopt removes the key from the file, which is a different case from a stored text that
        // is no number.
        std::optional<QString> stored;
        int used;
        QString written;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 10000, "10000"},
        {"zero", QString("0"), 10000, "10000"},
        {"negative", QString("-5"), 10000, "10000"},
        {"not a number", QString("soon"), 10000, "10000"},
        {"2500", QString("2500"), 2500, "2500"},
        // Cut to 32 bits it would read 1 ms; the timer's longest interval instead.
        {"beyond 32 bits", QString("4294967297"), 2147483647, "2147483647"},
    };
    for (const Case &c : cases) {
        // The previous case's service has to be gone before storeInterval() closes the config.
        service.reset();
        storeInterval(c.stored);
        // The capture has to be running before create(), since the line it looks for is written by
        // the constructor.
        ZRTestLogCapture log;
        create();
        EXPECT_EQ(submitter->trackingIntervalMs(), c.used) << c.name;
        EXPECT_EQ(fileInterval(), c.written) << c.name;
        EXPECT_TRUE(log.contains("[order] ZRTradeOrderService constructed: singleton registered, query interval="
                                 + std::to_string(c.used) + "ms"))
            << c.name << "\n" << log.dump();
    }
}

TEST_F(TradeOrderService, AChangedIntervalWaitsForTheNextFirstOwner)
{
    storeInterval(QString("2500"));
    create();
    // Only the addresses of these variables matter: an owner is known by its pointer.
    int a = 0, b = 0, c = 0;
    service->acquireTracking(&a);
    EXPECT_TRUE(service->isTracking());
    EXPECT_EQ(gateway.pollCount, 1) << "the first owner polls at once";
    EXPECT_EQ(submitter->trackingIntervalMs(), 2500);

    // The setting is read only when tracking goes from no owner to one. Owner b joins a run that a
    // started, so 2500 stays in use although 4000 is already stored.
    IZRConfig::setInt("trade", "order_query_interval_ms", 4000);
    service->acquireTracking(&b);
    EXPECT_EQ(submitter->trackingIntervalMs(), 2500) << "a running run keeps its interval";
    // Tracking ends with the last owner: b still holds it after a has let go.
    service->releaseTracking(&a);
    EXPECT_TRUE(service->isTracking());
    service->releaseTracking(&b);
    EXPECT_FALSE(service->isTracking());

    // A null owner changes nothing and reads nothing.
    service->acquireTracking(nullptr);
    // Had null counted as an owner, tracking would be on and the interval would have become 4000.
    EXPECT_FALSE(service->isTracking());
    EXPECT_EQ(submitter->trackingIntervalMs(), 2500);

    // c is the first owner after a pause, so the 4000 stored earlier takes effect now.
    service->acquireTracking(&c);
    EXPECT_EQ(submitter->trackingIntervalMs(), 4000);

    // An explicit interval lasts until tracking starts again from no owner.
    service->setTrackingIntervalMs(1200);
    EXPECT_EQ(submitter->trackingIntervalMs(), 1200);
    service->releaseAllTracking();
    EXPECT_FALSE(service->isTracking());
    // Stopping does not bring the stored value back; the 1200 stays until the next first owner,
    // here a, loads 4000 over it.
    EXPECT_EQ(submitter->trackingIntervalMs(), 1200);
    service->acquireTracking(&a);
    EXPECT_EQ(submitter->trackingIntervalMs(), 4000);
    EXPECT_EQ(fileInterval(), "4000") << "acquiring writes nothing back";
}

TEST_F(TradeOrderService, TheInstanceLivesWithTheService)
{
    ZRTestLogCapture log;
    create();
    // The constructor registers the service and the destructor clears the entry, so a later
    // instance() gives null and not a pointer to a destroyed object.
    EXPECT_EQ(IZRTradeOrderService::instance(), service.get());
    service.reset();
    EXPECT_EQ(IZRTradeOrderService::instance(), nullptr);
    EXPECT_TRUE(log.contains("[order] ZRTradeOrderService destroying: submitter reset + singleton cleared"));
}

TEST_F(TradeOrderService, OperationsReachTheSubmitter)
{
    create();
    ZROrder order;
    // The order is still empty here; each of the three checks needs an order id before anything
    // else about the order can count.
    EXPECT_FALSE(service->canCancelOrder(order)) << "no id";
    EXPECT_FALSE(service->canModifyStatus(order)) << "no id";
    EXPECT_FALSE(service->canModifyOrder(order)) << "no id";
    order.orderId = "9007199254740993";
    order.orderStatus = 20;
    order.marketCode = "hk";
    order.stockCode = "00700";
    order.orderType = 3;
    EXPECT_TRUE(service->canCancelOrder(order));
    EXPECT_TRUE(service->canModifyStatus(order));
    EXPECT_TRUE(service->canModifyOrder(order));
    // Only the market changes, which separates the two checks: canModifyOrder() looks at the
    // market too, while canModifyStatus() still accepts the order.
    order.marketCode = "sg";
    EXPECT_FALSE(service->canModifyOrder(order)) << "a market the system cannot trade";
    EXPECT_TRUE(service->canModifyStatus(order));

    std::optional<bool> snapshot;
    // The query is passed on with its id and left unanswered, so the callback must not have run
    // yet.
    service->queryOrderSnapshot("42", [&](bool ok, const ZROrder &) { snapshot = ok; });
    ASSERT_EQ(gateway.snapshots.size(), 1u);
    EXPECT_EQ(gateway.snapshots.front().first, "42");
    EXPECT_FALSE(snapshot.has_value());
}

TEST_F(TradeOrderService, OrderChangedCallbacksArePerOwner)
{
    create();
    int first = 0;
    int second = 0;
    std::vector<std::string> heard;
    // Each entry names the listener and the order, so one list shows who heard what. It is
    // captured by reference and has to outlive the callbacks.
    const auto listen = [&heard](const char *who) {
        return [&heard, who](EnZROrderEvent, const ZROrder &order, EnZROrderStatus) {
            heard.push_back(std::string(who) + ":" + order.orderId);
        };
    };
    service->setOrderChangedCallback(&first, listen("first"));
    service->setOrderChangedCallback(&second, listen("second"));
    service->acquireTracking(&first);
    service->pollNow();
    ZROrder order;
    order.orderId = "7";
    order.orderStatus = 20;
    // An empty list comes first, so that order 7 in the next answer is a change and has to be
    // reported.
    gateway.answerPoll(true, {});
    service->pollNow();
    gateway.answerPoll(true, {order});
    // Sorted so that the check does not depend on which owner is called first.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"first:7", "second:7"})) << "a second list replaces nobody";

    // Clearing one owner's callback leaves the other's.
    heard.clear();
    service->setOrderChangedCallback(&first, {});
    // A new status, 20 to 60, gives the next poll something to report; an unchanged order would
    // not show whether the second callback still works.
    order.orderStatus = 60;
    service->pollNow();
    gateway.answerPoll(true, {order});
    EXPECT_EQ(heard, (std::vector<std::string>{"second:7"}));

    heard.clear();
    service->setOrderChangedCallback(&second, {});
    service->pollNow();
    // Order 7 disappears from the list while no callback is left to hear about it.
    gateway.answerPoll(true, {});
    EXPECT_TRUE(heard.empty());
    service->releaseTracking(&first);
}

TEST_F(TradeOrderService, WithoutASubmitterEveryOperationDegrades)
{
    service = std::make_unique<ZRTradeOrderService>(nullptr, nullptr);
    EXPECT_EQ(IZRTradeOrderService::instance(), service.get());
    ZROrder order;
    // The same kind of order passes all three checks in OperationsReachTheSubmitter, so the
    // refusals below come from the missing submitter and not from the order.
    order.orderId = "1";
    order.orderStatus = 20;
    order.marketCode = "hk";
    order.stockCode = "00700";
    order.orderType = 3;
    ZROrderRequest request;
    request.marketCode = "sg"; // the submitter would refuse it with a block

    // Every callback handed over is released (destroyed) without a call.
    auto token = std::make_shared<int>(0);
    int calls = 0;
    const auto released = [&](const char *name) {
        // Each callback holds a copy of the token, so a count of 1 means that only the local one
        // is left and the callback has been destroyed, not stored.
        EXPECT_EQ(token.use_count(), 1) << name;
        EXPECT_EQ(calls, 0) << name;
    };
    service->prepare(request, {}, [token, &calls](const ZROrderPrepareResult &) { ++calls; });
    released("prepare");
    service->submit(request, {}, true, [token, &calls](const ZROrderSubmitResult &) { ++calls; });
    released("submit");
    service->modify(order, request, {}, true, [token, &calls](const ZROrderSubmitResult &) { ++calls; });
    released("modify");
    int owner = 0;
    service->setOrderChangedCallback(&owner,
                                     [token, &calls](EnZROrderEvent, const ZROrder &, EnZROrderStatus) { ++calls; });
    released("order-changed callback");

    // A cancel answers once, failed, so a caller waiting on it is released.
    std::vector<ZROrderSubmitResult> cancels;
    service->cancel(order, [&cancels](const ZROrderSubmitResult &result) { cancels.push_back(result); });
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels.front().status, EnZROrderSubmitStatus::Failed);
    EXPECT_EQ(cancels.front().orderId, "1");

    // A submitter would have added an item for the market "sg"; the empty list shows that nothing
    // was checked.
    EXPECT_TRUE(service->validate(request, {}, {}).items.empty());
    EXPECT_FALSE(service->canModifyOrder(order));
    EXPECT_FALSE(service->canModifyStatus(order));
    EXPECT_FALSE(service->canCancelOrder(order));
    // An owner is not enough to turn tracking on when there is nothing to poll with. The calls
    // that follow only have to return.
    service->acquireTracking(&owner);
    EXPECT_FALSE(service->isTracking());
    service->pollNow();
    service->releaseTracking(&owner);
    service->releaseAllTracking();
    service->setTrackingIntervalMs(2000);
    service->setFundsHint({});
    EXPECT_EQ(service->trackedOrderText("1"), "");

    std::optional<bool> snapshot;
    // Starts as "unset" so that the empty id checked below must have come from the callback, which
    // is handed an empty order.
    std::string id = "unset";
    service->queryOrderSnapshot("1", [&](bool ok, const ZROrder &o) {
        snapshot = ok;
        id = o.orderId;
    });
    EXPECT_EQ(snapshot, std::optional<bool>(false)) << "answered at once";
    EXPECT_EQ(id, "");
}

// A write whose answer was lost is decided by the open orders the
// submitter reads: listed with the write's id by the read after the lost
// answer, it is handed over as placed; listed only by a later poll, it was
// reported unknown and is announced placed then (513, p2 4). Until then the
// same order keeps the write's id.
TEST_F(TradeOrderService, AWriteOfUnknownOutcomeIsDecidedByTheOrdersListingItsId)
{
    create();
    // The recorder has to exist before the announcement goes out, or the message would be missed.
    ZRMessageRecorder messages({kZRMsg_OrderUpdate});
    const auto placedBy = [](const std::string &requestId) { return orderOf(requestId, 20); };
    // Goes as far as the lost answer, like writeUnknown(), but leaves both order reads pending so
    // that the test can answer each one and look in between.
    const auto send = [this](std::optional<ZROrderSubmitResult> &result) {
        ZROrderRequest request = hkBuy("10.02");
        request.clientOrderId = service->unknownWrites().clientOrderIdFor(0, request);
        ZROrderMarketContext market;
        market.hasQuote = true;
        market.marketCode = "hk";
        market.spreadCode = 1;
        market.lotSize = 100;
        service->submit(request, market, true, [&result](const ZROrderSubmitResult &r) { result = r; });
        ZROrderFundsContext funds;
        funds.available = true;
        funds.maxBuy = funds.maxBuyCash = "100000";
        funds.lot = 100;
        gateway.answerFunds(true, funds);
        EXPECT_EQ(gateway.writes.size(), 1u);
        gateway.answerWrite(false, ZROrderReceiptMapper::makeResultUnknown(false, false));
        return request.clientOrderId;
    };

    std::optional<ZROrderSubmitResult> first;
    const std::string firstId = send(first);
    EXPECT_FALSE(first.has_value()) << "the open orders are read first";
    // The order with request id "1" belongs to some other write and must not settle this one; only
    // the second order carries the id.
    gateway.answerPoll(true, {placedBy("1"), placedBy(firstId)});
    EXPECT_FALSE(first.has_value()) << "the day's orders are read too";
    gateway.answerDayRead(true, {});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->status, EnZROrderSubmitStatus::Submitted);
    // The write's own answer never gave an order id, so this one was taken from the listed order.
    EXPECT_EQ(first->orderId, "8800000000000000555");
    EXPECT_FALSE(service->unknownWrites().holdsWritesOf(0));

    std::optional<ZROrderSubmitResult> second;
    const std::string secondId = send(second);
    // Neither list shows the id, so the caller is told ResultUnknown and the write is kept for
    // later reads.
    gateway.answerPoll(true, {});
    gateway.answerDayRead(true, {});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, EnZROrderSubmitStatus::ResultUnknown);
    EXPECT_TRUE(service->unknownWrites().holdsWritesOf(0));
    // "10.020" and "10.02" are the same price, so this counts as the same order and gets the id
    // already used. Sending it again would then not look like a second order.
    EXPECT_EQ(service->unknownWrites().clientOrderIdFor(0, hkBuy("10.020")), secondId);
    int owner = 0;
    // The first owner causes a poll at once, and the next line answers that poll.
    service->acquireTracking(&owner);
    gateway.answerPoll(true, {placedBy(secondId)});
    ASSERT_TRUE(messages.flush());
    bool announced = false;
    // Other order updates may have been recorded too, so the announcement is searched for: exparam
    // carries the write's id and exdata the order's id.
    for (const auto &m : messages.of(kZRMsg_OrderUpdate))
        announced = announced
                    || (m.body && m.body->p2() == ZRUnknownOrderWrites::kOrderUpdateUnknownWritePlaced
                        && m.body->exparam() == secondId && m.body->exdata() == "8800000000000000555");
    EXPECT_TRUE(announced);
    EXPECT_FALSE(service->unknownWrites().holdsWritesOf(0));
    service->releaseTracking(&owner);
}

// An order that filled, was cancelled or refused before any read is in no
// open list: the day's orders read a few seconds after the lost answer decide
// the write, whatever the order's status, and the same order is then a new one.
TEST_F(TradeOrderService, TheDaysOrdersDecideAWriteWhateverItsOrdersStatus)
{
    create();
    for (const int status : {50, 70, 90}) {
        SCOPED_TRACE(status);
        // A new recorder for each status, so an announcement from an earlier pass cannot satisfy
        // this one.
        ZRMessageRecorder messages({kZRMsg_OrderUpdate});
        std::optional<ZROrderSubmitResult> result;
        const std::string id = writeUnknown(hkBuy(), result);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, EnZROrderSubmitStatus::ResultUnknown);
        ASSERT_TRUE(service->unknownWrites().holdsUndecidedWrites(0));
        ASSERT_TRUE(waitForDayRead()) << "read again a few seconds later";
        // The first order has a final status but another request id. Only the second settles the
        // write, so it is the id that decides and not the status.
        gateway.answerDayRead(true, {orderOf("1", 50, "8800000000000000001"), orderOf(id, status)});
        EXPECT_FALSE(service->unknownWrites().holdsWritesOf(0));
        // The opposite of an undecided write, whose id is reused: once decided, an equal request
        // counts as a new order and must not carry the old id.
        EXPECT_NE(service->unknownWrites().clientOrderIdFor(0, hkBuy()), id) << "wanted again, a new order";
        ASSERT_TRUE(messages.flush());
        const auto told = messages.of(kZRMsg_OrderUpdate);
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&id](const ZRMessageRecorder::Message &m) {
            return m.body && m.body->p2() == ZRUnknownOrderWrites::kOrderUpdateUnknownWritePlaced
                   && m.body->exparam() == id;
        }));
    }
    // Longer than one interval, so a timer that was still running would have caused a read by now.
    QTest::qWait(ZRTradeOrderService::kDecideIntervalMs + 500);
    EXPECT_TRUE(gateway.dayReads.empty()) << "decided: no more reads";
}

// The reads after a lost answer are bounded; an answer that comes after a
// logout or the service's end decides nothing; a trade push reads at once
// while a write waits to be decided, and only then; a cancellation's verdict
// decides the order's kept modifies.
TEST_F(TradeOrderService, ReadsToDecideAreBoundedAndStaleAnswersChangeNothing)
{
    create();
    std::optional<ZROrderSubmitResult> result;
    const std::string id = writeUnknown(hkBuy(), result);
    // writeUnknown() has already answered the read made before the result was told; the ones
    // counted here are the timed reads after it.
    for (int i = 0; i < ZRTradeOrderService::kDecideReads; ++i) {
        ASSERT_TRUE(waitForDayRead()) << i;
        gateway.answerDayRead(true, {});
    }
    QTest::qWait(ZRTradeOrderService::kDecideIntervalMs + 500);
    EXPECT_TRUE(gateway.dayReads.empty()) << "bounded";

    // pollNow() still gets a read after the timed ones are used up, so the bound limits only the
    // timer.
    service->pollNow();
    ASSERT_TRUE(waitForDayRead()) << "a trade push reads at once";
    // The read is already under way when tracking is released. Its answer lists the write's id and
    // would settle it, but it is dropped because it was asked for before.
    service->releaseAllTracking();
    gateway.answerDayRead(true, {orderOf(id, 50)});
    EXPECT_TRUE(service->unknownWrites().holdsUndecidedWrites(0)) << "read before the logout";

    service->pollNow();
    ASSERT_TRUE(waitForDayRead());
    // The same answer to a read started afterwards does settle the write, so it was the timing
    // that made the earlier one void.
    gateway.answerDayRead(true, {orderOf(id, 50)});
    EXPECT_FALSE(service->unknownWrites().holdsWritesOf(0));
    service->pollNow();
    // Gives a read that might have been put off to the event loop the chance to show up before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(gateway.dayReads.empty()) << "nothing to decide: no read";

    ZROrder working = orderOf("", 20, "77");
    working.marketCode = "hk";
    working.stockCode = "00700";
    working.direction = 1;
    working.orderType = 3;
    std::optional<ZROrderSubmitResult> modified;
    // A modify of order 77 to 10.04 loses its answer, so it is kept under an id of its own while
    // the order itself has no request id.
    writeUnknown(hkBuy("10.04", "77"), modified, working);
    ASSERT_TRUE(service->unknownWrites().holdsWritesOf(0));
    std::optional<ZROrderSubmitResult> cancelled;
    service->cancel(working, [&cancelled](const ZROrderSubmitResult &r) { cancelled = r; });
    ASSERT_EQ(gateway.writes.size(), 1u);
    // The cancellation names order 77, the order the kept modify was meant for, so its answer
    // settles that modify without any order list.
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "77", "ok"));
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(service->unknownWrites().holdsWritesOf(0)) << "its cancellation answered";

    writeUnknown(hkBuy("10.06"), result);
    ASSERT_TRUE(waitForDayRead());
    // The gateway still holds the callback of the pending read, so an answer now reaches code
    // whose service has been destroyed and which must not touch it.
    service.reset();
    gateway.answerDayRead(true, {}); // after the service's end: nothing happens
}

TEST(TradeOrderClassification, StatusCategoriesAndFilters)
{
    struct Case
    {
        int status;
        EnZRSecurityOrderStatusCategory category;
    };
    using C = EnZRSecurityOrderStatusCategory;
    // The codes do not fall into ranges: 10 and 40 share a category, while 11 and 30 go with 90. A
    // code outside the table, such as 0 or 999, gives None.
    const Case cases[] = {
        {20, C::Category1}, {21, C::Category1}, {22, C::Category1}, {23, C::Category1}, {10, C::Category2},
        {40, C::Category2}, {60, C::Category3}, {50, C::Category4}, {80, C::Category5}, {70, C::Category6},
        {71, C::Category6}, {90, C::Category7}, {91, C::Category7}, {92, C::Category7}, {11, C::Category7},
        {30, C::Category7}, {100, C::Category8}, {101, C::Category8}, {0, C::None},     {999, C::None},
    };
    for (const Case &c : cases) {
        ZROrder o;
        o.orderStatus = c.status;
        EXPECT_EQ(IZRTradeOrderService::securityOrderStatusCategory(o), c.category) << c.status;
    }

    struct Filter
    {
        int isOpenOrder;
        int status;
        int filter;
        bool matches;
    };
    // The flag and the status disagree in most rows to show which one a filter follows. For {1,
    // 50} and {0, 20}, filter 0 takes both, filter 1 sides with the flag and filter 2 with the
    // status. The rows with 3 and -1 match nothing.
    const Filter filters[] = {
        {0, 20, 0, true}, {1, 50, 0, true},  {1, 50, 1, true},  {0, 20, 1, false},
        {0, 20, 2, true}, {1, 50, 2, false}, {1, 20, 3, false}, {0, 50, -1, false},
    };
    for (const Filter &f : filters) {
        ZROrder o;
        o.isOpenOrder = f.isOpenOrder;
        o.orderStatus = f.status;
        EXPECT_EQ(IZRTradeOrderService::matchesSecurityOrderFilter(o, EnZRSecurityOrderFilter(f.filter)), f.matches)
            << f.isOpenOrder << " " << f.status << " " << f.filter;
    }
}

TEST(TradeOrderClassification, OpenByFlagOrStatusWithDisagreementsLogged)
{
    struct Case
    {
        int isOpenOrder;
        int status;
        bool open;
        bool logged;
    };
    // An order is open when either the flag or the status says so. {1, 50} is open by its flag,
    // {0, 20} and {0, 60} by their status, and these three disagreements are logged; {1, 20} and
    // {0, 50} agree and log nothing.
    const Case cases[] = {
        {1, 50, true, true}, {0, 20, true, true}, {1, 20, true, false}, {0, 50, false, false}, {0, 60, true, true},
    };
    for (const Case &c : cases) {
        // One capture per case, so a line logged for an earlier row is not counted here.
        ZRTestLogCapture log;
        ZROrder o;
        o.orderId = "77";
        o.isOpenOrder = c.isOpenOrder;
        o.orderStatus = c.status;
        EXPECT_EQ(IZRTradeOrderService::isOpenOrder(o), c.open) << c.status;
        // The text can end in "open=true" for every row because a disagreement means that one side
        // said open. For the rows that agree, the line must be absent.
        const std::string line = "[order-status] isOpen mismatch: id=77, isOpenOrder=" + std::to_string(c.isOpenOrder)
                                 + ", status=" + std::to_string(c.status) + " -> open=true";
        EXPECT_EQ(log.contains(line), c.logged) << log.dump();
    }
}

} // namespace
