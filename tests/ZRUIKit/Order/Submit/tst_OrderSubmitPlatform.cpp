// The ticket's submit road over the local platform: the demo user, the real
// quote, trade data and order services, the trade login and the order
// gateway on real sockets.
#include "../../../ZRBizData/Trade/Support/ZRTradeWriteEnv.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestMarketService.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

class OrderSubmitPlatform : public ZRTradeWriteEnv
{
protected:
    void SetUp() override
    {
        ZRTradeWriteEnv::SetUp();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        IZRLang::switchLanguage(kZRLangEn);
        market.attach(server);
        quotes = std::make_unique<ZRQuoteDataService>();
        orders = std::make_unique<ZRTradeOrderService>();
        user.info() = ZRUserManager::instance().userInfo();
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        panel = new ZROrderPanelWidget(host.get());
        layout->addWidget(panel);
        host->resize(420, 960);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        orders.reset();
        quotes.reset();
        IZRLang::unInit();
        ZRTradeWriteEnv::TearDown();
    }
    ZRUnlockTradePopup *unlockPopup() const
    {
        for (ZRUnlockTradePopup *p : host->findChildren<ZRUnlockTradePopup *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    // The ticket started on hk00700, its price and quantity seeded; null when they never came.
    ZROrderPanelView *followTencent()
    {
        panel->start();
        panel->followCode(QStringLiteral("hk00700"));
        auto *view = panel->findChild<ZROrderPanelView *>();
        const bool seeded = waitFor([&] { return !view->priceText().isEmpty() && !view->quantityText().isEmpty(); });
        return seeded ? view : nullptr;
    }
    // The platform's open hk00700 orders of the account, as its order list answers them.
    int openTencentOrders()
    {
        std::optional<int> count;
        service->fetchOpenOrders(
            [&](bool ok, const ZRListBase<ZROrder> &page) {
                int n = 0;
                for (const ZROrder &o : page.list)
                    n += o.stockCode == "00700" ? 1 : 0;
                count = ok ? n : -1;
            },
            false, 0, {}, 0, 0, 100, "desc");
        return waitFor([&] { return count.has_value(); }, 30000) ? *count : -1;
    }
    CZRNotificationPopup *resultPopup() const
    {
        for (CZRNotificationPopup *p : host->findChildren<CZRNotificationPopup *>(QStringLiteral("zrOrderResultDialog")))
            if (p->isVisible())
                return p;
        return nullptr;
    }

    ZRTestMarketService market;
    ZRFakeUserDataService user;
    std::unique_ptr<ZRQuoteDataService> quotes;
    std::unique_ptr<ZRTradeOrderService> orders;
    std::unique_ptr<QWidget> host;
    ZROrderPanelWidget *panel = nullptr;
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
// every time the request comes: the ticket says the result is unknown, the
// open-order list beside it shows the order once, and it was written once.
TEST_F(OrderSubmitPlatform, AnOrderWhoseAnswerIsLostIsShownUnknownAndListedOnce)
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
    EXPECT_EQ(resultPopup()->headingLabel()->text(), QStringLiteral("Order result unknown"));
    EXPECT_EQ(resultPopup()->messageLabel()->text(), IZRLang::tr(60781));
    ASSERT_TRUE(waitFor([&] { return listed() == before + 1; }, 30000)) << "the placed order is listed";
    int creates = 0;
    for (const QJsonValue &entry : gateway.journal())
        creates += entry["path"].toString() == QLatin1String(kCreate) ? 1 : 0;
    EXPECT_EQ(creates, 1);
    for (const ZRTestTradeGateway::Call &call : gateway.calls(kCreate))
        EXPECT_EQ(call.requestId, gateway.calls(kCreate).first().requestId) << "one request, resent as it was";

    // Nothing sends it again while the outcome is open.
    Q_EMIT view->submitClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(int(gateway.journal().size()), 1);
    EXPECT_EQ(listed(), before + 1);

    // Closed, the unchanged ticket sends it again: the gateway knows its
    // client order id and answers with the order it placed.
    gateway.clearFailures(kCreate);
    const qsizetype sent = gateway.calls(kCreate).size();
    resultPopup()->close();
    ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 60000)) << log.dump();
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    ASSERT_EQ(gateway.calls(kCreate).size(), sent + 1);
    EXPECT_EQ(gateway.calls(kCreate).last().requestId, gateway.calls(kCreate).first().requestId);
    EXPECT_EQ(gateway.calls(kCreate).last().answer, QByteArray("replay"));
    EXPECT_EQ(int(gateway.journal().size()), 1) << "written once";
    EXPECT_EQ(openTencentOrders(), before + 1) << "one order at the platform";

    // An edited ticket is a new order.
    resultPopup()->close();
    ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    view->setQuantityText(QStringLiteral("200"));
    Q_EMIT view->quantityEdited();
    Q_EMIT view->submitClicked();
    ASSERT_TRUE(waitFor([&] { return resultPopup() != nullptr; }, 60000)) << log.dump();
    EXPECT_EQ(int(gateway.journal().size()), 2);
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
