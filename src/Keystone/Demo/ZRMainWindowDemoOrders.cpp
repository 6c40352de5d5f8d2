// The session walk after the first order: modify and cancel it from the
// order list, a second buy that fills, and the user switch.
#include "Keystone/Demo/ZRMainWindowDemo.h"

#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/ZRKeystoneNotifications.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace {

// The price-follow menu's rows: off, last, mid, best bid, best ask.
constexpr int kFollowBidRow = 3;
// Rows count from 0, and the menu is walked from Home, so each value is also the number of Down
// presses. A change in the menu's order must be followed here.
constexpr int kFollowAskRow = 4;
// Enough for any price the walk meets; a step that stops moving ends it too.
constexpr int kMaxPriceSteps = 2000;

// Drops the two-letter market prefix: "hk00700" becomes "00700", the form in which orders and
// position rows are compared in this file.
QString walkSymbol()
{
    return QLatin1String(ZRMainWindowDemo::kSearchCode).mid(2);
}

// "1,200" as 1200; -1 when it is not a whole number.
qint64 walkQuantityOf(QString text)
{
    bool whole = false;
    // The text is taken by value because remove edits it in place. Empty text and "1.5" both fail
    // the conversion and give -1.
    const qint64 value = text.remove(QLatin1Char(',')).trimmed().toLongLong(&whole);
    return whole ? value : -1;
}

} // namespace

// Looked up afresh on each call and null when the window or the ticket is absent, so callers test
// the result before use.
ZROrderPanelView *ZRMainWindowDemo::ticketForm() const
{
    ZROrderPanelWidget *ticket = m_window ? m_window->tradePage()->orderPanel() : nullptr;
    return ticket ? ticket->findChild<ZROrderPanelView *>() : nullptr;
}

// Null without a window, and also before the trade page has built its content, which traceUser and
// the switch step use as their test for that.
ZROrderListWidget *ZRMainWindowDemo::orderList() const
{
    return m_window ? m_window->tradePage()->orderList() : nullptr;
}

// Reads the segment's orders, not its visible rows, so an id found here may still have no row in
// orderRow. Without a list the set is empty.
QSet<QString> ZRMainWindowDemo::orderIds(int which) const
{
    QSet<QString> ids;
    if (const ZROrderListWidget *list = orderList())
        for (const ZROrder &order : list->segment(which).orders)
            if (QString::fromStdString(order.stockCode) == walkSymbol())
                ids.insert(QString::fromStdString(order.orderId));
    return ids;
}

QString ZRMainWindowDemo::newOrderId(const QSet<QString> &now, const QSet<QString> &before)
{
    // QSet keeps no order: if several ids are new, whichever comes first in iteration is returned.
    const auto added = std::find_if(now.begin(), now.end(), [&before](const QString &id) { return !before.contains(id); });
    return added == now.end() ? QString() : *added;
}

int ZRMainWindowDemo::orderRow(int which, const QString &orderId) const
{
    const ZROrderListWidget *list = orderList();
    if (!list || orderId.isEmpty())
        return -1;
    const ZROrderSegment &segment = list->segment(which);
    // Counts through visibleRows, since the result is used as a row of the table's model. An order
    // that is held but not among the visible rows gives -1.
    for (size_t row = 0; row < segment.visibleRows.size(); ++row)
        if (const ZROrder *order = segment.orderAt(qint64(row)); order && order->orderId == orderId.toStdString())
            return int(row);
    return -1;
}

bool ZRMainWindowDemo::showOrder(int which, const QString &orderId) const
{
    const int row = orderRow(which, orderId);
    if (row < 0)
        return false;
    // orderRow returned a row, so the order list exists and needs no second test.
    ZRTableView *table = orderList()->segment(which).table;
    const QModelIndex index = table->model()->index(row, 0);
    // As a trader scrolls to it: the picture shows the order the step names.
    table->scrollTo(index);
    const QRect place = table->visualRect(index);
    // Both edges must lie inside the viewport. QRect's bottom is top + height - 1: in a viewport
    // 200 high, a row of 30 at top 170 ends at 199 and passes, while one at 180 ends at 209 and
    // fails.
    return table->isVisible() && place.top() >= 0 && place.bottom() < table->viewport()->height();
}

std::function<QString()> ZRMainWindowDemo::orderUnmet(int which, const QString *orderId) const
{
    // Captures the pointer, not the id, so the string must outlive the function; the callers pass
    // members of this object. Calling it scrolls the table again through showOrder.
    return [this, which, orderId] {
        if (showOrder(which, *orderId))
            return QString();
        return QStringLiteral("walk: the %1 orders show no row of order '%2'")
            .arg(which == 0 ? QStringLiteral("open") : QStringLiteral("done"), *orderId);
    };
}

// Looks in segment 0 alone, so an order that has been filled or cancelled gives an empty price,
// which the modify step treats as not there.
QString ZRMainWindowDemo::openOrderPrice(const QString &orderId) const
{
    if (const ZROrderListWidget *list = orderList())
        for (const ZROrder &order : list->segment(0).orders)
            if (order.orderId == orderId.toStdString())
                return QString::fromStdString(order.price);
    return {};
}

qint64 ZRMainWindowDemo::heldQuantity() const
{
    const ZRPositionPanelCard *card = m_window ? m_window->tradePage()->positionCard() : nullptr;
    // Another tab or an empty table says nothing about the holding, so it is -1 and not 0. Rows
    // without this security do mean 0, and the fill step can count up from that.
    if (!card || card->view()->currentTabId() != 1 || card->view()->rowCount() == 0)
        return -1;
    for (const ZRPositionPanelView::Row &row : card->view()->rows())
        if (row.cell1 == walkSymbol())
            return walkQuantityOf(row.cell3);
    return 0;
}

// Cards that exist but are hidden do not count, so a card left over in the area cannot pass for
// one on screen.
int ZRMainWindowDemo::visibleCardCount() const
{
    int count = 0;
    if (m_window)
        for (const CZRNotificationCard *card : m_window->notifications()->area()->findChildren<CZRNotificationCard *>())
            count += card->isVisible() ? 1 : 0;
    return count;
}

int ZRMainWindowDemo::messageBadge() const
{
    return m_window ? m_window->titleBar()->messageBadge() : 0;
}

// Sets a price 5 % away from the book by way of the ticket's own controls. From a bid of 500 the
// distance is 25 and the target 475; from an ask of 500 the target is 525. At a constant step of
// 0.2 either takes 125 presses.
void ZRMainWindowDemo::priceTicketClearOfBook(bool ask)
{
    ZROrderPanelView *form = ticketForm();
    if (!form)
        return;
    // The follow menu, chosen by keyboard as a person may.
    Q_EMIT form->priceFollowClicked();
    if (ZRMenuPopup *menu = zrShownChild<ZRMenuPopup>(m_window)) {
        zrDemoKey(menu, Qt::Key_Home);
        for (int i = 0; i < (ask ? kFollowAskRow : kFollowBidRow); ++i)
            zrDemoKey(menu, Qt::Key_Down);
        zrDemoKey(menu, Qt::Key_Return);
    }
    // Then the step buttons, until the price stands clear of the book.
    const ZRDecimal book = ZRDecimal::parse(form->priceText().toStdString());
    const ZRDecimal margin = ZRDecimal::parse(kClearOfBook);
    const ZRDecimal distance = ZRDecimal::multiply(book, margin);
    const ZRDecimal target = ask ? ZRDecimal::add(book, distance) : ZRDecimal::subtract(book, distance);
    // An empty or unreadable price gives no target, and the ticket is then left as it is.
    if (!book.valid || !target.valid || !ZRDecimal::isPositive(target))
        return;
    for (int step = 0; step < kMaxPriceSteps; ++step) {
        const QString price = form->priceText();
        const std::optional<int> order = ZRDecimal::compare(ZRDecimal::parse(price.toStdString()), target);
        // Stops on reaching or passing the target, as steps need not land on it exactly. A
        // comparison without a result also ends the loop.
        if (!order || (ask ? *order >= 0 : *order <= 0))
            return;
        stepTicketPrice(ask, 1);
        // The price did not move, so further presses would not help, for example at a limit of the
        // ticket.
        if (form->priceText() == price)
            return;
    }
}

void ZRMainWindowDemo::stepTicketPrice(bool up, int ticks)
{
    // The price row's step buttons.
    if (ZROrderPanelView *form = ticketForm())
        for (int i = 0; i < ticks; ++i)
            Q_EMIT form->priceStepRequested(up);
}

void ZRMainWindowDemo::acceptOrderQuestions()
{
    if (!m_window)
        return;
    // Questions are picked by the two properties that mark order warnings and reminders. Other
    // questions on screen stay open for the step that expects them, which finds them by object
    // name.
    for (CZRQuestionPopup *q : m_window->findChildren<CZRQuestionPopup *>())
        if (q->isVisible() && (q->property("orderWarnings").isValid() || q->property("orderReminder").isValid()))
            q->confirmButton()->click();
    for (CZRNotificationPopup *result : m_window->findChildren<CZRNotificationPopup *>(QStringLiteral("zrOrderResultDialog")))
        if (result->isVisible())
            result->close();
}

QString ZRMainWindowDemo::tradePassword() const
{
    // Read on each call, so it follows m_user after a switch. An unset variable gives an empty
    // password.
    return qEnvironmentVariable(m_user == 0 ? "ZR_TRADE_PASSWORD" : "ZR_TRADE_PASSWORD2");
}

// These steps continue from tradeStates: m_orderId must name an open order, or the modify and
// cancel links are never clicked. The fill step is a new order with its own id and its own
// baselines.
QList<ZRDemo::State> ZRMainWindowDemo::orderStates()
{
    // The open order's modify link in the order list: the ticket takes it.
    State modifying;
    modifying.name = QStringLiteral("modifying");
    modifying.enter = [this] {
        // The fee preview has served its order: closed as a person would.
        if (QWidget *preview = zrShownChild<QWidget>(m_window, QStringLiteral("zrOrderPreviewPopup")))
            preview->close();
        // showOrder comes first because it scrolls the row into view, and the click needs the row
        // on screen. The last argument picks the link: 0 here for modify, 1 in the cancelling
        // step.
        if (ZROrderListWidget *list = orderList(); list && showOrder(0, m_orderId))
            zrDemoClickOrderLink(list, orderRow(0, m_orderId), 0);
    };
    modifying.reached = [this] {
        const ZROrderPanelWidget *ticket = m_window ? m_window->tradePage()->orderPanel() : nullptr;
        const ZROrderPanelView *form = ticketForm();
        // Modify mode alone is not enough: the ticket's price must also match the listed order's,
        // which shows that the order's own values have been loaded.
        return ticket && form && ticket->isModifyMode() && ticket->currentCode() == QLatin1String(kSearchCode)
            && zrSameOrderValue(form->priceText().toStdString(), openOrderPrice(m_orderId).toStdString())
            && showOrder(0, m_orderId);
    };
    modifying.unmet = orderUnmet(0, &m_orderId);

    // A lower price, submitted and confirmed: the list shows it for the order.
    State modify;
    modify.name = QStringLiteral("modify");
    modify.timeoutMs = 30000;
    modify.enter = [this] {
        // The price is stepped before it is read, so m_modifiedPrice holds what is submitted. An
        // order at 475 with a step of 0.2 goes to 474.6.
        stepTicketPrice(false, kModifyTicks);
        ZROrderPanelView *form = ticketForm();
        m_modifiedPrice = form ? form->priceText() : QString();
        if (form)
            Q_EMIT form->submitClicked();
    };
    modify.reached = [this] {
        acceptOrderQuestions();
        // Answered here and not in enter, because the question may appear some time after the
        // submit.
        if (auto *confirm = zrShownChild<CZRQuestionPopup>(m_window, QStringLiteral("zrOrderModifyConfirmation")))
            confirm->confirmButton()->click();
        // Taken from the order list, not from the ticket, which already showed the new price
        // before the submit.
        const QString price = openOrderPrice(m_orderId);
        return !price.isEmpty() && zrSameOrderValue(price.toStdString(), m_modifiedPrice.toStdString())
            && showOrder(0, m_orderId);
    };
    modify.unmet = orderUnmet(0, &m_orderId);

    // Its cancel link: the question before the cancel.
    State cancelling;
    cancelling.name = QStringLiteral("cancelling");
    cancelling.enter = [this] {
        if (ZROrderListWidget *list = orderList(); list && showOrder(0, m_orderId))
            zrDemoClickOrderLink(list, orderRow(0, m_orderId), 1);
    };
    cancelling.reached = [this] {
        return zrShownChild<CZRQuestionPopup>(m_window, QStringLiteral("zrOrderCancelConfirmation")) != nullptr
            && showOrder(0, m_orderId);
    };
    cancelling.unmet = orderUnmet(0, &m_orderId);

    // Confirmed: the order leaves the open orders for the finished ones.
    State cancel;
    cancel.name = QStringLiteral("cancel");
    cancel.timeoutMs = 30000;
    cancel.enter = [this] {
        if (auto *confirm = zrShownChild<CZRQuestionPopup>(m_window, QStringLiteral("zrOrderCancelConfirmation")))
            confirm->confirmButton()->click();
    };
    // Both halves are needed: an order missing from the open list may not have reached the
    // finished ones yet.
    cancel.reached = [this] { return !orderIds(0).contains(m_orderId) && showOrder(1, m_orderId); };
    cancel.unmet = orderUnmet(1, &m_orderId);

    // A limit buy over the ask: the platform fills it; the holding, the cash,
    // a notification card and the envelope's count move.
    State fill;
    fill.name = QStringLiteral("fill");
    fill.timeoutMs = 45000;
    fill.enter = [this] {
        // The baselines are all taken before the submit, since a fill may change them at once. The
        // new order is looked for among the done orders, where a filled one ends up.
        m_doneOrdersBefore = orderIds(1);
        m_fillOrderId.clear();
        m_heldBefore = heldQuantity();
        m_cashBefore = m_window ? m_window->tradePage()->overview()->availableBalanceText() : QString();
        m_badgeBefore = messageBadge();
        ZROrderPanelView *form = ticketForm();
        m_fillQuantity = form ? walkQuantityOf(form->quantityText()) : 0;
        // Priced above the ask so that the limit buy can trade straight away, where the first
        // order was priced below the bid to stay open.
        priceTicketClearOfBook(true);
        if (form)
            Q_EMIT form->submitClicked();
    };
    fill.reached = [this] {
        acceptOrderQuestions();
        if (ZROrderConfirmPopup *popup = zrShownChild<ZROrderConfirmPopup>(m_window))
            Q_EMIT popup->view()->confirmed();
        // Without a known holding or quantity the sum below means nothing: -1 + 100 would expect
        // 99.
        if (!m_window || m_heldBefore < 0 || m_fillQuantity <= 0)
            return false;
        const QString cash = m_window->tradePage()->overview()->availableBalanceText();
        // Kept once found, so an order finishing later cannot replace it.
        if (m_fillOrderId.isEmpty())
            m_fillOrderId = newOrderId(orderIds(1), m_doneOrdersBefore);
        // Every effect must show together: with 200 held and 100 bought the card must read 300,
        // the cash text must differ, a card must be visible and the badge must have grown.
        return heldQuantity() == m_heldBefore + m_fillQuantity && cash != m_cashBefore && visibleCardCount() > 0
            && messageBadge() > m_badgeBefore && showOrder(1, m_fillOrderId);
    };
    fill.unmet = orderUnmet(1, &m_fillOrderId);
    return {modifying, modify, cancelling, cancel, fill};
}

// Used for both sides of the comparison in showsNothingOf, so the two users' figures are gathered
// in the same way. Parts that are not available stay empty.
ZRMainWindowDemo::UserTrace ZRMainWindowDemo::traceUser() const
{
    UserTrace trace;
    if (!m_window)
        return trace;
    if (const IZRUserDataService *user = IZRUserDataService::instance(); user && user->hasUserInfo())
        trace.uin = user->userInfo().uin;
    // The trade page's content is made when it is first shown: before that it holds no figure.
    const ZRTradePage *page = m_window->tradePage();
    // The order list stands for the whole content: the position card, overview and ticket are
    // touched only when it exists.
    const bool built = page && page->orderList();
    if (built) {
        for (int which = 0; which < 2; ++which)
            for (const ZROrder &order : page->orderList()->segment(which).orders)
                trace.orderIds.insert(QString::fromStdString(order.orderId));
        // Joins the cells into one key, such as "00700|200|480.5". Two users may hold the same
        // security and still share no key if quantity or cost differs.
        for (const ZRPositionPanelView::Row &row : page->positionCard()->view()->rows())
            trace.holdings.insert(row.cell1 + QLatin1Char('|') + row.cell3 + QLatin1Char('|') + row.cell5);
    }
    for (const QTableView *table : m_window->pages()->widget(ZRMainWindow::kQuotePageIndex)->findChildren<QTableView *>()) {
        // Matched by class name at run time, which needs no header for the table's class. Of each
        // row, the first column's text is kept.
        if (!table->inherits("ZRWatchListTable") || !table->model())
            continue;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            trace.watchRows.insert(table->model()->index(row, 0).data().toString());
    }
    for (const CZRNotificationCard *card : m_window->notifications()->area()->findChildren<CZRNotificationCard *>())
        if (card->isVisible())
            trace.cards.insert(card->title() + QLatin1Char('\n') + card->body());
    if (built) {
        trace.availableCash = page->overview()->availableBalanceText();
        const QWidget *cash = page->orderPanel()->findChild<QWidget *>(QStringLiteral("zrOrderPanelCashBuyText"));
        trace.ticketCash = cash ? cash->property("text").toString() : QString();
    }
    trace.titleUnread = titleUnreadCount(m_window);
    return trace;
}

// Works in two stages: first the new user's figures must have arrived, then none may match the old
// trace. Without the first stage, pages that are still empty would pass, as empty sets never
// intersect.
bool ZRMainWindowDemo::showsNothingOf(const UserTrace &before) const
{
    const UserTrace now = traceUser();
    // Logged in as the other user, whose own figures have arrived.
    if (now.uin <= 0 || now.uin == before.uin || now.orderIds.isEmpty() || now.availableCash.isEmpty()
        || now.availableCash == QLatin1String("--") || now.titleUnread <= 0)
        return false;
    // The watch list is the other user's when it is shown at all.
    const bool sameWatchList = !now.watchRows.isEmpty() && now.watchRows == before.watchRows;
    // Orders, holdings and cards must share no entry, while the watch list fails only if the whole
    // set is the same, so common securities are allowed. Both cash texts and the title's count
    // must differ, and the title bar's badge must be back at 0.
    return !now.orderIds.intersects(before.orderIds) && !now.holdings.intersects(before.holdings) && !sameWatchList
        && !now.cards.intersects(before.cards) && now.availableCash != before.availableCash
        && now.ticketCash != before.ticketCash && now.titleUnread != before.titleUnread && messageBadge() == 0;
}

QList<ZRDemo::State> ZRMainWindowDemo::switchStates()
{
    // Logged out and in as the other demo user: no page keeps anything of the first.
    State switchUser;
    switchUser.name = QStringLiteral("switch");
    switchUser.timeoutMs = 60000;
    switchUser.enter = [this] {
        // Walked first, the trade page is shown so that the other user's figures come in.
        if (m_window && !m_window->tradePage()->orderList())
            m_window->navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
        // Must come before the switch, since afterwards the pages may already show the other user.
        m_previousUser = traceUser();
        // An empty function counts as a failed switch. m_user changes just on success, from 0 to 1
        // and back on the next switch, so tradePassword stays in step with the user logged in.
        m_switching = m_switchUser && m_switchUser();
        if (m_switching)
            m_user = 1 - m_user;
    };
    // If the switch failed, m_switching keeps this false whatever the pages show, and the step
    // cannot succeed.
    switchUser.reached = [this] { return m_switching && showsNothingOf(m_previousUser); };
    return {switchUser};
}
