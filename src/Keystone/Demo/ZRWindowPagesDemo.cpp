#include "Keystone/Demo/ZRWindowPagesDemo.h"

#include "Keystone/ZRHomePage.h"
#include "Keystone/ZRKeystoneNotifications.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTitleSearch.h"
#include "Keystone/ZRTradePage.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>

namespace {

constexpr QSize kWindowPagesDemoSize(1440, 900);
// The first of the ids no real message has: each walk's notice is a message
// of its own, which the area shows (it shows each message once).
constexpr qint64 kWindowPagesDemoMessageId = 990000002;
constexpr int kWindowPagesDemoVisiblePush = 4;

// The newest of today's filled orders the done list shows; none before the
// first fill of the day.
const ZROrder *windowPagesDemoFilledOrder(const ZROrderSegment &done)
{
    const ZROrder *newest = nullptr;
    for (const ZROrder &order : done.orders)
        if (order.orderStatus == kZROrderStatus50 && (!newest || order.submittedTimeMs > newest->submittedTimeMs))
            newest = &order;
    return newest;
}

// What the trade push bridge and the push reader post for a fill of the order
// (when there is one) and for a platform notice under the id.
void windowPagesDemoPostMessages(const ZROrder *filled, qint64 messageId)
{
    bool idOk = false;
    const uint64_t orderId = filled ? QString::fromStdString(filled->orderId).toULongLong(&idOk) : 0;
    if (filled && idOk && orderId != 0) {
        auto notice = std::make_shared<ZRMessageBody>();
        notice->set_p1(orderId);
        notice->set_p2(uint64_t(filled->orderStatus));
        notice->set_exdata(filled->stockCode + ' ' + filled->name);
        IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, notice);
    }

    const QJsonObject push{{"pushType", kWindowPagesDemoVisiblePush},
                           {"id", QString::number(messageId)},
                           {"timestamp", QDateTime::currentMSecsSinceEpoch()},
                           {"pushTitle", QStringLiteral("港股交易时段调整通知")},
                           {"pushSummary", QStringLiteral("圣诞节前夕港股只设上午交易时段，下午休市。")}};
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(messageId));
    body->set_p2(kWindowPagesDemoVisiblePush);
    body->set_exdata(QJsonDocument(push).toJson(QJsonDocument::Compact).toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_McPush, body);
}

} // namespace

QWidget *ZRWindowPagesDemo::createWindow(const QStringList &)
{
    m_window = new ZRMainWindow;
    m_window->resize(kWindowPagesDemoSize);
    return m_window;
}

QList<ZRDemo::State> ZRWindowPagesDemo::states()
{
    const QPointer<ZRMainWindow> window = m_window;
    const auto page = [window](int index) -> QWidget * {
        return window ? window->pages()->widget(index) : nullptr;
    };
    QList<State> states;
    states.append(zrDemoState(
        "home",
        [window] {
            if (!window)
                return;
            // Each skin's walk starts without the last walk's cards, its
            // messages read (the envelope counts none).
            window->notifications()->area()->clear();
            Q_EMIT window->titleBar()->messageEntryClicked();
            window->navList()->setCurrentIndex(ZRMainWindow::kHomePageIndex);
            // A skin switch reloads the page by itself, later: wait for a load
            // that starts now, in the new skin.
            if (auto *home = qobject_cast<ZRHomePage *>(window->pages()->widget(ZRMainWindow::kHomePageIndex)))
                home->reloadPage();
        },
        [page] {
            const auto *home = qobject_cast<ZRHomePage *>(page(ZRMainWindow::kHomePageIndex));
            return home && home->isVisible() && home->isPageLoaded();
        }));
    states.append(zrDemoState(
        "trade", [window] { if (window) window->navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex); },
        [page] {
            const auto *trade = qobject_cast<ZRTradePage *>(page(ZRMainWindow::kTradePageIndex));
            // The holdings and today's orders came in.
            return trade && trade->orderPanel()->isVisible() && trade->positionCard()->view()->rowCount() > 0
                && (!trade->orderList()->segment(0).orders.empty() || !trade->orderList()->segment(1).orders.empty());
        }));
    // The title bar's search list: a plain panel where the screen cannot compose.
    states.append(zrDemoState(
        "search",
        [window] {
            if (window)
                window->titleBar()->searchEdit()->setText(QStringLiteral("tengxun"));
        },
        [window] { return window && window->titleSearch()->isPopupVisible(); }));
    states.append(zrDemoState(
        "notification",
        [this, window] {
            if (!window)
                return;
            window->titleBar()->searchEdit()->setText(QString());
            // A fill's notice only for an order the done list shows: none before the open.
            const ZRTradePage *trade = window->tradePage();
            windowPagesDemoPostMessages(trade && trade->orderList()
                                            ? windowPagesDemoFilledOrder(trade->orderList()->segment(1))
                                            : nullptr,
                                        kWindowPagesDemoMessageId + m_noticesPosted++);
        },
        [window] { return window && window->notifications()->area()->isVisible(); }));
    return states;
}
