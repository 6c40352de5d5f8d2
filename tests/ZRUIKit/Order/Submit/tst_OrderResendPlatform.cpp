// An order whose answer was lost is placed at most once, however the trader
// comes back to it: the platform carries the create out and loses its
// answer, and neither the open orders nor the day's orders can be read, so
// the ticket says the outcome is unknown. Whatever the trader does then, the
// same order entered again goes under the first write's id, the platform
// answers it with the order it placed, and its journal holds one create; the
// ticket says once that the order was placed, by the first write. Only a
// real change of the order is a second order.
#include "ZROrderSubmitPlatformFixture.h"

#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestMarketPhase.h"

#include <functional>

namespace {

class OrderResendPlatform : public OrderSubmitPlatformFixture
{
protected:
    void SetUp() override
    {
        OrderSubmitPlatformFixture::SetUp();
        ZRTradePreferences::setOrderConfirmEnabled(false);
        ASSERT_TRUE(unlock().first);
    }

    // The platform's US session, as the quote service and the ticket hear of it.
    void usSession(const char *status)
    {
        market.data().setMarketStatus(QStringLiteral("us"), QLatin1String(status),
                                      ZRTestMarketPhase::statusType(ZRTestMarketPhase::kindOfStatus(QLatin1String(status))));
        std::optional<bool> read;
        quotes->requestMarketStatus({QStringLiteral("us")}, [&](bool ok, QList<ZRMarketStatus>) { read = ok; }, true);
        ASSERT_TRUE(waitFor([&] { return read.has_value(); }, 30000));
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(R"({"market":"us"})");
        IZRMessageDispatch::sendSync(kZRMsg_MarketSessionChanged, body);
        QCoreApplication::processEvents();
    }
    int session() const { return panel->saveState().value(QStringLiteral("timeInForce")).toInt(-1); }
};

TEST_F(OrderResendPlatform, TheSameOrderIsPlacedOnceWhateverCameBetween)
{
    ZRTestLogCapture log;
    const struct Path
    {
        const char *name;
        const char *code;
        std::function<void(const QString &price, const QString &quantity)> between;
        bool noteAgain;    // the unknown note is shown again on the way back
        bool resend;       // the trader enters the order again
        int creates;       // carried out in all
        bool whileOut = false; // the path runs while the write is out
    } paths[] = {
        {"nothing in between", "hk00700", [](const QString &, const QString &) {}, false, true, 1},
        {"another account shown",
         "hk00700",
         [this](const QString &, const QString &) {
             showAccount(1);
             showAccount(0);
         },
         false, true, 1},
        {"another account typed on and back",
         "hk00700",
         [this](const QString &price, const QString &) {
             showAccount(1);
             typeOrder(price, QStringLiteral("300"));
             showAccount(0);
         },
         false, true, 1},
        {"typed away and back",
         "hk00700",
         [this](const QString &price, const QString &) { typeOrder(price, QStringLiteral("200")); }, false, true,
         1},
        {"another security and back",
         "hk00700",
         [this](const QString &, const QString &) {
             ASSERT_TRUE(panel->preparePositionTrade(QStringLiteral("hk09988"), kZROrderDirectionBuy));
             ASSERT_TRUE(panel->preparePositionTrade(QStringLiteral("hk00700"), kZROrderDirectionBuy));
         },
         false, true, 1},
        {"a trade asked for on another security and back",
         "hk00700",
         [this](const QString &, const QString &) {
             panel->followCode(QStringLiteral("hk09988"));
             EXPECT_EQ(panel->currentCode(), QStringLiteral("hk09988")) << "the trader's request moves the ticket";
             panel->followCode(QStringLiteral("hk00700"));
         },
         false, true, 1},
        {"logout and the same user back",
         "hk00700",
         [this](const QString &, const QString &) {
             logOut();
             demoBack();
             ASSERT_TRUE(panel->preparePositionTrade(QStringLiteral("hk00700"), kZROrderDirectionBuy));
         },
         true, true, 1},
        {"another user and the first back",
         "hk00700",
         [this](const QString &, const QString &) {
             logOut();
             logIn("alice@example.com", "Alice#Pass-2024");
             EXPECT_EQ(resultPopup(), nullptr) << "another user never sees it";
             EXPECT_EQ(submitNote(), QString());
             logOut();
             demoBack();
             ASSERT_TRUE(panel->preparePositionTrade(QStringLiteral("hk00700"), kZROrderDirectionBuy));
         },
         true, true, 1},
        {"the open orders read again",
         "hk00700",
         [this](const QString &, const QString &) {
             gateway.clearFailures(kOpenOrders);
             orders->acquireTracking(this);
             EXPECT_TRUE(waitFor([&] { return shows(60261); }, 30000)) << "the note turns into the outcome";
             orders->releaseTracking(this);
         },
         false, false, 1},
        {"another quantity: a second order", "hk00700",
         [](const QString &, const QString &) {}, false, true, 2},
        {"a US session roll while the write is out",
         "usAAPL",
         [this](const QString &, const QString &) {
             const int before = session();
             usSession("US_OPEN_NORMAL");
             EXPECT_EQ(session(), before) << "the session stays while the write is out";
         },
         false, true, 1, true},
    };
    // One path; a path that fails leaves the next ones to run.
    const auto walk = [&](const Path &path) {
        freshTicket();
        const bool us = QByteArray(path.code).startsWith("us");
        if (us)
            usSession("US_PRE_OPEN");
        ZROrderPanelView *view = follow(QLatin1String(path.code));
        ASSERT_TRUE(view);
        if (us)
            ASSERT_TRUE(waitFor([&] { return session() == 2; }, 30000)) << "pre-market: the extended session";
        const QString price = view->priceText();
        const QString quantity = view->quantityText();
        const int before = journaledCreates();

        // Carried out, its answer lost, and the open orders unread.
        gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}}, 4);
        gateway.failNext(kOpenOrders, {ZRTestTradeGateway::Failure::Drop, 0, {}, {}}, 1000);
        gateway.failNext(kOrderList, {ZRTestTradeGateway::Failure::Drop, 0, {}, {}}, 1000);
        if (path.whileOut)
            gateway.delayNext(kCreate, 1500);
        Q_EMIT view->submitClicked();
        if (path.whileOut) {
            ASSERT_TRUE(waitFor([&] { return journaledCreates() == before + 1; }, 30000));
            path.between(price, quantity);
        }
        ASSERT_TRUE(waitFor([&] { return shows(60780); }, 60000)) << log.dump();
        ASSERT_EQ(journaledCreates(), before + 1);
        gateway.clearFailures(kCreate);
        resultPopup()->close();
        ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));

        if (!path.whileOut)
            path.between(price, quantity);
        if (path.noteAgain) {
            EXPECT_TRUE(shows(60780)) << "the note again, its user back";
            EXPECT_EQ(submitNote(), IZRLang::tr(60786));
            if (resultPopup())
                resultPopup()->close();
            ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
        }
        gateway.clearFailures(kOpenOrders);
        gateway.clearFailures(kOrderList);
        if (path.resend) {
            // A real change first, where the path makes one: a second order.
            if (path.creates == 2) {
                typeOrder(price, QString::number(quantity.toInt() * 2));
                Q_EMIT view->submitClicked();
                ASSERT_TRUE(waitFor([&] { return shows(60261); }, 60000)) << log.dump();
                EXPECT_NE(gateway.calls(kCreate).last().answer, QByteArray("replay"));
                resultPopup()->close();
                ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
            }
            typeOrder(price, quantity);
            Q_EMIT view->submitClicked();
            ASSERT_TRUE(waitFor([&] { return shows(60788); }, 60000)) << log.dump();
            EXPECT_EQ(gateway.calls(kCreate).last().answer, QByteArray("replay")) << "answered with the first order";
            // The order the first write placed, with its time.
            const QString told = resultPopup()->messageLabel()->text();
            EXPECT_TRUE(told.contains(gateway.journal().at(before)["orderId"].toString())) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("—"))) << told.toStdString();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(resultPopups().size(), 1) << "the outcome, told once";
        EXPECT_EQ(journaledCreates(), before + path.creates);
        ASSERT_TRUE(resultPopup());
        resultPopup()->close();
        ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
        EXPECT_EQ(submitNote(), QString()) << "nothing kept holds the ticket";
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.name);
        walk(path);
    }
}

} // namespace
