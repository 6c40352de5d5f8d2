// The order ticket's market data: live subscriptions, the market refresh
// with its replies, the delayed-quote poll, price and quantity seeding, the
// amount, the commission tag, the funds figures and the rows they decide.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QTimer>

namespace {

// Handed to the service in syncQuoteSubscriptions next to the generated id. Subscribing and
// unsubscribing go by the id, so this text takes no part in matching.
constexpr char kQuoteSubscriberTag[] = "ZROrderPanelWidget:quote";

// An exact, case-sensitive match on what zrCodeMarket returns. An empty market therefore counts as
// not US.
bool isUsMarket(const QString &market)
{
    return market == QLatin1String("us");
}

// The first entry is taken as the best, so the list has to arrive with its best level in front. An
// empty side gives nullopt, which equals another nullopt but differs from a price of 0, so a side
// that empties or fills shows up as a change.
std::optional<qint64> bestLevelPrice(const QList<ZROrderbookItem> &levels)
{
    // Reading first() of an empty QList is not allowed, hence the test ahead of it.
    if (levels.isEmpty())
        return std::nullopt;
    return levels.first().price;
}

// Used for the order book log lines; an empty side is logged as an empty text.
QString bestLevelText(const QList<ZROrderbookItem> &levels, int power)
{
    return levels.isEmpty() ? QString() : zrScaledPriceText(levels.first().price, power);
}

// Whether a quote changes anything the ticket shows or computes.
bool quoteShownFieldsDiffer(const ZRQuoteTick &a, const ZRQuoteTick &b)
{
    // applyLiveQuoteFromCache drops a new tick altogether when this returns false, so a field that
    // has to refresh the ticket must be listed here. Prices are scaled integers, which is why each
    // price is compared together with its power: the same number at another power is another
    // price.
    return a.price != b.price || a.power != b.power || a.spreadCode != b.spreadCode || a.delay != b.delay
           || a.mktStatus != b.mktStatus || a.prepost.price != b.prepost.price || a.prepost.power != b.prepost.power
           || a.prepost.type != b.prepost.type || a.nightQuote.price != b.nightQuote.price
           || a.nightQuote.power != b.nightQuote.power || a.minTradeUnit != b.minTradeUnit;
}

// Without a user service the result is empty. The group quote reply passes it to
// CZRUSOrderRules::marketContext when it works out whether overnight trading is supported.
std::string userUpstream()
{
    const IZRUserDataService *users = IZRUserDataService::instance();
    return users ? users->userInfo().upstream : std::string();
}

// An empty result means no trade account is selected; refreshMarket then skips the coupon request.
std::string currentSubAccount()
{
    const ZRUserAccount *account = zrCurrentTradeAccount();
    return account ? account->subAcctId : std::string();
}

} // namespace

// Subscriptions --------------------------------------------------------------

void ZROrderPanelWidget::syncQuoteSubscriptions()
{
    // Brings the streams in line with the panel's active flag and code, and may be called again
    // after a change to either. Without a quote service nothing is touched, not even a
    // subscription already held.
    IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
    if (!quotes)
        return;
    const QString code = d->code.trimmed();
    // An inactive panel, a blank code and a failed capability check end the running streams
    // instead of leaving them on the former code.
    if (!d->active || code.isEmpty() || !ensureTradeCapability(false)) {
        unsubscribeQuoteSubscriptions();
        return;
    }
    // Id 0 stands for no subscription. A repeated call for the code already subscribed ends here
    // and keeps its id, its streams and its poll timer.
    if (d->quoteSubscriberId != 0 && d->subscribedCode == code)
        return;
    unsubscribeQuoteSubscriptions();
    // A new id per subscription, not per panel: pollQuote compares it on reply to tell an ended
    // subscription from the running one.
    const quint64 id = quotes->generateSubscriberId();
    d->quoteSubscriberId = id;
    quotes->setSubscriberTag(id, QLatin1String(kQuoteSubscriberTag));
    quotes->subscribeQuote(id, {code});
    // unsubscribeQuoteSubscriptions repeats this condition on the stored code, so a stream added
    // here has to be removed there too.
    if (isUsMarket(zrCodeMarket(code))) {
        quotes->subscribePrePostQuote(id, {code});
        quotes->subscribeNightQuote(id, {code});
    }
    quotes->subscribeOrderbook(id, {code});
    d->subscribedCode = code;
    // A poll sent under the former id returns before it clears the flag. Without this reset the
    // flag could stay true and block polling for the new code.
    d->quotePollInFlight = false;
    // The timer runs for real-time codes as well; pollQuote looks at the delay flag on each call.
    d->quotePollTimer->start();
    ZRLOG_INFO(Trade, "[order-panel] quote streams subscribed: code={}", code);
}

void ZROrderPanelWidget::unsubscribeQuoteSubscriptions()
{
    if (d->quoteSubscriberId == 0)
        return;
    // Id and code are copied and the fields cleared before the service is called, so the panel
    // counts as unsubscribed even when the service is gone, and a second call returns at once. The
    // code comes from subscribedCode because d->code may already hold the next one.
    const quint64 id = d->quoteSubscriberId;
    const QString code = d->subscribedCode;
    d->quoteSubscriberId = 0;
    d->subscribedCode.clear();
    d->quotePollTimer->stop();
    IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
    if (!quotes || code.isEmpty())
        return;
    quotes->unsubscribeQuote(id, {code});
    if (isUsMarket(zrCodeMarket(code))) {
        quotes->unsubscribePrePostQuote(id, {code});
        quotes->unsubscribeNightQuote(id, {code});
    }
    quotes->unsubscribeOrderbook(id, {code});
    ZRLOG_INFO(Trade, "[order-panel] quote streams unsubscribed: code={}", code);
}

void ZROrderPanelWidget::pollQuote()
{
    // Requests go out for a delayed quote while no earlier poll is waiting, so a slow reply cannot
    // pile up further requests.
    if (!d->active || !d->hasQuote || !d->quote.delay || d->quotePollInFlight)
        return;
    IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
    if (!quotes || d->subscribedCode.isEmpty())
        return;
    // Set ahead of the request: if the reply were delivered within the call, it would clear the
    // flag, and setting it afterwards would leave it stuck.
    d->quotePollInFlight = true;
    const QString code = d->subscribedCode;
    const quint64 subscriber = d->quoteSubscriberId;
    // The reply's result and ticks are ignored, since the quote is read back from the service's
    // cache. A failed poll thus still frees the flag, and the next timer tick can ask again.
    quotes->requestQuote(
        {code},
        [panel = QPointer<ZROrderPanelWidget>(this), code, subscriber](bool, QList<ZRQuoteTick>) {
            // A poll of an ended subscription: the new one has its own flag.
            if (!panel || panel->d->quoteSubscriberId != subscriber)
                return;
            panel->d->quotePollInFlight = false;
            // The ticket can already hold another code while the streams still belong to the
            // former one; the cache read below goes by d->code, so that case is left out.
            if (code == panel->d->code)
                panel->applyLiveQuoteFromCache();
        },
        true);
}

void ZROrderPanelWidget::recheckMarket()
{
    // Refreshes if the code box still stands for the code the ticket holds. While another code is
    // being typed, the two differ and nothing is asked.
    QString candidate = d->view->codeText().trimmed();
    const QString market = zrCodeMarket(d->code);
    // A text without a market borrows the one of the held code: with "usXYZ" held, a typed "XYZ"
    // becomes "usXYZ" and matches.
    if (!candidate.isEmpty() && zrCodeMarket(candidate).isEmpty() && !market.isEmpty())
        candidate = market + candidate;
    if (candidate == d->code)
        refreshMarket(false);
}

bool ZROrderPanelWidget::applyLiveQuoteFromCache()
{
    // Copies session status, quote and order book from the service's cache into the panel and
    // reports whether one of them changed. An entry missing from the cache leaves the stored value
    // as it was.
    const IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
    if (!d->active || !ensureTradeCapability(false) || !quotes || d->code.isEmpty())
        return false;
    bool changed = false;
    if (isUsMarket(zrCodeMarket(d->code))) {
        const std::optional<ZRMarketStatus> status = quotes->getMarketStatus(QStringLiteral("us"));
        if (status && status->newSession != d->usSessionStatus) {
            d->usSessionStatus = status->newSession;
            changed = true;
        }
    }
    // The first quote is taken without a comparison, since there is nothing to compare it with.
    if (std::optional<ZRQuoteTick> quote = quotes->getQuote(d->code);
        quote && (!d->hasQuote || quoteShownFieldsDiffer(*quote, d->quote))) {
        d->quote = std::move(*quote);
        d->hasQuote = true;
        changed = true;
    }
    // Just the power and the best price on both sides are compared. A book whose deeper levels
    // moved while the best bid and ask stayed put is not stored and causes no repaint.
    if (std::optional<ZROrderbook> book = quotes->getOrderbook(d->code);
        book
        && !(d->hasOrderbook && book->power == d->orderbook.power
             && bestLevelPrice(book->buyOrders) == bestLevelPrice(d->orderbook.buyOrders)
             && bestLevelPrice(book->sellOrders) == bestLevelPrice(d->orderbook.sellOrders))) {
        d->orderbook = std::move(*book);
        d->hasOrderbook = true;
        changed = true;
    }
    // One refresh covers all three sources, however many of them moved.
    if (changed)
        applyQuoteRefresh();
    return changed;
}

// The market refresh -------------------------------------------------------

void ZROrderPanelWidget::refreshMarket(bool force)
{
    // Raised before the early returns below, so replies to the previous refresh are dropped even
    // when this one stops without asking for anything.
    const quint64 generation = ++d->marketGeneration;
    // A code that may not be traded loses its market data, amount and commission tag. An empty
    // code passes this test and is dealt with in the next block.
    if (!d->code.isEmpty() && !ensureTradeCapability(false)) {
        clearSecurityData();
        d->view->setAmountText(QStringLiteral("--"));
        d->view->setCommissionTag({});
        applyFundsRows();
        revalidate();
        return;
    }
    const QString code = d->code.trimmed();
    const QString market = zrCodeMarket(code);
    // Without a code or a market there is nothing to ask. Quote and buying power are marked absent
    // first, so that the rows drawn afterwards do not show the former code's figures.
    if (code.isEmpty() || market.isEmpty()) {
        d->hasQuote = false;
        d->hasBidAsk = false;
        applyQuoteRefresh();
        applyFundsRows();
        revalidate();
        return;
    }

    // The replies may come after the panel is destroyed; the QPointer then reads null, where a
    // captured this would dangle.
    const QPointer<ZROrderPanelWidget> self(this);
    // A reply counts only for the refresh that asked and the code it asked for.
    const auto current = [self, code, generation] {
        // The null test must stand first, as the others read through the pointer. The code alone
        // is not enough: if refresh 7 asks and refresh 8 starts for the same code, the reply to 7
        // finds 8 and is dropped.
        return self && self->d->code == code && self->d->marketGeneration == generation;
    };
    if (IZRQuoteDataService *quotes = IZRQuoteDataService::instance()) {
        if (isUsMarket(market)) {
            // The session fields are written before refreshDefaultUSSession and the repaint run,
            // so both work on the new group quote.
            quotes->requestGroupQuote(
                code,
                [self, current](bool ok, ZRGroupQuote group) {
                    if (!ok || !current())
                        return;
                    ZROrderPanelState &s = *self->d;
                    s.label = group.label;
                    s.usContextReady = true;
                    s.usSessionStatus = group.realStatus.newSession;
                    s.nightTradingAvailable = CZRUSOrderRules::marketContext(group, userUpstream()).overnightSupported;
                    self->refreshDefaultUSSession(false);
                    self->applyQuoteRefresh();
                    self->revalidate();
                },
                false);
            // The cached status serves until the group quote reply replaces it with the code's own
            // realStatus.
            if (const std::optional<ZRMarketStatus> status = quotes->getMarketStatus(QStringLiteral("us"))) {
                d->usSessionStatus = status->newSession;
                presetUSSessionFromCache(*quotes, code, ZRTradeSession(status->newSession));
            }
            if (force && !d->usStatusRequested) {
                d->usStatusRequested = true;
                // This reply tests the panel alone, not the code or generation: the status belongs
                // to the whole US market and still holds after the code changed. An order being
                // modified and a session the user picked keep their session.
                quotes->requestMarketStatus(
                    {QStringLiteral("us")},
                    [self](bool ok, QList<ZRMarketStatus>) {
                        // The service has updated its cache: the default session may move.
                        if (ok && self && !self->isModifyMode() && !self->d->sessionUserChosen)
                            self->refreshDefaultUSSession(true);
                    },
                    true);
            }
        }
        // A cached quote is used at once and saves the request. The code further down then already
        // finds a price to ask buying power for.
        if (std::optional<ZRQuoteTick> quote = quotes->getQuote(code)) {
            d->quote = std::move(*quote);
            d->hasQuote = true;
        } else {
            quotes->requestQuote(
                {code},
                [self, code, current](bool ok, QList<ZRQuoteTick> ticks) {
                    if (!ok || !current())
                        return;
                    // The tick is searched by code without regard to case. If none matches, the
                    // stored quote and hasQuote stay unchanged.
                    for (ZRQuoteTick &tick : ticks) {
                        if (tick.code.compare(code, Qt::CaseInsensitive) == 0) {
                            self->d->quote = std::move(tick);
                            self->d->hasQuote = true;
                            break;
                        }
                    }
                    self->applyQuoteRefresh();
                    // This refresh may have stopped below for lack of a price. The timer brings
                    // another one, which can then ask for buying power with the price now known.
                    self->d->marketRefreshTimer->start();
                    self->revalidate();
                },
                false);
        }
        if (std::optional<ZROrderbook> book = quotes->getOrderbook(code)) {
            d->orderbook = std::move(*book);
            d->hasOrderbook = true;
            ZRLOG_INFO(Trade, "[order-panel] orderbook from cache: bid={} ask={}",
                       bestLevelText(d->orderbook.buyOrders, d->orderbook.power),
                       bestLevelText(d->orderbook.sellOrders, d->orderbook.power));
        } else {
            // Unlike the quote reply, this one does not restart the refresh timer, since the price
            // sent with the buying power request does not come from the book.
            quotes->requestOrderbook(
                code,
                [self, current](bool ok, ZROrderbook book) {
                    if (!ok || !current())
                        return;
                    self->d->orderbook = std::move(book);
                    self->d->hasOrderbook = true;
                    ZRLOG_INFO(Trade, "[order-panel] orderbook fetched: bid={} ask={}",
                               bestLevelText(self->d->orderbook.buyOrders, self->d->orderbook.power),
                               bestLevelText(self->d->orderbook.sellOrders, self->d->orderbook.power));
                    self->applyQuoteRefresh();
                    self->revalidate();
                },
                force);
        }
    }

    // The form's own price goes first, then the last price if it is above zero. The fallback stays
    // in this local; putting a price into the box is left to applyQuoteRefresh.
    QString price = d->priceText;
    if (price.isEmpty() && d->hasQuote && d->quote.price > 0)
        price = zrScaledPriceText(d->quote.price, d->quote.power);
    if (price.isEmpty()) {
        ZRLOG_INFO(Trade, "[order-panel] refreshMarket: no price yet (code={}), wait for quote", code);
        applyQuoteRefresh();
        revalidate();
        return;
    }
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade) {
        applyQuoteRefresh();
        return;
    }
    // An answer held from before is dropped too, so the quantity that can be sold falls back to
    // "--" along with the other two figures.
    if (!trade->isReady()) {
        ZRLOG_INFO(Trade, "[order-panel] refreshMarket: trade service not available, skip bidAsk (code={})", code);
        d->hasBidAsk = false;
        applyFundsRows();
        revalidate();
        return;
    }

    // The coupon is asked for when it is marked for refresh or belongs to another account, unless
    // a request for this account is still waiting. With A's coupon held, a switch to B asks once;
    // further refreshes skip it until B's reply is in.
    const std::string account = currentSubAccount();
    if (!account.empty() && !(!d->couponRefreshNeeded && account == d->couponAccount)
        && account != d->couponPendingAccount) {
        // Both marks are set before the request so that a refresh arriving meanwhile does not
        // repeat it. A failed reply sets couponRefreshNeeded again, and the next refresh retries.
        d->couponPendingAccount = account;
        d->couponRefreshNeeded = false;
        // The reply is checked against the account and not with current(): a coupon does not
        // depend on the code, so it stays useful after the code or generation moved on.
        trade->fetchNoloadCoupon(
            [self, account](bool ok, const ZRNoloadCoupon &coupon) {
                if (!self)
                    return;
                // The pending mark is cleared just when it still names this account; a later
                // request for another account may have overwritten it.
                ZROrderPanelState &s = *self->d;
                if (s.couponPendingAccount == account)
                    s.couponPendingAccount.clear();
                // The coupon belongs to the account it was asked for.
                const ZRUserAccount *now = zrCurrentTradeAccount();
                if (!now || now->subAcctId != account)
                    return;
                if (!ok) {
                    ZRLOG_WARN(Trade, "[order-panel] noload coupon fetch failed: account={}",
                               zr::maskSecret(account));
                    s.couponRefreshNeeded = true;
                    return;
                }
                s.noloadCoupon = coupon;
                s.hasNoloadCoupon = true;
                s.couponAccount = account;
                self->applyQuoteRefresh();
            },
            false, account);
    }

    // A text a box refuses is no price or quantity to ask about.
    if (d->inputRefused()) {
        // The coupon request above needs neither price nor quantity, so it has gone out before
        // this stop.
        ZRLOG_INFO(Trade, "[order-panel] refreshMarket: price or quantity refused, skip bidAsk (code={})", code);
        applyQuoteRefresh();
        return;
    }
    const std::string priceArg = price.toStdString();
    // The form's texts are captured as they stand, apart from the price sent. With an empty box
    // and a last price of 12.30, the request carries 12.30 while askedPrice is empty; comparing
    // the form with 12.30 would reject a reply that is still wanted.
    trade->fetchBidAskInfo(
        [self, current, code, market, priceArg, askedPrice = d->priceText,
         askedQuantity = d->quantityText](bool ok, const ZRBidAskInfo &info) {
            if (!self) {
                ZRLOG_DEBUG(Trade, "[order-panel] bidAsk callback dropped: panel destroyed (code={})", code);
                return;
            }
            if (!current() || !self->ensureTradeCapability(false))
                return;
            ZROrderPanelState &s = *self->d;
            // The answer for a price or quantity the form no longer holds is no one's.
            if (s.priceText != askedPrice || s.quantityText != askedQuantity)
                return;
            // The answer is stored before applyFundsRows, which reads its figures from the state.
            if (ok) {
                s.acceptBidAsk(info);
                const int quoteLot = s.hasQuote ? s.quote.minTradeUnit : 0;
                // The quote's trade unit goes first, then the reply's lot size, raised to 0 if
                // negative: a unit of 0 with a lot of 100 gives 100. The result goes into the log
                // line alone.
                const int lotUsed = quoteLot > 0 ? quoteLot : std::max(info.lotSize, 0);
                ZRLOG_INFO(Trade,
                           "[order-panel] bidAsk code={} price={} cashQtyBuy={} maxBuy={} maxSell={} lot={} "
                           "lotUsed={} minTradeUnit={}",
                           code, priceArg, info.cashQuantityBuy, info.maxQuantityBuy,
                           info.maxQuantitySell, info.lotSize, lotUsed, quoteLot);
                self->applyFundsRows();
            } else {
                ZRLOG_WARN(Trade, "[order-panel] bidAsk fetch failed: code={} market={} price={}", code, market,
                           priceArg);
                s.bidAskFailed = true;
            }
            self->revalidate();
        },
        zrStripMarketPrefix(code).toStdString(), market.toStdString(), d->orderType, d->quantityText.toStdString(),
        priceArg, d->direction, !force, d->modifyOrder ? d->modifyOrder->orderId : std::string(), account);
    // Runs without waiting for the reply. The buying figures show "--" unless the stored answer
    // fits the current form, and fill in when the reply is accepted.
    applyQuoteRefresh();
}

// What the form shows --------------------------------------------------------

void ZROrderPanelWidget::applyQuoteRefresh()
{
    // The order of steps matters: price decimals, seeded price, followed price and seeded quantity
    // come first, because the amount and the funds rows are worked out from them.
    const QString code = d->code.trimmed();
    const QString market = zrCodeMarket(code);

    d->applyQuoteDecimalsToPrice();
    // Seeds an empty price box once, and not in a follow mode. The flag falls when a price was
    // really found, so without a quote the seeding waits for a later refresh, and a price already
    // typed is left alone.
    if (d->priceFollow == 0 && d->priceNeedsQuoteInit && d->priceText.trimmed().isEmpty()) {
        const QString seeded = d->latestPriceText();
        if (!seeded.isEmpty()) {
            d->priceNeedsQuoteInit = false;
            d->priceText = seeded;
            d->view->setPriceText(seeded);
            d->marketRefreshTimer->start();
            ZRLOG_INFO(Trade, "[order-panel] price seeded from quote (specified): {}", seeded);
        }
    }
    const QString before = d->priceText;
    if (d->applyFollowPrice())
        ZRLOG_INFO(Trade, "[order-panel] follow price {} -> {} (mode={})", before, d->priceText, d->priceFollow);

    // US codes take the market's default step, others quantityStepSize(). An existing quantity is
    // kept.
    if (d->quantityNeedsQuoteInit && d->quantityText.isEmpty() && d->hasQuote) {
        d->quantityNeedsQuoteInit = false;
        const int size = isUsMarket(market) ? zrDefaultQuantityStep(market) : quantityStepSize();
        d->quantityText = QString::number(size);
        d->view->setQuantityText(d->quantityText);
        // The buying power is asked again for it.
        d->marketRefreshTimer->start();
    }

    const int digits = CZROrderInputRules::amountDigits(market.toStdString());
    const std::string amount = d->orderAmount().toStdString();
    // Zero is recognised from the text, without converting it: "0.05" contains a 5 and is
    // formatted as it is, while "0.00" or an empty amount contains no digit from 1 to 9 and is
    // formatted as "0".
    const bool nonZero = amount.find_first_of("123456789") != std::string::npos;
    QString amountText = nonZero ? QString::fromStdString(ZRTradeListSupport::formatNumber(amount, false, digits))
                                 : QString::fromStdString(ZRTradeListSupport::formatNumber("0", false, digits));
    // A text a box refuses prices nothing: no figure read from another number.
    if (d->inputRefused()) {
        amountText = QStringLiteral("--");
    } else if (!code.isEmpty()) {
        // For an order type without a price, a note in parentheses follows the currency. With no
        // code there is no market to take a currency from, so the bare number is shown.
        const QString currency = zrMarketCurrency(market);
        amountText = zrOrderTypeHasNoPrice(d->orderType)
                         ? QStringLiteral("%1 %2 (%3)").arg(amountText, currency, IZRLang::tr(60158))
                         : QStringLiteral("%1 %2").arg(amountText, currency);
    }
    d->view->setAmountText(amountText);
    // A new price or quantity has no buying power until its own reply.
    applyFundsRows();

    const ZRUserAccount *account = zrCurrentTradeAccount();
    // After a switch of account the former coupon is still stored. Comparing the accounts keeps
    // its tag off the ticket until the new account's coupon arrives.
    const bool couponValid = d->hasNoloadCoupon && account && account->subAcctId == d->couponAccount;
    d->view->setCommissionTag(code.isEmpty() || !couponValid
                                  ? QString()
                                  : zrNoloadCouponText(d->noloadCoupon, market, d->orderType));
    if (d->priceHintKind == 2)
        d->view->setPriceHint(d->priceDeviationHint(), false);
}

void ZROrderPanelWidget::applyFundsRows()
{
    // Draws the three figures from the stored answer and requests nothing, so it can run after
    // each change to the form.
    const QString none = QStringLiteral("--");
    // What can be bought is that of the price and quantity the form holds, never
    // of the last ones; a refused text is never asked about, so it shows none.
    const bool buying = d->bidAskMatchesForm();
    d->view->setCashBuyText(buying ? zrFundsQuantityText(d->bidAsk.cashQuantityBuy) : none);
    d->view->setMaxBuyText(buying ? zrFundsQuantityText(d->bidAsk.maxQuantityBuy) : none);
    // This figure needs an answer but not a matching one: what can be sold stays on show while
    // price or quantity is being edited.
    d->view->setPositionSellText(d->hasBidAsk ? zrFundsQuantityText(d->bidAsk.maxQuantitySell) : none);
    d->view->setFundsVisibility(true, true, true);
}

void ZROrderPanelWidget::applyPriceRowVisibility()
{
    const QString market = zrCodeMarket(d->code);
    const bool us = isUsMarket(market);
    d->view->setPriceRowVisible(!zrOrderTypeHasNoPrice(d->orderType));
    d->view->setSessionRowVisible(us);
    // For US codes the row is hidden just for a limit order whose timeInForce is not 4; a limit
    // order with 4 shows it, as do the other types. For "hk" it appears with a market order, and
    // for remaining markets it is hidden.
    const bool validity = us ? !(d->orderType == kZROrderTypeLimit && d->timeInForce != 4)
                             : market == QLatin1String("hk") && d->orderType == kZROrderTypeMarket;
    d->view->setValidityRowVisible(validity);
    // The row informs without offering a choice, so its anchor is disabled whether or not the row
    // is visible.
    d->view->validityAnchor()->setEnabled(false);
}

void ZROrderPanelWidget::resetPriceToLatest()
{
    // Leaves the follow mode and takes the latest price. If there is none yet, the box is emptied
    // and priceNeedsQuoteInit set, so applyQuoteRefresh fills it when a quote arrives. The price
    // is in place before that call, which computes the amount from it.
    d->priceFollow = 0;
    d->priceText = d->latestPriceText();
    d->priceNeedsQuoteInit = d->priceText.isEmpty();
    d->view->setPriceText(d->priceText);
    d->view->setPriceFollowActive(false);
    applyQuoteRefresh();
}
