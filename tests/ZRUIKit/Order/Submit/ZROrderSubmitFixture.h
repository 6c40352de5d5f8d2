#pragma once

// The order ticket on the submit road: the panel fixture plus a scripted
// order service, a Hong Kong security with quote, book and buying power, and
// helpers that find the road's popups on the ticket's window.

#include "../../OrderPanel/ZROrderPanelFixture.h"

#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"

#include <QLineEdit>

namespace zrtest {

class OrderSubmitFixture : public OrderPanelFixture
{
protected:
    void SetUp() override
    {
        OrderPanelFixture::SetUp();
        ZRTradePreferences::setOrderConfirmEnabled(true);
        ZRTradePreferences::setModifyConfirmEnabled(true);
        trade.setTradeSessionAvailable(true);
        trade.setBidAskAnswer(panelFunds("1000", "1000", "0", 100));
    }
    void TearDown() override
    {
        host.reset();
        OrderPanelFixture::TearDown();
    }

    // A Hong Kong limit buy of 100 at 385 (or the type and quantity given), ready to submit.
    void readyHk(int orderType = 3, const QString &quantity = QStringLiteral("100"))
    {
        startOn(QStringLiteral("hk00700"), panelQuote(QStringLiteral("hk00700"), 385000, 3, 100),
                panelBook(QStringLiteral("hk00700"), 384800, 385200));
        drainPosted();
        if (orderType != 3)
            panel->restoreState(QJsonObject{{QStringLiteral("orderType"), orderType}});
        type(QStringLiteral("385.000"), quantity);
    }
    // A US limit buy of 1 at 190.00, ready to submit.
    void readyUs()
    {
        startOn(QStringLiteral("usAAPL"), panelQuote(QStringLiteral("usAAPL"), 190000, 3, 1),
                panelBook(QStringLiteral("usAAPL"), 189900, 190100));
        drainPosted();
        type(QStringLiteral("190.00"), QStringLiteral("1"));
    }
    void type(const QString &price, const QString &quantity)
    {
        view()->setPriceText(price);
        Q_EMIT view()->priceEdited();
        view()->setQuantityText(quantity);
        Q_EMIT view()->quantityEdited();
        drainPosted();
    }
    void submit()
    {
        Q_EMIT view()->submitClicked();
        drainPosted();
    }

    // The shown popups of a kind, newest last (closed ones wait for their deferred delete).
    template<typename T>
    QList<T *> shown(const QString &name = {}) const
    {
        QList<T *> out;
        for (T *p : host->findChildren<T *>(name))
            if (p->isVisible())
                out.append(p);
        return out;
    }
    template<typename T>
    T *top(const QString &name = {}) const
    {
        const QList<T *> all = shown<T>(name);
        return all.isEmpty() ? nullptr : all.last();
    }
    CZRQuestionPopup *question(const char *property) const
    {
        for (CZRQuestionPopup *p : shown<CZRQuestionPopup>())
            if (p->property(property).isValid())
                return p;
        return nullptr;
    }
    CZRQuestionPopup *errorPopup() const { return top<CZRQuestionPopup>(QStringLiteral("zrOrderErrorDialog")); }
    CZRNotificationPopup *resultPopup() const
    {
        return top<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog"));
    }
    ZROrderConfirmPopup *confirmation() const { return top<ZROrderConfirmPopup>(); }
    ZRUnlockTradePopup *unlockPopup() const { return top<ZRUnlockTradePopup>(); }
    static void answer(CZRQuestionPopup *popup, bool yes)
    {
        ASSERT_TRUE(popup);
        if (yes)
            popup->confirmButton()->click();
        else
            popup->close();
        drainPosted();
    }
    static void confirm(ZROrderConfirmPopup *popup)
    {
        ASSERT_TRUE(popup);
        Q_EMIT popup->view()->confirmed();
        drainPosted();
    }
    int writes() const
    {
        return int(orders.callsOf(QStringLiteral("submit")).size() + orders.callsOf(QStringLiteral("modify")).size());
    }

    ZRFakeTradeOrderService orders;
};

} // namespace zrtest
