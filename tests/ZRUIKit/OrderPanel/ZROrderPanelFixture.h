#pragma once

// An order ticket on a shown host, over the recording fakes of the quote,
// user, trade and search services: one trading account, the Hong Kong market
// in its regular session, every request answered inside the call unless a
// test holds it. Texts are the build's English pack, compared by id.

#include "../Order/ZROrderTestSupport.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestWait.h"

#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace zrtest {

inline ZRQuoteTick panelQuote(const QString &code, qint64 price, int power = 3, int lot = 0, bool delay = false)
{
    ZRQuoteTick q;
    q.code = code;
    q.mkt = code.left(2).toUpper();
    q.name = code;
    q.price = price;
    q.power = power;
    q.minTradeUnit = lot;
    q.spreadCode = 1;
    q.delay = delay;
    return q;
}

inline ZROrderbook panelBook(const QString &code, qint64 bid, qint64 ask, int power = 3)
{
    ZROrderbook book;
    book.code = code;
    book.power = power;
    ZROrderbookItem b;
    b.price = bid;
    b.volume = 100;
    ZROrderbookItem a;
    a.price = ask;
    a.volume = 100;
    book.buyOrders = {b};
    book.sellOrders = {a};
    return book;
}

inline ZRMarketStatus panelMarketStatus(const QString &market, int session)
{
    ZRMarketStatus s;
    s.market = market;
    s.newSession = session;
    return s;
}

inline ZRUserAccount panelAccount(const std::string &subAccount, int type, int status)
{
    ZRUserAccount a;
    a.acctId = 88210001;
    a.subAcctId = subAccount;
    a.type = type;
    a.acctStatus = status;
    return a;
}

// An open Hong Kong order as the order lists hand it to the ticket.
inline ZROrder panelOrder(const std::string &orderId, const std::string &stockCode, int orderType, int direction,
                          const std::string &price, const std::string &quantity)
{
    ZROrder o;
    o.orderId = orderId;
    o.marketCode = "HK";
    o.stockCode = stockCode;
    o.orderType = orderType;
    o.direction = direction;
    o.price = price;
    o.quantity = quantity;
    return o;
}

inline ZRBidAskInfo panelFunds(const std::string &cashBuy, const std::string &maxBuy, const std::string &maxSell,
                               int lot = 0)
{
    ZRBidAskInfo info;
    info.cashQuantityBuy = cashBuy;
    info.maxQuantityBuy = maxBuy;
    info.maxQuantitySell = maxSell;
    info.lotSize = lot;
    info.currency = "HKD";
    return info;
}

class OrderPanelFixture : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        CZRUserFeedback::advanceSession();
        user.info().uin = 100000001;
        user.info().accounts = {panelAccount("S-alice-8821", 1, 1)};
        quotes.setMarketStatus(QStringLiteral("hk"), panelMarketStatus(QStringLiteral("hk"), ZRSessionTrading));
        IZRMessageDispatch::bind(
            kZRMsg_UserFeedback,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                if (auto record = CZRUserFeedback::decode(*body))
                    feedback.append(*record);
            },
            &feedbackReceiver);
        makePanel();
    }

    void TearDown() override
    {
        host.reset();
        IZRMessageDispatch::unBind(&feedbackReceiver);
        OrderFixture::TearDown();
    }

    // A new panel on a new host (the old ones go first).
    void makePanel()
    {
        host.reset();
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new ZROrderPanelWidget(host.get());
        layout->addWidget(panel);
        host->resize(420, 960);
        // The window the ticket's toasts belong to.
        CZRToastManager::instance().registerWindow(host.get());
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    // The panel started on a code with its quote and book cached.
    void startOn(const QString &code, const ZRQuoteTick &quote, std::optional<ZROrderbook> book = std::nullopt)
    {
        quotes.setQuote(code, quote);
        quotes.setOrderbook(code, std::move(book));
        panel->start();
        panel->followCode(code);
    }

    ZROrderPanelView *view() const { return panel->findChild<ZROrderPanelView *>(QStringLiteral("zrOrderPanelView")); }
    // The drop-down on show: each answer brings a new one, the old ones go on the next turn.
    ZROrderSecuritySearchPopup *searchPopup() const
    {
        const QList<ZROrderSecuritySearchPopup *> all = view()->findChildren<ZROrderSecuritySearchPopup *>();
        for (ZROrderSecuritySearchPopup *p : all)
            if (p->isVisible())
                return p;
        return all.isEmpty() ? nullptr : all.last();
    }
    QTimer *timer(const char *name) const { return panel->findChild<QTimer *>(QLatin1String(name)); }
    QTimer *marketRefreshTimer() const { return timer("zrOrderPanelMarketRefreshTimer"); }
    QTimer *fundsRefreshTimer() const { return timer("zrOrderPanelFundsRefreshTimer"); }
    QTimer *quotePollTimer() const { return timer("zrOrderPanelQuotePollTimer"); }
    // Runs a timer's timeout once now, as its interval ending would; a
    // repeating timer then runs on at its own interval.
    static void fire(QTimer *t)
    {
        const int interval = t->interval();
        t->setInterval(0);
        QSignalSpy fired(t, &QTimer::timeout);
        t->start();
        const bool ran = fired.wait(2000);
        t->setInterval(interval);
        if (t->isActive())
            t->start();
        ASSERT_TRUE(ran);
    }

    QList<ZRFakeCall> bidAskCalls(std::optional<bool> useCache = std::nullopt) const
    {
        QList<ZRFakeCall> out;
        for (const ZRFakeCall &call : trade.callsOf(QStringLiteral("fetchBidAskInfo"))) {
            if (!useCache || call.param(QStringLiteral("useCache")).toBool() == *useCache)
                out.append(call);
        }
        return out;
    }
    QString text(const char *name) const
    {
        const auto *label = view()->findChild<QWidget *>(QLatin1String(name));
        return label ? label->property("text").toString() : QString();
    }
    // The commission-free tag: empty while hidden.
    QString tagText() const
    {
        const auto *tag = view()->findChild<ZRFeeTagLabel *>(QStringLiteral("zrOrderPanelFeeTag"));
        return tag && tag->isVisibleTo(view()) ? tag->text() : QString();
    }
    bool rowVisible(QWidget *anchor) const { return anchor && anchor->isVisibleTo(view()); }

    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService user;
    ZRFakeTradeDataService trade;
    ZRFakeSecuritySearchService search;
    QObject feedbackReceiver;
    QList<ZRFeedbackRequest> feedback;
    std::unique_ptr<QWidget> host;
    ZROrderPanelWidget *panel = nullptr;
};

} // namespace zrtest
