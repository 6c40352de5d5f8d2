/*
 * Covers both ends of an order write: it builds the JSON parameters from a request, and turns an
 * outcome into a receipt with one message and one suggested action. Each kind of outcome has its
 * own maker, which starts from a default receipt and sets just what differs. The create and modify
 * builders share the price rule and the tail of optional members.
 */
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <string_view>

namespace {

const char *const kDefaultFailure = "下单失败";
const char *const kDefaultSuccess = "委托已提交";
const char *const kSessionLost = "交易会话已失效，请重新登录交易";
// The two order texts warn against placing the order again because it may already be in; the two
// cancel texts just ask to check the order list.
const char *const kUnanswered = "下单请求超时，委托可能已提交，请先查看委托列表确认，勿重复下单";
const char *const kCancelUnanswered = "撤单请求超时，撤单可能已生效，请先查看委托列表确认";
const char *const kUnknown = "下单结果未知，委托可能已提交，请先查看委托列表确认，勿重复下单";
const char *const kCancelUnknown = "撤单结果未知，撤单可能已生效，请先查看委托列表确认";

struct KnownCode
{
    int32_t code;
    EnZRReceiptAction action;
    const char *message;
};

// Codes with a fixed action and text, which win over whatever text the server sent. 100013 is
// listed with None so that it gets its own message and skips the word search that picks an action
// for unlisted codes.
const KnownCode kKnownCodes[] = {
    {210013, EnZRReceiptAction::NoPermission, "您没有衍生品权限，无法交易该产品"},
    {100013, EnZRReceiptAction::None, "交易时段参数非法（仅支持盘前+盘中+盘后）"},
    {100030, EnZRReceiptAction::Relogin, kSessionLost},
    {100032, EnZRReceiptAction::Relogin, kSessionLost},
};

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

ZROrderReceipt ZROrderReceiptMapper::makeSuccess(int32_t rawCode, const std::string &orderId,
                                                 const std::string &message)
{
    ZROrderReceipt r;
    r.ok = true;
    r.rawCode = rawCode;
    r.orderId = orderId;
    r.message = message.empty() ? kDefaultSuccess : message;
    ZRLOG_INFO(Trade, "[receipt] success: rawCode={}, orderId={}", rawCode, orderId);
    return r;
}

ZROrderReceipt ZROrderReceiptMapper::makeFailure(int32_t code, const std::string &rawMessage,
                                                 const std::string &tips, int32_t tipsType)
{
    ZROrderReceipt r;
    r.rawCode = code;
    r.tipsType = tipsType;
    for (const KnownCode &known : kKnownCodes) {
        if (known.code != code)
            continue;
        r.action = int32_t(known.action);
        r.message = known.message;
        ZRLOG_INFO(Trade, "[receipt] mapped code={} -> action={}, tipsType={}, message='{}'", code, r.action,
                   tipsType, r.message);
        return r;
    }
    const std::string userText = userFacingText(rawMessage);
    // Tips come first and are not filtered, then the raw message if userFacingText() lets it
    // through, then the default text.
    r.message = !tips.empty() ? tips : !userText.empty() ? userText : kDefaultFailure;
    // The raw message is searched too, so a text dropped as diagnostic can still pick the action.
    // Code 0 is decided before the words, and quantity words before "price": "invalid price or
    // quantity" gives FixQuantity.
    const std::string search = zrorder::lower(r.message + " " + rawMessage);
    if (code == 0)
        r.action = int32_t(EnZRReceiptAction::NoServerCode);
    else if (contains(search, "purchasing power") || contains(search, "insufficient") || contains(search, "quantity"))
        r.action = int32_t(EnZRReceiptAction::FixQuantity);
    else if (contains(search, "price"))
        r.action = int32_t(EnZRReceiptAction::FixPrice);
    if (tips.empty() && userText.empty())
        ZRLOG_WARN(Trade,
                   "[receipt] unmapped code={} and no user-facing text (tips empty, message dropped as diagnostic) -> "
                   "default text; rawMessage='{}'",
                   code, rawMessage);
    else
        ZRLOG_INFO(Trade, "[receipt] unmapped code={} -> action={}, source={}, message='{}'", code, r.action,
                   tips.empty() ? "message" : "tips", r.message);
    return r;
}

ZROrderReceipt ZROrderReceiptMapper::makeLocalFailure(const std::string &message)
{
    ZROrderReceipt r;
    // The action stays None here, whereas a code 0 passed to makeFailure() gives NoServerCode.
    r.message = message.empty() ? kDefaultFailure : message;
    ZRLOG_WARN(Trade, "[receipt] local failure (no server call): '{}'", r.message);
    return r;
}

ZROrderReceipt ZROrderReceiptMapper::makeSessionExpired()
{
    ZROrderReceipt r;
    r.action = int32_t(EnZRReceiptAction::Relogin);
    r.message = kSessionLost;
    ZRLOG_WARN(Trade, "[receipt] trade session expired -> Relogin");
    return r;
}

// ok stays false although the write may have gone through, so resultUnknown has to be tested
// before the receipt is taken as a refusal.
ZROrderReceipt ZROrderReceiptMapper::makeResultUnknown(bool cancel, bool timedOut)
{
    ZROrderReceipt r;
    r.resultUnknown = true;
    r.message = cancel ? (timedOut ? kCancelUnanswered : kCancelUnknown) : (timedOut ? kUnanswered : kUnknown);
    ZRLOG_WARN(Trade, "[receipt] {} result unknown ({}): it may have been carried out", cancel ? "cancel" : "write",
               timedOut ? "time-out" : "no readable verdict");
    return r;
}

// Returns the text unchanged if it can be shown, or empty if it looks technical. Prefixes count at
// the start alone, phrases anywhere: "http 500" and "read timeout" are dropped, "rejected by http
// gate" is kept.
std::string ZROrderReceiptMapper::userFacingText(const std::string &text)
{
    if (text.empty())
        return {};
    const std::string lowered = zrorder::lower(text);
    static const std::string_view prefixes[] = {"code=", "json", "http", "curl", "ssl", "{", "["};
    static const std::string_view phrases[] = {"parse error", "parse failed", "invalid json", "timeout"};
    // substr() stops at the end of a shorter text, so no length check is needed.
    for (std::string_view p : prefixes)
        if (std::string_view(lowered).substr(0, p.size()) == p)
            return {};
    for (std::string_view p : phrases)
        if (contains(lowered, p))
            return {};
    return text;
}

// An order type without a price sends "0", whatever price the request still holds.
std::string zrOrderWirePrice(const ZROrderRequest &request)
{
    return zrOrderTypeHasNoPrice(request.orderType) ? std::string("0") : request.price;
}

// 0 means that addCommonTail() leaves the member out. A value goes out just for the US market with
// a priced order type, and a negative one counts as 0.
int32_t zrOrderWireTimeInForce(const ZROrderRequest &request)
{
    if (zrorder::lower(request.marketCode) != "us" || zrOrderTypeHasNoPrice(request.orderType))
        return 0;
    return request.timeInForce > 0 ? request.timeInForce : 0;
}

namespace {

void addCommonTail(QJsonObject &params, const ZROrderRequest &request)
{
    const int32_t timeInForce = zrOrderWireTimeInForce(request);
    if (timeInForce > 0)
        params.insert(QStringLiteral("timeInForce"), timeInForce);
    if (!request.applyAccountId.empty())
        params.insert(QStringLiteral("applyAccountId"), QString::fromStdString(request.applyAccountId));
}

} // namespace

QJsonObject zrOrderCreateParams(const ZROrderRequest &request)
{
    const std::string market = zrorder::lower(request.marketCode);
    // The market sent is the resolved one, or the request's own in lower case when none is
    // resolved. The product type below goes by the request's market instead, and a market outside
    // those branches sends none.
    std::string wireMarket = CZRTradeCapability::resolveTradeMarket(request.marketCode, request);
    if (wireMarket.empty())
        wireMarket = market;
    QJsonObject params{
        {QStringLiteral("orderType"), request.orderType},
        {QStringLiteral("direction"), request.direction},
        {QStringLiteral("marketCode"), QString::fromStdString(wireMarket)},
        {QStringLiteral("stockCode"), QString::fromStdString(request.stockCode)},
        {QStringLiteral("currency"), QString::fromStdString(request.currency)},
        {QStringLiteral("price"), QString::fromStdString(zrOrderWirePrice(request))},
        {QStringLiteral("quantity"), QString::fromStdString(request.quantity)},
        {QStringLiteral("expType"), request.expType},
    };
    if (market == "hk")
        params.insert(QStringLiteral("productType"), 5);
    else if (market == "us")
        params.insert(QStringLiteral("productType"), 6);
    else if (CZRTradeCapability::isMainlandMarket(market))
        params.insert(QStringLiteral("productType"), 7);
    addCommonTail(params, request);
    return params;
}

// A modification names the order by its id and sends no market, stock, direction or order type.
// The request's orderType and marketCode still matter, as they decide the price text and whether
// timeInForce goes out.
QJsonObject zrOrderModifyParams(const ZROrderRequest &request)
{
    QJsonObject params{
        {QStringLiteral("orderId"), QString::fromStdString(request.orderId)},
        {QStringLiteral("modifyType"), 1},
        {QStringLiteral("price"), QString::fromStdString(zrOrderWirePrice(request))},
        {QStringLiteral("quantity"), QString::fromStdString(request.quantity)},
        {QStringLiteral("currency"), QString::fromStdString(request.currency)},
        {QStringLiteral("expType"), request.expType},
    };
    addCommonTail(params, request);
    return params;
}
