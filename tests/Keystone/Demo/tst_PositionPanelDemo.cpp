// The position panel demo: every state is reached offscreen and pictured,
// the keys switch the empty presentations, and the status line logs the
// view's signals.
#include "Keystone/Demo/ZRCashFlowDemoWindow.h"
#include "Keystone/Demo/ZRHistoryDemoWindow.h"
#include "Keystone/Demo/ZRPositionPanelDemoData.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRTableTopBarTabText.h"
#include "Keystone/Demo/ZRPositionPanelDemoWindow.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include "ZRDemoTestFigures.h"
#include "ZRDemoTestPack.h"
#include "ZRDemoTestWalk.h"
#include "common/ZRTestWait.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Market/ZRTestRounding.h"

#include <QHash>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

TEST(PositionPanelDemo, EveryStateIsReachedAndPictured)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("position-panel"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.window->size(), QSize(992, 672));
    EXPECT_EQ(zrtest::walkDemoStates(opened), QStringList({"positions", "orders", "loading", "failed", "empty"}));
}

// The positions are pictured with their names in the client's language: a
// security the directory knows under its name, once the names are in rather
// than as the rows first come; every row is a security of its own, named as
// itself, never after another.
TEST(PositionPanelDemo, ThePositionsArePicturedWithTheDirectorysNames)
{
    ZRFakeSecuritySearchService search;
    search.setResult({ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("00700"), QStringLiteral("腾讯控股"),
                                                         QStringLiteral("騰訊控股"), QStringLiteral("Tencent")),
                      ZRFakeSecuritySearchService::named(QStringLiteral("us"), QStringLiteral("AAPL"), QStringLiteral("苹果"),
                                                         QStringLiteral("蘋果"), QStringLiteral("Apple"))});
    search.requests().hold({QStringLiteral("search")});
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("position-panel"));
    ASSERT_TRUE(opened);
    const ZRDemo::State positions = opened.demo->states().at(0);
    ASSERT_EQ(positions.name, QStringLiteral("positions"));
    positions.enter();
    // The names come in one at a time, after the rows.
    ASSERT_TRUE(waitUntil(
        [&] {
            search.requests().releaseAll();
            return opened.demo->states().at(0).reached();
        },
        5000));
    const auto *window = qobject_cast<ZRPositionPanelDemoWindow *>(opened.window.get());
    ASSERT_TRUE(window);
    QHash<QString, QString> names;
    for (const ZRPositionPanelView::Row &row : window->view()->rows()) {
        const QString code = QString::fromStdString(row.stockCode);
        EXPECT_FALSE(names.contains(code)) << "one row a security: " << code.toStdString();
        names.insert(code, row.cell2);
    }
    EXPECT_EQ(names.value(QStringLiteral("00700")), QStringLiteral("腾讯控股"));
    EXPECT_EQ(names.value(QStringLiteral("AAPL")), QStringLiteral("苹果"));
    // A security the directory does not know keeps the gateway's name.
    EXPECT_EQ(names.value(QStringLiteral("NVDA")), QStringLiteral("英伟达"));
    for (auto a = names.cbegin(); a != names.cend(); ++a)
        for (auto b = names.cbegin(); b != names.cend(); ++b)
            EXPECT_FALSE(a != b && a.value().startsWith(b.value() + u' '))
                << a.key().toStdString() << " is named after " << b.key().toStdString() << ": "
                << a.value().toStdString();
}

TEST(PositionPanelDemo, KeysAndSignals)
{
    ZRPositionPanelDemoWindow window;
    window.resize(992, 672);
    window.show();
    ZRPositionPanelView *view = window.view();
    const int holdings = int(zr_position_demo::positionRows().size());
    EXPECT_EQ(view->rowCount(), holdings);
    auto *empty = view->findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    QTest::keyClick(&window, Qt::Key_F);
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_TRUE(empty->isVisible());
    QTest::keyClick(&window, Qt::Key_R);
    EXPECT_EQ(view->rowCount(), holdings);
    EXPECT_FALSE(empty->isVisible());

    Q_EMIT view->positionTradeClicked(3, true);
    EXPECT_EQ(window.lastSignal(), QStringLiteral("positionTradeClicked(3, close)"));
    view->setCurrentTabId(2);
    window.showRows(2);
    EXPECT_EQ(view->rowCount(), 30);
}

// The demo's rows are the card's: every column holds its own field (a
// holding's value is its quantity at its price, its profit the price over the
// cost, a cost a trader paid for that security), and its currency is its
// market's as every other screen names it.
TEST(PositionPanelDemo, EveryPositionColumnHoldsItsOwnField)
{
    const QList<ZRPositionPanelView::Row> rows = zr_position_demo::positionRows();
    ASSERT_GE(rows.size(), 20);
    int shorts = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const ZRPositionPanelView::Row &row = rows.at(r);
        const std::optional<qint64> quantity = zrtest::demoCents(row.cell3);
        const std::optional<qint64> price = zrtest::demoCents(row.cell4);
        const std::optional<qint64> cost = zrtest::demoCents(row.cell5);
        const std::optional<qint64> value = zrtest::demoCents(row.cell6);
        const std::optional<qint64> holding = zrtest::demoCents(row.cell8);
        ASSERT_TRUE(quantity && price && cost && value && holding) << r;
        const qint64 shares = *quantity / 100;
        EXPECT_EQ(*value, shares * *price) << "row " << r << " value " << row.cell6.toStdString();
        EXPECT_EQ(*holding, shares * (*price - *cost)) << "row " << r << " holding " << row.cell8.toStdString();
        // Bought within a quarter of today's price.
        EXPECT_LE(4 * std::abs(*cost - *price), *price) << "row " << r << " cost " << row.cell5.toStdString();
        const char *currency = row.market == 5 ? "USD" : row.market == 4 ? "HKD" : "CNH";
        EXPECT_EQ(row.cell12, QLatin1String(currency)) << r;
        shorts += row.side == 2 ? 1 : 0;
    }
    EXPECT_GT(shorts, 0);
}

// The summary strip over the positions adds up the rows under it: their
// market values, holding and today's profit or loss, each row in its
// currency at the platform's rates, in the currency the strip names, with
// the sign and trend of its figure.
TEST(PositionPanelDemo, TheSummaryStripAddsUpTheRowsUnderIt)
{
    ZRPositionPanelDemoWindow window;
    const ZRPositionPanelView *view = window.view();
    ASSERT_EQ(view->currentTabId(), 1);
    const QString currency = view->summaryCurrency();
    const qint64 stripRate = ZRTestExchangeRates::hkdPerUnit(currency);
    ASSERT_GT(stripRate, 0) << currency.toStdString();
    // Hundredths of a Hong Kong dollar, times ten thousand.
    qint64 value = 0;
    qint64 holding = 0;
    qint64 today = 0;
    for (const ZRPositionPanelView::Row &row : view->rows()) {
        const qint64 rate = ZRTestExchangeRates::hkdPerUnit(row.cell12);
        const std::optional<qint64> rowValue = zrtest::demoCents(row.cell6);
        const std::optional<qint64> rowHolding = zrtest::demoCents(row.cell8);
        const std::optional<qint64> rowToday = zrtest::demoCents(row.cell9);
        ASSERT_TRUE(rate > 0 && rowValue && rowHolding && rowToday) << row.cell1.toStdString();
        value += *rowValue * rate;
        holding += *rowHolding * rate;
        today += *rowToday * rate;
    }
    const ZRPositionPanelSummary &strip = view->summary();
    EXPECT_EQ(zrtest::demoCents(strip.text1), zrTestRounded(value, 1, stripRate)) << strip.text1.toStdString();
    for (const auto &[text, trend, sum] : {std::tuple{strip.text2, strip.trend2, holding},
                                           std::tuple{strip.text3, strip.trend3, today}}) {
        EXPECT_EQ(zrtest::demoCents(text), zrTestRounded(sum, 1, stripRate)) << text.toStdString();
        EXPECT_EQ(text.startsWith(QLatin1Char('+')), sum > 0) << text.toStdString();
        EXPECT_EQ(trend, sum > 0 ? kZRTrendUp : sum < 0 ? kZRTrendDown : kZRTrendFlat) << text.toStdString();
    }
}

// Today's orders offer what their state allows, as the order list's rows
// do: nothing on a finished order, and the fills their status says.
TEST(PositionPanelDemo, OrderActionsAndFillsFollowTheOrdersState)
{
    ZRTradeOrderService service;
    const QList<ZRPositionPanelView::Row> rows = zr_position_demo::orderRows(30);
    ASSERT_EQ(rows.size(), 30);
    const QString filledIcon = zrOrderStatusIconName(50);
    const QString cancelledIcon = zrOrderStatusIconName(70);
    const QString rejectedIcon = zrOrderStatusIconName(90);
    const QString waitingIcon = zrOrderStatusIconName(40);
    QSet<QString> seen;
    int cancellable = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const ZRPositionPanelView::Row &row = rows.at(r);
        seen.insert(row.statusIcon);
        const bool finished =
            row.statusIcon == filledIcon || row.statusIcon == cancelledIcon || row.statusIcon == rejectedIcon;
        if (finished) {
            EXPECT_FALSE(row.canCancel) << r;
            EXPECT_FALSE(row.canModify) << r;
        }
        cancellable += row.canCancel ? 1 : 0;
    }
    for (const QString &icon : {filledIcon, cancelledIcon, rejectedIcon, waitingIcon})
        EXPECT_TRUE(seen.contains(icon)) << icon.toStdString();
    EXPECT_GT(cancellable, 0);

    // What each status has filled: nothing while it waits, all once filled.
    const std::vector<ZROrder> orders = zr_position_demo::orders(30);
    ASSERT_EQ(orders.size(), size_t(rows.size()));
    for (size_t i = 0; i < orders.size(); ++i) {
        const ZROrder &order = orders[i];
        const qint64 filled = QString::fromStdString(order.filledQuantity).toLongLong();
        const qint64 quantity = QString::fromStdString(order.quantity).toLongLong();
        switch (order.orderStatus) {
        case 20: case 40: case 70: case 90:
            EXPECT_EQ(filled, 0) << i;
            EXPECT_EQ(rows.at(int(i)).cell15, QStringLiteral("--")) << i;
            break;
        case 50:
            EXPECT_EQ(filled, quantity) << i;
            break;
        case 60:
            EXPECT_GT(filled, 0) << i;
            EXPECT_LT(filled, quantity) << i;
            EXPECT_FALSE(rows.at(int(i)).canModify) << i;
            break;
        default:
            break;
        }
    }
}

// What filled traded in a session of its market, by the demo's clock,
// whether the markets are open or shut: Hong Kong 09:30-12:00 and
// 13:00-16:00, the mainland 09:30-11:30 and 13:00-15:00, New York
// 09:30-16:00, Monday to Friday on each market's own clock.
TEST(PositionPanelDemo, FillsTradedInASessionOfTheirMarket)
{
    struct Session
    {
        const char *market;
        const char *zone;
        QList<std::pair<QTime, QTime>> hours;
    };
    const QList<Session> sessions = {
        {"HK", "Asia/Hong_Kong", {{QTime(9, 30), QTime(12, 0)}, {QTime(13, 0), QTime(16, 0)}}},
        {"US", "America/New_York", {{QTime(9, 30), QTime(16, 0)}}},
        {"SH", "Asia/Shanghai", {{QTime(9, 30), QTime(11, 30)}, {QTime(13, 0), QTime(15, 0)}}},
        {"SZ", "Asia/Shanghai", {{QTime(9, 30), QTime(11, 30)}, {QTime(13, 0), QTime(15, 0)}}},
    };
    const auto utc = [](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
    };
    // 2026-12-16 is a Wednesday: Hong Kong before its open, in its lunch
    // break, New York at night, both shut on a Sunday, now.
    for (const qint64 moment : {utc(16, 0, 26), utc(16, 4, 30), utc(16, 14, 0), utc(16, 23, 0), utc(20, 12, 0),
                                QDateTime::currentMSecsSinceEpoch()}) {
        SCOPED_TRACE(QDateTime::fromMSecsSinceEpoch(moment, QTimeZone::utc()).toString(Qt::ISODate).toStdString());
        int filled = 0;
        for (const ZROrder &order : zr_position_demo::orders(30, moment)) {
            if (QString::fromStdString(order.filledQuantity).toLongLong() == 0)
                continue;
            ++filled;
            const auto session = std::find_if(sessions.cbegin(), sessions.cend(), [&](const Session &s) {
                return order.marketCode == s.market;
            });
            ASSERT_NE(session, sessions.cend()) << order.marketCode;
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(order.submittedTimeMs, QTimeZone(session->zone));
            EXPECT_LE(order.submittedTimeMs, moment) << order.submittedTime;
            EXPECT_EQ(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), order.submittedTime);
            EXPECT_LE(at.date().dayOfWeek(), 5) << order.submittedTime;
            const bool inSession = std::any_of(session->hours.cbegin(), session->hours.cend(), [&](const auto &h) {
                return at.time() >= h.first && at.time() <= h.second;
            });
            EXPECT_TRUE(inSession) << order.marketCode << " " << order.stockCode << " filled at " << order.submittedTime;
        }
        EXPECT_GT(filled, 0);
    }
}

// The demo's rows keep the rules the real lists keep: a code holds one row
// at one price, its orders are priced about that price, a US or a mainland
// time carries its zone's label, only a New York order carries the night
// session, and an order with fills is never labelled cancelled outright: the
// rest of it was (part-cancelled).
namespace {

// The client's own texts: a zone's label and a status read as the trader reads them.
class PositionPanelDemoTexts : public zrtest::DemoPackTest
{
protected:
    void SetUp() override { useBuildPack(kZRLangZhCn); }
};

} // namespace

TEST_F(PositionPanelDemoTexts, TheRowsKeepTheRulesOfTheRealLists)
{
    QHash<QString, QString> priceOf; // market and code -> the holding's price
    for (const ZRPositionPanelView::Row &row : zr_position_demo::positionRows()) {
        const QString key = QString::number(row.market) + row.cell1;
        EXPECT_FALSE(priceOf.contains(key)) << "one row a code: " << key.toStdString();
        priceOf.insert(key, row.cell4);
    }
    const std::vector<ZROrder> orders = zr_position_demo::orders(30);
    const QList<ZRPositionPanelView::Row> rows = zr_position_demo::orderRows(30);
    ASSERT_EQ(rows.size(), qsizetype(orders.size()));
    const QString newYork = zrOrderTimeZoneLabel("EST");
    const QString mainland = zrOrderTimeZoneLabel("CST");
    ASSERT_FALSE(newYork.isEmpty());
    int partCancelled = 0;
    int zoned = 0;
    int nightOrders = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
        const ZROrder &order = orders[i];
        const ZRPositionPanelView::Row &row = rows.at(qsizetype(i));
        SCOPED_TRACE(order.stockCode);
        const std::string_view market(order.marketCode);
        if (market == "US" || market == "SH" || market == "SZ") {
            EXPECT_TRUE(row.cell16.endsWith(market == "US" ? newYork : mainland)) << row.cell16.toStdString();
            ++zoned;
        }
        const qint64 filled = QString::fromStdString(order.filledQuantity).toLongLong();
        if (filled > 0)
            EXPECT_NE(zrOrderStatusText(EnZROrderStatus(order.orderStatus)), zrOrderStatusText(EnZROrderStatus(70)));
        partCancelled += order.orderStatus == 80 ? 1 : 0;
        // Only New York trades at night: only its orders carry the night session and its tag.
        EXPECT_TRUE(order.timeInForce == 0 || market == "US") << order.timeInForce;
        EXPECT_TRUE(row.tagText.isEmpty() || market == "US") << row.tagText.toStdString();
        nightOrders += row.tagText.isEmpty() ? 0 : 1;
        // A limit within 2 % of the holding's price of the same code.
        const QString key = QString::number(row.market) + row.cell1;
        ASSERT_TRUE(priceOf.contains(key));
        if (!order.price.empty()) {
            const std::optional<qint64> last = zrtest::demoCents(priceOf.value(key));
            const std::optional<qint64> limit = zrtest::demoCents(QString::fromStdString(order.price));
            ASSERT_TRUE(last && limit);
            EXPECT_LE(50 * std::abs(*limit - *last), *last) << order.price;
        }
    }
    EXPECT_GT(partCancelled, 0);
    EXPECT_GT(zoned, 0);
    EXPECT_GT(nightOrders, 0);
}

namespace {

// Messages and a tab title that shows its count.
class PositionPanelStandIns : public zrtest::DemoPackTest
{
protected:
    void SetUp() override
    {
        useOwnPack({{60192u, QStringLiteral("Orders(%1)")}});
        ASSERT_EQ(ZRPositionPanelView::ordersTabTitle(3), QStringLiteral("Orders(3)"));
    }

    void answerOpenOrders(int count)
    {
        std::vector<ZROrder> list(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            list[size_t(i)].orderId = std::to_string(i + 1);
        trade.setOpenOrdersAnswer(zrFakePage(std::move(list)));
    }

    static QString ordersTitle(const QWidget &window)
    {
        return ZRTableTopBarPeer::tabText(*window.findChild<ZRTableTopBar *>(), ZRTableTopBar::TodayOrdersTab);
    }

    QList<quint64> pendingCounts()
    {
        QList<quint64> out;
        for (const ZRFakeCall &call : trade.callsOf(QStringLiteral("fetchOpenOrders")))
            if (trade.requests().pendingIds().contains(call.requestId))
                out.append(call.requestId);
        return out;
    }

    ZRFakeTradeDataService trade;
};

} // namespace

// The history and cash-flow demos stand in for the panel: their today's
// orders tab counts what the card's counts, and follows an order update as
// the card does.
TEST_F(PositionPanelStandIns, CountTodaysOrdersAsTheCard)
{
    answerOpenOrders(3);
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    ZRHistoryDemoWindow history;
    ZRCashFlowDemoWindow cashFlow;
    history.show();
    cashFlow.show();
    const auto titles = [&] {
        return QStringList{ZRTableTopBarPeer::tabText(*card.view()->topBar(), ZRTableTopBar::TodayOrdersTab),
                           ordersTitle(history), ordersTitle(cashFlow)};
    };
    const QString three = ZRPositionPanelView::ordersTabTitle(3);
    EXPECT_TRUE(waitUntil([&] { return titles() == QStringList(3, three); }, 5000)) << titles().join(" | ").toStdString();

    answerOpenOrders(2);
    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, std::make_shared<ZRMessageBody>());
    const QString two = ZRPositionPanelView::ordersTabTitle(2);
    EXPECT_TRUE(waitUntil([&] { return titles() == QStringList(3, two); }, 5000)) << titles().join(" | ").toStdString();
}

// A count asked for before a newer one, answered after it, changes nothing;
// nor does one answered after the demo is gone.
TEST_F(PositionPanelStandIns, OnlyTheNewestCountIsShown)
{
    trade.requests().hold({QStringLiteral("fetchOpenOrders")});
    auto history = std::make_unique<ZRHistoryDemoWindow>();
    history->show();
    ASSERT_TRUE(waitUntil([&] { return pendingCounts().size() == 1; }, 5000));
    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] { return pendingCounts().size() == 2; }, 5000));
    const QList<quint64> asked = pendingCounts();

    answerOpenOrders(2);
    ASSERT_TRUE(trade.requests().release(asked.at(1)));
    EXPECT_EQ(ordersTitle(*history), ZRPositionPanelView::ordersTabTitle(2));
    answerOpenOrders(5);
    ASSERT_TRUE(trade.requests().release(asked.at(0)));
    EXPECT_EQ(ordersTitle(*history), ZRPositionPanelView::ordersTabTitle(2)) << "the older answer came last";

    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] { return pendingCounts().size() == 1; }, 5000));
    history.reset();
    EXPECT_EQ(trade.requests().releaseAll(), 1) << "an answer after the demo is gone reaches nothing";
}
