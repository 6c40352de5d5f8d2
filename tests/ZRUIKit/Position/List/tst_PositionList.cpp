/*
 * Drives a position list widget through fake trade services and checks what it asks for, shows,
 * sorts, saves and restores. Each test gets a fresh, exposed widget; the data fake records its
 * requests and either answers them or holds them back until released. An answer has to be set
 * before the refresh that should receive it. Results are mostly read from the widget's rows in
 * view order, while timers, header, search box and empty text are found as child objects. Messages
 * for order updates, position updates and logout go through the shared dispatcher.
 */
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Position/ZRPositionListWidget.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "common/ZRHeaderClick.h"
#include "common/ZRTestWait.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Has to match the request name the fake records, the same one the tests pass to hold and
// setFailing.
const QString kHoldings = QStringLiteral("fetchHoldings");

// Amounts are strings, so a test can also pass text that is not a number, such as "bad" or "x".
// The one pl argument fills both profit fields, and the fixed HKD keeps rows in a single currency
// unless a test overwrites it.
ZRHoldPosition holding(const char *code, const char *name, const char *value, const char *pl = "0")
{
    ZRHoldPosition h;
    h.stockCode = code;
    h.name = name;
    h.marketValue = value;
    h.quantity = "100";
    h.quantityAvail = "100";
    h.price = "1";
    h.cost = "1";
    h.currency = "HKD";
    h.holdingProfitLoss = pl;
    h.todayProfitLoss = pl;
    return h;
}

class PositionList : public ::testing::Test
{
protected:
    // Header clicks and column widths need a window that is laid out, hence the fixed size and the
    // wait. A failed assertion here makes gtest skip the test body.
    void SetUp() override
    {
        widget = std::make_unique<ZRPositionListWidget>();
        widget->resize(1280, 600);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }
    // Destroys the widget while both fakes are still alive, since the fixture's members go only
    // after TearDown.
    void TearDown() override { widget.reset(); }

    // Counts the requests since the fake was created or last cleared.
    int calls() const { return int(trade.callsOf(kHoldings).size()); }
    // Lists the codes in the order shown, after search and sort, so one comparison checks both
    // which rows are there and where they stand.
    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < widget->rowCount(); ++r)
            out.append(QString::fromStdString(widget->holdingAt(r)->stockCode));
        return out;
    }
    // Reads the label's text without asking whether the empty state is visible, so it also works
    // while rows are shown.
    QString emptyText() const { return widget->findChild<ZREmptyState *>()->label()->text(); }
    QHeaderView *header() const { return widget->findChild<ZRTableView *>()->horizontalHeader(); }
    // The answer comes first because refresh asks for it at once. With nothing held, the rows are
    // in place when this returns, and tests check them without waiting.
    void load(std::vector<ZRHoldPosition> rows)
    {
        trade.setHoldingsAnswer(zrFakePage<ZRHoldPosition>(std::move(rows)));
        widget->refresh();
    }

    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
    std::unique_ptr<ZRPositionListWidget> widget;
};

TEST_F(PositionList, StartFetchesEverythingAndPollsWhileStarted)
{
    auto *poll = widget->findChild<QTimer *>(QStringLiteral("zrPositionListPollTimer"));
    ASSERT_NE(poll, nullptr);
    EXPECT_EQ(poll->interval(), 60000);
    EXPECT_FALSE(poll->isActive());
    widget->start();
    EXPECT_TRUE(poll->isActive());
    EXPECT_TRUE(orders.isTrackedBy(widget.get()));
    // The fetch belongs to start itself: no event loop has run since, so the poll timer cannot
    // have caused it.
    ASSERT_EQ(calls(), 1);
    const ZRFakeCall call = trade.callsOf(kHoldings).first();
    EXPECT_FALSE(call.params.value("useCache").toBool());
    EXPECT_TRUE(call.codes.isEmpty());
    EXPECT_EQ(call.params.value("productTypes").toInt(), 0);
    EXPECT_EQ(call.params.value("start").toInt(), 0);
    EXPECT_EQ(call.params.value("count").toInt(), 999);
    EXPECT_EQ(call.params.value("costType").toInt(), 0);
    for (const char *flag : {"usPre", "usPost", "usNight"})
        EXPECT_FALSE(call.params.value(flag).toBool()) << flag;

    // Shortens the minute to 20 ms. The first call came from start, so a second one shows that the
    // timer fetches too; more may follow before the wait ends, hence at least two.
    poll->setInterval(20);
    poll->start();
    ASSERT_TRUE(waitUntil([&] { return calls() >= 2; }));
    widget->stop();
    EXPECT_FALSE(poll->isActive());
    EXPECT_FALSE(orders.isTrackedBy(widget.get()));
}

TEST_F(PositionList, UpdatesWithinTheDebounceFetchOnce)
{
    auto *debounce = widget->findChild<QTimer *>(QStringLiteral("zrPositionListDebounceTimer"));
    ASSERT_NE(debounce, nullptr);
    EXPECT_EQ(debounce->interval(), 500);
    // Cut from 500 ms to 30 ms, which makes the 90 ms of quiet below three full intervals: enough
    // for a second, separate fetch to show up.
    debounce->setInterval(30);
    widget->start();
    // Forgets the fetch made by start, so the count below covers just the two messages.
    trade.clearCalls();
    // Both messages are delivered before the event loop runs again, so the debounce cannot fire
    // between them. Two different kinds of message have to share one fetch.
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, std::make_shared<ZRMessageBody>());
    IZRMessageDispatch::sendSync(kZRMsg_PositionUpdate, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] { return calls() > 0; }));
    quietFor(90);
    EXPECT_EQ(calls(), 1);

    widget->stop();
    trade.clearCalls();
    IZRMessageDispatch::sendSync(kZRMsg_PositionUpdate, std::make_shared<ZRMessageBody>());
    quietFor(90);
    EXPECT_EQ(calls(), 0) << "none while stopped";
}

TEST_F(PositionList, OnlyTheNewestFetchIsApplied)
{
    // Held requests stay pending until released by id, which lets the test choose the order in
    // which they are answered.
    trade.requests().hold({"fetchHoldings"});
    trade.setHoldingsAnswer(zrFakePage<ZRHoldPosition>({holding("00001", "Old", "1")}));
    widget->refresh();
    // Taken while the first request is the sole one pending, so its id is known for certain; after
    // the second refresh the newer id is the last in the list.
    const auto older = trade.requests().pendingIds();
    trade.setHoldingsAnswer(zrFakePage<ZRHoldPosition>({holding("00002", "New", "2")}));
    widget->refresh();
    const auto all = trade.requests().pendingIds();
    ASSERT_EQ(all.size(), 2);
    // The newer answers first; the older one arriving late changes nothing.
    trade.requests().release(all.last());
    trade.requests().release(older.first());
    EXPECT_EQ(codes(), QStringList{"00002"});
}

TEST_F(PositionList, SearchSortAndCells)
{
    load({holding("00700", "Tencent", "300", "12.5"), holding("09988", "alibaba", "80", "-3"),
          holding("03690", "Meituan", "bad", "x"), holding("00005", "", "80", "0")});
    // Created after the load, so signals sent while loading are not counted.
    QSignalSpy state(widget.get(), &ZRPositionListWidget::viewStateChanged);
    auto *search = widget->findChild<ZRSearchEdit *>();
    const int name = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("name"));
    const int value = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("marketValue"));
    const int available = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("available"));
    // One user action with the codes expected afterwards and the number of viewStateChanged
    // signals it should send.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList shown;
        int states;
    };
    // The steps build on each other: the search is cleared before the first sort, and repeated
    // clicks on the name turn the order round. " 0070 " is trimmed and found inside 00700.
    // Ascending, the nameless row sorts as "00005", before alibaba, Meituan and Tencent. By value,
    // "bad" counts as 0, then come the two 80s and 300; 09988 stands before 00005 as the service
    // sent them, although the name sort just before had them the other way round.
    const Step steps[] = {
        {"code only", [&] { search->setText(QStringLiteral(" 0070 ")); }, {"00700"}, 1},
        {"name, any case", [&] { search->setText(QStringLiteral("ALI")); }, {"09988"}, 1},
        {"empty: all", [&] { search->setText(QString()); }, {"00700", "09988", "03690", "00005"}, 1},
        {"name asc, empty name by code", [&] { zrtest::clickHeaderSection(header(), name); },
         {"00005", "09988", "03690", "00700"}, 1},
        {"name desc", [&] { zrtest::clickHeaderSection(header(), name); }, {"00700", "03690", "09988", "00005"}, 1},
        {"name asc", [&] { zrtest::clickHeaderSection(header(), name); }, {"00005", "09988", "03690", "00700"}, 1},
        {"value asc: bad as 0, ties in service order", [&] { zrtest::clickHeaderSection(header(), value); },
         {"03690", "09988", "00005", "00700"}, 1},
        {"available does nothing", [&] { zrtest::clickHeaderSection(header(), available); },
         {"03690", "09988", "00005", "00700"}, 0},
    };
    for (const Step &step : steps) {
        // Starts the count anew, so each step is judged by its own signals.
        state.clear();
        step.act();
        EXPECT_EQ(codes(), step.shown) << step.what;
        EXPECT_EQ(state.count(), step.states) << step.what;
    }

    struct Tone
    {
        const char *value;
        const char *tone;
    };
    // The sign picks the tone, and zero is "stable". Text that is no plain decimal gets no tone:
    // that covers "x", the empty string and the exponent form "1e5".
    for (const Tone &t : {Tone{"12.5", "up"}, Tone{"-3", "down"}, Tone{"0", "stable"}, Tone{"x", ""},
                          Tone{"", ""}, Tone{"1e5", ""}})
        EXPECT_EQ(ZRPositionListWidget::toneOf(t.value), QString::fromLatin1(t.tone)) << t.value;
    // A row with neither name nor code and with unreadable amounts: the first two columns show
    // "--", and a profit of "--" gets no tone. Column 10 lies past the ten columns, 0 to 9, and
    // gives an empty value.
    const ZRHoldPosition odd = holding("", "", "abc", "--");
    EXPECT_EQ(ZRPositionListWidget::cellValue(odd, 0).value("p").toString(), QStringLiteral("--"));
    EXPECT_EQ(ZRPositionListWidget::cellValue(odd, 1).value("p").toString(), QStringLiteral("--"));
    EXPECT_EQ(ZRPositionListWidget::cellValue(odd, 5).value("tone").toString(), QString());
    EXPECT_TRUE(ZRPositionListWidget::cellValue(odd, 10).isEmpty());
    EXPECT_EQ(ZRPositionListWidget::cellValue(holding("1", "a", "1", "12.5"), 5).value("tone").toString(),
              QStringLiteral("up"));
}

// Holdings in three currencies: a money column sorts each currency's amounts,
// never a dollar figure against a Hong Kong dollar one; the names sort across.
TEST_F(PositionList, MoneyColumnsSortWithinEachCurrency)
{
    // The code doubles as the name, and pl is also the market value, so both money columns must
    // give the same order.
    const auto in = [](const char *code, const char *currency, const char *pl) {
        ZRHoldPosition h = holding(code, code, pl, pl);
        h.currency = currency;
        return h;
    };
    // Ascending, the HKD group reads F -50, A 100, C 300, then USD E -10, B 5000, then CNY D, then
    // G without a currency. "hkd" counts as HKD.
    load({in("A", "HKD", "100"), in("B", "USD", "5000"), in("C", "hkd", "300"), in("D", "CNY", "2000"),
          in("E", "USD", "-10"), in("F", "HKD", "-50"), in("G", "", "1")});
    const int holdingPl = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("holdingPl"));
    const int value = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("marketValue"));
    const int name = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("name"));
    zrtest::clickHeaderSection(header(), holdingPl);
    EXPECT_EQ(codes(), (QStringList{"F", "A", "C", "E", "B", "D", "G"}));
    // Descending turns the amounts round inside each group, while the groups keep their places: C,
    // A, F, then B, E, then D, then G.
    zrtest::clickHeaderSection(header(), holdingPl);
    EXPECT_EQ(codes(), (QStringList{"C", "A", "F", "B", "E", "D", "G"}));
    // A newly clicked column starts ascending, even though the previous one was left descending.
    zrtest::clickHeaderSection(header(), value);
    EXPECT_EQ(codes(), (QStringList{"F", "A", "C", "E", "B", "D", "G"}));
    zrtest::clickHeaderSection(header(), name);
    EXPECT_EQ(codes(), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
}

TEST_F(PositionList, LoadStates)
{
    trade.setReady(false);
    widget->refresh();
    EXPECT_EQ(emptyText(), QStringLiteral("文60076"));
    trade.setReady(true);
    trade.requests().setFailing("fetchHoldings");
    widget->refresh();
    EXPECT_EQ(emptyText(), QStringLiteral("文60075"));
    trade.requests().setFailing("fetchHoldings", false);
    load({holding("00700", "Tencent", "300")});
    // A failure after a successful load keeps the rows, and the empty text is not the failure text
    // 60075 seen above.
    trade.requests().setFailing("fetchHoldings");
    widget->refresh();
    EXPECT_EQ(codes(), QStringList{"00700"});
    EXPECT_EQ(emptyText(), QStringLiteral("文60479"));
}

TEST_F(PositionList, State)
{
    load({holding("00700", "Tencent", "300")});
    const int value = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("marketValue"));
    // Before any header click there is no sort to save, so both sort entries are left out rather
    // than written with a default.
    QJsonObject saved = widget->saveState();
    EXPECT_FALSE(saved.contains(QStringLiteral("sortKey")));
    EXPECT_FALSE(saved.contains(QStringLiteral("sortOrder")));

    // A hidden column moves to the end of the saved list, wherever it stands in the header.
    header()->setSectionHidden(value, true);
    zrtest::clickHeaderSection(header(), ZRPositionListWidget::columnIndexOfKey(QStringLiteral("price")));
    saved = widget->saveState();
    const QJsonArray columns = saved.value(QStringLiteral("columns")).toArray();
    ASSERT_EQ(columns.size(), 10);
    EXPECT_EQ(columns.last().toObject().value(QStringLiteral("key")).toString(), QStringLiteral("marketValue"))
        << "hidden after visible";
    // The default of true makes a missing "visible" entry fail the check instead of passing as
    // hidden.
    EXPECT_FALSE(columns.last().toObject().value(QStringLiteral("visible")).toBool(true));

    // A second widget that is never shown: hidden columns and the sort have to come back without a
    // window or any rows.
    ZRPositionListWidget restored;
    restored.resize(1280, 600);
    restored.restoreState(saved);
    EXPECT_TRUE(restored.findChild<ZRTableView *>()->horizontalHeader()->isSectionHidden(value));
    EXPECT_EQ(restored.sortColumn(), ZRPositionListWidget::columnIndexOfKey(QStringLiteral("price")));

    // Entries the widget does not take, in the sort key, the top level and the column list, leave
    // it with no sort column, reported as -1.
    ZRPositionListWidget ratio;
    ratio.restoreState(QJsonObject{{QStringLiteral("sortKey"), QStringLiteral("ratio")},
                                   {QStringLiteral("bogus"), 1},
                                   {QStringLiteral("columns"),
                                    QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("nope")}}}}});
    EXPECT_EQ(ratio.sortColumn(), -1);
}

TEST_F(PositionList, AWiderViewportSpreadsWidthInProportion)
{
    load({holding("00700", "Tencent", "300")});
    widget->resize(700, 600);
    // Lets pending layout events run, so the widths read next belong to the new size.
    QCoreApplication::processEvents();
    QList<int> narrow;
    for (int c = 0; c < 10; ++c)
        narrow.append(header()->sectionSize(c));
    widget->resize(2400, 600);
    QCoreApplication::processEvents();
    int total = 0;
    for (int c = 0; c < 10; ++c) {
        EXPECT_GE(header()->sectionSize(c), narrow.at(c)) << c;
        total += header()->sectionSize(c);
    }
    // The slack of 10 pixels allows one pixel for each of the ten columns.
    EXPECT_GE(total, widget->findChild<ZRTableView *>()->viewport()->width() - 10);
    // In proportion: the widest content column stays the widest.
    const int widest = int(std::max_element(narrow.begin(), narrow.end()) - narrow.begin());
    for (int c = 0; c < 10; ++c)
        EXPECT_LE(header()->sectionSize(c), header()->sectionSize(widest)) << c;
}

} // namespace

TEST_F(PositionList, StopDropsTheAnswerOnItsWayAndLogoutEmpties)
{
    load({holding("00001", "Old", "1")});
    ASSERT_EQ(codes(), QStringList{"00001"});
    widget->start();
    // Set after start, whose own fetch has already been answered with the old row; the refresh
    // below is the request left waiting.
    trade.requests().hold({"fetchHoldings"});
    trade.setHoldingsAnswer(zrFakePage<ZRHoldPosition>({holding("00002", "New", "2")}));
    widget->refresh();
    widget->stop();
    // The answer arrives after stop, so the new row must not replace the one shown.
    trade.requests().releaseAll();
    EXPECT_EQ(codes(), QStringList{"00001"});

    // Logout clears the rows even though the widget is already stopped.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(codes().isEmpty());
}

// Holdings go by the names the client's language gives them, as the quote
// page names them: shown, searched and sorted by those names.
TEST_F(PositionList, HoldingsGoByTheNamesOfTheClientsLanguage)
{
    ZRFakeSecuritySearchService search;
    // The simplified name is passed twice, filling two of the name slots with the same text.
    const auto named = [](const char *market, const char *code, const char *simplified, const char *english) {
        return ZRFakeSecuritySearchService::named(QString::fromLatin1(market), QString::fromLatin1(code),
                                                  QString::fromUtf8(simplified), QString::fromUtf8(simplified),
                                                  QString::fromUtf8(english));
    };
    search.setResult({named("us", "AAPL", "苹果", "Apple")}, QStringLiteral("AAPL"));
    search.setResult({named("us", "TSLA", "特斯拉", "Tesla Motors")}, QStringLiteral("TSLA"));
    search.setResult({named("hk", "00700", "腾讯控股", "Tencent")}, QStringLiteral("00700"));
    const auto in = [](const char *market, const char *code, const char *name) {
        ZRHoldPosition h = holding(code, name, "1");
        h.marketCode = market;
        return h;
    };
    // Watches before the load, since loading the rows is what sets off the name lookup.
    QSignalSpy answered(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    load({in("US", "AAPL", "Apple"), in("HK", "00700", "Tencent"), in("US", "TSLA", "Tesla")});
    const int name = ZRPositionListWidget::columnIndexOfKey(QStringLiteral("name"));
    // Reads the name as the cell shows it, which can differ from the name field of the holding.
    const auto shownName = [&](int row) { return ZRPositionListWidget::cellValue(*widget->holdingAt(row), name).value("p").toString(); };
    // The names arrive through the event loop, after the rows are in place; until then this waits
    // up to five seconds.
    ASSERT_TRUE(answered.wait(5000));
    EXPECT_EQ(shownName(0), QStringLiteral("苹果"));
    EXPECT_EQ(shownName(1), QStringLiteral("腾讯控股"));
    EXPECT_EQ(shownName(2), QStringLiteral("特斯拉"));

    // By the names shown (特 U+7279, 腾 U+817E, 苹 U+82F9), not the gateway's.
    zrtest::clickHeaderSection(header(), name);
    EXPECT_EQ(codes(), (QStringList{"TSLA", "00700", "AAPL"}));
    // The holding itself is named "Apple", so a match can come only from the looked-up name.
    widget->findChild<ZRSearchEdit *>()->setText(QStringLiteral("苹果"));
    EXPECT_EQ(codes(), QStringList{"AAPL"});

    // A language switch sorts and searches by the new language's names.
    widget->findChild<ZRSearchEdit *>()->setText(QString());
    // The ascending name sort stays in force and is applied again without a click: Apple, Tencent,
    // Tesla Motors, with "Ten" before "Tes".
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(codes(), (QStringList{"AAPL", "00700", "TSLA"}));
    // The holding says just "Tesla"; the longer text is found only in the looked-up English name.
    widget->findChild<ZRSearchEdit *>()->setText(QStringLiteral("tesla motors"));
    EXPECT_EQ(codes(), QStringList{"TSLA"});
    // The search text stays in the box, and no Chinese name contains it, so the list goes empty.
    // This also puts the language, which outlives the widget, back to Chinese.
    IZRLang::switchLanguage(kZRLangZhCn);
    EXPECT_TRUE(codes().isEmpty());
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}
