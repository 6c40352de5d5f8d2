/*
 * Runs the order list in a shown window against fake trade data, order and search services. A test
 * prepares the answers, starts the widget, then clicks, sends messages or emits order events, and
 * compares the rows, popups, signals and recorded calls. Loads and order events both feed the open
 * table, while removals and accepted or unknown writes lead to a new load. Held requests let a
 * test place a second click or a stop between question and answer. Table 0 holds the open orders
 * and table 1 the done ones, each with its own sort, while both share one column layout.
 */
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRListTestTexts.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "common/ZRHeaderClick.h"
#include "common/ZRPinnedTimeZone.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kOpen = QStringLiteral("fetchOpenOrders");
const QString kDone = QStringLiteral("fetchDoneOrders");

// Builds an unfilled Hong Kong order of 100 pieces with the working status 20. Done rows pass 50
// instead. The price stays text, so a test can hand in one that is no number.
ZROrder listOrder(const char *id, const char *code, const char *name, const char *price, int status = 20)
{
    ZROrder order;
    order.orderId = id;
    order.stockCode = code;
    order.name = name;
    order.marketCode = "hk";
    order.currency = "HKD";
    order.price = price;
    order.quantity = "100";
    order.filledQuantity = "0";
    order.orderStatus = status;
    order.orderType = 3;
    order.direction = 1;
    return order;
}

ZROrderSubmitResult cancelOutcome(EnZROrderSubmitStatus status, const char *message = "")
{
    ZROrderSubmitResult result;
    result.status = status;
    result.message = message;
    return result;
}

// Delivers what has been posted so far, such as a delayed layout. It does not wait for timers that
// are not due yet.
void drainPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class OrderList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preference lives outside the widget, so each test sets it anew. Without it the
        // cancel link would have no question for the tests to confirm.
        ZRTradePreferences::setCancelConfirmEnabled(true);
        trade.setTradeSessionAvailable(true);
        widget = std::make_unique<ZROrderListWidget>();
        widget->resize(1280, 800);
        widget->show();
        // Clicks, visibility checks and grabbed pictures need a window that is really on screen,
        // so the test ends here if it does not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }
    void TearDown() override
    {
        // The widget goes first and the posted events are delivered after it, while both fakes
        // still exist to take a late call.
        widget.reset();
        drainPosted();
    }

    const ZROrderSegment &open() const { return widget->segment(0); }
    const ZROrderSegment &done() const { return widget->segment(1); }
    int calls(const QString &op) const { return int(trade.callsOf(op).size()); }
    void startWith(std::vector<ZROrder> openRows, std::vector<ZROrder> doneRows = {})
    {
        // The answers are set before start because start asks at once. Unless a test holds the
        // requests, the rows are in the tables when this returns.
        trade.setOpenOrdersAnswer(zrFakePage<ZROrder>(std::move(openRows)));
        trade.setDoneOrdersAnswer(zrFakePage<ZROrder>(std::move(doneRows)));
        widget->start();
    }
    // Codes of the shown rows of a segment, in order.
    static QStringList codes(const ZROrderSegment &s)
    {
        QStringList out;
        // visibleRows is what is left after search and sort, and orderAt turns a shown row into
        // its order. The result is what a user reads from top to bottom.
        for (int r = 0; r < int(s.visibleRows.size()); ++r)
            out.append(QString::fromStdString(s.orderAt(r)->stockCode));
        return out;
    }
    // Clicks the action link `link` of a row, or between the links.
    void clickLink(const ZROrderSegment &s, int row, int link, bool between = false)
    {
        const QModelIndex index = s.table->model()->index(row, 0);
        // The links are drawn inside the cell without its padding. Laying them out in the same
        // rectangle with the same font gives the places where they are painted, so the click goes
        // through the normal mouse path.
        const QRect cell = s.table->visualRect(index).marginsRemoved(s.table->cellPadding(0));
        const QStringList links = s.cellValue(row, 0).value(QStringLiteral("a")).toStringList();
        const QList<ZRTradeListSupport::ActionRect> rects = ZRTradeListSupport::actionRects(s.table->font(), cell, links);
        // A row with fewer links ends the helper here instead of reading past the list. Being in a
        // helper, this does not stop the calling test.
        ASSERT_GT(rects.size(), link);
        QPoint at = rects.at(link).rect.center();
        // Nine pixels past the right edge of a link lies the gap before the next one, where a
        // click must do nothing.
        if (between)
            at = QPoint(rects.at(link).rect.right() + 9, at.y());
        QTest::mouseClick(s.table->viewport(), Qt::LeftButton, {}, at);
    }
    template<typename T>
    QList<T *> popups(const QString &name) const
    {
        return widget->findChildren<T *>(name);
    }
    CZRQuestionPopup *cancelQuestion() const
    {
        // Closed popups may still be children of the widget, so each one is tested for visibility.
        // Walking from the back finds the newest first when an earlier question is still around.
        const auto all = popups<CZRQuestionPopup>(QStringLiteral("zrOrderCancelConfirmation"));
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    CZRNotificationPopup *shownResult(const QString &name) const
    {
        for (CZRNotificationPopup *popup : popups<CZRNotificationPopup>(name))
            if (popup->isVisible())
                return popup;
        return nullptr;
    }

    // Both fakes are declared before the widget and so outlive it even without the reset in
    // TearDown.
    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
    std::unique_ptr<ZROrderListWidget> widget;
};

TEST_F(OrderList, StartAsksForOpenAndTodaysDoneOrders)
{
    // Taken before the start, so the end of the asked period, which is the current time, cannot be
    // smaller.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    startWith({});
    ASSERT_EQ(calls(kOpen), 1);
    const ZRFakeCall open = trade.callsOf(kOpen).first();
    EXPECT_EQ(open.params.value("useCache").toBool(), false);
    EXPECT_EQ(open.params.value("listType").toInt(), 1);
    EXPECT_EQ(open.params.value("direction").toInt(), 0);
    EXPECT_EQ(open.params.value("start").toInt(), 0);
    EXPECT_EQ(open.params.value("count").toInt(), 999);
    EXPECT_EQ(open.params.value("sort").toString(), QStringLiteral("desc"));
    EXPECT_TRUE(open.codes.isEmpty());
    ASSERT_EQ(calls(kDone), 1);
    const ZRFakeCall done = trade.callsOf(kDone).first();
    // The done orders are asked from local midnight of today.
    EXPECT_EQ(done.params.value("fromDate").toLongLong(),
              QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_GE(done.params.value("toDate").toLongLong(), before);
    EXPECT_EQ(done.params.value("count").toInt(), 999);
    EXPECT_EQ(done.params.value("direction").toInt(), 0);
    // While it runs, the widget is registered with the order service twice, for tracking and for
    // change events. Stop has to take back both, or the service would keep calling a list that no
    // longer listens.
    EXPECT_TRUE(orders.isTrackedBy(widget.get()));
    EXPECT_TRUE(orders.hasOrderChangedCallback(widget.get()));
    widget->stop();
    EXPECT_FALSE(orders.isTrackedBy(widget.get()));
    EXPECT_FALSE(orders.hasOrderChangedCallback(widget.get()));
}

TEST_F(OrderList, SearchAndHeaderSort)
{
    // Service order: a, b, c, d; b and d tie on price; d has no name.
    startWith({listOrder("1", "00700", "Tencent", "300"), listOrder("2", "09988", "alibaba", "80"),
               listOrder("3", "03690", "Meituan", "x"), listOrder("4", "00005", "", "80")},
              {listOrder("5", "00388", "HKEX", "250", 50), listOrder("6", "00941", "China Mobile", "70", 50)});
    // The spy counts changes of the saved view. A search or a sort is one change, and a click that
    // does nothing is none.
    QSignalSpy state(widget.get(), &ZROrderListWidget::viewStateChanged);
    const auto click = [](const ZROrderSegment &s, const char *key) {
        zrtest::clickHeaderSection(s.table->horizontalHeader(),
                                   ZRTradeListSupport::columnOfKey(ZROrderListColumns::table(), QLatin1String(key)));
    };
    // The segment is a reference and is read after the action, so each step sees the result of its
    // own click.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        const ZROrderSegment &segment;
        QStringList shown;
        int states;
        int sortOrder; // of the segment afterwards
    };
    auto *search = widget->findChild<ZRSearchEdit *>();
    const int asc = Qt::AscendingOrder;
    const int desc = Qt::DescendingOrder;
    // The steps build on each other: each starts with the search and sort the one before left
    // behind, so their order matters. For the price, x counts as 0 and the two orders at 80 keep
    // the order 09988, 00005 in both directions. A third click returns to ascending, not to
    // unsorted. Names compare without regard to case, as alibaba comes before Meituan.
    const Step steps[] = {
        {"name part, any case, trimmed", [&] { search->setText(QStringLiteral("  ALI ")); }, open(), {"09988"}, 1, asc},
        {"code part", [&] { search->setText(QStringLiteral("0070")); }, open(), {"00700"}, 1, asc},
        {"empty shows all", [&] { search->setText(QString()); }, open(), {"00700", "09988", "03690", "00005"}, 1,
         asc},
        {"price asc: x as 0, ties keep service order", [&] { click(open(), "price"); }, open(),
         {"03690", "09988", "00005", "00700"}, 1, asc},
        {"price desc", [&] { click(open(), "price"); }, open(), {"00700", "09988", "00005", "03690"}, 1, desc},
        {"price asc again", [&] { click(open(), "price"); }, open(), {"03690", "09988", "00005", "00700"}, 1, asc},
        {"type does nothing", [&] { click(open(), "type"); }, open(), {"03690", "09988", "00005", "00700"}, 0, asc},
        {"name asc: empty name by its code", [&] { click(open(), "name"); }, open(),
         {"00005", "09988", "03690", "00700"}, 1, asc},
        {"done price asc", [&] { click(done(), "price"); }, done(), {"00941", "00388"}, 1, asc},
        {"done price desc", [&] { click(done(), "price"); }, done(), {"00388", "00941"}, 1, desc},
        {"done price asc again", [&] { click(done(), "price"); }, done(), {"00941", "00388"}, 1, asc},
    };
    for (const Step &step : steps) {
        state.clear();
        step.act();
        EXPECT_EQ(codes(step.segment), step.shown) << step.what;
        EXPECT_EQ(state.count(), step.states) << step.what;
        EXPECT_EQ(step.segment.sortOrder, step.sortOrder) << step.what;
        const QHeaderView *header = step.segment.table->horizontalHeader();
        // Without a sort the column is -1 and the header arrow has nothing to match.
        if (step.segment.sortColumn >= 0) {
            EXPECT_EQ(header->sortIndicatorSection(), step.segment.sortColumn) << step.what;
            EXPECT_EQ(int(header->sortIndicatorOrder()), step.sortOrder) << "the arrow shows the sort: " << step.what;
        }
    }
    // The price clicks on the done table came last, yet the open table is still sorted by name.
    EXPECT_EQ(open().sortColumn, ZRTradeListSupport::columnOfKey(ZROrderListColumns::table(), QStringLiteral("name")))
        << "each table sorts on its own";
}

TEST_F(OrderList, LinksModifyAndNothingElse)
{
    startWith({listOrder("1", "00700", "Tencent", "300")}, {listOrder("9", "00005", "HSBC", "60", 50)});
    // The done order can be neither cancelled nor changed at first, which takes the links off its
    // row. They are allowed again below to test the table itself.
    orders.setNotCancellable({"9"});
    orders.setNotModifiable({"9"});
    QSignalSpy modify(widget.get(), &ZROrderListWidget::modifyRequested);
    clickLink(open(), 0, 0, true);
    EXPECT_EQ(modify.count(), 0) << "between the links";
    // Link 0 asks for a change and link 1 for a cancellation. The list sends no change itself; it
    // hands the whole order out with its signal.
    clickLink(open(), 0, 0);
    ASSERT_EQ(modify.count(), 1);
    EXPECT_EQ(modify.first().first().value<ZROrder>().orderId, "1");

    // The done table has no links even where its cells would.
    orders.setNotCancellable({});
    orders.setNotModifiable({});
    clickLink(done(), 0, 0);
    clickLink(done(), 0, 1);
    EXPECT_EQ(modify.count(), 1);
    EXPECT_EQ(cancelQuestion(), nullptr);
}

TEST_F(OrderList, LockedCancelUnlocksThenAsks)
{
    // SetUp made the trade session available; taking it away before the click makes the cancel
    // link ask for the password first.
    trade.setTradeSessionAvailable(false);
    trade.setTradePassword("246810");
    startWith({listOrder("1", "00700", "Tencent", "300")});
    clickLink(open(), 0, 1);
    const auto unlock = widget->window()->findChildren<ZRUnlockTradePopup *>(
        QStringLiteral("zrOrderActionUnlockPopup"));
    ASSERT_FALSE(unlock.isEmpty());
    EXPECT_EQ(cancelQuestion(), nullptr) << "nothing asked while locked";
    // The text has to equal the password given to the fake, or the session would stay locked and
    // no question would follow.
    unlock.last()->findChild<QLineEdit *>(QStringLiteral("zrUnlockTradePassword"))->setText(QStringLiteral("246810"));
    Q_EMIT unlock.last()->view()->confirmClicked();
    // The question may come some time after the confirmation, so this waits for it. It belongs to
    // the order clicked before the unlock, and no second click is needed.
    ASSERT_TRUE(waitUntil([&] { return cancelQuestion() != nullptr; }));
    Q_EMIT cancelQuestion()->confirmed();
    ASSERT_EQ(orders.callsOf(QStringLiteral("cancel")).size(), 1);
    EXPECT_EQ(orders.callsOf(QStringLiteral("cancel")).first().order.orderId, "1");
}

TEST_F(OrderList, TwoConfirmedCancelsOfOneOrderSendOne)
{
    startWith({listOrder("1", "00700", "Tencent", "300")});
    // The first cancellation stays unanswered, so the order counts as being cancelled while the
    // second click is made.
    orders.requests().hold({"cancel"});
    clickLink(open(), 0, 1);
    CZRQuestionPopup *first = cancelQuestion();
    ASSERT_NE(first, nullptr);
    Q_EMIT first->confirmed();
    clickLink(open(), 0, 1);
    CZRQuestionPopup *second = cancelQuestion();
    ASSERT_NE(second, nullptr);
    // The question may be asked again while the first answer is out, but confirming it sends
    // nothing: the count stays at one.
    Q_EMIT second->confirmed();
    EXPECT_EQ(orders.callsOf(QStringLiteral("cancel")).size(), 1);

    // The answer frees the order for a later cancel; a failure says why.
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Failed, "too late"));
    // The result is taken when the held request is released, which is why it can be queued after
    // the click. The failure popup shows the text of the service.
    orders.requests().releaseAll();
    CZRNotificationPopup *failed = shownResult(QStringLiteral("zrOrderListCancelFailed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->messageLabel()->text(), QStringLiteral("too late"));
    // Once answered, even with a failure, the order is free again, so this confirmation reaches
    // the service as the second call.
    clickLink(open(), 0, 1);
    Q_EMIT cancelQuestion()->confirmed();
    EXPECT_EQ(orders.callsOf(QStringLiteral("cancel")).size(), 2);
}

TEST_F(OrderList, CancelAll)
{
    startWith({listOrder("1", "00700", "Tencent", "300"), listOrder("2", "09988", "Alibaba", "80"),
               listOrder("3", "03690", "Meituan", "90"), listOrder("4", "00005", "HSBC", "60")});
    // Hidden by the search still counts; order 4 cannot be cancelled.
    widget->findChild<ZRSearchEdit *>()->setText(QStringLiteral("00700"));
    orders.setNotCancellable({"4"});
    widget->findChild<QPushButton *>(QStringLiteral("zrOrderCancelAllButton"))->click();
    auto questions = popups<CZRQuestionPopup>(QStringLiteral("zrOrderListCancelAllConfirmation"));
    ASSERT_EQ(questions.size(), 1);
    // A second press closes the first question: confirming both cannot cancel twice.
    widget->findChild<QPushButton *>(QStringLiteral("zrOrderCancelAllButton"))->click();
    // Lets the first question finish closing before the visible ones are counted.
    drainPosted();
    questions = popups<CZRQuestionPopup>(QStringLiteral("zrOrderListCancelAllConfirmation"));
    // A closed question may still be found by its name, so the test counts visible popups and not
    // children.
    int shown = 0;
    CZRQuestionPopup *question = nullptr;
    for (CZRQuestionPopup *q : questions)
        if (q->isVisible()) {
            ++shown;
            question = q;
        }
    ASSERT_EQ(shown, 1);

    // One result for each of the three orders that can be cancelled, in sending order: submitted,
    // failed, submitted. They add up to "ok 2 failed 1".
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Submitted));
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Failed, "no"));
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Submitted));
    // Clears the load from the start, so the count further down covers just what the confirmation
    // causes.
    trade.clearCalls();
    Q_EMIT question->confirmed();
    const auto cancels = orders.callsOf(QStringLiteral("cancel"));
    ASSERT_EQ(cancels.size(), 3);
    // The orders go out in list order 1, 2, 3. Orders 2 and 3 are included although the search
    // hides them, and order 4 is left out.
    EXPECT_EQ(cancels.at(0).order.orderId, "1");
    EXPECT_EQ(cancels.at(2).order.orderId, "3");
    CZRNotificationPopup *tally = shownResult(QStringLiteral("zrOrderListCancelAllResult"));
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->messageLabel()->text(), QStringLiteral("ok 2 failed 1"));
    // Three answers lead to one reload of the open orders, not to three.
    EXPECT_EQ(calls(kOpen), 1) << "reloaded";

    // Nothing cancellable: the notice, and nothing sent.
    orders.clearCalls();
    // With no order left to cancel, the button shows a notice instead of a question.
    orders.setNotCancellable({"1", "2", "3", "4"});
    widget->findChild<QPushButton *>(QStringLiteral("zrOrderCancelAllButton"))->click();
    CZRNotificationPopup *none = shownResult(QStringLiteral("zrOrderListNoCancelable"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->messageLabel()->text(), QStringLiteral("文60099"));
    EXPECT_TRUE(orders.callsOf(QStringLiteral("cancel")).isEmpty());
}

// A cancellation without a verdict may have cancelled the order: it is told
// so, never as failed, and the open orders are read again at once.
TEST_F(OrderList, CancellationsOfUnknownResult)
{
    startWith({listOrder("1", "00700", "Tencent", "300"), listOrder("2", "09988", "Alibaba", "80")});
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::ResultUnknown, "撤单结果未知"));
    trade.clearCalls();
    clickLink(open(), 0, 1);
    Q_EMIT cancelQuestion()->confirmed();
    EXPECT_EQ(shownResult(QStringLiteral("zrOrderListCancelFailed")), nullptr);
    CZRNotificationPopup *unknown = shownResult(QStringLiteral("zrOrderListCancelUnknown"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->headingLabel()->text(), QStringLiteral("文60784"));
    // The popup shows the list's own text 60785, not the message that came with the result.
    EXPECT_EQ(unknown->messageLabel()->text(), QStringLiteral("文60785"));
    EXPECT_EQ(calls(kOpen), 1) << "read again at once";
    unknown->close();

    // The two results are tallied apart: one submitted and one unknown read "ok 1 failed 0 unknown
    // 1". The unknown part appears here, while the tally without unknown results uses the shorter
    // text.
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Submitted));
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::ResultUnknown));
    widget->findChild<QPushButton *>(QStringLiteral("zrOrderCancelAllButton"))->click();
    CZRQuestionPopup *question = nullptr;
    for (CZRQuestionPopup *q : popups<CZRQuestionPopup>(QStringLiteral("zrOrderListCancelAllConfirmation")))
        if (q->isVisible())
            question = q;
    ASSERT_NE(question, nullptr);
    Q_EMIT question->confirmed();
    CZRNotificationPopup *tally = shownResult(QStringLiteral("zrOrderListCancelAllResult"));
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->messageLabel()->text(), QStringLiteral("ok 1 failed 0 unknown 1"));

    // The data layer's notice of a write of unknown result: read at once, not after the burst delay.
    trade.clearCalls();
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p2(3);
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, body);
    // The message was sent synchronously and nothing waits here, so the 800 ms timer cannot have
    // caused this load.
    EXPECT_EQ(calls(kOpen), 1);
}

// Order updates, and the push channel back after an outage (the updates of
// meanwhile were missed).
TEST_F(OrderList, OrderUpdatesAndTheServersComingBackReloadOnceAfterTheBurst)
{
    auto *timer = widget->findChild<QTimer *>(QStringLiteral("zrOrderListRefreshTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 800);
    // The real delay is checked first and then cut to 30 ms, so the quiet period of 90 ms covers
    // three of them.
    timer->setInterval(30);
    for (const ZRMsgId id : {kZRMsg_OrderUpdate, kZRMsg_PushConnected}) {
        SCOPED_TRACE(id);
        // The second pass starts the widget again after the stop at the end of the first, so a
        // restart must bring the delayed reload back.
        startWith({});
        trade.clearCalls();
        // These bodies do not mark a finished write, so they go through the timer. Three in a row
        // must end in one load of each table.
        for (int i = 0; i < 3; ++i)
            IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
        ASSERT_TRUE(waitUntil([&] { return calls(kOpen) > 0; }));
        // The wait above ends with the first load; the quiet time after it would reveal a second
        // one.
        quietFor(90);
        EXPECT_EQ(calls(kOpen), 1);
        EXPECT_EQ(calls(kDone), 1);

        widget->stop();
        // Cleared after the stop so that any call counted below comes from a message the stopped
        // list should have ignored.
        trade.clearCalls();
        for (int i = 0; i < 3; ++i)
            IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
        quietFor(90);
        EXPECT_EQ(calls(kOpen), 0) << "none while stopped";
    }
}

TEST_F(OrderList, RowEventsAndTheCount)
{
    // Connected before the start, because the first load already announces a count, even when it
    // is 0.
    QSignalSpy count(widget.get(), &ZROrderListWidget::openOrderCountChanged);
    startWith({});
    ASSERT_EQ(count.count(), 1) << "the first load announces 0";
    EXPECT_EQ(count.first().first().toInt(), 0);

    ZROrder order = listOrder("1", "00700", "Tencent", "300");
    // An added event puts the row in without a load, and the count goes from 0 to 1.
    orders.emitOrderChanged(EnZROrderEvent::Added, order);
    order.filledQuantity = "40";
    order.orderStatus = 60;
    // The event carries the whole order and replaces the row, so column 5 shows the new filled
    // quantity of 40. The number of rows is the same, hence no third announcement.
    orders.emitOrderChanged(EnZROrderEvent::StatusChanged, order);
    ASSERT_EQ(open().orders.size(), 1u);
    EXPECT_EQ(open().cellValue(0, 5).value(QStringLiteral("p")).toString(), QStringLiteral("40"));
    EXPECT_EQ(count.count(), 2) << "1, announced once";
    EXPECT_EQ(widget->openOrderCount(), 1);

    trade.clearCalls();
    // A removed order has left the open table but may now belong in the done one, so both are read
    // again.
    orders.emitOrderChanged(EnZROrderEvent::Removed, order);
    EXPECT_TRUE(open().orders.empty());
    EXPECT_EQ(count.count(), 3);
    EXPECT_EQ(count.last().first().toInt(), 0);
    EXPECT_EQ(calls(kOpen), 1) << "a removal reloads both";
    EXPECT_EQ(calls(kDone), 1);

    // A second list keeps its own callback; stopping one leaves the other's.
    ZROrderListWidget other;
    other.start();
    // Callbacks are kept per list. Stopping the first must not silence the second, which still
    // runs.
    widget->stop();
    EXPECT_TRUE(orders.hasOrderChangedCallback(&other));
    EXPECT_FALSE(orders.hasOrderChangedCallback(widget.get()));
}

// The order the ticket was just told is placed shows at the top of the open
// orders at once: its write's message reloads without waiting for the burst
// timer, and the tracked poll's new order goes in newest first.
TEST_F(OrderList, APlacedOrderShowsAtTheTopAtOnce)
{
    ZROrder older = listOrder("1", "09988", "Alibaba", "120.000");
    // The submission times 1000 and 500 set the newest-first order that later rows have to fit
    // into.
    older.submittedTimeMs = 1'000;
    ZROrder oldest = listOrder("2", "03690", "Meituan", "160.000");
    oldest.submittedTimeMs = 500;
    startWith({older, oldest});
    ASSERT_EQ(codes(open()), (QStringList{"09988", "03690"}));

    ZROrder placed = listOrder("3", "00700", "Tencent", "385.200");
    placed.submittedTimeMs = 2'000;
    // The new answer has to be in place before the message, because the message loads within the
    // same call.
    trade.setOpenOrdersAnswer(zrFakePage<ZROrder>(std::vector<ZROrder>{placed, older, oldest}));
    trade.clearCalls();
    auto accepted = std::make_shared<ZRMessageBody>();
    accepted->set_p2(ZROrderSubmitter::kOrderUpdateWriteAccepted);
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, accepted);
    EXPECT_EQ(calls(kOpen), 1) << "read again at once";
    EXPECT_EQ(codes(open()), (QStringList{"00700", "09988", "03690"}));

    // The tracked poll sees a newer one before any reload.
    ZROrder next = listOrder("4", "01810", "Xiaomi", "20.000");
    next.submittedTimeMs = 3'000;
    // No load takes part here: the event alone inserts the row, and 3000 is newer than the 2000 at
    // the top.
    orders.emitOrderChanged(EnZROrderEvent::Added, next);
    EXPECT_EQ(codes(open()).first(), QStringLiteral("01810"));
    ZROrder between = listOrder("5", "00005", "HSBC", "60.000");
    // 750 lies between 1000 and 500, so the row goes in before the last one. This shows that an
    // event looks for the place by time and does not simply put the order on top.
    between.submittedTimeMs = 750;
    orders.emitOrderChanged(EnZROrderEvent::Added, between);
    EXPECT_EQ(codes(open()), (QStringList{"01810", "00700", "09988", "00005", "03690"}));
}

TEST_F(OrderList, LoadStates)
{
    const auto emptyText = [](const ZROrderSegment &s) { return s.emptyState->label()->text(); };
    // Three states share one placeholder: service not ready gives 60076, a failed load 60075, and
    // a load that worked 60482.
    trade.setReady(false);
    widget->start();
    EXPECT_EQ(emptyText(open()), QStringLiteral("文60076"));
    EXPECT_EQ(emptyText(done()), QStringLiteral("文60076"));

    trade.setReady(true);
    trade.requests().setFailing("fetchOpenOrders");
    trade.requests().setFailing("fetchDoneOrders");
    widget->refresh();
    EXPECT_EQ(emptyText(open()), QStringLiteral("文60075"));
    EXPECT_EQ(emptyText(done()), QStringLiteral("文60075"));

    // The failures are switched off to get one good load with a row, then on again for the open
    // orders, so the next failure meets a filled table.
    trade.requests().setFailing("fetchOpenOrders", false);
    trade.requests().setFailing("fetchDoneOrders", false);
    trade.setOpenOrdersAnswer(zrFakePage<ZROrder>({listOrder("1", "00700", "Tencent", "300")}));
    widget->refresh();
    ASSERT_EQ(open().orders.size(), 1u);
    trade.requests().setFailing("fetchOpenOrders");
    widget->refresh();
    // A failed load leaves the rows in place, as old rows tell more than an empty table. The
    // placeholder also keeps the text of the last good load.
    EXPECT_EQ(open().orders.size(), 1u) << "rows kept";
    EXPECT_EQ(emptyText(open()), QStringLiteral("文60482"));
}

// As wide as the trade page leaves the list on a 1 440 x 900 screen, the
// columns do not fit: each table paints its horizontal bar from the start,
// and the bar brings the submission time into view whole.
TEST_F(OrderList, ColumnsPastTheEdgeScrollWithTheBarShown)
{
    // Narrower than the columns need in total, so the horizontal bar has a range to scroll.
    widget->resize(820, 600);
    startWith({listOrder("1", "00700", "Tencent", "300")}, {listOrder("2", "00700", "Tencent", "300", 50)});
    ASSERT_EQ(open().visibleRows.size(), 1u);
    ASSERT_EQ(done().visibleRows.size(), 1u);
    drainPosted();
    for (const int which : {0, 1}) {
        SCOPED_TRACE(which);
        ZRTableView *table = widget->segment(which).table;
        QScrollBar *bar = table->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the columns are wider than the table";
        ASSERT_TRUE(bar->isVisible());
        // The bar is judged by its painted pixels, because a bar can be visible and yet draw
        // nothing. One line along its middle must cross at least two colours.
        const QImage painted = bar->grab().toImage();
        QSet<QRgb> colours;
        for (int x = 0; x < painted.width(); ++x)
            colours.insert(painted.pixel(x, painted.height() / 2));
        EXPECT_GT(colours.size(), 1) << "a handle on its groove, not an empty strip";
        bar->setValue(bar->maximum());
        // Column 6 holds the submission time. With the bar at its end, the left edge must not be
        // cut off and the right edge must lie inside the viewport.
        const int time = table->columnViewportPosition(6);
        EXPECT_GE(time, 0);
        EXPECT_LE(time + table->columnWidth(6), table->viewport()->width());
    }
}

// More open orders than their table shows, above a done table with none, on
// a tall list and on one as short as the trade page leaves it: the open
// table paints its bar in every picture, not only once the mouse is over it,
// and the done table's placeholder text lies whole inside its viewport, clear
// of its bar and of the list's edge; the picture only where there is room.
TEST_F(OrderList, ALongTableShowsItsBarAndAnEmptyOneItsWholePlaceholder)
{
    // Thirty rows are more than either of the two heights can show, while the done table gets no
    // rows and shows its placeholder.
    std::vector<ZROrder> many;
    for (int i = 1; i <= 30; ++i)
        many.push_back(listOrder(std::to_string(i).c_str(), "00700", "Tencent", "300"));
    startWith(many);
    for (const QSize size : {QSize(820, 900), QSize(820, 330)}) {
        SCOPED_TRACE(size.height());
        widget->resize(size);
        drainPosted();
        QScrollBar *bar = open().table->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "more rows than the table shows";
        ASSERT_TRUE(bar->isVisible());
        const QImage painted = bar->grab().toImage();
        QSet<QRgb> colours;
        // This scan runs down the middle of the upright bar, so it crosses both the handle and the
        // groove.
        for (int y = 0; y < painted.height(); ++y)
            colours.insert(painted.pixel(painted.width() / 2, y));
        EXPECT_GT(colours.size(), 1) << "a handle on its groove, not an empty strip";

        const ZREmptyState *placeholder = done().emptyState;
        ASSERT_TRUE(placeholder->isVisible());
        const ZRLabel *text = placeholder->label();
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(text->text(), QStringLiteral("文60482"));
        // The viewport's geometry is given in the coordinates of the table, so the text is mapped
        // into the same ones before the two are compared.
        const QRect shown(text->mapTo(done().table, QPoint(0, 0)), text->size());
        EXPECT_TRUE(done().table->viewport()->geometry().contains(shown))
            << "the text at " << shown.y() << ".." << shown.bottom() << " in a viewport of "
            << done().table->viewport()->geometry().y() << ".." << done().table->viewport()->geometry().bottom();
        EXPECT_TRUE(widget->rect().contains(QRect(text->mapTo(widget.get(), QPoint(0, 0)), text->size())));
        // At a height of 330 the picture may be left out, so nothing is required of it there. The
        // text must be whole at both heights.
        if (size.height() == 900)
            EXPECT_TRUE(placeholder->illustration()->isVisible()) << "room for the picture";
    }
}

// Opens the column chooser with a real click on its button and clicks the
// row `pick` names in it; `checked` gets the titles of the rows checked when
// it opened. The chooser runs its own loop: the rows are clicked from it.
void chooseColumnRow(QWidget *button, const std::function<QAction *(QMenu *)> &pick, QStringList &checked)
{
    checked.clear();
    int polls = 0;
    // The timer is local and so ends with this function, and its handler cannot run later with
    // references to variables that are gone.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || menu->objectName() != QLatin1String("zrListColumnMenu")) {
            // At 10 ms a poll, a popup of another name is closed after about 5 seconds. Otherwise
            // its loop would keep the click below from returning.
            if (++polls > 500 && menu)
                menu->close();
            return;
        }
        // Stopped before the click, since the click can process events and would let the handler
        // run again inside itself.
        poll.stop();
        for (const QAction *action : menu->actions())
            if (action->isChecked())
                checked.append(action->text());
        // When the wanted row is missing the menu is closed, which ends its loop and lets the test
        // go on to its checks.
        if (QAction *action = pick(menu))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        else
            menu->close();
    });
    poll.start();
    // This click returns after the menu has closed, which is why the poll has to be running before
    // it.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Returns null when no row has the title; chooseColumnRow then closes the menu without a choice.
QAction *actionTitled(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

TEST_F(OrderList, ColumnChooserHidesShowsAndResetsBothTables)
{
    startWith({listOrder("1", "00700", "Tencent", "300")}, {listOrder("9", "00005", "HSBC", "60", 50)});
    // The button is found by its tooltip, text 60072.
    QWidget *button = nullptr;
    for (auto *b : widget->findChildren<ZRIconButton *>())
        if (b->toolTip() == zrtest::numbered(60072))
            button = b;
    ASSERT_NE(button, nullptr);
    const auto &columns = ZROrderListColumns::table();
    const int market = ZRTradeListSupport::columnOfKey(columns, QStringLiteral("market"));
    const int price = ZRTradeListSupport::columnOfKey(columns, QStringLiteral("price"));
    QSignalSpy state(widget.get(), &ZROrderListWidget::viewStateChanged);
    QStringList checked;

    // Every column is offered, checked while shown; unchecking one hides it in both tables.
    chooseColumnRow(button, [](QMenu *menu) { return actionTitled(menu, zrtest::numbered(60087)); }, checked);
    // The titles are gathered in column order, the order the menu must list them in.
    QStringList all;
    for (const auto &def : columns)
        all.append(zrtest::numbered(def.titleId));
    EXPECT_EQ(checked, all);
    for (const ZROrderSegment *s : {&open(), &done()})
        EXPECT_TRUE(s->table->horizontalHeader()->isSectionHidden(market));
    // Two tables change but the view is one, so one signal is expected.
    EXPECT_EQ(state.count(), 1);
    const QJsonArray saved = widget->saveState().value(QStringLiteral("columns")).toArray();
    // Hidden columns are saved as well. The default of true in the next check makes a missing
    // visible entry fail instead of passing for hidden.
    ASSERT_EQ(saved.size(), ZROrderListColumns::kCount);
    EXPECT_FALSE(saved.at(market).toObject().value(QStringLiteral("visible")).toBool(true));

    // The hidden one shows unchecked; the last row puts every column back at its default width.
    for (const ZROrderSegment *s : {&open(), &done()})
        s->table->horizontalHeader()->resizeSection(price, 233);
    chooseColumnRow(button, [](QMenu *menu) { return actionTitled(menu, zrtest::numbered(60074)); }, checked);
    // A place in the list of titles equals the column number, so this drops the market title and
    // leaves what the chooser should show as checked.
    all.removeAt(market);
    EXPECT_EQ(checked, all);
    for (const ZROrderSegment *s : {&open(), &done()}) {
        EXPECT_FALSE(s->table->horizontalHeader()->isSectionHidden(market));
        // The width was set to 233 on both headers before, so finding the default again proves
        // that the reset covers widths as well as hidden columns.
        EXPECT_EQ(s->table->horizontalHeader()->sectionSize(price), columns[size_t(price)].defaultWidth);
    }
    EXPECT_EQ(state.count(), 2);

    // Checking a hidden column shows it again.
    chooseColumnRow(button, [](QMenu *menu) { return actionTitled(menu, zrtest::numbered(60087)); }, checked);
    // The first call hides the column and the second shows it again. The second one overwrites the
    // titles, so the check below reads the menu as it opened with the column hidden.
    chooseColumnRow(button, [](QMenu *menu) { return actionTitled(menu, zrtest::numbered(60087)); }, checked);
    EXPECT_FALSE(checked.contains(zrtest::numbered(60087)));
    EXPECT_FALSE(open().table->horizontalHeader()->isSectionHidden(market));
    EXPECT_EQ(state.count(), 4);
}

TEST_F(OrderList, StateRoundTripAndOddStates)
{
    startWith({listOrder("1", "00700", "Tencent", "300")});
    QHeaderView *header = open().table->horizontalHeader();
    const int price = ZRTradeListSupport::columnOfKey(ZROrderListColumns::table(), QStringLiteral("price"));
    const int market = ZRTradeListSupport::columnOfKey(ZROrderListColumns::table(), QStringLiteral("market"));
    // Two clicks on the price header give a descending sort, which differs from the ascending one
    // that a first click sets.
    zrtest::clickHeaderSection(header, price);
    zrtest::clickHeaderSection(header, price);
    header->setSectionHidden(market, true);
    widget->findChild<ZRSearchEdit *>()->setText(QStringLiteral(" ten "));
    const QJsonObject saved = widget->saveState();

    ZROrderListWidget restored;
    restored.restoreState(saved);
    // Saving the restored list must give the same object again, so nothing may be lost or changed
    // on the way through a new widget.
    EXPECT_EQ(restored.saveState(), saved);
    EXPECT_EQ(restored.segment(0).sortColumn, price);
    EXPECT_EQ(restored.segment(0).sortOrder, int(Qt::DescendingOrder));
    // The column was hidden on the open table alone, but the saved layout is applied to both.
    EXPECT_TRUE(restored.segment(1).table->horizontalHeader()->isSectionHidden(market)) << "both tables";
    EXPECT_EQ(restored.segment(1).sortColumn, -1) << "the done table is not sorted";

    // Unknown keys are skipped, a width of 0 keeps the width, no sort key: none.
    ZROrderListWidget odd;
    QHeaderView *oddHeader = odd.segment(0).table->horizontalHeader();
    const int before = oddHeader->sectionSize(price);
    // The type column exists but cannot be sorted by, so its key leaves the list unsorted, and
    // saving afterwards writes no sort key.
    odd.restoreState(QJsonObject{
        {QStringLiteral("sortKey"), QStringLiteral("type")},
        {QStringLiteral("columns"),
         QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("bogus")}, {QStringLiteral("width"), 99}},
                    QJsonObject{{QStringLiteral("key"), QStringLiteral("price")},
                                {QStringLiteral("visible"), true},
                                {QStringLiteral("width"), 0}}}}});
    EXPECT_EQ(oddHeader->sectionSize(price), before);
    EXPECT_EQ(odd.segment(0).sortColumn, -1);
    EXPECT_FALSE(odd.saveState().contains(QStringLiteral("sortKey")));
}

} // namespace

namespace {

TEST_F(OrderList, OddFieldsShowDashesAndSortAsZero)
{
    // An order with an unknown status and direction, no code or name, and amounts that cannot be
    // read as plain numbers.
    ZROrder odd = listOrder("7", "", "", "abc", 12345);
    odd.direction = 9;
    odd.orderAmount = "1e9";
    odd.quantity = "--";
    odd.filledQuantity = "";
    odd.marketCode = "";
    odd.currency = "";
    // Duplicate ids: a change replaces the first of them.
    startWith({odd, listOrder("7", "00700", "Tencent", "300"), listOrder("8", "09988", "Alibaba", "-5")});
    ASSERT_EQ(open().visibleRows.size(), 3u);
    const QString dash = QStringLiteral("--");
    for (const int column : {2, 3, 4, 5, 10, 11})
        EXPECT_EQ(open().cellValue(0, column).value(QStringLiteral("p")).toString(), dash) << column;
    EXPECT_EQ(open().cellValue(0, 2).value(QStringLiteral("s")).toString(), dash);
    // Column 12 gives an empty value, and so does row 3, which is one past the three rows. Neither
    // may read outside the data.
    EXPECT_TRUE(open().cellValue(0, 12).isEmpty());
    EXPECT_TRUE(open().cellValue(3, 0).isEmpty());

    // Column 3 is the price. The unreadable abc counts as 0 and lands between -5 and 300.
    zrtest::clickHeaderSection(open().table->horizontalHeader(), 3);
    EXPECT_EQ(codes(open()), (QStringList{"09988", "", "00700"})) << "-5, unreadable as 0, 300";

    ZROrder changed = listOrder("7", "00700", "Tencent", "310");
    orders.emitOrderChanged(EnZROrderEvent::StatusChanged, changed);
    ASSERT_EQ(open().orders.size(), 3u);
    // The orders are stored as the service sent them, whatever the sort on screen, so the odd
    // order is still at the front. It shares id 7 with the second, and the change replaces the
    // first match and leaves the 300 alone.
    EXPECT_EQ(open().orders.front().price, "310");
    EXPECT_EQ(open().orders.at(1).price, "300");
}

// The gateway sends today's orders as a time stamp with the market's zone
// code, or as the market's wall time with it (as it sends history orders).
// Both read as the market's wall time, labelled for New York and the
// mainland, whatever the machine's zone.
TEST_F(OrderList, OrderTimesReadInTheMarketsZoneWithItsLabel)
{
    // The machine reads 23:40:22 for this moment, which is neither market's time. A conversion to
    // local time would show up in each row that has just a time stamp.
    const zrtest::PinnedTimeZone berlin("Europe/Berlin");
    // 1797633622 s: 2026-12-18 17:40:22 in New York, 2026-12-19 06:40:22 in Shanghai and Hong Kong.
    const auto row = [](const char *json) { return zrReadOrder(QJsonDocument::fromJson(json).object()); };
    // Rows 1, 3 and 5 have a time stamp alone, row 4 the wall time alone and row 2 both. A wall
    // time is shown as it is and not shifted. CST means China here: US Central time would read
    // 16:40:22 instead of 06:40:22.
    const std::vector<ZROrder> rows = {
        row(R"({"orderId": "1", "marketCode": "US", "stockCode": "AAPL", "timeZone": "EST",
                "submittedTimestamp": 1797633622})"),
        row(R"({"orderId": "2", "marketCode": "US", "stockCode": "TSLA", "timeZone": "EST",
                "submittedTime": "2026-12-18 17:40:22", "submittedTimestamp": 1797633622})"),
        row(R"({"orderId": "3", "marketCode": "SH", "stockCode": "600519", "timeZone": "CST",
                "submittedTimestamp": 1797633622})"),
        row(R"({"orderId": "4", "marketCode": "SZ", "stockCode": "000001", "timeZone": "CST",
                "submittedTime": "2026-12-19 06:40:22"})"),
        row(R"({"orderId": "5", "marketCode": "HK", "stockCode": "00700", "timeZone": "HKT",
                "submittedTimestamp": 1797633622})"),
    };
    startWith(rows, rows);
    // The label stands under the time.
    const QString newYork = zrtest::numbered(60611);
    const QString mainland = zrtest::numbered(60610);
    const std::pair<QString, QString> expected[] = {
        {QStringLiteral("2026-12-18 17:40:22"), newYork},  {QStringLiteral("2026-12-18 17:40:22"), newYork},
        {QStringLiteral("2026-12-19 06:40:22"), mainland}, {QStringLiteral("2026-12-19 06:40:22"), mainland},
        {QStringLiteral("2026-12-19 06:40:22"), QString()},
    };
    for (const int which : {0, 1}) {
        const ZROrderSegment &s = widget->segment(which);
        ASSERT_EQ(s.visibleRows.size(), rows.size());
        for (int r = 0; r < int(rows.size()); ++r) {
            // Column 6 carries the time as its main text and the zone label as its second line.
            const QVariantMap cell = s.cellValue(r, 6);
            EXPECT_EQ(cell.value(QStringLiteral("p")).toString().toStdString(), expected[r].first.toStdString())
                << "table " << which << ", row " << r;
            EXPECT_EQ(cell.value(QStringLiteral("s")).toString().toStdString(), expected[r].second.toStdString())
                << "table " << which << ", row " << r;
        }
    }
}

// The gateway names a security in a language of its own: the list shows the
// name the client's language gives it, as the quote page does, once the
// security directory answers, and finds the row by that name.
TEST_F(OrderList, SecuritiesGoByTheNameOfTheClientsLanguage)
{
    ZRFakeSecuritySearchService search;
    const ZRSecurityRecord apple = ZRFakeSecuritySearchService::named(
        QStringLiteral("us"), QStringLiteral("AAPL"), QStringLiteral("苹果"), QStringLiteral("蘋果"), QStringLiteral("Apple"));
    // The directory answers the search for AAPL with AAPLW first, so taking the first record would
    // give the wrong name; the code has to match exactly.
    search.setResult({ZRFakeSecuritySearchService::record(QStringLiteral("us"), QStringLiteral("AAPLW"), QStringLiteral("x")),
                      apple},
                     QStringLiteral("AAPL"));
    // Other searches find nothing, which leaves the second order with the name it came with.
    search.setResult({});
    ZROrder us = listOrder("1", "AAPL", "Apple", "190");
    us.marketCode = "US";
    startWith({us, listOrder("2", "00700", "Tencent", "300")});
    // The rows appear with the gateway's name first and change when the directory has answered, so
    // the test waits up to 5 seconds.
    ASSERT_TRUE(waitUntil([&] { return open().cellValue(0, 2).value(QStringLiteral("p")).toString() == QStringLiteral("苹果"); },
                          5000));
    EXPECT_EQ(open().cellValue(0, 2).value(QStringLiteral("s")).toString(), QStringLiteral("AAPL"));
    EXPECT_EQ(open().cellValue(1, 2).value(QStringLiteral("p")).toString(), QStringLiteral("Tencent"))
        << "a code the directory does not know keeps the gateway's name";

    // The input event has to go to the line edit inside the search box, since that is what takes
    // typed text.
    QLineEdit *edit = widget->findChild<ZRSearchEdit *>()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typed through the input method, as Chinese is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("苹果"));
    QApplication::sendEvent(edit, &typed);
    // The order itself carries the name Apple, so this match can come just from the name the
    // directory gave.
    EXPECT_EQ(codes(open()), QStringList{QStringLiteral("AAPL")});
    // The names belong to the session's server.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

} // namespace

TEST_F(OrderList, StopAndLogoutLeaveNothingOfTheRun)
{
    startWith({listOrder("1", "00700", "Tencent", "300")});
    ASSERT_EQ(codes(open()), QStringList{"00700"});

    // A cancel answered after the stop shows nothing.
    orders.requests().hold({"cancel"});
    clickLink(open(), 0, 1);
    Q_EMIT cancelQuestion()->confirmed();
    ASSERT_EQ(orders.callsOf(QStringLiteral("cancel")).size(), 1);
    // A load answered after the stop fills nothing.
    trade.requests().hold({kOpen});
    widget->refresh();
    // The stop comes while both a cancellation and a load are still unanswered.
    widget->stop();
    // The late load would bring 09988 in place of 00700, so a list that still listened would give
    // itself away.
    trade.setOpenOrdersAnswer(zrFakePage<ZROrder>({listOrder("2", "09988", "Alibaba", "80")}));
    orders.queueWriteResult(cancelOutcome(EnZROrderSubmitStatus::Failed, "too late"));
    orders.requests().releaseAll();
    trade.requests().releaseAll();
    EXPECT_EQ(shownResult(QStringLiteral("zrOrderListCancelFailed")), nullptr);
    // Stopping ends the updates but keeps the rows that were already shown.
    EXPECT_EQ(codes(open()), QStringList{"00700"});

    // Logout empties both tables and the count.
    QSignalSpy count(widget.get(), &ZROrderListWidget::openOrderCountChanged);
    // The list is stopped by now and still has to react: rows of an account must not outlast its
    // logout. The count falls from 1 to 0 and is announced once.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(codes(open()).isEmpty());
    EXPECT_EQ(widget->openOrderCount(), 0);
    ASSERT_EQ(count.size(), 1);
    EXPECT_EQ(count.first().first().toInt(), 0);
}
