/*
 * Drives the whole history list against a fake trade service that records calls and can hold, fail
 * or release its answers. A test sets the answer, starts the widget and then reads the widget's
 * segment, which carries the rows, the flags and the child widgets. Requests that are not held are
 * answered before start returns, so most checks need no waiting. With a hold in place a test
 * decides when an answer arrives, which is how stale answers, loading states and stop are covered.
 * Messages such as order updates and toasts go through the program-wide dispatcher.
 */
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/History/ZRHistoryActionCell.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Names under which the fake records its calls; hold and setFailing take the same names.
const QString kOrdersAll = QStringLiteral("fetchOrdersAll");
const QString kAccountOrdersAll = QStringLiteral("fetchAccountOrdersAll");

// A time of 0 means the order carries no submit time, which the date filter treats in its own way.
ZROrder historyRow(const char *id, const char *market, const char *code, qint64 timeMs = 0)
{
    ZROrder order;
    order.orderId = id;
    order.marketCode = market;
    order.stockCode = code;
    order.name = std::string("Name ") + code;
    order.orderType = 3;
    order.orderStatus = 5;
    order.productType = 5;
    order.direction = 1;
    order.quantity = "100";
    order.price = "10";
    order.submittedTimeMs = timeMs;
    return order;
}

// A complete answer in one page: total equals the number of rows. It is read before the rows are
// moved away, since afterwards it would be 0.
ZRListBase<ZROrder> page(std::vector<ZROrder> rows)
{
    ZRListBase<ZROrder> result;
    result.total = int32_t(rows.size());
    result.list = std::move(rows);
    return result;
}

// Builds the time in the local zone, as the widget does for its day bounds, so the expected values
// hold in any time zone.
qint64 localMs(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toMSecsSinceEpoch();
}

class HistoryWidget : public ::testing::Test
{
protected:
    // The widget is shown but not started, which leaves each test free to set answers or holds
    // before the first request goes out.
    void SetUp() override
    {
        widget = std::make_unique<ZRHistoryOrderWidget>();
        widget->resize(1100, 500);
        widget->show();
    }
    void TearDown() override { widget.reset(); }

    const ZRHistorySegment &seg() const { return widget->segment(); }
    int calls(const QString &op) const { return int(trade.callsOf(op).size()); }
    // The answer has to be in place before start, because the fake replies at once and the rows
    // are loaded when this returns.
    void loadRows(std::vector<ZROrder> rows)
    {
        trade.setOrdersAllAnswer(page(std::move(rows)));
        widget->start();
    }
    QString headerText(const char *key) const
    {
        return seg().table->model()->headerData(zrHistoryColumnIndex(key), Qt::Horizontal).toString();
    }

    // Declared before the widget, so the service outlives it even if TearDown has not reset the
    // widget.
    ZRFakeTradeDataService trade;
    std::unique_ptr<ZRHistoryOrderWidget> widget;
};

} // namespace

// The range runs from local midnight of the first day to 23:59:59 of today. Without a usable start
// date the first day is ten years back. "2019-03-05" moves it to that day, while "2019/03/05" does
// not parse and leaves the ten years. Each case takes a new widget and clears the recorded calls,
// so that index 0 is that widget's own request.
TEST_F(HistoryWidget, StartAsksTenYearsBackOrFromTheTradeStartDate)
{
    widget->start();
    const QDate today = QDate::currentDate();
    QList<ZRFakeCall> fetches = trade.callsOf(kOrdersAll);
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(fetches[0].param("fromDate").toLongLong(), localMs(today.addYears(-10), QTime(0, 0)));
    EXPECT_EQ(fetches[0].param("toDate").toLongLong(), localMs(today, QTime(23, 59, 59)));
    EXPECT_EQ(fetches[0].param("direction").toInt(), 0);
    EXPECT_TRUE(fetches[0].codes.isEmpty());
    EXPECT_EQ(trade.callsOf(QStringLiteral("fetchTradeStartDate"))[0].param("useCache").toBool(), true);

    // A valid cached start date moves the start; a malformed one does not.
    ZRHistoryOrderWidget other;
    ZRTradeStartDate start;
    start.startDate = "2019-03-05";
    trade.setTradeStartDateAnswer(start);
    trade.clearCalls();
    other.start();
    EXPECT_EQ(trade.callsOf(kOrdersAll)[0].param("fromDate").toLongLong(), localMs(QDate(2019, 3, 5), QTime(0, 0)));
    ZRHistoryOrderWidget third;
    start.startDate = "2019/03/05";
    trade.setTradeStartDateAnswer(start);
    trade.clearCalls();
    third.start();
    EXPECT_EQ(trade.callsOf(kOrdersAll)[0].param("fromDate").toLongLong(),
              localMs(today.addYears(-10), QTime(0, 0)));
}

// Two starts leave two requests pending, and only the second may fill the list. The fake uses the
// answer that is set at the time of release, so every release gets its own page: one row for the
// outdated request, two for the current one.
TEST_F(HistoryWidget, OnlyTheNewestAnswerApplies)
{
    trade.requests().hold({kOrdersAll});
    widget->start();
    widget->start();
    const QList<quint64> pending = trade.requests().pendingIds();
    ASSERT_EQ(pending.size(), 2);
    trade.setOrdersAllAnswer(page({historyRow("1", "HK", "00001")}));
    trade.requests().release(pending[0]);
    EXPECT_TRUE(seg().rows.empty());
    // The outdated answer must not end the loading state either, as the current request is still
    // on its way.
    EXPECT_TRUE(seg().loading);
    trade.setOrdersAllAnswer(page({historyRow("2", "HK", "00002"), historyRow("3", "US", "AAPL")}));
    trade.requests().release(pending[1]);
    EXPECT_EQ(seg().rows.size(), 2u);
    EXPECT_FALSE(seg().loading);

    // stop drops what is outstanding.
    widget->start();
    widget->stop();
    // An empty page would clear the list if it were applied, so the two rows that remain prove
    // that stop dropped the request.
    trade.setOrdersAllAnswer(page({}));
    trade.requests().releaseAll();
    EXPECT_EQ(seg().rows.size(), 2u);
}

// Updates that follow each other closely lead to one fetch. The real delay of 800 ms is checked
// and then cut to 40 ms to keep the test short; the second update comes after about 20 ms, while
// the timer is still running.
TEST_F(HistoryWidget, OrderUpdatesAreCoalescedAndIgnoredWhileStopped)
{
    widget->start();
    QTimer *timer = seg().refreshTimer;
    EXPECT_EQ(timer->interval(), 800);
    timer->setInterval(40);
    // Sent synchronously, so the widget has handled the message when the call returns and the
    // timer can be checked right away.
    auto update = [] {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata("42");
        IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, body);
    };
    update();
    quietFor(20);
    update();
    EXPECT_TRUE(timer->isActive());
    // This one call is the fetch made by start; the updates have only armed the timer so far.
    EXPECT_EQ(calls(kOrdersAll), 1);
    ASSERT_TRUE(waitUntil([&] { return calls(kOrdersAll) == 2; }, 5000));
    // Waits longer than the shortened interval, so a second refresh for the other update would
    // show up as a third call.
    quietFor(60);
    EXPECT_EQ(calls(kOrdersAll), 2);

    widget->stop();
    update();
    EXPECT_FALSE(timer->isActive());
}

// The indicator replaces the table only while there are no rows. A first failure keeps it up as an
// error with a retry, and a success hides it. Once rows are loaded, a refresh and even its failure
// leave the table in view.
TEST_F(HistoryWidget, LoadingAndErrorShowOnlyWhileNothingIsLoaded)
{
    trade.requests().hold({kOrdersAll});
    widget->start();
    EXPECT_TRUE(seg().loadingIndicator->isVisible());
    EXPECT_FALSE(seg().table->isVisible());
    // Set before the release, since the held request takes its outcome at that moment. The hold
    // itself stays in force for later requests.
    trade.requests().setFailing(kOrdersAll);
    trade.requests().releaseAll();
    EXPECT_TRUE(seg().loadingIndicator->isVisible()); // the error with its retry
    EXPECT_EQ(seg().emptyState->label()->text(), QStringLiteral("文60075"));

    trade.requests().setFailing(kOrdersAll, false);
    trade.setOrdersAllAnswer(page({historyRow("1", "HK", "00001")}));
    widget->start();
    trade.requests().releaseAll();
    EXPECT_FALSE(seg().loadingIndicator->isVisible());
    EXPECT_EQ(seg().rows.size(), 1u);

    // A refresh over loaded rows shows no indicator and a failure keeps them.
    widget->start();
    EXPECT_FALSE(seg().loadingIndicator->isVisible());
    trade.requests().setFailing(kOrdersAll);
    trade.requests().releaseAll();
    EXPECT_EQ(seg().rows.size(), 1u);
    // The failure is recorded although the rows stay, so a maintainer must not take this flag to
    // mean that the list is empty.
    EXPECT_TRUE(seg().failed);
    EXPECT_FALSE(seg().loadingIndicator->isVisible());
    EXPECT_TRUE(seg().table->isVisible());
}

// The second start cannot send a request, yet it has already given up the first one. It has to end
// the loading state itself, because no answer will come that could do so.
TEST_F(HistoryWidget, ARefreshWithoutTheServiceLeavesNoSpinner)
{
    trade.requests().hold({kOrdersAll});
    widget->start();
    ASSERT_TRUE(seg().loading);
    trade.setReady(false);
    widget->start(); // drops the outstanding answer
    EXPECT_FALSE(seg().loading);
    EXPECT_FALSE(seg().loadingIndicator->isVisible());
    EXPECT_EQ(seg().emptyState->label()->text(), QStringLiteral("文60076"));
    // Now the first request is answered, and this late reply must not bring the loading state
    // back.
    trade.requests().releaseAll();
    EXPECT_FALSE(seg().loading);
}

// Each mode keeps its own rows, and a switch puts those of the new mode in place before any answer
// arrives. Only wealth requests are held here: the first switch shows an empty list, the way back
// two securities rows, and the next switch the one fund that was loaded before.
TEST_F(HistoryWidget, WealthModeSwapsRowsAndFetchesWealthOrders)
{
    loadRows({historyRow("1", "HK", "00001"), historyRow("2", "US", "AAPL")});
    ZRAccountOrderResult wealth;
    ZRAccountOrder fund;
    fund.orderId = "W1";
    fund.productCode = "F1";
    fund.productName = "Fund";
    fund.applyAmount = "100";
    wealth.list = {fund};
    trade.setAccountOrdersAllAnswer(wealth);
    trade.requests().hold({kAccountOrdersAll});

    ZRListFilters filters;
    filters.productTypes = {1};
    widget->setListFilters(filters);
    EXPECT_TRUE(seg().wealthMode);
    EXPECT_TRUE(seg().rows.empty()); // nothing loaded in this mode yet
    EXPECT_EQ(headerText("qty"), QStringLiteral("文60149"));
    EXPECT_EQ(headerText("price"), QStringLiteral("文60524"));
    const QList<ZRFakeCall> fetches = trade.callsOf(kAccountOrdersAll);
    ASSERT_EQ(fetches.size(), 1);
    // The single wealth entry {1} of the filter stands for five product types in the request,
    // asked for in this order.
    EXPECT_EQ(fetches[0].param("productTypes").toList(), (QVariantList{9, 1, 2, 3, 4}));
    EXPECT_EQ(fetches[0].param("count").toInt(), 50);
    EXPECT_EQ(fetches[0].param("start").toInt(), 0);
    EXPECT_EQ(fetches[0].param("within24Hours").toInt(), 0);
    // Wealth orders take their dates as text, unlike the securities request, which takes
    // milliseconds.
    EXPECT_EQ(fetches[0].param("toDate").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    trade.requests().releaseAll();
    ASSERT_EQ(seg().rows.size(), 1u);
    // A wealth order is turned into a common order row, whose price field carries the order
    // amount, here the applied 100.
    EXPECT_EQ(seg().rows[0].price, "100");

    widget->setListFilters(ZRListFilters{});
    EXPECT_FALSE(seg().wealthMode);
    EXPECT_EQ(seg().rows.size(), 2u);
    EXPECT_EQ(headerText("qty"), QStringLiteral("文60145"));
    // And back: the wealth rows at once, before the new answer.
    widget->setListFilters(filters);
    EXPECT_EQ(seg().rows.size(), 1u);
}

// The rows are two orders of the same Hong Kong code 30 days apart, one US order without a time
// and one Shanghai order. The filters work on the rows already loaded, so no call may reach the
// service after loadRows.
TEST_F(HistoryWidget, FiltersDatesAndSearch)
{
    const QDate day(2024, 5, 6);
    loadRows({historyRow("1", "HK", "00700", localMs(day, QTime(10, 0))),
              historyRow("2", "HK", "00700", localMs(day.addDays(-30), QTime(10, 0))),
              historyRow("3", "US", "AAPL", 0), historyRow("4", "SH", "600519", localMs(day, QTime(11, 0)))});
    ASSERT_EQ(seg().visibleRows.size(), 4u);
    trade.clearCalls();

    // With no first day all four rows pass, since none is later than the last day.
    widget->setDateRange(QDate(), day);
    EXPECT_EQ(seg().visibleRows.size(), 4u);
    widget->setDateRange(day, day);
    EXPECT_EQ(seg().visibleRows, (std::vector<int>{0, 2, 3})); // time 0 always passes
    EXPECT_TRUE(trade.calls().isEmpty());

    ZRListFilters filters;
    filters.markets = {QStringLiteral("hk")};
    widget->setListFilters(filters);
    // Both filters apply together: rows 0 and 1 match "hk" regardless of case, but row 1 lies 30
    // days before the range.
    EXPECT_EQ(seg().visibleRows, (std::vector<int>{0}));
    // Categories of the visible rows only, once each, ascending.
    QList<int> expected;
    for (const int index : seg().visibleRows) {
        // The expected list comes from the same helper the widget's filter uses; category 0 means
        // the order belongs to none and is left out.
        const int category = zrListFilterStatusCategory(seg().rows[size_t(index)], false);
        if (category != 0 && !expected.contains(category))
            expected.append(category);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(widget->presentStatusCategories(), expected);

    // Candidates look past the date filter's keyword but keep the others, once per market and code.
    widget->setDateRange(day.addDays(-60), day);
    const QList<ZRListSearchCandidate> found = widget->searchCandidates(QStringLiteral("007"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].code, QStringLiteral("00700"));
    EXPECT_TRUE(trade.calls().isEmpty());
}

// A width changed by the user switches off the fitting of columns, and the flag is saved with the
// view. Restoring a state without the flag fits the columns again.
TEST_F(HistoryWidget, UserWidthsStopFittingUntilRestored)
{
    loadRows({historyRow("1", "HK", "00700")});
    QHeaderView *header = seg().table->horizontalHeader();
    const int nameColumn = zrHistoryColumnIndex("name");
    header->resizeSection(nameColumn, 333);
    EXPECT_TRUE(seg().widthsUserSet);
    // A new window size and a new header text would each be a reason to fit the columns; the width
    // of 333 has to survive both.
    widget->resize(1300, 500);
    widget->setStatusHeaderText(QStringLiteral("2"));
    EXPECT_EQ(header->sectionSize(nameColumn), 333);
    EXPECT_EQ(headerText("status"), QStringLiteral("文60269(2)"));
    widget->setStatusHeaderText(QString());
    EXPECT_EQ(headerText("status"), QStringLiteral("文60269"));

    const QJsonObject saved = widget->saveState();
    EXPECT_TRUE(saved.value("widths_user_set").toBool());
    QJsonObject state = saved;
    // The saved view was taken at a width of 333, so a different width afterwards shows that the
    // flag decides and not the stored sections.
    state.insert("widths_user_set", false);
    widget->restoreState(state);
    EXPECT_FALSE(seg().widthsUserSet);
    EXPECT_NE(header->sectionSize(nameColumn), 333);

    // A state of any shape degrades to the defaults.
    widget->restoreState(QJsonObject{{"view", QJsonArray{1, 2}}, {"widths_user_set", "yes"}});
    EXPECT_FALSE(seg().widthsUserSet);
}

// The first order opens a quote, named by market and code as "hk00700". The three others open none
// and bring just two warnings between them: the order without a code stays silent, the Shanghai
// and Beijing ones explain themselves.
TEST_F(HistoryWidget, DoubleClickOpensAQuoteOrExplainsWhyNot)
{
    loadRows({historyRow("1", "hk", "00700"), historyRow("2", "HK", ""), historyRow("3", "sh", "600519"),
              historyRow("4", "bj", "430047")});
    QObject receiver;
    QStringList opened;
    QList<QJsonObject> toasts; // message 12's records
    // The handlers write into locals of this test, so they are bound to a receiver and removed
    // through it at the end.
    IZRMessageDispatch::bind(
        kZRMsg_OpenStockDetail,
        [&opened](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { opened.append(QString::fromStdString(body->exdata())); },
        &receiver);
    IZRMessageDispatch::bind(
        kZRMsg_UserFeedback,
        [&toasts](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            toasts.append(QJsonDocument::fromJson(QByteArray::fromStdString(body->exdata())).object());
        },
        &receiver);
    ZRTableView *view = seg().table;
    auto doubleClick = [view](int row) { Q_EMIT view->doubleClicked(view->model()->index(row, 4)); };

    doubleClick(0);
    ASSERT_TRUE(waitUntil([&] { return opened == QStringList{QStringLiteral("hk00700")}; }, 5000));
    doubleClick(1);
    doubleClick(2);
    doubleClick(3);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }, 5000));
    EXPECT_EQ(opened.size(), 1);
    for (const QJsonObject &toast : toasts) {
        // The toast carries the text id and leaves the text itself empty, so the wording is looked
        // up by whoever shows it.
        EXPECT_EQ(toast.value("key").toInt(), 60540);
        EXPECT_EQ(toast.value("level").toInt(), int(kZRFeedbackWarning));
        EXPECT_EQ(toast.value("dedupe").toString(), QStringLiteral("history-quote-in-app"));
        EXPECT_TRUE(toast.value("arguments").toArray().isEmpty());
        EXPECT_TRUE(toast.value("text").toString().isEmpty());
    }
    IZRMessageDispatch::unBind(&receiver);
}

// A click fetches the order by its id, and the popup goes from loading to content. A second click
// reuses the popup and puts it back to loading, which makes a dropped answer visible.
TEST_F(HistoryWidget, TheDetailIconOpensTheFetchedOrder)
{
    loadRows({historyRow("1", "HK", "00700")});
    ZROrder full = historyRow("1", "HK", "00700");
    full.counterOrderId = "C-1";
    trade.setOrderDetailAnswer(full);
    ZRTableView *view = seg().table;
    auto *action = qobject_cast<ZRHistoryActionCell *>(view->indexWidget(view->model()->index(0, 0)));
    ASSERT_TRUE(action);
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    // The popup pointer is checked first because there may be no popup before the first click has
    // been handled.
    ASSERT_TRUE(waitUntil([&] { return seg().detailPopup && seg().detailPopup->state() == ZROrderDetailPopup::kContent; }, 5000));
    EXPECT_EQ(trade.callsOf(QStringLiteral("fetchOrderDetail"))[0].param("orderId").toString(), QStringLiteral("1"));

    // An answer after stop changes nothing.
    trade.requests().hold({QStringLiteral("fetchOrderDetail")});
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    ASSERT_TRUE(waitUntil([&] { return seg().detailPopup->state() == ZROrderDetailPopup::kLoading; }, 5000));
    widget->stop();
    trade.requests().releaseAll();
    // Content here would mean that the answer was applied after stop.
    EXPECT_EQ(seg().detailPopup->state(), ZROrderDetailPopup::kLoading);
}

// An order taller than the window (three fills and the fee section): its
// detail opens wholly inside the window and its content scrolls.
TEST_F(HistoryWidget, ATallDetailOpensInsideTheWindowAndScrolls)
{
    widget->setGeometry(40, 40, 700, 450);
    loadRows({historyRow("1", "HK", "00700")});
    ZROrder full = historyRow("1", "HK", "00700");
    // The three fills of 50, 30 and 20 add up to the order's quantity of 100; here they mainly
    // serve to make the detail tall.
    full.transactionList = {{"", "10", "50", "2024-05-06 09:31:00"},
                            {"", "10", "30", "2024-05-06 09:32:00"},
                            {"", "10", "20", "2024-05-06 09:33:00"}};
    trade.setOrderDetailAnswer(full);
    ZRTableView *view = seg().table;
    auto *action = qobject_cast<ZRHistoryActionCell *>(view->indexWidget(view->model()->index(0, 0)));
    ASSERT_TRUE(action);
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    ASSERT_TRUE(waitUntil([&] { return seg().detailPopup && seg().detailPopup->isVisible()
                                       && seg().detailPopup->state() == ZROrderDetailPopup::kContent; }, 5000));
    ZROrderDetailPopup *popup = seg().detailPopup;
    // A precondition: if the detail fitted the window, the checks below would pass without proving
    // anything.
    ASSERT_GT(popup->requestedHeight(), widget->height());
    EXPECT_TRUE(widget->geometry().contains(popup->geometry()))
        << "window " << widget->geometry().height() << " high, detail at " << popup->geometry().top() << "+"
        << popup->geometry().height();

    auto *scroll = popup->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the fills and fees below are reachable";
    const QPoint at = scroll->viewport()->rect().center();
    // A delta of -120 is one wheel notch towards the user, which moves the content down and raises
    // the bar's value.
    QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered directly to the viewport, so the bar has its new value when the call returns.
    QApplication::sendEvent(scroll->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
}
