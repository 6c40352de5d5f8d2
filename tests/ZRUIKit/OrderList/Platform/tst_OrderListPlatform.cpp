// The order list over the real trade data and order services, logged in to
// the local platform as the demo account: a fill the platform pushes reaches
// the row through the open-order tracking, not through the delayed reload.
#include "../../../ZRBizData/Trade/Support/ZRTradeWriteEnv.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QTimer>

namespace {

class OrderListOverThePlatform : public ZRTradeWriteEnv
{
protected:
    void SetUp() override
    {
        ZRTradeWriteEnv::SetUp();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        IZRLang::switchLanguage(kZRLangEn);
        orders = std::make_unique<ZRTradeOrderService>();
        bridge = std::make_unique<ZRTradePushBridge>();
        // What the program does with a changed order: a push on the "trade"
        // topic, which the client hands to the bridge as message 515.
        gateway.setOrderListener([](qint64, const QJsonObject &order) {
            auto body = std::make_shared<ZRMessageBody>();
            body->set_p1(3);
            body->set_p2(order.value("orderId").toVariant().toString().toULongLong());
            body->set_p3(uint64_t(order.value("orderStatus").toInt()));
            IZRMessageDispatch::postAsync(kZRMsg_TradePush, body);
        });
    }
    void TearDown() override
    {
        gateway.setOrderListener({});
        bridge.reset();
        orders.reset();
        IZRLang::unInit();
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        ZRTradeWriteEnv::TearDown();
    }

    std::unique_ptr<ZRTradeOrderService> orders;
    std::unique_ptr<ZRTradePushBridge> bridge;
};

} // namespace

TEST_F(OrderListOverThePlatform, APushedFillChangesTheRowInPlace)
{
    ZROrderListWidget widget;
    widget.resize(1280, 800);
    // The delayed reload may not be what brings the fill.
    auto *reload = widget.findChild<QTimer *>(QStringLiteral("zrOrderListRefreshTimer"));
    ASSERT_NE(reload, nullptr);
    reload->setInterval(600000);
    widget.start();
    const ZROrderSegment &open = widget.segment(0);
    ASSERT_TRUE(waitFor([&] { return !open.orders.empty(); }, 30000));
    // Let the tracking take its first look at the open orders.
    ASSERT_TRUE(waitFor([&] { return orders->isTracking(); }, 30000));
    orders->pollNow();
    QCoreApplication::processEvents();

    // A working order of whole units, nothing filled yet.
    std::string id;
    for (const ZROrder &o : open.orders)
        if (o.orderStatus == 20 && o.filledQuantity == "0" && o.quantity == "300" && (o.marketCode == "HK" || o.marketCode == "hk")) {
            id = o.orderId;
            break;
        }
    ASSERT_FALSE(id.empty());
    const auto filledText = [&]() -> QString {
        for (int r = 0; r < int(open.visibleRows.size()); ++r)
            if (open.orderAt(r)->orderId == id)
                return open.cellValue(r, 5).value(QStringLiteral("p")).toString();
        return {};
    };
    ASSERT_TRUE(waitFor([&] { return !orders->trackedOrderText(id).empty(); }, 30000));
    EXPECT_EQ(filledText(), QStringLiteral("0"));

    ASSERT_TRUE(gateway.fillOrder(kDemo, QByteArray::fromStdString(id), 50));
    ASSERT_TRUE(waitFor([&] { return filledText() == QStringLiteral("50"); }, 30000));
    widget.stop();
}
