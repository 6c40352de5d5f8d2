// The order ticket's checks while the user types: the pipeline's local rules
// turned into hints, the financing and no-position hints, and the buttons.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QJsonObject>

#include <algorithm>

namespace {

// Ids of translated texts looked up through IZRLang::tr. The two built with arg(),
// kIntegerDigitsTextId and kDecimalsTextId, take the digit limit as their argument.
constexpr unsigned int kPriceStepTextId = 60222;
constexpr unsigned int kLotMultipleTextId = 60223;
constexpr unsigned int kFinancingTextId = 60224;
constexpr unsigned int kNoPositionTextId = 60225;
constexpr unsigned int kOutcomeUnknownNoteId = 60786;
constexpr unsigned int kFractionalPlaceholderId = 60245;
constexpr unsigned int kWholePlaceholderId = 60246;
constexpr unsigned int kIntegerHintId = 60251;
constexpr unsigned int kDecimalCommaTextId = 60794;
constexpr unsigned int kNotANumberTextId = 60795;
constexpr unsigned int kIntegerDigitsTextId = 60796;
constexpr unsigned int kDecimalsTextId = 60797;
constexpr unsigned int kMainlandNotTradedTextId = 60798;

// These are compared with checkCode in the report from IZRTradeOrderService::validate, so they
// have to stay equal to the codes used there.
constexpr int32_t kDirectionCheck = 204;
constexpr int32_t kLotMultipleCheck = 303;
constexpr int32_t kPriceStepCheck = 402;

// Chooses which report results may appear under the price box. The search stops at the first
// match, so with several price results the report's order decides which one the user reads.
bool isPriceCheck(int32_t code)
{
    return code == 400 || code == 401 || code == kPriceStepCheck;
}

// 305 and 306 are left out on purpose of the range: they never reach the quantity hint, and
// exemptFromBlocking keeps them from disabling the button.
bool isQuantityCheck(int32_t code)
{
    return (code >= 300 && code <= 304) || (code >= 307 && code <= 309);
}

// Outcomes the pipeline settles at submit time, or that the user may accept.
bool exemptFromBlocking(int32_t code)
{
    // Consulted only for results at Block level. A 303 at that level still marks the quantity hint
    // but leaves submit enabled, while a 304 at that level disables it.
    switch (code) {
    case kLotMultipleCheck:
    case 305:
    case 306:
    case 502:
    case 503:
    case 600:
    case 601:
    case 905: return true;
    default: return false;
    }
}

bool isBlock(const ZROrderCheckResult &r)
{
    return r.level == EnZROrderCheckLevel::Block;
}

// "1"/"0" from a flag whose raw JSON carries the key, else "-".
const char *fractionalFlag(const QJsonObject &raw, const char *key, bool value)
{
    // Keeps a missing key apart from an explicit false: the parsed bool alone would log "0" for
    // both.
    if (!raw.contains(QLatin1String(key)))
        return "-";
    return value ? "1" : "0";
}

// What a box says of a text it does not take whole; empty when it takes it.
QString inputRefusalText(const CZROrderInputRules::InputRefusal &refusal)
{
    using Refusal = CZROrderInputRules::Refusal;
    // NotANumber leaves the switch and shares the final return, so a kind without a case of its
    // own still yields a text. The result is empty for None alone, and callers test isEmpty() to
    // learn whether the box took the text.
    switch (refusal.kind) {
    case Refusal::None: return {};
    case Refusal::DecimalComma: return IZRLang::tr(kDecimalCommaTextId);
    case Refusal::TooManyIntegerDigits: return IZRLang::tr(kIntegerDigitsTextId).arg(refusal.limit);
    case Refusal::TooManyDecimals: return IZRLang::tr(kDecimalsTextId).arg(refusal.limit);
    case Refusal::WholeOnly: return IZRLang::tr(kIntegerHintId);
    case Refusal::NotANumber: break;
    }
    return IZRLang::tr(kNotANumberTextId);
}

bool hasNonZeroDigit(const QString &text)
{
    // Looks for a digit from 1 to 9 instead of parsing, so separators in the amount do not matter:
    // "0.00" gives false, "0.05" and "1,000" give true.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

// Recomputes everything the ticket shows about the current input, from box limits to buttons. The
// order matters: limits are set and stale sequences aborted before the request is built, and the
// report is filtered before hints and blocking read it. Both early returns leave validationBlocked
// true and the action disabled, so no exit keeps an old permission to submit.
void ZROrderPanelWidget::revalidate()
{
    ZROrderPanelView *view = d->view;
    const QString market = zrCodeMarket(d->code);
    view->setPriceInputLimits(market);
    refreshPreview(false);

    // An edit changed what a running preparation or reminder sequence is about.
    if (!d->submitting && d->usOrderActive && !usOrderRequestMatches())
        abortUSOrder(true);
    if (!d->submitting && d->hkRemindersActive && !hkReminderRequestMatches())
        abortHkReminders(true);

    ZROrderRequest request;
    ZROrderMarketContext context;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, context, funds);

    // Both the order and the market context must allow fractions. If either refuses, the quantity
    // box gets zero decimals and the whole-number placeholder below.
    const bool fractionalInput = CZRUSOrderRules::allowsFractionalInput(request) && context.fractionalSupported;
    const bool us = market == QLatin1String("us");
    if (us) {
        const std::string description =
            "code=" + request.stockCode + " upstream='"
            + (IZRUserDataService::instance() ? IZRUserDataService::instance()->userInfo().upstream : std::string())
            + "' groupQuote=" + (d->usContextReady ? "1" : "0")
            + " labelAlpha=" + fractionalFlag(d->label.raw, "alphaFractionalTrading", d->label.alphaFractionalTrading)
            + " labelBeta=" + fractionalFlag(d->label.raw, "betaFractionalTrading", d->label.betaFractionalTrading)
            + " quoteAlpha=" + fractionalFlag(d->quote.raw, "alphaFractionalTrading", d->quote.alphaFractionalTrading)
            + " quoteBeta=" + fractionalFlag(d->quote.raw, "betaFractionalTrading", d->quote.betaFractionalTrading)
            + " orderType=" + std::to_string(request.orderType) + " tif=" + std::to_string(request.timeInForce)
            + " fractionalSupported=" + (context.fractionalSupported ? "1" : "0")
            + " fractionalInput=" + (fractionalInput ? "1" : "0");
        // This method runs again as the user edits, so the line is logged only when the
        // description differs from the last one.
        if (description != d->lastFractionalLog) {
            d->lastFractionalLog = description;
            ZRLOG_INFO(Trade, "[order-panel] fractional capability: {}", description);
        }
    }
    view->setQuantityInputLimits(CZRUSOrderRules::kQuantityIntegerDigits,
                                 fractionalInput ? CZRUSOrderRules::kQuantityDigits : 0);
    view->setQuantityPlaceholder(IZRLang::tr(fractionalInput ? kFractionalPlaceholderId : kWholePlaceholderId));
    view->setQuantityIntegerHint(us && !fractionalInput ? IZRLang::tr(kIntegerHintId) : QString());

    // An empty code skips this check, so a ticket with no security chosen goes on to the ordinary
    // validation.
    if (!d->code.isEmpty() && !ensureTradeCapability(false)) {
        view->setPriceHint({}, false);
        view->setQuantityHint({}, false);
        d->priceHintKind = 0;
        d->validationBlocked = true;
        view->setActionEnabled(false);
        // Why nothing can be sent: mainland securities are quoted, not traded.
        view->setSubmitHint(IZRLang::tr(CZRTradeCapability::isMainlandMarket(market.toStdString())
                                            ? kMainlandNotTradedTextId
                                            : CZRTradeCapability::kUnavailableLanguageKey));
        view->setFinancingHint({});
        return;
    }
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    // Without a user data service the account test is skipped; with one, a missing current trade
    // account stops validation here.
    if (!orders || (IZRUserDataService::instance() && !zrCurrentTradeAccount())) {
        d->validationBlocked = true;
        d->priceHintKind = 0;
        view->setActionEnabled(false);
        view->setSubmitHint({});
        view->setFinancingHint({});
        return;
    }

    ZROrderCheckReport report = orders->validate(request, context, funds);
    // While the direction is 0 its own check result is dropped before anything reads the report,
    // so it neither blocks submit nor shows up in the log.
    if (request.direction == 0)
        std::erase_if(report.items, [](const ZROrderCheckResult &r) { return r.checkCode == kDirectionCheck; });

    const bool noPrice = zrOrderTypeHasNoPrice(d->orderType);
    // A text a box does not take whole is said so first: it is never sent.
    const QString priceRefusal = inputRefusalText(d->priceRefusal());
    const QString quantityRefusal = inputRefusalText(d->quantityRefusal());
    const auto priceOutcome = std::find_if(report.items.cbegin(), report.items.cend(),
                                           [](const ZROrderCheckResult &r) { return isPriceCheck(r.checkCode); });
    // Precedence is refused text, then the first price result, then the deviation hint.
    // priceHintKind records the source: 1 for a refusal or check result, 2 for the deviation hint,
    // 0 when the early returns above show neither.
    if (!priceRefusal.isEmpty()) {
        d->priceHintKind = 1;
        view->setPriceHint(priceRefusal, true);
    } else if (priceOutcome != report.items.cend()) {
        // An off-tick price gets a fixed text and is flagged even at warning level, because it
        // also holds submit back. Other price results show their own message and are flagged only
        // at Block level.
        const bool step = priceOutcome->checkCode == kPriceStepCheck;
        d->priceHintKind = 1;
        view->setPriceHint(step ? IZRLang::tr(kPriceStepTextId) : QString::fromStdString(priceOutcome->message),
                           step || isBlock(*priceOutcome));
    } else {
        d->priceHintKind = 2;
        view->setPriceHint(d->priceDeviationHint(), false);
    }

    const auto quantityOutcome = std::find_if(report.items.cbegin(), report.items.cend(),
                                              [](const ZROrderCheckResult &r) { return isQuantityCheck(r.checkCode); });
    if (!quantityRefusal.isEmpty()) {
        view->setQuantityHint(quantityRefusal, true);
    } else if (quantityOutcome != report.items.cend()) {
        // Flagged whatever its level, although 303 is exempt from blocking: the user sees the
        // marked hint and can still submit.
        const bool lot = quantityOutcome->checkCode == kLotMultipleCheck;
        view->setQuantityHint(lot ? IZRLang::tr(kLotMultipleTextId) : QString::fromStdString(quantityOutcome->message),
                              lot || isBlock(*quantityOutcome));
    } else {
        view->setQuantityHint({}, false);
    }

    const bool priceOk = view->isPriceInputAcceptable();
    const bool quantityOk = view->isQuantityInputAcceptable();
    // Set once per check, so that a hint that stays never hides and shows again.
    QString financingHint;
    // Financing is asked about only for a complete order: a code, a quote, acceptable boxes and a
    // non-zero amount. Order types without a price skip the price condition.
    if (!d->code.isEmpty() && d->hasQuote && quantityOk && (priceOk || noPrice) && hasNonZeroDigit(d->orderAmount())) {
        const std::optional<std::string> financing = CZROrderSubmitReminders::financingKey(request, funds);
        // A key that is absent or "0" gives no hint.
        if (financing && *financing != "0")
            financingHint = IZRLang::tr(kFinancingTextId);
    }
    view->setFinancingHint(financingHint);

    // maxSell is paired with a flag that is true only for direction 2 with funds available, so a
    // figure not yet loaded is not presented as a real zero holding.
    const bool noPosition =
        CZROrderQuantity::noSellableHoldings(request.direction == 2 && funds.available, funds.maxSell);
    // The pipeline only warns of an off-tick price; the exchange would refuse it, so the form holds it back.
    const bool reportBlocks = std::any_of(report.items.cbegin(), report.items.cend(), [](const ZROrderCheckResult &r) {
        // 402 blocks at any level; every other code must be at Block level and not exempt. A 402
        // warning therefore blocks, a 303 at Block does not, and a 401 blocks only at Block level.
        return (isBlock(r) && !exemptFromBlocking(r.checkCode)) || r.checkCode == kPriceStepCheck;
    });
    // A text the quantity box does not take says why in its hint and is never sent.
    d->validationBlocked = reportBlocks || (!noPrice && !priceOk) || !quantityOk;

    // Any of these states means an order is under way or its result is open, so a second one must
    // not start.
    const bool busy = d->submitting || d->holdsUnknownOutcome() || d->usPending || d->unlockPending;
    const bool submitEnabled = !busy && !d->code.trimmed().isEmpty() && !noPosition && !d->validationBlocked;
    // Being busy turns off both arguments, whereas failed validation or a missing position turns
    // off only the second.
    view->setActionEnabled(!busy, submitEnabled);

    std::string why;
    if (!submitEnabled) {
        // The list holds every Block-level code, exempt ones included, so a 303 here need not be
        // the cause. A 402 that is only a warning blocks without being listed.
        why = std::string("modify=") + (d->modifyOrder ? "1" : "0") + " blocks=[";
        for (const ZROrderCheckResult &r : report.items) {
            if (isBlock(r))
                why += std::to_string(r.checkCode) + ",";
        }
        why += std::string("] priceOk=") + (priceOk ? "1" : "0") + " qtyOk=" + (quantityOk ? "1" : "0")
               + " fractionalInput=" + (fractionalInput ? "1" : "0") + " noPosition=" + (noPosition ? "1" : "0")
               + " submitting=" + (d->submitting ? "1" : "0") + " outcomeUnknown=" + (d->holdsUnknownOutcome() ? "1" : "0")
               + " usPending=" + (d->usPending ? "1" : "0")
               + " unlockPending=" + (d->unlockPending ? "1" : "0") + " tif=" + std::to_string(request.timeInForce)
               + " qty=" + request.quantity + " price=" + request.price;
    }
    // An enabled button leaves the text empty, which resets the memory: the same reason is logged
    // again when the button is next disabled.
    if (why != d->lastSubmitDisabledLog) {
        d->lastSubmitDisabledLog = why;
        if (!why.empty())
            ZRLOG_INFO(Trade, "[order-panel] submit disabled: {}", why);
    }
    // An unknown outcome takes precedence over the no-position text, and with neither the hint is
    // cleared.
    view->setSubmitHint(d->holdsUnknownOutcome() ? IZRLang::tr(kOutcomeUnknownNoteId)
                        : noPosition      ? IZRLang::tr(kNoPositionTextId)
                                          : QString());
}
