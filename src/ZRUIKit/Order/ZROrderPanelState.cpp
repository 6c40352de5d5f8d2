/*
 * Derives prices, hints, input refusals and submit holds from the order ticket's shared record,
 * and turns that record into the request, market facts and funds an order is checked with. Quote
 * and book data lead to a followed price, which is written to the form only while no decision or
 * write could be affected; a changed price then starts the timer for a market refresh. Prices stay
 * decimal texts and are compared as ZRDecimal, with doubles used just for a displayed percentage.
 * Most of it also works without a view, so the record is updated first and the view where there is
 * one.
 */
#include "ZRUIKit/Order/ZROrderPanelState.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QTimer>

#include <cmath>

namespace {

// QString works in UTF-16, the order rules take std::string: every text handed to them is
// converted to UTF-8 here.
std::string stateUtf8(const QString &text)
{
    return text.toStdString();
}

// The tick-aligned form of a price, the price itself when it has no tick.
std::string alignedPriceOf(const std::string &market, int spreadCode, const std::string &price)
{
    const std::string aligned = ZRPriceSpread::alignDown(market, spreadCode, price, {});
    return aligned.empty() ? price : aligned;
}

bool isUsCode(const QString &code)
{
    return zrCodeMarket(code) == QLatin1String("us");
}

} // namespace

// Side, order type and session value stay as they are; only the mark that the user chose the
// session is dropped. The two init flags let the next quote seed price and quantity again.
void ZROrderPanelState::resetOrderInputs()
{
    priceFollow = 0;
    priceNeedsQuoteInit = true;
    priceAwaitsQuoteDecimals = false;
    quantityNeedsQuoteInit = true;
    priceText.clear();
    quantityText.clear();
    if (view) {
        view->setPriceText({});
        view->setQuantityText({});
        view->setPriceFollowActive(false);
    }
    sessionUserChosen = false;
    usStatusRequested = false;
}

QString ZROrderPanelState::latestSessionPrice() const
{
    if (!hasQuote)
        return {};
    return QString::fromStdString(CZRUSOrderRules::latestPrice(quote, usSessionStatus));
}

QString ZROrderPanelState::latestPriceText() const
{
    const QString latest = latestSessionPrice();
    if (latest.isEmpty())
        return {};
    return QString::fromStdString(
        alignedPriceOf(stateUtf8(zrCodeMarket(code)), quote.spreadCode, stateUtf8(latest)));
}

// Mode 1 needs just a quote. Modes 2 to 4 need both sides of the book, even where a single side
// gives the price, so a one-sided book yields an empty text and the form keeps its price.
QString ZROrderPanelState::followPriceText() const
{
    if (priceFollow == 0)
        return {};
    if (priceFollow == 1)
        return latestPriceText();
    if (!hasOrderbook || orderbook.buyOrders.isEmpty() || orderbook.sellOrders.isEmpty())
        return {};
    const std::string bid = stateUtf8(zrScaledPriceText(orderbook.buyOrders.first().price, orderbook.power));
    const std::string ask = stateUtf8(zrScaledPriceText(orderbook.sellOrders.first().price, orderbook.power));
    std::string price;
    if (priceFollow == 3) {
        price = bid;
    } else if (priceFollow == 4) {
        price = ask;
    } else {
        // (bid + ask) / 2, written with the book's decimals.
        static const ZRDecimal kHalf = ZRDecimal::parse("0.5");
        const ZRDecimal mid = ZRDecimal::multiply(ZRDecimal::add(ZRDecimal::parse(bid), ZRDecimal::parse(ask)), kHalf);
        // Parsed only for its scale: the mid is written with as many decimals as the bid.
        const ZRDecimal printed = ZRDecimal::parse(bid);
        price = mid.valid && printed.valid ? ZRDecimal::format(mid, printed.scale) : std::string();
    }
    if (price.empty())
        return {};
    const std::string market = stateUtf8(zrCodeMarket(code));
    const std::string aligned = alignedPriceOf(market, quote.spreadCode, price);
    if (priceFollow == 2 && direction == 1) {
        // Buying at the mid: a mid between two ticks takes the tick above it.
        const std::optional<int> order = ZRDecimal::compare(ZRDecimal::parse(aligned), ZRDecimal::parse(price));
        // With a tick of 0.10, bid 10.00 and ask 10.10 the mid 10.05 aligns down to 10.00. The two
        // differ, so a buy steps up to 10.10, while a sell keeps 10.00. Comparing values rather
        // than texts keeps 10.0 and 10.00 equal.
        if (order && *order != 0)
            return QString::fromStdString(ZRPriceSpread::stepBy(market, quote.spreadCode, price, true, {}));
    }
    return QString::fromStdString(aligned);
}

bool ZROrderPanelState::holdsUnknownOutcome() const
{
    // The owner is compared as a whole, so a note left by another user or account does not hold
    // this one's submit.
    const ZROrderWriteOwner owner = zrCurrentOrderOwner();
    if (outcomeUnknown && *outcomeUnknown == owner)
        return true;
    // A write of this owner is out that no write of this session sent: it
    // went out before a logout, and its answer has not come yet.
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    return !submitting && orders && orders->unknownWrites().holdsWriteOut(owner.userId, owner.account);
}

bool ZROrderPanelState::holdsAutomaticChanges() const
{
    // Comes before the trader's permission: choosing a follow mode does not free the order while
    // its write is still out.
    if (submitting)
        return true;
    if (automaticChangesAllowed)
        return false;
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    // Asked for the user alone, across accounts, unlike holdsUnknownOutcome, which also looks at
    // the account.
    return orders && orders->unknownWrites().holdsWritesOf(zrCurrentOrderOwner().userId);
}

// The kept id is looked up by the content of the request, so it has to be filled completely before
// this call; a field changed afterwards would go out under an id chosen for another order.
void ZROrderPanelState::stampClientOrderId(ZROrderRequest &request) const
{
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    request.clientOrderId = orders ? orders->unknownWrites().clientOrderIdFor(zrCurrentOrderOwner().userId, request)
                                   : zrNewClientOrderId();
}

CZROrderInputRules::InputRefusal ZROrderPanelState::priceRefusal() const
{
    if (!view || zrOrderTypeHasNoPrice(orderType))
        return {};
    // Reads the text in the view, not priceText: what the box shows is what gets judged.
    return CZROrderInputRules::priceInputRefusal(stateUtf8(zrCodeMarket(code)), stateUtf8(view->priceText()));
}

CZROrderInputRules::InputRefusal ZROrderPanelState::quantityRefusal() const
{
    if (!view)
        return {};
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    // The whole request is built just to learn whether fractions are allowed, which both the order
    // and its market must permit. buildOrderRequest must therefore never ask for this refusal, or
    // the two would call each other without end.
    buildOrderRequest(request, market, funds);
    const bool fractional = CZRUSOrderRules::allowsFractionalInput(request) && market.fractionalSupported;
    return CZROrderInputRules::quantityInputRefusal(fractional, stateUtf8(view->quantityText()));
}

void ZROrderPanelState::acceptBidAsk(const ZRBidAskInfo &info)
{
    bidAsk = info;
    hasBidAsk = true;
    bidAskFailed = false;
    // Takes the texts the form holds now, not those of the request. The caller has to drop a reply
    // asked for an earlier price or quantity first, or bidAskMatchesForm would vouch for the wrong
    // figures.
    bidAskPriceText = priceText;
    bidAskQuantityText = quantityText;
}

bool ZROrderPanelState::isSubmitBusy() const
{
    // The popups are guarded pointers, so a destroyed one stops counting without any flag being
    // reset.
    return submitting || holdsUnknownOutcome() || hkRemindersActive || usPending || (confirmPopup && !restartOnConfirm)
           || modifyConfirmPopup || agreementPopup || usWarningsPopup || errorPopup || resultPopup;
}

bool ZROrderPanelState::applyFollowPrice()
{
    // Here an open confirmation counts even when restartOnConfirm is set, unlike in isSubmitBusy:
    // the price must not move under what the user is reading.
    const bool decisionOpen = confirmPopup || modifyConfirmPopup || usWarningsPopup || hkPopup;
    if (decisionOpen || usOrderActive || hkRemindersActive || warningsAcknowledged || holdsAutomaticChanges())
        return false;
    const QString followed = followPriceText();
    // An unchanged price ends here, so a run of equal quotes does not keep restarting the timer
    // below.
    if (followed.isEmpty() || followed == priceText)
        return false;
    priceText = followed;
    if (view)
        view->setPriceText(followed);
    if (marketRefreshTimer)
        marketRefreshTimer->start();
    return true;
}

void ZROrderPanelState::applyQuoteDecimalsToPrice()
{
    if (!priceAwaitsQuoteDecimals || !hasQuote)
        return;
    // Without a quote the flag stays up and a later call tries again; with one the rewrite happens
    // once and leaves later typing alone.
    priceAwaitsQuoteDecimals = false;
    const QString written = zrPriceAtQuoteDecimals(priceText, quote.power);
    if (written == priceText)
        return;
    priceText = written;
    if (view)
        view->setPriceText(written);
    // The buying power is asked again for the price as written.
    if (marketRefreshTimer)
        marketRefreshTimer->start();
}

QString ZROrderPanelState::orderAmount() const
{
    QString price = priceText;
    if (zrOrderTypeHasNoPrice(orderType))
        price = hasQuote ? zrScaledPriceText(quote.price, quote.power) : QStringLiteral("0");
    return QString::fromStdString(
        CZROrderInputRules::amount(stateUtf8(zrCodeMarket(code)), stateUtf8(price), stateUtf8(quantityText)));
}

// Judges typed prices only: a followed price is near the market by design, and without a positive
// latest price there is nothing to measure against.
QString ZROrderPanelState::priceDeviationHint() const
{
    const QString typed = priceText.trimmed();
    if (priceFollow != 0 || typed.isEmpty())
        return {};
    const ZRDecimal latest = ZRDecimal::parse(stateUtf8(latestSessionPrice()));
    const ZRDecimal price = ZRDecimal::parse(stateUtf8(typed));
    if (!ZRDecimal::isPositive(latest) || !ZRDecimal::isPositive(price))
        return {};
    // Below 0.01 %, |p - l| * 10000 < l, decided on the digits.
    static const ZRDecimal kBasisPoints = ZRDecimal::parse("10000");
    const ZRDecimal difference = ZRDecimal::subtract(price, latest);
    ZRDecimal distance = difference;
    distance.negative = false;
    // With a latest price of 200.00, a typed 200.01 gives 0.01 × 10000 = 100, below 200, so no
    // hint. 200.02 gives exactly 200, which is not below, and the hint shows 0.01. A failed
    // comparison shows none.
    const std::optional<int> below = ZRDecimal::compare(ZRDecimal::multiply(distance, kBasisPoints), latest);
    if (!below || *below < 0)
        return {};
    // Only the percentage itself is a ratio.
    const double l = ZRTradeListSupport::toDouble(ZRDecimal::format(latest));
    const double p = ZRTradeListSupport::toDouble(ZRDecimal::format(price));
    const double percent = std::fabs((p - l) / l * 100.0);
    return IZRLang::tr(ZRDecimal::isPositive(difference) ? 60209 : 60210)
        .arg(QString::number(percent, 'f', 2));
}

// Overwrites market and funds, but sets request.orderId only for a modification: pass a fresh
// request, or an old order id stays in it.
void ZROrderPanelState::buildOrderRequest(ZROrderRequest &request, ZROrderMarketContext &market,
                                          ZROrderFundsContext &funds) const
{
    const QString marketCode = zrCodeMarket(code);
    const ZRUserAccount *account = zrCurrentTradeAccount();
    request.stockCode = stateUtf8(zrStripMarketPrefix(code));
    request.marketCode = stateUtf8(marketCode);
    request.currency = stateUtf8(zrMarketCurrency(marketCode));
    request.applyAccountId = account ? account->subAcctId : std::string();
    request.orderType = orderType;
    request.direction = direction;
    request.price = zrOrderTypeHasNoPrice(orderType) ? std::string() : stateUtf8(priceText);
    request.quantity = stateUtf8(quantityText);
    request.expType = expType;
    // Other markets get 0 whatever the record holds, so a session left from a US security is not
    // sent with them.
    request.timeInForce = marketCode == QLatin1String("us") ? timeInForce : 0;
    if (modifyOrder)
        request.orderId = modifyOrder->orderId;

    ZRGroupQuote group;
    group.quote = quote;
    group.label = label;
    group.realStatus.newSession = usSessionStatus;
    const IZRUserDataService *users = IZRUserDataService::instance();
    market = CZRUSOrderRules::marketContext(group, users ? users->userInfo().upstream : std::string());
    // The group above carries the quote member even before one has arrived, so the context is told
    // explicitly whether it is real.
    market.hasQuote = hasQuote;
    market.marketCode = request.marketCode;
    market.spreadCode = quote.spreadCode;
    // The quote's lot, else the funds reply's, else the market's usual one.
    const int lot = hasQuote && quote.minTradeUnit >= 1 ? quote.minTradeUnit
                    : bidAsk.lotSize >= 1               ? bidAsk.lotSize
                                                        : zrDefaultQuantityStep(marketCode);
    market.lotSize = lot;
    // Bid and ask are set as a pair or stay empty. A book with one empty side counts as no book,
    // and both then take the latest price.
    market.bidPrice.clear();
    market.askPrice.clear();
    if (hasOrderbook && !orderbook.buyOrders.isEmpty() && !orderbook.sellOrders.isEmpty()) {
        // The book's real power places the point; only the printed decimals are cut.
        market.bidPrice = stateUtf8(zrScaledPriceText(orderbook.buyOrders.first().price, orderbook.power));
        market.askPrice = stateUtf8(zrScaledPriceText(orderbook.sellOrders.first().price, orderbook.power));
    } else if (hasQuote && !market.latestPrice.empty()) {
        market.bidPrice = market.latestPrice;
        market.askPrice = market.latestPrice;
    }

    funds = ZROrderFundsContext();
    // False marks the quantities below as unknown rather than zero.
    funds.available = hasBidAsk;
    if (hasBidAsk) {
        funds.maxBuy = bidAsk.maxQuantityBuy;
        funds.maxSell = bidAsk.maxQuantitySell;
        funds.maxBuyCash = bidAsk.cashQuantityBuy;
        funds.cashPower = bidAsk.cashPurchasingPower;
        funds.maxPower = bidAsk.maxPurchasePower;
        funds.totalQuantity = bidAsk.totalQuantity;
        funds.acctCcy = bidAsk.currency;
        funds.lot = lot;
    }
    // Comes from the account, not the funds reply, so it is set even while no funds are known.
    funds.margin = account && account->type == 2;
}

// The counterpart of syncSessionRow: session 4 rules out the market type here, and the market type
// forces session 0 there, so the pair cannot be reached from either side.
bool ZROrderPanelState::isOrderTypeEnabled(int type) const
{
    return !(isUsCode(code) && timeInForce == 4 && type == kZROrderTypeMarket);
}

void ZROrderPanelState::syncSessionRow()
{
    bool enabled = true;
    if (isUsCode(code) && orderType == kZROrderTypeMarket) {
        // Changes the record even without a view. The earlier session is not remembered: after a
        // switch back to another type the row is enabled again but still at 0.
        timeInForce = 0;
        enabled = false;
    }
    if (!view)
        return;
    view->setSessionText(zrTradeSessionText(timeInForce));
    view->setSessionEnabled(enabled);
}
