#include "Keystone/Demo/ZROrderTicketOrderStrip.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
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
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(kZRMsg_TradeSessionChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { reload(); }, this);
    reload();
}

ZROrderTicketOrderStrip::~ZROrderTicketOrderStrip()
{
    IZRMessageDispatch::unBind(this);
}

void ZROrderTicketOrderStrip::reload()
{
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade)
        return;
    QPointer<ZROrderTicketOrderStrip> self(this);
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
    m_orders.clear();
    for (const ZROrder &order : orders)
        if (IZRTradeOrderService::isOpenOrder(order))
            m_orders.push_back(order);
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
        // A market order has no price: "--" rather than a dangling "@".
        const QString price = order.price.empty() ? QStringLiteral("--") : QString::fromStdString(order.price);
        text->setText(QStringLiteral("%1 %2 %3 @ %4")
                          .arg(zrOrderSideText(order.direction), QString::fromStdString(order.stockCode),
                               QString::fromStdString(order.quantity), price));
        layout->addWidget(text, 1);
        for (const bool modify : {true, false}) {
            auto *button = new ZRButton(row);
            button->setText(IZRLang::tr(modify ? kStripModifyTextId : kStripCancelTextId));
            button->setObjectName(modify ? QStringLiteral("zrOrderStripModify") : QStringLiteral("zrOrderStripCancel"));
            connect(button, &QAbstractButton::clicked, this,
                    [this, order, modify] { modify ? modifyOrder(order) : cancelOrder(order); });
            layout->addWidget(button);
        }
        m_rows->addWidget(row);
    }
}

void ZROrderTicketOrderStrip::modifyOrder(const ZROrder &order)
{
    if (m_panel)
        m_panel->beginModify(order);
}

void ZROrderTicketOrderStrip::cancelOrder(const ZROrder &order)
{
    QPointer<ZROrderTicketOrderStrip> self(this);
    const auto ask = [self, order] {
        if (!self)
            return;
        ZROrderActionConfirm::confirmCancel(self, self->window(), order, [self, order] {
            if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
                orders->cancel(order, [self](const ZROrderSubmitResult &) {
                    if (self)
                        self->reload();
                });
        });
    };
    if (zrEnsureTradeUnlocked(this, ask))
        ask();
}

void ZROrderTicketOrderStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-page")));
}
