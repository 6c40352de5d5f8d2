// The order ticket's choice menus (account, order type, session, price
// follow), price and quantity stepping, and typing into price and quantity.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// Each menu is built from the ticket's state when it opens, but the pick arrives later through a
// callback, so the callbacks check again that the panel exists and, for order type and session,
// that the choice is still allowed. An accepted change takes one road: abort the US order, write
// the value into the shared state, update the view, then revalidate and emit viewStateChanged. The
// price and quantity steppers put their result into the field and call the handler that typing
// uses, so both ways of editing have the same effects.
constexpr int kChoiceMenuGap = 6;
// Price-follow modes 0..4 in menu order: off, latest, mid, best bid, best ask.
constexpr unsigned int kPriceFollowTextIds[] = {60183, 60184, 60185, 60186, 60187};

// One row of the session menu: the value goes into timeInForce as it is, and the two ids are
// language keys for the row's name and hint.
struct ZRSessionMenuRow
{
    int value;
    unsigned int title;
    unsigned int detail;
};
// The values 0, 2 and 4 are not positions: they are compared with timeInForce for the tick and
// stored there on a choice, so a new row needs a value of its own.
constexpr ZRSessionMenuRow kSessionMenuRows[] = {{0, 60126, 60188}, {2, 60127, 60189}, {4, 60180, 60190}};

ZRMenuPopup::Item choiceMenuRow(const QString &title, bool checked, bool enabled, const QVariant &value)
{
    ZRMenuPopup::Item item;
    item.text = title;
    item.leading = ZRMenuRow::kRadio; // a tick on the chosen row: one choice
    item.checked = checked;
    item.enabled = enabled;
    item.data = value;
    return item;
}

// A select menu under the anchor, as wide as it; `openState` sees it open and close.
void zrShowDropdownMenu(QWidget *anchor, const QList<ZRMenuPopup::Item> &rows,
                        std::function<void(const QVariant &)> chosen, ZRMenuPopup::ZRMenuPopupStyle style,
                        std::function<void(bool)> openState)
{
    if (!anchor || rows.isEmpty())
        return;
    // The anchor owns the menu as its Qt parent, so the menu goes with the field at the latest;
    // normally the closed handler deletes it earlier.
    auto *menu = new ZRMenuPopup(anchor);
    menu->setPopupStyle(style);
    QObject::connect(menu, &ZRMenuPopup::itemChosen, menu,
                     [menu, chosen = std::move(chosen)](const QVariant &value) {
                         // The callback runs before the menu is closed and may destroy the anchor,
                         // and the menu with it. The guard is null in that case and closeAll is
                         // skipped.
                         const QPointer<ZRMenuPopup> guard(menu);
                         if (chosen)
                             chosen(value);
                         if (guard)
                             guard->closeAll();
                     });
    QObject::connect(menu, &ZRMenuPopup::closed, menu, [menu, openState] {
        if (openState)
            openState(false);
        // Deletion waits for the event loop, because the menu is still emitting closed at this
        // point.
        menu->deleteLater();
    });
    menu->popupUnder(anchor, rows, ZRMenuPopup::kRight, kChoiceMenuGap);
    if (openState)
        openState(true);
}

ZRMenuPopup::ZRMenuPopupStyle fieldMenuStyle(const QWidget *anchor)
{
    ZRMenuPopup::ZRMenuPopupStyle style = ZRMenuPopup::ZRMenuPopupStyle::selectCaliber();
    style.fixedWidth = anchor->width();
    style.minWidth = 0;
    // The fixed width must not exceed the maximum: for a field 300 wide, a preset maximum of, say,
    // 240 is raised to 300.
    style.maxWidth = qMax(style.maxWidth, anchor->width());
    return style;
}

bool isUsTicketCode(const QString &code)
{
    return zrCodeMarket(code) == QLatin1String("us");
}

} // namespace

void ZROrderPanelWidget::chooseAccount()
{
    if (!IZRUserDataService::instance() || d->submitting || d->usPending || d->hkRemindersActive)
        return;
    if (auto *open = qobject_cast<ZRMenuPopup *>(d->accountMenu.data()))
        open->closeAll();
    const ZRUserAccount *account = zrCurrentTradeAccount();
    if (!account)
        return;
    ZRMenuPopup::Item row = choiceMenuRow(IZRLang::tr(account->type == 2 ? 60056 : 60057), true, true,
                                          QString::fromStdString(account->subAcctId));
    row.hint = QString::fromStdString(account->subAcctId);
    row.iconName = QStringLiteral("icon_trade_account_16.svg");
    auto *menu = new ZRMenuPopup(this);
    // Qt deletes this menu when it closes; without the flag each opening would leave one more
    // child on the panel.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("zrOrderAccountMenu"));
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::accountCaliber());
    d->accountMenu = menu;
    const QPointer<ZROrderPanelView> view(d->view);
    connect(menu, &ZRMenuPopup::closed, this, [view] {
        if (view)
            view->setAccountMenuOpen(false);
    });
    // The menu shows the account the ticket trades with; choosing it changes nothing.
    connect(menu, &ZRMenuPopup::itemChosen, menu, [menu] { menu->closeAll(); });
    menu->popupUnder(d->view->accountAnchor(), {row}, ZRMenuPopup::kLeft, kChoiceMenuGap);
    d->view->setAccountMenuOpen(true);
}

void ZROrderPanelWidget::chooseOrderType()
{
    const QList<int> types = zrOrderTypesFor(zrCodeMarket(d->code));
    if (types.isEmpty())
        return;
    QList<ZRMenuPopup::Item> rows;
    // A row carries its index in types, not the type. The callback keeps its own copy of the list,
    // so index 1 still means the second type shown, even if the ticket's market changed while the
    // menu was open.
    for (int i = 0; i < types.size(); ++i)
        rows.append(choiceMenuRow(IZRLang::tr(zrOrderTypeTextId(types[i])), types[i] == d->orderType,
                                  d->isOrderTypeEnabled(types[i]), i));
    QWidget *anchor = d->view->orderTypeAnchor();
    const QPointer<ZROrderPanelWidget> self(this);
    const QPointer<QWidget> anchorGuard(anchor);
    zrShowDropdownMenu(
        anchor, rows,
        [self, types](const QVariant &value) {
            const int index = value.toInt();
            if (!self || index < 0 || index >= types.size() || !self->d->isOrderTypeEnabled(types[index]))
                return;
            ZROrderPanelState &s = *self->d;
            const int type = types[index];
            self->abortUSOrder(true);
            // Must be worked out before s.orderType is overwritten. A change from a type without a
            // price to one with a price gives true and goes through resetPriceToLatest; the
            // opposite change, or one between two priced types, gives false and needs just
            // applyQuoteRefresh.
            const bool leavingMarket = zrOrderTypeHasNoPrice(s.orderType) && !zrOrderTypeHasNoPrice(type);
            s.orderType = type;
            self->refreshDefaultUSSession(true);
            s.syncSessionRow();
            s.view->setOrderTypeText(IZRLang::tr(zrOrderTypeTextId(type)));
            self->applyPriceRowVisibility();
            if (leavingMarket)
                self->resetPriceToLatest();
            else
                self->applyQuoteRefresh();
            self->revalidate();
            // Starting a running QTimer restarts its interval, so quick changes in a row push the
            // refresh back.
            s.marketRefreshTimer->start();
            Q_EMIT self->viewStateChanged();
        },
        fieldMenuStyle(anchor),
        [self, anchorGuard](bool open) {
            if (self && anchorGuard)
                self->d->view->setDropdownMenuOpen(anchorGuard, open);
        });
}

void ZROrderPanelWidget::chooseSession()
{
    // Asked at opening and again at the choice, since the code or order type can change in
    // between. The lambda holds the raw panel pointer, so the callback must test self before
    // calling it.
    const auto sessionChoosable = [this] {
        return isUsTicketCode(d->code) && d->orderType != kZROrderTypeMarket;
    };
    if (!sessionChoosable())
        return;
    QList<ZRMenuPopup::Item> rows;
    for (const ZRSessionMenuRow &r : kSessionMenuRows) {
        ZRMenuPopup::Item item = choiceMenuRow(IZRLang::tr(r.title), r.value == d->timeInForce, true, r.value);
        item.hint = IZRLang::tr(r.detail);
        rows.append(item);
    }
    QWidget *anchor = d->view->sessionAnchor();
    const QPointer<ZROrderPanelWidget> self(this);
    const QPointer<QWidget> anchorGuard(anchor);
    zrShowDropdownMenu(
        anchor, rows,
        [self, sessionChoosable](const QVariant &value) {
            if (!self || !sessionChoosable())
                return;
            ZROrderPanelState &s = *self->d;
            self->abortUSOrder(true);
            s.timeInForce = value.toInt();
            // The session now counts as settled; clearSecurityData takes this mark back when the
            // security changes.
            s.sessionResolved = true;
            s.sessionUserChosen = true;
            s.syncSessionRow();
            self->applyPriceRowVisibility();
            self->revalidate();
            Q_EMIT self->viewStateChanged();
        },
        fieldMenuStyle(anchor),
        [self, anchorGuard](bool open) {
            if (self && anchorGuard)
                self->d->view->setDropdownMenuOpen(anchorGuard, open);
        });
}

void ZROrderPanelWidget::choosePriceFollow()
{
    // A delayed quote cannot keep up with the book: off and latest only.
    const int modes = d->hasQuote && d->quote.delay ? 2 : 5;
    QList<ZRMenuPopup::Item> rows;
    // The loop index is the mode itself. With a live quote but no order book, all five rows show
    // and modes 2 to 4 are disabled; a delayed quote leaves rows 0 and 1.
    for (int mode = 0; mode < modes; ++mode)
        rows.append(choiceMenuRow(IZRLang::tr(kPriceFollowTextIds[mode]), mode == d->priceFollow,
                                  mode < 2 || d->hasOrderbook, mode));
    const QPointer<ZROrderPanelWidget> self(this);
    // The empty last argument means that no one is told when this menu opens or closes.
    zrShowDropdownMenu(
        d->view->priceAnchor(), rows,
        [self](const QVariant &value) {
            if (!self)
                return;
            ZROrderPanelState &s = *self->d;
            const int mode = value.toInt();
            self->abortUSOrder(true);
            s.priceFollow = mode;
            s.priceNeedsQuoteInit = false;
            s.view->setPriceFollowActive(mode != 0);
            // The trader's own choice: the price may move again, and a moved
            // price is a new order.
            s.automaticChangesAllowed = true;
            // The result goes to the log alone: the mode stays chosen and applyQuoteRefresh runs
            // either way.
            const bool followed = s.applyFollowPrice();
            ZRLOG_INFO(Trade, "[order-panel] price follow = {} (index {}), followed now = {}", mode, mode, followed);
            self->applyQuoteRefresh();
            self->revalidate();
            Q_EMIT self->viewStateChanged();
        },
        ZRMenuPopup::ZRMenuPopupStyle::selectCaliber(), {});
}

void ZROrderPanelWidget::syncPriceFollowVisual()
{
    d->view->setPriceFollowActive(d->priceFollow != 0);
}

// The step depends on the market and the quote's spread code, with the latest price as reference.
// A result the field would not accept is dropped, leaving text and state as they were.
void ZROrderPanelWidget::stepPrice(bool up)
{
    const std::string reference = d->latestPriceText().toStdString();
    const std::string current = d->view->priceText().trimmed().toStdString();
    const QString next = QString::fromStdString(
        ZRPriceSpread::stepBy(zrCodeMarket(d->code).toStdString(), d->quote.spreadCode, current, up, reference));
    if (!d->view->acceptsPriceInput(next))
        return;
    // The text goes in first because onPriceEdited reads the price back from the view. That
    // handler also sets priceFollow to 0, so one press of a stepper ends following.
    d->view->setPriceText(next);
    onPriceEdited();
}

// Only the sign of delta counts: 1 and 5 both move one step up, while 0 and negative values move
// one step down.
void ZROrderPanelWidget::stepQuantity(double delta)
{
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    const std::string current = d->view->quantityText().trimmed().toStdString();
    const bool up = delta > 0;
    std::string next;
    // Fractional stepping needs both the rules for this request and support in the market context.
    // Failing either, the step is a whole lot, for example 100 for a lot size of 100.
    if (CZRUSOrderRules::allowsFractionalInput(request) && market.fractionalSupported)
        next = CZROrderQuantity::stepFractional(current, up);
    else
        next = CZROrderQuantity::step(current, quantityStepSize(), up);
    const QString text = QString::fromStdString(next);
    if (!d->view->acceptsQuantityInput(text))
        return;
    d->view->setQuantityText(text);
    onQuantityEdited();
}

void ZROrderPanelWidget::onPriceEdited()
{
    abortUSOrder(true);
    d->priceText = d->view->priceText().trimmed();
    d->priceFollow = 0;
    d->priceNeedsQuoteInit = false;
    // Set by beginModify for the order's own price; a price edited by hand is no longer waiting to
    // be reformatted.
    d->priceAwaitsQuoteDecimals = false;
    d->view->setPriceFollowActive(false);
    applyQuoteRefresh();
    revalidate();
    d->marketRefreshTimer->start();
    Q_EMIT viewStateChanged();
}

// Unlike a price edit, this leaves priceFollow alone, so following goes on while the quantity
// changes.
void ZROrderPanelWidget::onQuantityEdited()
{
    abortUSOrder(true);
    d->quantityText = d->view->quantityText().trimmed();
    d->quantityNeedsQuoteInit = false;
    applyQuoteRefresh();
    revalidate();
    d->marketRefreshTimer->start();
    Q_EMIT viewStateChanged();
}

// The quote's unit wins when positive, then the bid/ask data. A quote with unit 0 and a bid/ask
// lot of 500 gives 500; a result of 0 means that neither knows the lot.
int ZROrderPanelWidget::lotSize() const
{
    if (d->hasQuote && d->quote.minTradeUnit > 0)
        return d->quote.minTradeUnit;
    return d->bidAsk.lotSize > 0 ? d->bidAsk.lotSize : 0;
}

// An unknown lot is replaced by the market's default step, so the steppers have a size to work
// with before a quote arrives.
int ZROrderPanelWidget::quantityStepSize() const
{
    const int lot = lotSize();
    return lot > 0 ? lot : zrDefaultQuantityStep(zrCodeMarket(d->code));
}
