// The history orders over the real trade data service, logged in to the
// local platform as the demo account: more than ten years of orders in
// pages, the wealth orders, and an order's full record.
#include "../../../ZRBizData/Trade/Support/ZRTradeWriteEnv.h"

#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "platform/Trade/ZRTestOrderHistory.h"

#include <QJsonArray>
#include <QSet>

namespace {

class HistoryOverThePlatform : public ZRTradeWriteEnv
{
protected:
    void TearDown() override
    {
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        ZRTradeWriteEnv::TearDown();
    }
};

} // namespace

TEST_F(HistoryOverThePlatform, TenYearsOfOrdersThenTheWealthOrders)
{
    // A gateway also sends statuses the client has no name for: a fixture of
    // them beside the demo account's, which holds only those it names.
    QList<int> unnamed = ZRTestOrderHistory::everyWealthStatus();
    for (const int status : ZRTestOrderHistory::namedWealthStatuses())
        unnamed.removeAll(status);
    ASSERT_FALSE(unnamed.isEmpty());
    gateway.withBrokerage([&unnamed](ZRTestBrokerage &b) {
        const QString subAccount = QString::fromUtf8(b.defaultAccount(kDemo)->subAcctId);
        const QDate today = QDateTime::fromMSecsSinceEpoch(b.quoteClock().nowMs()).date();
        for (const QJsonObject &o : ZRTestOrderHistory::wealthOrders(7, today, subAccount, 0, unnamed))
            b.portfolio(kDemo).addWealthOrder(o);
    });
    ZRHistoryOrderWidget widget;
    widget.resize(1280, 800);
    widget.start();
    const ZRHistorySegment &seg = widget.segment();
    ASSERT_TRUE(waitFor([&] { return seg.loadedOnce && !seg.loading; }, 60000));

    // The platform's first trade lies beyond ten years; the list asks from it.
    const QDate from = QDateTime::fromMSecsSinceEpoch(seg.fetchFromMs).date();
    EXPECT_LT(from, QDate::currentDate().addYears(-10));
    ASSERT_GT(seg.rows.size(), 6000u);
    QSet<QString> markets;
    QSet<int> productTypes;
    QSet<int> feeStates;
    QSet<size_t> fillCounts;
    bool refund = false;
    bool fractionalUs = false;
    for (const ZROrder &row : seg.rows) {
        EXPECT_GE(row.submittedTimeMs, seg.fetchFromMs) << row.orderId;
        markets.insert(QString::fromStdString(row.marketCode).toUpper());
        productTypes.insert(row.productType);
        if (!row.transactionList.empty()) {
            feeStates.insert(row.feeStatus);
            fillCounts.insert(row.transactionList.size());
        }
        refund = refund || row.hasRefundedFeeDetail;
        fractionalUs = fractionalUs || (row.marketCode == "US" && row.quantity.find('.') != std::string::npos);
    }
    EXPECT_EQ(markets, QSet<QString>({"HK", "US", "SH", "SZ", "BJ"}));
    for (const int type : {5, 6, 7, 15, 16})
        EXPECT_TRUE(productTypes.contains(type)) << type;
    EXPECT_EQ(feeStates, QSet<int>({0, 1, 2}));
    EXPECT_EQ(fillCounts, QSet<size_t>({1, 2, 3}));
    EXPECT_TRUE(refund);
    EXPECT_TRUE(fractionalUs);

    // The product filter's wealth row: every wealth order of the five types, in pages of 50.
    ZRListFilters wealth;
    wealth.productTypes = {1};
    widget.setListFilters(wealth);
    ASSERT_TRUE(waitFor([&] { return seg.wealthMode && seg.loadedOnce && !seg.loading; }, 60000));
    EXPECT_GT(seg.wealthRows.size(), 100u);
    QSet<int> wealthTypes;
    QSet<int> wealthStatuses;
    for (const ZRAccountOrder &order : seg.wealthRows) {
        wealthTypes.insert(order.productType);
        wealthStatuses.insert(order.orderStatus);
    }
    EXPECT_EQ(wealthTypes, QSet<int>({9, 1, 2, 3, 4}));
    for (const int status : ZRTestOrderHistory::everyWealthStatus())
        EXPECT_TRUE(wealthStatuses.contains(status)) << status;
    widget.stop();
}

TEST_F(HistoryOverThePlatform, OrderDetailAnswersTheFullRecord)
{
    // A Hong Kong order of the history that traded (the history runs newest first from the platform's clock).
    std::string id;
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        for (const QJsonObject &o : b.orders(kDemo, {})) {
            if (o.value("marketCode").toString() == QLatin1String("HK") && !o.value("transactionList").toArray().isEmpty()
                && o.value("orderId").toString().toLongLong() < 9007199254750000LL) {
                id = o.value("orderId").toString().toStdString();
                return;
            }
        }
    });
    ASSERT_FALSE(id.empty());
    const auto [ok, order] = run<ZROrder>(
        [this, id](IZRTradeDataService::Callback<ZROrder> reply) { service->fetchOrderDetail(reply, id, false); });
    ASSERT_TRUE(ok) << service->lastErrorText();
    EXPECT_EQ(order.orderId, id);
    EXPECT_EQ(order.marketCode, "HK");
    EXPECT_FALSE(order.counterOrderId.empty());
    EXPECT_FALSE(order.transactionList.empty());
    EXPECT_FALSE(order.feeDetail.total.empty());
}
