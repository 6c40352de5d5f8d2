#include "Keystone/ZRTradePage.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRScrollArea.h"
#include "ZRUIKit/Account/ZRAccountOpeningGuide.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Account/ZROpenAccountEntry.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned int kTradePageTicketTitleId = 60003; // "交易"
constexpr int kTradePageGap = 8;
// Room for a header and a few rows of each list.
constexpr int kTradePageListMinHeight = 240;
// The ticket's header and its first rows.
constexpr int kTradePageTicketMinHeight = 420;
// Below this the account cards would show a sliver of their header: the
// ticket takes the column then, and the line between them still moves.
constexpr int kTradePageOverviewMinUsefulHeight = 64;

// Two widgets one above the other sharing the height top : bottom, the line
// between them movable.
QSplitter *tradePageStack(const QString &name, QWidget *top, QWidget *bottom, int topShare, int bottomShare,
                          QWidget *parent)
{
    auto *splitter = new QSplitter(Qt::Vertical, parent);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(kTradePageGap);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, topShare);
    splitter->setStretchFactor(1, bottomShare);
    return splitter;
}

} // namespace

ZRTradePage::ZRTradePage(QWidget *parent)
    : QWidget(parent)
{
}

ZRTradePage::~ZRTradePage()
{
    IZRMessageDispatch::unBind(this);
}

void ZRTradePage::setVisible(bool visible)
{
    // Built before it first shows, so its first frame has everything.
    if (visible)
        build();
    QWidget::setVisible(visible);
}

void ZRTradePage::build()
{
    if (m_trading)
        return;
    m_entry = new ZROpenAccountEntry(this);
    m_trading = new QWidget(this);
    m_card = new ZRPositionPanelCard(m_trading);
    m_card->setAccountPagePresentation(true);
    m_orders = new ZROrderListWidget(m_trading);

    // The side column: the ticket on top (its form scrolls inside it), the
    // overview's account cards under it in a scroll area of their own.
    m_ticketCard = new ZRCardFrame(nullptr, QStringLiteral("order"), IZRLang::tr(kTradePageTicketTitleId), 0,
                                   m_trading);
    m_ticketCard->setClosable(false);
    m_ticketCard->setGroupButtonVisible(false);
    m_ticket = new ZROrderPanelWidget(m_ticketCard->body());
    m_ticketCard->body()->layout()->addWidget(m_ticket);
    m_ticketCard->setMinimumHeight(kTradePageTicketMinHeight);
    auto *overviewScroll = new ZRScrollArea(m_trading);
    overviewScroll->setObjectName(QStringLiteral("zrTradePageOverview"));
    overviewScroll->setFrameShape(QFrame::NoFrame);
    overviewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overview = new ZRAccountOverviewWidget;
    overviewScroll->setWidget(m_overview);
    // The page's backdrop shows through, as it does behind the other cards.
    overviewScroll->viewport()->setAutoFillBackground(false);
    m_overview->setAutoFillBackground(false);
    overviewScroll->setMinimumHeight(1);
    // The ticket as tall as its form; the account cards take the rest.
    QSplitter *side = tradePageStack(QStringLiteral("zrTradePageSide"), m_ticketCard, overviewScroll, 0, 1, m_trading);
    m_side = side;
    // Where the trader puts the line, it stays, down to the form's height.
    connect(side, &QSplitter::splitterMoved, this, [this, side] {
        m_traderTicketHeight = side->sizes().value(0);
        fitTicket();
    });
    side->installEventFilter(this);
    m_ticketCard->installEventFilter(this);
    side->setFixedWidth(std::max({kTicketWidth, m_ticketCard->sizeHint().width(), m_overview->sizeHint().width()}));
    m_guide = new ZRAccountOpeningGuide(this);

    // Holdings (with today's orders, history and cash flow as tabs) above
    // today's order list, half each: the list holds two tables, open and
    // done orders. The user moves the line between them.
    QSplitter *lists = tradePageStack(QStringLiteral("zrTradePageLists"), m_card, m_orders, 1, 1, m_trading);
    m_card->setMinimumHeight(kTradePageListMinHeight);
    // The order list's own minimum keeps a few open orders in sight.
    m_orders->setMinimumHeight(std::max(kTradePageListMinHeight, m_orders->minimumSizeHint().height()));

    auto *trading = new QHBoxLayout(m_trading);
    trading->setContentsMargins(0, 0, kTradePageGap, kTradePageGap);
    trading->setSpacing(kTradePageGap);
    trading->addWidget(lists, 1);
    trading->addWidget(side);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 0);
    header->addStretch(1);
    header->addWidget(m_entry);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_trading, 1);

    connect(m_overview, &ZRAccountOverviewWidget::currencyChanged, this, [](const QString &currency) {
        ZRLOG_INFO(Core, "[host] overview currency changed: {}", currency.toStdString());
    });
    connect(m_overview, &ZRAccountOverviewWidget::quickActionTriggered, this, [](const QString &action) {
        ZRLOG_INFO(Core, "[host] overview quick action: {}", action.toStdString());
    });
    connect(m_overview, &ZRAccountOverviewWidget::openInAppTriggered, this,
            [](ZRAccountOverviewWidget::EnCard card) { ZRLOG_INFO(Core, "[host] overview open in app: card {}", int(card)); });
    connect(m_entry, &ZROpenAccountEntry::openRequested, this, [this] { m_guide->showIntroFor(this); });
    connect(m_guide, &ZRAccountOpeningGuide::openRequested, this,
            [] { ZRLOG_INFO(Core, "[host] account opening requested"); });
    connect(m_guide, &ZRAccountOpeningGuide::stateChanged, this, [this] { applyGuideState(); });
    wireTicket();
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { m_ticketCard->setTitle(IZRLang::tr(kTradePageTicketTitleId)); },
        this);
    applyGuideState();
    Q_EMIT built();
}

bool ZRTradePage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Once the layouts settled: a form that grew or shrank, a column resized.
    if (((watched == m_side && type == QEvent::Resize) || (watched == m_ticketCard && type == QEvent::LayoutRequest))
        && !m_fitPending) {
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fitPending = false;
            fitTicket();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void ZRTradePage::fitTicket()
{
    auto *side = qobject_cast<QSplitter *>(m_side);
    if (!side || side->count() != 2)
        return;
    const int room = side->height() - side->handleWidth();
    if (room <= 0)
        return;
    // Every field, the amounts and the submit button without scrolling,
    // as far as the column's height goes; the trader's own line where they
    // moved it, but never into the form the current market needs.
    const int chrome = m_ticketCard->height() - m_ticket->height();
    const int wanted = std::max(kTradePageTicketMinHeight, chrome + m_ticket->sizeHint().height());
    const int fitted = room - wanted >= kTradePageOverviewMinUsefulHeight ? wanted : room - 1;
    const int floor = std::min(wanted, room - 1);
    const int ticket = m_traderTicketHeight > 0 ? std::clamp(m_traderTicketHeight, floor, room - 1) : fitted;
    if (side->sizes().value(0) != ticket)
        side->setSizes({ticket, room - ticket});
}

void ZRTradePage::showOrderPanel(const QString &code)
{
    build();
    if (!code.isEmpty() && !m_ticket->isModifyMode())
        m_ticket->followCode(code);
}

void ZRTradePage::wireTicket()
{
    connect(m_card, &ZRPositionPanelCard::tradeRequested, this, &ZRTradePage::showOrderPanel);
    connect(m_card, &ZRPositionPanelCard::positionTradeRequested, m_ticket,
            [this](const QString &code, EnZROrderDirection direction) {
                // As a row click: an order being modified keeps the ticket.
                if (m_ticket->isModifyMode()) {
                    ZRLOG_INFO(Core, "[host] position trade refused while an order is modified: {}", code.toStdString());
                    return;
                }
                if (!m_ticket->preparePositionTrade(code, direction))
                    ZRLOG_INFO(Core, "[host] position trade not taken by the ticket: {}", code.toStdString());
            });
    connect(m_card, &ZRPositionPanelCard::modifyRequested, m_ticket,
            [this](const ZROrder &order) { m_ticket->beginModify(order); });
    connect(m_orders, &ZROrderListWidget::modifyRequested, m_ticket,
            [this](const ZROrder &order) { m_ticket->beginModify(order); });
}

void ZRTradePage::applyGuideState()
{
    const ZRAccountOpeningGuide::EnGuideState state = m_guide->state();
    const bool cards = state == ZRAccountOpeningGuide::kCards;
    m_trading->setVisible(cards);
    if (!isVisible())
        return;
    // The account's widgets fetch only while an opened account is on show.
    if (cards && !m_running) {
        m_running = true;
        m_overview->start();
        m_orders->start();
        m_ticket->start();
    } else if (!cards) {
        stopAll();
    }
    if (state == ZRAccountOpeningGuide::kGuide)
        m_guide->showIntroFor(this);
}

void ZRTradePage::stopAll()
{
    m_running = false;
    m_overview->stop();
    m_orders->stop();
    m_ticket->stop();
}

void ZRTradePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyGuideState();
}

void ZRTradePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_trading)
        return;
    stopAll();
    m_guide->closePopups();
}
