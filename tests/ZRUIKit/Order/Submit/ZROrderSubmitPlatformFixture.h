#pragma once

// The ticket's submit road over the local platform: the demo user, the real
// quote, trade data and order services, the trade login and the order
// gateway on real sockets. The ticket reads its user from a stand-in that
// holds the profile the user manager fetched.
#include "../../../ZRBizData/Trade/Support/ZRTradeWriteEnv.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "platform/Market/ZRTestMarketService.h"

#include "ZRCore/Utils/ZRPaths.h"

#include <QDir>
#include <QVBoxLayout>

class OrderSubmitPlatformFixture : public ZRTradeWriteEnv
{
protected:
    void SetUp() override
    {
        ZRTradeWriteEnv::SetUp();
        // Writes of unknown outcome an earlier test of the program kept are not this one's.
        QDir(QString::fromStdString(ZRPaths::subPath(ZRPaths::dataHome(std::string()), "unknown-order-writes")))
            .removeRecursively();
        IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages");
        IZRLang::switchLanguage(kZRLangEn);
        market.attach(server);
        quotes = std::make_unique<ZRQuoteDataService>();
        orders = std::make_unique<ZRTradeOrderService>();
        user.info() = ZRUserManager::instance().userInfo();
        makeTicket();
    }
    void TearDown() override
    {
        host.reset();
        orders.reset();
        quotes.reset();
        IZRLang::unInit();
        ZRTradeWriteEnv::TearDown();
    }
    // A ticket of its own in a window of its own.
    void makeTicket()
    {
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        panel = new ZROrderPanelWidget(host.get());
        layout->addWidget(panel);
        host->resize(420, 960);
        host->show();
    }
    ZROrderPanelView *ticketView() const { return panel->findChild<ZROrderPanelView *>(); }
    ZRUnlockTradePopup *unlockPopup() const
    {
        for (ZRUnlockTradePopup *p : host->findChildren<ZRUnlockTradePopup *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    // The ticket started on `code`, its price and quantity seeded; null when they never came.
    ZROrderPanelView *follow(const QString &code)
    {
        panel->start();
        panel->followCode(code);
        ZROrderPanelView *view = ticketView();
        const bool seeded = waitFor([&] { return !view->priceText().isEmpty() && !view->quantityText().isEmpty(); });
        return seeded ? view : nullptr;
    }
    ZROrderPanelView *followTencent() { return follow(QStringLiteral("hk00700")); }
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
    // The shown result popups, newest last.
    QList<CZRNotificationPopup *> resultPopups() const
    {
        QList<CZRNotificationPopup *> out;
        for (CZRNotificationPopup *p : host->findChildren<CZRNotificationPopup *>(QStringLiteral("zrOrderResultDialog")))
            if (p->isVisible())
                out.append(p);
        return out;
    }
    CZRNotificationPopup *resultPopup() const
    {
        const QList<CZRNotificationPopup *> shown = resultPopups();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    // The order creates the platform carried out.
    int journaledCreates() const
    {
        int creates = 0;
        for (const QJsonValue &entry : gateway.journal())
            creates += entry["path"].toString() == QLatin1String(kCreate) ? 1 : 0;
        return creates;
    }

    // A ticket and an order service of its own for each path: nothing is kept from the one before.
    void freshTicket()
    {
        host.reset();
        orders.reset();
        orders = std::make_unique<ZRTradeOrderService>();
        makeTicket();
    }
    void typeOrder(const QString &price, const QString &quantity)
    {
        ZROrderPanelView *view = ticketView();
        view->setPriceText(price);
        Q_EMIT view->priceEdited();
        view->setQuantityText(quantity);
        Q_EMIT view->quantityEdited();
        QCoreApplication::processEvents();
    }
    QString submitNote() const
    {
        auto *bubble = ticketView()->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderSubmitHint"));
        return bubble ? bubble->text() : QString();
    }
    bool shows(unsigned int heading) const
    {
        return resultPopup() && resultPopup()->headingLabel()->text() == IZRLang::tr(heading);
    }
    // The first or the second of the demo user's accounts is the current one.
    void showAccount(int index)
    {
        std::vector<ZRUserAccount> &accounts = user.info().accounts;
        int trading = 0;
        for (ZRUserAccount &a : accounts) {
            if (a.type == 1 || a.type == 2)
                a.acctStatus = trading++ == index ? 1 : 0;
        }
        IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, std::make_shared<ZRMessageBody>());
        QCoreApplication::processEvents();
    }
    // As the host does at a logout: the services end the session, then the message.
    void logOut()
    {
        ZRLoginManager::instance().doLogoutLocal({});
        orders->releaseAllTracking();
        service->onLogout();
        ZRUserManager::instance().reset();
        user.info() = ZRUserInfo();
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        QCoreApplication::processEvents();
    }
    void logIn(const std::string &account, const std::string &password)
    {
        ASSERT_EQ(login(account, password).result, Success);
        ASSERT_TRUE(refreshProfile());
        service->onLogin();
        user.info() = ZRUserManager::instance().userInfo();
        IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
        QCoreApplication::processEvents();
    }
    void demoBack()
    {
        logIn("demo@velmora.test", "velmora-demo");
        ASSERT_TRUE(unlock().first);
        IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        QCoreApplication::processEvents();
    }

    ZRTestMarketService market;
    ZRFakeUserDataService user;
    std::unique_ptr<ZRQuoteDataService> quotes;
    std::unique_ptr<ZRTradeOrderService> orders;
    std::unique_ptr<QWidget> host;
    ZROrderPanelWidget *panel = nullptr;
};
