#include "ZRCashFlowTestSupport.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using zrtest::CashFlowRow;
using zrtest::cashFlowReply;

namespace {

// Despite its name this is the fixture; ZRCashFlowStore is the class under test. Cases that watch
// the request itself hold the service and do the steps of load() by hand.
class CashFlowStore : public zrtest::CashFlowStoreTest
{
protected:
    // A view attached and its first load answered with the reply.
    void load(const ZRCashFlowResult &reply)
    {
        // The answer has to be in place before refresh(), because the reply is delivered inside
        // that call. The cases' call counts include this one request.
        service.setCashFlowAnswer(reply);
        // Attaching comes first: with no view attached refresh() logs a skip and sends nothing.
        store().attach();
        store().refresh();
    }
    static QStringList codesOf(const QList<ZRCashFlowItem> &rows)
    {
        QStringList codes;
        for (const ZRCashFlowItem &row : rows)
            codes << QString::fromStdString(row.stockCode);
        return codes;
    }
};

} // namespace

TEST_F(CashFlowStore, WithoutAViewNothingIsAsked)
{
    ZRTestLogCapture log;
    QSignalSpy changed(&store(), &ZRCashFlowStore::changed);
    store().refresh();
    zrtest::sendMessage(kZRMsg_TradePush);
    // The push is dropped on arrival: it does not even start the timer, so no request can follow
    // later.
    EXPECT_FALSE(ZRCashFlowStorePeer::refreshTimer(store())->isActive());
    EXPECT_TRUE(service.calls().isEmpty());
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kIdle);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(log.contains("[cash-flow-store] skip fetch: no view attached"));

    store().detach(); // below zero stays zero
    store().attach();
    // Had the extra detach() taken the count to -1, this attach() would give 0 and the store would
    // ignore the view.
    EXPECT_EQ(ZRCashFlowStorePeer::attachedViews(store()), 1);
    store().detach();
    zrtest::sendMessage(kZRMsg_TradePush);
    EXPECT_FALSE(ZRCashFlowStorePeer::refreshTimer(store())->isActive());
}

TEST_F(CashFlowStore, OneRequestSince2012WithoutServerFilters)
{
    service.requests().hold();
    QSignalSpy changed(&store(), &ZRCashFlowStore::changed);
    store().attach();
    store().refresh();
    ASSERT_EQ(cashFlowCalls().size(), 1);
    const ZRFakeCall call = cashFlowCalls().first();
    EXPECT_EQ(call.param("fromDate").toString(), QStringLiteral("2012-01-01"));
    EXPECT_EQ(call.param("toDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    // Zero and empty mean no filter here: the whole range is requested and the store narrows the
    // rows itself, so later filter changes inside that range need no request.
    for (const char *zero : {"flowType", "direction", "subFlowType"})
        EXPECT_EQ(call.param(QLatin1String(zero)).toInt(), 0) << zero;
    for (const char *empty : {"groupBy", "sortBy", "currency", "stockCode", "marketCode"})
        EXPECT_TRUE(call.param(QLatin1String(empty)).toString().isEmpty()) << empty;
    EXPECT_FALSE(call.param("useCache").toBool());
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kLoading);
    // One signal for the change to loading; the answer adds the second, for rows and state
    // together.
    EXPECT_EQ(changed.count(), 1);

    // The answer: every group's rows in order, an empty currency from its group.
    service.setCashFlowAnswer(cashFlowReply({{"HKD", {CashFlowRow{"", "1", "2024-05-06", 10, "00700"},
                                                      CashFlowRow{"USD", "2", "2024-05-06", 10, "AAPL"}}},
                                             {"CNH", {CashFlowRow{"CNH", "3", "2024-05-05", 10, "600519"}}}}));
    // A held request takes its answer on release, so the one set after sending is the one
    // delivered.
    service.requests().releaseAll();
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kLoaded);
    EXPECT_EQ(codesOf(store().rows()), QStringList({"00700", "AAPL", "600519"}));
    EXPECT_EQ(store().rows().first().currency, "HKD");
    EXPECT_EQ(changed.count(), 2);

    // A failure keeps the rows.
    service.requests().setFailing(zrtest::kCashFlowFetch);
    store().refresh();
    service.requests().releaseAll();
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kFailed);
    EXPECT_EQ(store().rows().size(), 3);
}

TEST_F(CashFlowStore, AServiceThatIsNotReadyMakesTheStoreIdle)
{
    load(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1"}}}}));
    ASSERT_EQ(store().loadState(), ZRCashFlowLoadState::kLoaded);
    // From here the store turns idle without sending: the call count below stays at the one from
    // load(), and the loaded row stays too.
    service.setReady(false);
    QSignalSpy changed(&store(), &ZRCashFlowStore::changed);
    store().refresh();
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kIdle);
    EXPECT_EQ(store().rows().size(), 1);
    EXPECT_EQ(changed.count(), 1);
    store().refresh();
    EXPECT_EQ(changed.count(), 1) << "already idle";
    EXPECT_EQ(cashFlowCalls().size(), 1);
}

TEST(CashFlowRowTest, FiltersOfEveryKind)
{
    const QDate day(2024, 5, 6);
    struct Case
    {
        const char *name;
        ZRCashFlowItem row;
        std::function<void(ZRCashFlowFilters &)> filter;
        bool passes;
    };
    const auto with = [](std::function<void(ZRCashFlowFilters &)> f) { return f; };
    // A filter's flow type covers a set of row types and is not compared directly: 100 keeps 10
    // but drops 1, and 250 drops even a row whose own type is 250. Direction goes by the sign in
    // the trimmed amount text, so -0.00 is money out although its value is zero, and an empty
    // amount is money in. A date that cannot be read to the day passes any range. The keyword is
    // trimmed, ignores letter case and is looked for in code, name and symbol.
    const Case cases[] = {
        {"no filter", CashFlowRow{"HKD", "1"}, with([](ZRCashFlowFilters &) {}), true},
        {"currency, letter case ignored", CashFlowRow{"HKD", "1"},
         with([](ZRCashFlowFilters &f) { f.currency = "hkd"; }), true},
        {"padded currency", CashFlowRow{" eur ", "1"}, with([](ZRCashFlowFilters &f) { f.currency = "EUR"; }), true},
        {"other currency", CashFlowRow{"USD", "1"}, with([](ZRCashFlowFilters &f) { f.currency = "HKD"; }), false},
        {"type 100 keeps row type 10", CashFlowRow{"HKD", "1", "2024-05-06", 10},
         with([](ZRCashFlowFilters &f) { f.flowType = 100; }), true},
        {"type 100 drops row type 1", CashFlowRow{"HKD", "1", "2024-05-06", 1},
         with([](ZRCashFlowFilters &f) { f.flowType = 100; }), false},
        {"type 900 keeps row type 1", CashFlowRow{"HKD", "1", "2024-05-06", 1},
         with([](ZRCashFlowFilters &f) { f.flowType = 900; }), true},
        {"type 240 keeps row type 31", CashFlowRow{"HKD", "1", "2024-05-06", 31},
         with([](ZRCashFlowFilters &f) { f.flowType = 240; }), true},
        {"type 250 keeps nothing", CashFlowRow{"HKD", "1", "2024-05-06", 250},
         with([](ZRCashFlowFilters &f) { f.flowType = 250; }), false},
        {"-0.00 is money out", CashFlowRow{"HKD", "-0.00"}, with([](ZRCashFlowFilters &f) { f.direction = 2; }),
         true},
        {"-0.00 is not money in", CashFlowRow{"HKD", "-0.00"},
         with([](ZRCashFlowFilters &f) { f.direction = 1; }), false},
        {"empty amount is money in", CashFlowRow{"HKD", ""}, with([](ZRCashFlowFilters &f) { f.direction = 1; }),
         true},
        {"a padded minus is money out", CashFlowRow{"HKD", " -20"},
         with([](ZRCashFlowFilters &f) { f.direction = 2; }), true},
        {"an unknown direction keeps money in", CashFlowRow{"HKD", "5"},
         with([](ZRCashFlowFilters &f) { f.direction = 7; }), true},
        {"keyword in the code", CashFlowRow{"HKD", "1", "2024-05-06", 10, "00700"},
         with([](ZRCashFlowFilters &f) { f.keyword = " 007 "; }), true},
        {"keyword in the name, case ignored", CashFlowRow{"USD", "1", "2024-05-06", 10, "AAPL", "Apple Inc"},
         with([](ZRCashFlowFilters &f) { f.keyword = "apple"; }), true},
        {"keyword in the symbol", CashFlowRow{"USD", "1", "2024-05-06", 10, "", "", "US", "AAPL.US"},
         with([](ZRCashFlowFilters &f) { f.keyword = ".us"; }), true},
        {"Chinese keyword", CashFlowRow{"HKD", "1", "2024-05-06", 10, "00700", "腾讯控股"},
         with([](ZRCashFlowFilters &f) { f.keyword = "腾讯"; }), true},
        {"keyword without a security", CashFlowRow{"HKD", "1", "2024-05-06", 4, "", "", "", "", "资金存入"},
         with([](ZRCashFlowFilters &f) { f.keyword = "资金"; }), false},
        {"blank keyword", CashFlowRow{"HKD", "1"}, with([](ZRCashFlowFilters &f) { f.keyword = "  "; }), true},
        {"a month-only date passes any range", CashFlowRow{"HKD", "1", "2024-03"},
         with([day](ZRCashFlowFilters &f) { f.fromDate = f.toDate = day; }), true},
        {"an unreadable date passes", CashFlowRow{"HKD", "1", "2024-13-45 10:00:00"},
         with([day](ZRCashFlowFilters &f) { f.fromDate = f.toDate = day; }), true},
        {"toDate is inclusive", CashFlowRow{"HKD", "1", "2024-05-06 23:59:59"},
         with([day](ZRCashFlowFilters &f) { f.toDate = day; }), true},
        {"fromDate is inclusive", CashFlowRow{"HKD", "1", "2024-05-06 00:00:00"},
         with([day](ZRCashFlowFilters &f) { f.fromDate = day; }), true},
        {"after toDate", CashFlowRow{"HKD", "1", "2024-05-07"},
         with([day](ZRCashFlowFilters &f) { f.toDate = day; }), false},
        {"before fromDate", CashFlowRow{"HKD", "1", "2024-05-05 12:00:00"},
         with([day](ZRCashFlowFilters &f) { f.fromDate = day; }), false},
        {"an open range passes", CashFlowRow{"HKD", "1", "1999-01-01"},
         with([](ZRCashFlowFilters &f) { f.fromDate = QDate(); }), true},
        {"every filter at once", CashFlowRow{"HKD", "-5", "2024-05-06", 9, "00700"}, with([day](ZRCashFlowFilters &f) {
             // The row has to pass all five tests together: the currency is equal, type 160 takes
             // in row type 9, -5 is money out, 700 is inside 00700, and 2024-05-06 is both ends of
             // the range.
             f.currency = "HKD";
             f.flowType = 160;
             f.direction = 2;
             f.keyword = "700";
             f.fromDate = f.toDate = day;
         }),
         true},
    };
    for (const Case &c : cases) {
        ZRCashFlowFilters filters;
        c.filter(filters);
        EXPECT_EQ(zrCashFlowRowMatches(c.row, filters), c.passes) << c.name;
    }
}

TEST_F(CashFlowStore, FiltersAreAnsweredLocally)
{
    load(cashFlowReply({{"HKD",
                         {CashFlowRow{"", "100", "2024-05-06", 10, "00700"}, CashFlowRow{"USD", "-3", "2024-05-06", 9, "AAPL"},
                          CashFlowRow{" eur ", "7", "2024-03", 2, "SAP"}}}}));
    QSignalSpy changed(&store(), &ZRCashFlowStore::changed);
    ZRCashFlowFilters filters = store().filters();
    filters.currency = QStringLiteral("hkd");
    store().setFilters(filters);
    EXPECT_EQ(codesOf(store().rows()), QStringList({"00700"})) << "the group's HKD fills the empty currency";
    EXPECT_EQ(changed.count(), 1);
    store().setFilters(filters);
    EXPECT_EQ(changed.count(), 1) << "equal filters emit nothing";
    filters.currency.clear();
    // With the currency cleared in the same edit the direction alone decides: of 100, -3 and 7,
    // only -3 is money out.
    filters.direction = 2;
    store().setFilters(filters);
    EXPECT_EQ(codesOf(store().rows()), QStringList({"AAPL"}));
    filters.direction = 0;
    filters.fromDate = QDate(2024, 5, 6);
    store().setFilters(filters);
    // SAP's 2024-03 is an earlier month than the bound, yet it has no day to compare and therefore
    // stays.
    EXPECT_EQ(codesOf(store().rows()), QStringList({"00700", "AAPL", "SAP"}));
    EXPECT_EQ(cashFlowCalls().size(), 1) << "all inside the loaded range";
}

TEST_F(CashFlowStore, ARangeBeyondTheLoadedOneFetchesAgain)
{
    load(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1"}}}}));
    ZRCashFlowFilters filters = store().filters();
    // One day before the loaded range begins on 2012-01-01, the nearest date that needs a new
    // request.
    filters.fromDate = QDate(2011, 12, 31);
    store().setFilters(filters);
    EXPECT_EQ(cashFlowCalls().size(), 2);
    filters.keyword = QStringLiteral("x");
    store().setFilters(filters);
    EXPECT_EQ(cashFlowCalls().size(), 3) << "a range before 2012 refetches on every change";
    filters = ZRCashFlowFilters();
    // The upper end works the same way: the loaded range ends today, so tomorrow is outside it.
    filters.toDate = QDate::currentDate().addDays(1);
    store().setFilters(filters);
    EXPECT_EQ(cashFlowCalls().size(), 4);
    EXPECT_EQ(cashFlowCalls().last().param("fromDate").toString(), QStringLiteral("2012-01-01"));
}

TEST_F(CashFlowStore, CurrenciesAreCollectedOnceUpperCased)
{
    service.setCashFlowTypeListAnswer({{}, {"HKD", "JPY", "JPY"}});
    load(cashFlowReply({{"HKD", {CashFlowRow{" eur ", "1"}, CashFlowRow{"EUR", "2"}, CashFlowRow{"gbp", "3"},
                                 CashFlowRow{"", "4"}}}}));
    // The rows alone give these: " eur " and "EUR" become one after trimming and upper-casing, and
    // the empty currency counts as its group's HKD. JPY is absent because loading rows does not
    // ask for the option lists.
    EXPECT_EQ(store().currencies(), std::vector<std::string>({"EUR", "GBP", "HKD"}));
    QSignalSpy options(&store(), &ZRCashFlowStore::optionsChanged);
    store().fetchOptionLists();
    // The list's currencies are merged with those of the rows: HKD is in both and JPY twice in the
    // list, yet each appears once.
    EXPECT_EQ(store().currencies(), std::vector<std::string>({"EUR", "GBP", "HKD", "JPY"}));
    EXPECT_EQ(options.count(), 1);
}

TEST_F(CashFlowStore, TwoPushesGiveOneRequestAfterTheSecond)
{
    load(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1"}}}}));
    QTimer *timer = ZRCashFlowStorePeer::refreshTimer(store());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 800);

    // The same at a tenth of the time: pushes 50 ms apart, the request 80 ms after the last.
    timer->setInterval(80);
    const int before = int(cashFlowCalls().size());
    zrtest::sendMessage(kZRMsg_TradePush);
    // 50 ms is less than the 80 ms interval, so the first push's request is still ahead when the
    // second push arrives.
    quietFor(50);
    zrtest::sendMessage(kZRMsg_TradePush);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    ASSERT_TRUE(waitUntil([&] { return cashFlowCalls().size() > before; }, 5000));
    // Had the second push not restarted the timer, the request would come 80 - 50 = 30 ms after
    // it; 60 lies between that and the expected 80, with room for timer inaccuracy.
    EXPECT_GE(sinceSecond.elapsed(), 60) << "the second push moved the deadline";
    // Longer than one interval, so a further request left over from the pushes would have shown by
    // now.
    quietFor(120);
    EXPECT_EQ(cashFlowCalls().size(), before + 1);
    timer->setInterval(800);
}

TEST_F(CashFlowStore, APushDuringARequestFetchesOnceMoreAfterIt)
{
    ZRTestLogCapture log;
    service.requests().hold({zrtest::kCashFlowFetch});
    store().attach();
    store().refresh();
    ASSERT_EQ(cashFlowCalls().size(), 1);
    // Three refreshes while the request is out (the pushes' timer and the retry).
    for (int i = 0; i < 3; ++i)
        store().refresh();
    // A refresh during a request is remembered, not sent; three of them leave one mark, not three.
    EXPECT_EQ(cashFlowCalls().size(), 1);
    EXPECT_TRUE(log.contains("[cash-flow-store] refresh merged into in-flight request"));
    service.setCashFlowAnswer(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1"}}}}));
    service.requests().releaseAll();
    // Delivering the first answer makes the store send the remembered refresh at once. That
    // request is held in turn, so the answer set next belongs to it.
    EXPECT_EQ(cashFlowCalls().size(), 2) << "one extra request, however many pushes";
    service.setCashFlowAnswer(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1"}, CashFlowRow{"HKD", "2"}}}}));
    service.requests().releaseAll();
    // The mark was used up by the follow-up, so its answer starts no third request.
    EXPECT_EQ(cashFlowCalls().size(), 2);
    EXPECT_EQ(store().rows().size(), 2) << "the change the first request missed";
}

TEST_F(CashFlowStore, LateRepliesChangeNothing)
{
    service.requests().hold({zrtest::kCashFlowFetch});
    store().attach();
    store().refresh();
    // A newer request, started by a range before the loaded one.
    ZRCashFlowFilters filters;
    filters.fromDate = QDate(2010, 1, 1);
    // Unlike refresh(), a range outside the loaded one does not wait for the request in flight: it
    // starts its own, and the older answer becomes stale.
    store().setFilters(filters);
    ASSERT_EQ(cashFlowCalls().size(), 2);
    // Taken while both are out, oldest first, so each can be answered on its own, even after the
    // logout.
    const QList<quint64> pending = service.requests().pendingIds();
    service.setCashFlowAnswer(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1", "2024-05-06", 10, "OLD"}}}}));
    service.requests().release(pending.at(0));
    // The OLD row must not appear, and the state stays loading because the newer request still
    // decides it.
    EXPECT_TRUE(store().rows().isEmpty());
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kLoading);
    // The newer request is still out: a refresh waits for it.
    store().refresh();
    EXPECT_EQ(cashFlowCalls().size(), 2);

    // After a logout, the outstanding answer is dropped too.
    zrtest::sendMessage(kZRMsg_Logout);
    service.setCashFlowAnswer(cashFlowReply({{"HKD", {CashFlowRow{"HKD", "1", "2024-05-06", 10, "NEW"}}}}));
    service.requests().release(pending.at(1));
    // The logout already made the store idle; the NEW answer must neither fill the rows nor move
    // the state to loaded.
    EXPECT_TRUE(store().rows().isEmpty());
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kIdle);

    // The type list of the old session as well.
    service.requests().hold({zrtest::kCashFlowTypeList});
    store().fetchOptionLists();
    zrtest::sendMessage(kZRMsg_Logout);
    service.setCashFlowTypeListAnswer({{{100, "证券买卖", "證券買賣", {}}}, {"EUR"}});
    service.requests().releaseAll();
    EXPECT_TRUE(store().flowTypes().empty());
    EXPECT_TRUE(store().currencies().empty());
}

TEST_F(CashFlowStore, LogoutClearsEverythingAndTheOptionsAreAskedAgain)
{
    service.setCashFlowTypeListAnswer({{{100, "证券买卖", "證券買賣", {}}, {900, "其他", "其他", {}}}, {"EUR"}});
    load(cashFlowReply({{"HKD", {CashFlowRow{"GBP", "1"}}}}));
    store().fetchOptionLists();
    store().fetchOptionLists();
    EXPECT_EQ(service.callsOf(zrtest::kCashFlowTypeList).size(), 1) << "asked at most once between two clears";
    EXPECT_TRUE(service.callsOf(zrtest::kCashFlowTypeList).first().param("useCache").toBool());
    ZRCashFlowFilters filters = store().filters();
    filters.keyword = QStringLiteral("x");
    store().setFilters(filters);
    // Makes sure there are options to lose, or the empty checks after the logout would prove
    // nothing.
    ASSERT_EQ(store().flowTypes().size(), 2u);

    QSignalSpy changed(&store(), &ZRCashFlowStore::changed);
    QSignalSpy options(&store(), &ZRCashFlowStore::optionsChanged);
    ZRTestLogCapture log;
    zrtest::sendMessage(kZRMsg_Logout);
    EXPECT_TRUE(store().rows().isEmpty());
    EXPECT_EQ(store().loadState(), ZRCashFlowLoadState::kIdle);
    EXPECT_TRUE(store().filters() == ZRCashFlowFilters());
    EXPECT_TRUE(store().flowTypes().empty());
    EXPECT_TRUE(store().currencies().empty());
    // Rows, state and filters are reset under one changed signal, and the options under one of
    // their own.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(options.count(), 1);
    EXPECT_TRUE(log.contains("[cash-flow-store] rows cleared (logout)"));
    store().fetchOptionLists();
    EXPECT_EQ(service.callsOf(zrtest::kCashFlowTypeList).size(), 2);

    // A failed type list keeps the options and is not asked again.
    zrtest::sendMessage(kZRMsg_Logout);
    service.requests().setFailing(zrtest::kCashFlowTypeList);
    store().fetchOptionLists();
    store().fetchOptionLists();
    // One call before the first logout, one after it and the failed one: the failure counts as
    // asked, so the repeated fetch sends nothing.
    EXPECT_EQ(service.callsOf(zrtest::kCashFlowTypeList).size(), 3);
    EXPECT_TRUE(store().flowTypes().empty());
}

TEST_F(CashFlowStore, SuggestionsComeFromEveryLoadedRow)
{
    load(cashFlowReply({{"HKD",
                         {CashFlowRow{"HKD", "1", "2024-05-06", 10, "00700", "腾讯控股", "HK"},
                          CashFlowRow{"HKD", "2", "2024-05-06", 6, "00700", "腾讯控股", "hk"},
                          CashFlowRow{"USD", "3", "2024-05-06", 10, "AAPL", "Apple", "US", "AAPL.US"},
                          CashFlowRow{"HKD", "4", "2024-05-06", 10, "09988", "阿里巴巴", "HK"}}}}));
    ZRCashFlowFilters filters = store().filters();
    filters.keyword = QStringLiteral("09988"); // the keyword itself is not applied
    filters.currency = QStringLiteral("HKD");
    store().setFilters(filters);
    // The text is trimmed to 0, which both HKD codes contain. The two 00700 rows differ in the
    // letter case of their market and still give one candidate, with the market in lower case.
    const QList<ZRListSearchCandidate> found = store().searchCandidates(QStringLiteral(" 0 "));
    ASSERT_EQ(found.size(), 2);
    // The stored keyword 09988 would have removed this code, so its presence shows that only the
    // other filters narrow the suggestions.
    EXPECT_EQ(found.at(0).code, QStringLiteral("00700"));
    EXPECT_EQ(found.at(0).market, QStringLiteral("hk"));
    EXPECT_EQ(found.at(1).code, QStringLiteral("09988"));
    EXPECT_TRUE(store().searchCandidates(QStringLiteral("aapl")).isEmpty()) << "USD is filtered out";
    // Blank text suggests nothing, the opposite of a blank keyword filter, which lets rows pass.
    EXPECT_TRUE(store().searchCandidates(QStringLiteral("  ")).isEmpty());
}
