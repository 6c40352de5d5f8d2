// The ticket's submit road over the local platform: the unlock, the written
// order listed, modified and cancelled, the platform's refusal, an order
// whose answer is lost, and the same ticket bought again.
#include "ZROrderSubmitPlatformFixture.h"

#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "common/ZRTestLogCapture.h"

#include <QLineEdit>

namespace {

class OrderSubmitPlatform : public OrderSubmitPlatformFixture
{
};

TEST_F(OrderSubmitPlatform, UnlockThenOneOrderForADoubleClick)
{
    ZRTestLogCapture log;
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);

    Q_EMIT view->submitClicked();
    ZRUnlockTradePopup *popup = unlockPopup();
    ASSERT_TRUE(popup) << "locked: the trading password first";
    auto *field = popup->view()->findChild<QLineEdit *>();
    field->setText(QStringLiteral("111111"));
    Q_EMIT popup->view()->confirmClicked();
    ASSERT_TRUE(waitFor([&] { return !popup->view()->errorText().isEmpty(); }, 30000));
    EXPECT_EQ(popup->view()->errorText(), QStringLiteral("wrong trading password")) << "the platform's own text";
    EXPECT_TRUE(popup->isVisible());

    field->setText(QString::fromLatin1(kTradePassword));
    Q_EMIT popup->view()->confirmClicked();
    ASSERT_TRUE(waitFor([&] { return unlockPopup() == nullptr; }, 30000));
    // The flow resumed by itself; a double click meanwhile starts nothing more.
    Q_EMIT view->submitClicked();
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 40000)) << log.dump();
    EXPECT_EQ(callCount(kCreate), 1);
    const std::string session2 = ZRSessionManager::instance().tradeSession().session2;
    ASSERT_FALSE(session2.empty());
    EXPECT_FALSE(log.contains(kTradePassword));
    EXPECT_FALSE(log.contains(session2));
}

} // namespace

namespace {

TEST_F(OrderSubmitPlatform, WrittenOrderIsListedModifiedAndCancelled)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ZRTradePreferences::setModifyConfirmEnabled(false);
    ZRTradePreferences::setCancelConfirmEnabled(false);
    ASSERT_TRUE(unlock().first);
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 40000));
    ASSERT_EQ(callCount(kCreate), 1);
    resultPopup()->close();

    // Listed among the open orders.
    std::optional<ZROrder> listed;
    service->fetchOpenOrders(
        [&](bool ok, const ZRListBase<ZROrder> &page) {
            for (const ZROrder &o : page.list)
                if (ok && !listed && o.stockCode == "00700")
                    listed = o;
            if (!listed)
                listed = ZROrder();
        },
        false, 0, {}, 0, 0, 20, "desc");
    ASSERT_TRUE(waitFor([&] { return listed.has_value(); }, 30000));
    ASSERT_FALSE(listed->orderId.empty());

    // Modified from the ticket: one "OrderModify" with the new quantity.
    panel->beginModify(*listed);
    ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    view->setQuantityText(QStringLiteral("200"));
    Q_EMIT view->quantityEdited();
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 40000));
    EXPECT_EQ(callCount(kModify), 1);
    EXPECT_EQ(lastParams(gateway, kModify).value("quantity").toString(), QStringLiteral("200"));
    EXPECT_FALSE(panel->isModifyMode());

    // Cancelled through the order service: one "OrderCancel".
    std::optional<ZROrderSubmitResult> cancelled;
    orders->cancel(*listed, [&](const ZROrderSubmitResult &r) { cancelled = r; });
    ASSERT_TRUE(waitFor([&] { return cancelled.has_value(); }, 40000));
    EXPECT_EQ(cancelled->status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(callCount(kCancel), 1);
}

} // namespace

namespace {

// An odd lot passes the form with its hint and is refused at submit with the
// lot rule in the client's language, never the generic failure; nothing goes out.
TEST_F(OrderSubmitPlatform, AnOddLotIsRefusedWithTheLotRule)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ASSERT_TRUE(unlock().first);
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);
    view->setQuantityText(QStringLiteral("150"));
    Q_EMIT view->quantityEdited();
    Q_EMIT view->submitClicked();
    CZRQuestionPopup *error = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (CZRQuestionPopup *p : host->findChildren<CZRQuestionPopup *>(QStringLiteral("zrOrderErrorDialog")))
            error = p->isVisible() ? p : error;
        return error != nullptr;
    }, 30000));
    EXPECT_EQ(error->messageLabel()->text(), IZRLang::tr(60258));
    EXPECT_NE(error->messageLabel()->text(), IZRLang::tr(60249));
    EXPECT_EQ(callCount(kCreate), 0);
}

} // namespace

namespace {

// The gateway places the order and closes the connection without an answer,
// every time the request comes: the open orders read after it list the
// order with the write's id, so the ticket says "Order placed" once, the
// open-order list beside it shows the order once, and it was written once.
// The outcome known, the same ticket bought again is a second order.
TEST_F(OrderSubmitPlatform, AnOrderWhoseAnswerIsLostIsToldPlacedOnceItIsListed)
{
    ZRTestLogCapture log;
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ASSERT_TRUE(unlock().first);
    auto *list = new ZROrderListWidget(host.get());
    host->layout()->addWidget(list);
    list->start();
    const auto listed = [&] {
        int n = 0;
        for (const ZROrder &o : list->segment(0).orders)
            n += o.stockCode == "00700" ? 1 : 0;
        return n;
    };
    // The demo account holds open orders of today: the list's first load is in.
    ASSERT_TRUE(waitFor([&] { return !list->segment(0).orders.empty(); }, 30000));
    const int before = listed();
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);

    gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}}, 4);
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 60000)) << log.dump();
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    EXPECT_EQ(resultPopups().size(), 1);
    ASSERT_TRUE(waitFor([&] { return listed() == before + 1; }, 30000)) << "the placed order is listed";
    EXPECT_EQ(journaledCreates(), 1);
    for (const ZRTestTradeGateway::Call &call : gateway.calls(kCreate))
        EXPECT_EQ(call.requestId, gateway.calls(kCreate).first().requestId) << "one request, resent as it was";
    QCoreApplication::processEvents();
    EXPECT_EQ(resultPopups().size(), 1) << "told once";

    gateway.clearFailures(kCreate);
    resultPopup()->close();
    ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 60000)) << log.dump();
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    EXPECT_EQ(journaledCreates(), 2) << "a second order the trader wants";
    EXPECT_NE(gateway.calls(kCreate).last().requestId, gateway.calls(kCreate).first().requestId);
    ASSERT_TRUE(waitFor([&] { return listed() == before + 2; }, 30000));
}

} // namespace

namespace {

// "Order placed", then the same ticket, unchanged, bought again: the trader
// wants a second order, and the platform holds two.
TEST_F(OrderSubmitPlatform, ThePlacedTicketBoughtAgainIsASecondOrder)
{
    ZRTestLogCapture log;
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ASSERT_TRUE(unlock().first);
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);
    const int before = openTencentOrders();
    ASSERT_GE(before, 0);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        Q_EMIT view->submitClicked();
        ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 60000)) << log.dump();
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
        resultPopup()->close();
        ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    }
    ASSERT_EQ(gateway.calls(kCreate).size(), 2);
    EXPECT_NE(gateway.calls(kCreate).at(1).requestId, gateway.calls(kCreate).at(0).requestId);
    EXPECT_NE(gateway.calls(kCreate).at(1).answer, QByteArray("replay"));
    EXPECT_EQ(int(gateway.journal().size()), 2) << "two orders written";
    EXPECT_EQ(openTencentOrders(), before + 2);
}

} // namespace
