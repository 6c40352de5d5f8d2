/*
 * Fetches the account's open orders and rebuilds one row of text and links for each. Messages
 * about orders and the trade session lead to reload(), whose asynchronous reply goes to
 * showOrders(), and the links lead to modifyOrder() and cancelOrder(). Replies and popups can come
 * back after the strip is gone, so their callbacks hold it through a QPointer and test it first.
 */
#include "Keystone/Demo/ZROrderTicketOrderStrip.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kStripMaxRows = 4;
constexpr unsigned int kStripModifyTextId = 60259; // "Modify"
constexpr unsigned int kStripCancelTextId = 60089; // "Cancel"

} // namespace

ZROrderTicketOrderStrip::ZROrderTicketOrderStrip(ZROrderPanelWidget *panel, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("zrOrderTicketOrderStrip"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(16, 8, 16, 8);
    m_rows->setSpacing(4);
    IZRMessageDispatch::bind(kZRMsg_OrderUpdate, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { reload(); }, this);
    // A theme change needs no new rows, only a repaint, because paintEvent looks the colour up
    // each time.
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(kZRMsg_TradeSessionChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { reload(); }, this);
    reload();
}

ZROrderTicketOrderStrip::~ZROrderTicketOrderStrip()
{
    // The bound lambdas hold a bare this, so a message after destruction would reach a dead strip
    // without this call.
    IZRMessageDispatch::unBind(this);
}

void ZROrderTicketOrderStrip::reload()
{
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade)
        return;
    QPointer<ZROrderTicketOrderStrip> self(this);
    // Lets only the latest request fill the strip. If requests 5 and 6 are both running, the reply
    // to 5 finds the counter at 6 and is dropped, even if it arrives last. A failed reply leaves
    // the present rows in place.
    const quint64 generation = ++m_generation;
    trade->fetchOpenOrders(
        [self, generation](bool ok, const ZRListBase<ZROrder> &page) {
            if (ok && self && self->m_generation == generation)
                self->showOrders(page.list);
        },
        false, 0, {}, 0, 0, kStripMaxRows, "desc");
}

void ZROrderTicketOrderStrip::showOrders(const std::vector<ZROrder> &orders)
{
    // The argument must not be m_orders itself, which is emptied before the argument is read.
    m_orders.clear();
    for (const ZROrder &order : orders)
        if (IZRTradeOrderService::isOpenOrder(order))
            m_orders.push_back(order);
    // takeAt hands over the layout item but not its widget, so each is deleted separately. The
    // widget goes by deleteLater because a rebuild may be running inside a click on one of its own
    // buttons.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const ZROrder &order : m_orders) {
        auto *row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto *text = new ZRLabel(row);
        text->setZrStyle(ZRLabel::kCaption1);
        text->setTextColorKey(QStringLiteral("ct-text-h2"));
        text->setText(rowText(order));
        layout->addWidget(text, 1);
        // What the order list offers for the order, from the same check: an
        // order being cancelled or modified gets neither link.
        const QList<int> actions = zrOrderListActions(order);
        for (const bool modify : {true, false}) {
            // Action 0 stands for modify and 1 for cancel: a list holding only 1 gives a row with
            // just the cancel link.
            if (!actions.contains(modify ? 0 : 1))
                continue;
            auto *button = new ZRButton(row);
            button->setText(IZRLang::tr(modify ? kStripModifyTextId : kStripCancelTextId));
            button->setObjectName(modify ? QStringLiteral("zrOrderStripModify") : QStringLiteral("zrOrderStripCancel"));
            // The order is captured by value, since the next reload replaces m_orders while the
            // button may still exist.
            connect(button, &QAbstractButton::clicked, this,
                    [this, order, modify] { modify ? modifyOrder(order) : cancelOrder(order); });
            layout->addWidget(button);
        }
        m_rows->addWidget(row);
    }
}

QString ZROrderTicketOrderStrip::rowText(const ZROrder &order)
{
    const QString head = QStringLiteral("%1 %2 %3").arg(zrOrderSideText(order.direction),
                                                        QString::fromStdString(order.stockCode),
                                                        QString::fromStdString(order.quantity));
    // A type that normally has a price still falls back to the type's name when the price is
    // empty, so no bare "@" is shown.
    const bool priced = !zrOrderTypeHasNoPrice(order.orderType) && !order.price.empty();
    const QString terms = priced ? QStringLiteral("@ ") + zrOrderPriceText(order, false) : zrOrderTypeText(order);
    return QStringLiteral("%1 %2 · %3").arg(head, terms, zrOrderStatusText(EnZROrderStatus(order.orderStatus)));
}

void ZROrderTicketOrderStrip::modifyOrder(const ZROrder &order)
{
    if (m_panel)
        m_panel->beginModify(order);
}

// The order is copied into each callback, because the caller's reference may point into m_orders,
// which a reload replaces while a popup is open.
void ZROrderTicketOrderStrip::cancelOrder(const ZROrder &order)
{
    QPointer<ZROrderTicketOrderStrip> self(this);
    const auto ask = [self, order] {
        if (!self)
            return;
        ZROrderActionConfirm::confirmCancel(self, self->window(), order, [self, order] {
            if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
                orders->cancel(order, [self](const ZROrderSubmitResult &) {
                    // The result is not looked at: the list is fetched again whether the cancel
                    // succeeded or failed.
                    if (self)
                        self->reload();
                });
        });
    };
    // A true result means trading is already unlocked, so the question is asked right here;
    // otherwise it is left to the gate, which was given the same callback.
    if (zrEnsureTradeUnlocked(this, ask))
        ask();
}

void ZROrderTicketOrderStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-page")));
}
