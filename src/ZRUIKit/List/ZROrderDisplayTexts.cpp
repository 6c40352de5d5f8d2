/*
 * Turns the raw fields of an order into what the trade lists show: translated texts, icon names
 * and colour tokens, times, prices and fee rows. Codes are looked up in constant tables or
 * switches that give a text id, which IZRLang resolves; an unknown code falls back to a default
 * text of its group, "--" or an empty string. Averages and refunds are worked out in ZRDecimal,
 * not in floating point, and formatted back to text. The fee rows and the amount breakdown share
 * zrAmountDifferenceText, so both round refunds alike.
 */
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QByteArray>

#include <cmath>
#include <iterator>

const QString kZREllipsisText = QStringLiteral("\u2026");
// Compared as well as shown: zrOrderTimeText and zrOrderTypeText test for this text, so a change
// here must match what the date formatter returns for a missing time.
const QString kZRMissingValueText = QStringLiteral("--");
const QString kZRMinusText = QStringLiteral("-");
const QString kZRBlockCardToken = QStringLiteral("ct-block-card");
const QString kZRBlockHoverToken = QStringLiteral("ct-block-hover");
const QString kZRBlockTertiaryToken = QStringLiteral("ct-block-tertiary");
const QString kZRGradientGreen0Token = QStringLiteral("ct-gradient-trends-green0");
const QString kZRGradientGreen10Token = QStringLiteral("ct-gradient-trends-green10");
const QString kZRGradientOrange5Token = QStringLiteral("ct-gradient-trends-orange5");
const QString kZRGradientOrange10Token = QStringLiteral("ct-gradient-trends-orange10");
const QString kZRGradientOrange20Token = QStringLiteral("ct-gradient-trends-orange20");
const QString kZRGradientOrange30Token = QStringLiteral("ct-gradient-trends-orange30");
const QString kZRListTradeOrangeBgToken = QStringLiteral("ct-special-list-trade-bg-orange2");

namespace {

constexpr unsigned int kOrderTimeNewYorkText = 60611;
constexpr unsigned int kOrderTimeMainlandText = 60610;

// Ties a status to an icon file and the token for its colour.
struct OrderStatusIcon
{
    int status;
    const char *icon;
    const char *token;
};

constexpr char kIconWait[] = "icon_trade_status_wait_16.svg";
constexpr char kIconSubmit[] = "icon_trade_status_submit_16.svg";
constexpr char kIconSuccess[] = "icon_trade_status_success_16.svg";
constexpr char kIconCancelled[] = "icon_trade_status_cancelled_16.svg";
constexpr char kIconWarn[] = "icon_trade_status_warn_16.svg";
constexpr char kTokenWait[] = "ct-icon-trade-status-wait";
constexpr char kTokenSubmit[] = "ct-icon-trade-status-submit";
constexpr char kTokenSuccess[] = "ct-icon-trade-status-success";
constexpr char kTokenWarn[] = "ct-icon-trade-status-warn";

// An empty token keeps the icon's own colours (the cancelled icon).
constexpr OrderStatusIcon kOrderStatusIcons[] = {
    {50, kIconSuccess, kTokenSuccess},  {60, kIconWait, kTokenWait},        {40, kIconWait, kTokenWait},
    {10, kIconWait, kTokenWait},        {20, kIconSubmit, kTokenSubmit},    {21, kIconSubmit, kTokenSubmit},
    {70, kIconCancelled, ""},           {71, kIconCancelled, ""},           {80, kIconCancelled, ""},
    {90, kIconWarn, kTokenWarn},        {91, kIconWarn, kTokenWarn},        {100, kIconWarn, kTokenWarn},
    {101, kIconWarn, kTokenWarn},
};

// Null for a status without an icon, such as 22, 23 and 92, which have a text but no row here. The
// pointer leads into the constant table and stays valid.
const OrderStatusIcon *orderStatusIconOf(int status)
{
    for (const OrderStatusIcon &row : kOrderStatusIcons)
        if (row.status == status)
            return &row;
    return nullptr;
}

struct OrderTextId
{
    int code;
    unsigned int textId;
};

// Codes may share a text: 20 and 21 both read 60111.
constexpr OrderTextId kOrderStatusTexts[] = {
    {10, 60112}, {20, 60111}, {21, 60111}, {22, 60120}, {23, 60121}, {40, 60112},  {50, 60114},  {60, 60113},
    {70, 60115}, {71, 60115}, {80, 60116}, {90, 60117}, {91, 60117}, {92, 60122}, {100, 60118}, {101, 60118},
};

constexpr OrderTextId kOrderTypeTexts[] = {
    {1, 60166},  {2, 60167},  {3, 60162},  {4, 60164},  {5, 60165},  {6, 60676},  {7, 60677},
    {8, 60678},  {9, 60163},  {31, 60668}, {32, 60669}, {33, 60670}, {35, 60671}, {41, 60672},
    {42, 60672}, {43, 60673}, {44, 60673}, {45, 60674}, {46, 60674}, {47, 60675}, {48, 60675},
};

// The securities products 5, 6 and 7 are absent and read "--"; so does 16, which zrOrderTypeText
// names itself.
constexpr OrderTextId kProductTypeTexts[] = {
    {1, 60501}, {2, 60693}, {3, 60502}, {4, 60533}, {9, 60534}, {10, 60511}, {12, 60512},
};

// The size is deduced, so a table can grow without a count to keep in step. 0 means not found and
// cannot serve as a text id.
template<size_t N>
unsigned int orderTextIdOf(const OrderTextId (&table)[N], int code)
{
    for (const OrderTextId &row : table)
        if (row.code == code)
            return row.textId;
    return 0;
}

QString orderTextOrDash(unsigned int textId)
{
    return textId ? IZRLang::tr(textId) : kZRMissingValueText;
}

constexpr unsigned int kTextAll = 60023;
constexpr unsigned int kTextBuy = 60094;
constexpr unsigned int kTextSell = 60095;
constexpr unsigned int kTextSubscribe = 60531;
constexpr unsigned int kTextRedeem = 60532;
constexpr unsigned int kTextRegularSession = 60126;
constexpr unsigned int kTextExtendedSession = 60127;
constexpr unsigned int kTextOvernightSession = 60180;
constexpr unsigned int kTextNotificationTitle = 60538;
constexpr unsigned int kTextMarketPrice = 60680;
constexpr unsigned int kTextProductType16 = 60679;

// Indexed by category minus 1, so the position is the category. The wealth order must agree with
// wealthStatusCategoryOf in ZRListFilters.cpp: status 2 is category 5 there, and the fifth text,
// 60115, is the one zrWealthOrderStatusText gives for status 2.
constexpr unsigned int kSecurityCategoryTexts[] = {60612, 60613, 60113, 60614, 60615, 60616, 60117, 60118};
constexpr unsigned int kWealthCategoryTexts[] = {60525, 60526, 60527, 60529, 60115, 60093, 60530};
constexpr unsigned int kWealthCategory4Alternative = 60528;

// Market codes compare without regard to (ASCII) case.
QByteArray marketKeyOf(const std::string &market)
{
    return QByteArray::fromStdString(market).toLower();
}

// Wealth products never come from the securities order screens.
bool isWealthProductType(int productType)
{
    switch (productType) {
    case 1: case 2: case 3: case 4: case 9: case 10: case 12: case 16:
        return true;
    default:
        return false;
    }
}

// The decimal a text starts with, as strtod would read it but without
// exponents, hexadecimal, infinities or NaN; empty when there is none.
std::string leadingDecimalOf(const std::string &text)
{
    // Commas go first, wherever they stand: "1,234.50 HKD" ends as "1234.50".
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text)
        if (c != ',')
            digits.push_back(c);
    size_t i = 0;
    while (i < digits.size() && (digits[i] == ' ' || (digits[i] >= '\t' && digits[i] <= '\r')))
        ++i;
    const size_t start = i;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        ++i;
    const auto isDigit = [&](size_t at) { return at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; };
    bool any = false;
    while (isDigit(i)) {
        ++i;
        any = true;
    }
    // The point counts only with a digit after it: "5." gives "5", ".5" stays ".5" and "." gives
    // an empty text.
    if (i < digits.size() && digits[i] == '.') {
        size_t j = i + 1;
        while (isDigit(j)) {
            ++j;
            any = true;
        }
        if (j > i + 1)
            i = j;
    }
    return any ? digits.substr(start, i - start) : std::string();
}

// An empty or unreadable text counts as zero, so a missing deduction takes nothing off.
ZRDecimal decimalOrZero(const std::string &text)
{
    const ZRDecimal value = ZRDecimal::parse(leadingDecimalOf(text));
    return value.valid ? value : ZRDecimal::parse("0");
}

// Rounds a non-negative decimal text half away from zero to two decimals.
std::string twoDecimalsRounded(const std::string &text)
{
    const size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // Only the first dropped digit decides: 1.2349 becomes 1.23 and 1.235 becomes 1.24. It has to
    // be read before the resize, which cuts it off or pads a short fraction, "5" to "50".
    const bool up = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(2, '0');
    std::string digits = whole + fraction;
    // Carries the one through the digits with the point left out. For 9.995 the digits are 999;
    // each 9 turns to 0, a leading 1 is inserted, and 1000 reads 10.00. A minus sign would be
    // handled as a digit here, hence the need for non-negative input.
    for (size_t i = digits.size(); up && i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
    }
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

// Maps a fee kind to its field; 11 and any unlisted number give the others field. The result
// refers into the order, which must outlive it.
const std::string &feeAmountOf(const ZROrder &order, int kind)
{
    const ZROrderFeeDetail &fees = order.feeDetail;
    switch (kind) {
    case 0: return fees.commissionCharge;
    case 1: return fees.platformFee;
    case 2: return fees.tradingTariff;
    case 3: return fees.clearingFee;
    case 4: return fees.stampFee;
    case 5: return fees.tradeFee;
    case 6: return fees.sfcLevy;
    case 7: return fees.frcLevy;
    case 8: return fees.TAF;
    case 9: return fees.exchangeFee;
    case 10: return fees.CATFee;
    default: return fees.others;
    }
}

// Each table sets which fees a market shows and in what order. Kinds 0 and 1, commission and
// platform fee, are the ones that refunds and coupons affect.
constexpr int kHkFeeKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 11};
constexpr int kUsBtFeeKinds[] = {0, 1, 3, 6, 8, 9, 10, 11};
constexpr int kUsFeeKinds[] = {0, 1, 6, 8, 3, 11}; // the clearing fee after the TAF

} // namespace

// Sides 5 and 6 have no direction key; zrOrderSideKey folds them into buy and sell.
QString zrOrderDirectionKey(int side)
{
    switch (side) {
    case 1: return QStringLiteral("buy");
    case 2: return QStringLiteral("sell");
    default: return {};
    }
}

QString zrOrderDirectionText(int side)
{
    switch (side) {
    case 1: return IZRLang::tr(kTextBuy);
    case 2: return IZRLang::tr(kTextSell);
    default: return kZRMissingValueText;
    }
}

// Goes through the key, so 1 gives 0, 2 gives 1 and every other side, 5 and 6 included, gives 2.
int zrOrderDirectionOf(int side)
{
    return zrOrderDirectionOfKey(zrOrderDirectionKey(side));
}

int zrOrderDirectionOfKey(const QString &key)
{
    if (key == QLatin1String("buy"))
        return 0;
    if (key == QLatin1String("sell"))
        return 1;
    return 2;
}

QString zrOrderSideKey(int side)
{
    switch (side) {
    case 1: case 5: return QStringLiteral("buy");
    case 2: case 6: return QStringLiteral("sell");
    default: return {};
    }
}

QString zrOrderSideText(int side)
{
    switch (side) {
    case 1: return IZRLang::tr(kTextBuy);
    case 2: return IZRLang::tr(kTextSell);
    case 5: return IZRLang::tr(kTextSubscribe);
    case 6: return IZRLang::tr(kTextRedeem);
    default: return kZRMissingValueText;
    }
}

// Any side but 1 and 2 becomes 0, so the wealth sides 5 and 6 are not kept apart.
int zrNormalizeOrderSide(int side)
{
    return side == 1 || side == 2 ? side : 0;
}

unsigned int zrTradeSessionTextId(int session)
{
    switch (session) {
    case 0: return kTextRegularSession;
    case 4: return kTextOvernightSession;
    // Sessions other than 0 and 4 all read as extended, unknown ones included.
    default: return kTextExtendedSession;
    }
}

QString zrTradeSessionText(int session)
{
    return IZRLang::tr(zrTradeSessionTextId(session));
}

QString zrOrderTimeInForceText(int timeInForce)
{
    return IZRLang::tr(timeInForce > 0 ? kTextExtendedSession : kTextRegularSession);
}

QString zrOrderExpTypeText(int expType)
{
    switch (expType) {
    case 1: return IZRLang::tr(60123);
    case 2: return IZRLang::tr(60124);
    // An unknown type gets no dash: everything but 1 and 2 reads 60125.
    default: return IZRLang::tr(60125);
    }
}

QString zrOrderTimeText(const std::string &text, qint64 fallbackMs, const std::string &zoneCode, bool slashedDate)
{
    QString shown = QString::fromStdString(ZRTradeListSupport::formatDateTime(text, fallbackMs, zoneCode));
    // Returns before the slashes and the zone are applied: otherwise "--" would turn into "//" and
    // gain a label.
    if (shown == kZRMissingValueText)
        return shown;
    if (slashedDate)
        shown.replace(QLatin1Char('-'), QLatin1Char('/'));
    // Added after the replacement, so a hyphen in the label itself stays.
    const QString label = zrOrderTimeZoneLabel(zoneCode);
    if (!label.isEmpty())
        shown += QLatin1Char(' ') + label;
    return shown;
}

QString zrOrderTimeZoneLabel(const std::string &zoneCode)
{
    // The comparison is exact, so a lower-case code gets no label. Standard and daylight time
    // share one text.
    if (zoneCode == "EST" || zoneCode == "EDT")
        return IZRLang::tr(kOrderTimeNewYorkText);
    if (zoneCode == "CST")
        return IZRLang::tr(kOrderTimeMainlandText);
    return {};
}

QString zrOrderSubmittedTimeText(const ZROrder &order, bool slashedDate)
{
    return zrOrderTimeText(order.submittedTime, order.submittedTimeMs, order.timeZone, slashedDate);
}

unsigned int zrOrderTypeDisplayTextId(int orderType)
{
    return orderTextIdOf(kOrderTypeTexts, orderType);
}

QString zrOrderTypeText(const ZROrder &order)
{
    // The order type has precedence; the product names the order only when the type has no text.
    // Order type 3 with product 1 reads 60162, order type 0 with product 1 reads 60501.
    if (const unsigned int id = zrOrderTypeDisplayTextId(order.orderType))
        return IZRLang::tr(id);
    const QString product = zrProductTypeText(order.productType);
    if (product == kZRMissingValueText && order.productType == 16)
        return IZRLang::tr(kTextProductType16);
    return product;
}

QString zrProductTypeText(int productType)
{
    return orderTextOrDash(orderTextIdOf(kProductTypeTexts, productType));
}

namespace {

constexpr int kAverageFillDecimals = 5;

// a / b with `decimals` decimals, cut; invalid when b is not positive or the
// quotient passes what a decimal holds.
ZRDecimal decimalQuotient(const ZRDecimal &a, const ZRDecimal &b, int decimals)
{
    // A zero dividend is allowed and gives a valid zero, which the caller has to test for.
    if (!a.valid || !b.valid || !ZRDecimal::isPositive(b) || ZRDecimal::isNegative(a))
        return {};
    // The power of ten that lines up the scales. For 100.5 / 3 with 5 decimals, 1005 at scale 1
    // and 3 at scale 0 give 5 + 0 - 1 = 4; then 10050000 / 3 = 3350000, which reads 33.50000.
    const int shift = decimals + b.scale - a.scale;
    // A 64-bit value times 10^18 stays below 10^37, within what __int128 holds.
    if (shift < -18 || shift > 18)
        return {};
    __int128 numerator = a.units;
    __int128 denominator = b.units;
    for (int i = 0; i < shift; ++i)
        numerator *= 10;
    for (int i = 0; i > shift; --i)
        denominator *= 10;
    const __int128 quotient = numerator / denominator;
    if (quotient >= ZRDecimal::kMaxUnits)
        return {};
    ZRDecimal out;
    out.valid = true;
    out.units = int64_t(quotient);
    out.scale = decimals;
    return out;
}

} // namespace

// Takes the first source that gives a positive price: the sent price, returned as its own text,
// then the fills weighted by quantity, then the filled amount over the filled quantity. Fills of
// 100 at 10 and 300 at 10.5 add up to 4150 over 400, so the result is "10.375". Empty when no
// source gives one.
std::string zrOrderAverageFillPrice(const ZROrder &order)
{
    if (ZRDecimal::isPositive(ZRDecimal::parse(order.filledPrice)))
        return order.filledPrice;
    ZRDecimal value = ZRDecimal::parse("0");
    ZRDecimal quantity = value;
    for (const ZROrderTransaction &fill : order.transactionList) {
        const ZRDecimal price = ZRDecimal::parse(fill.filledPrice);
        const ZRDecimal filled = ZRDecimal::parse(fill.filledQuantity);
        // Left out of both sums, so a fill without a price cannot pull the average down.
        if (!ZRDecimal::isPositive(price) || !ZRDecimal::isPositive(filled))
            continue;
        value = ZRDecimal::add(value, ZRDecimal::multiply(price, filled));
        quantity = ZRDecimal::add(quantity, filled);
    }
    // Without usable fills the quantity is zero and the quotient invalid, which leads to the
    // fallback below.
    ZRDecimal average = decimalQuotient(value, quantity, kAverageFillDecimals);
    if (!average.valid || ZRDecimal::isZero(average))
        average = decimalQuotient(ZRDecimal::parse(order.filledAmount), ZRDecimal::parse(order.filledQuantity),
                                  kAverageFillDecimals);
    if (!average.valid || ZRDecimal::isZero(average))
        return {};
    // A worked-out price shows the digits it has, as a sent one does.
    while (average.scale > 0 && average.units % 10 == 0) {
        // 1037500 at scale 5 becomes 10375 at scale 3. The scale test stops at the point, so
        // 100.00000 ends as 100 and not as 1.
        average.units /= 10;
        --average.scale;
    }
    return ZRDecimal::format(average);
}

QString zrOrderStatusText(EnZROrderStatus status)
{
    return orderTextOrDash(orderTextIdOf(kOrderStatusTexts, int(status)));
}

QString zrOrderStatusIconName(int status)
{
    const OrderStatusIcon *row = orderStatusIconOf(status);
    return row ? QLatin1String(row->icon) : QString();
}

// Empty both for an unknown status and for the cancelled icon; only the icon name tells the two
// apart.
QString zrOrderStatusIconToken(int status)
{
    const OrderStatusIcon *row = orderStatusIconOf(status);
    return row ? QLatin1String(row->token) : QString();
}

// These status values are not the category numbers of the filter. The product matters only for
// status 5, where product 3 picks the text that zrStatusCategoryText gives as the alternative
// label of category 4.
QString zrWealthOrderStatusText(int status, int productType)
{
    switch (status) {
    case -1: case 0: return IZRLang::tr(60525);
    case 1: return IZRLang::tr(60526);
    case 2: return IZRLang::tr(60115);
    case 3: return IZRLang::tr(60527);
    case 5: return IZRLang::tr(productType == 3 ? 60528 : 60529);
    case 6: return IZRLang::tr(60530);
    case 7: case 9: case 10: return IZRLang::tr(60093);
    default: return kZRMissingValueText;
    }
}

QString zrWealthOrderStatusIconName(int status)
{
    switch (status) {
    case -1: case 0: case 1: case 3: return QLatin1String(kIconSubmit);
    case 2: return QLatin1String(kIconCancelled);
    case 5: return QLatin1String(kIconWait);
    case 6: return QLatin1String(kIconWarn);
    case 7: case 9: case 10: return QLatin1String(kIconSuccess);
    default: return {};
    }
}

// Status 2 has an icon but falls to the default here, because the cancelled icon keeps its own
// colours.
QString zrWealthOrderStatusIconToken(int status)
{
    switch (status) {
    case -1: case 0: case 1: case 3: return QLatin1String(kTokenSubmit);
    case 5: return QLatin1String(kTokenWait);
    case 6: return QLatin1String(kTokenWarn);
    case 7: case 9: case 10: return QLatin1String(kTokenSuccess);
    default: return {};
    }
}

// The tables' own sizes bound the index; 0 and anything past the end read as the all text. The
// alternative label has an effect only on wealth category 4.
QString zrStatusCategoryText(bool wealth, int category, bool alternativeLabel)
{
    if (wealth) {
        if (category == 4 && alternativeLabel)
            return IZRLang::tr(kWealthCategory4Alternative);
        if (category >= 1 && category <= int(std::size(kWealthCategoryTexts)))
            return IZRLang::tr(kWealthCategoryTexts[category - 1]);
        return IZRLang::tr(kTextAll);
    }
    if (category >= 1 && category <= int(std::size(kSecurityCategoryTexts)))
        return IZRLang::tr(kSecurityCategoryTexts[category - 1]);
    return IZRLang::tr(kTextAll);
}

QString zrOrderPriceText(const ZROrder &order, bool quantityStyle)
{
    // Type 2 shows no price even if one was sent. The empty test also comes before type 9: with a
    // price that type reads as the special text, without one as "--".
    if (order.orderType == 2 || order.price.empty())
        return kZRMissingValueText;
    if (order.orderType == 9)
        return zrOrderSpecialPriceText();
    return QString::fromStdString(quantityStyle ? ZRTradeListSupport::formatQuantity(order.price)
                                                : ZRTradeListSupport::formatNumber(order.price, false, -1));
}

QString zrOrderSpecialPriceText()
{
    return IZRLang::tr(kTextMarketPrice);
}

ZROrderNotificationText zrOrderNotificationText(EnZROrderStatus status, const QString &subject)
{
    const QString statusText = zrOrderStatusText(status);
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the subject is
    // left alone.
    return {IZRLang::tr(kTextNotificationTitle),
            subject.isEmpty() ? statusText : QStringLiteral("%1 %2").arg(subject, statusText)};
}

bool zrIsChinaMarketOrder(const ZROrder &order)
{
    // Product 7 counts whatever its market code says.
    return order.productType == 7 || CZRTradeCapability::isMainlandMarket(order.marketCode);
}

// True needs an order id, a product that is not wealth, a market outside the mainland and an order
// type other than 31, 32, 33, 35 and 41 to 48.
bool zrOrderCanModify(const ZROrder &order)
{
    if (order.orderId.empty() || isWealthProductType(order.productType) || zrIsChinaMarketOrder(order))
        return false;
    const int type = order.orderType;
    return !(type == 31 || type == 32 || type == 33 || type == 35 || (type >= 41 && type <= 48));
}

bool zrOrderTradeCapable(const ZROrder &order)
{
    if (isWealthProductType(order.productType))
        return false;
    // Only two reasons rule the order out. With any other reason the answer is still true, so true
    // does not mean that the check had no objection.
    const EnZRTradeCapabilityReason reason = CZRTradeCapability::check(order.marketCode, order.stockCode, order.orderType);
    return reason != EnZRTradeCapabilityReason::MarketNotSupported
           && reason != EnZRTradeCapabilityReason::OrderTypeNotSupported;
}

// Exact and case-sensitive, unlike the market codes: "bt" is not a match.
bool zrIsBtUpstream(const std::string &upstream)
{
    return upstream == "BT";
}

bool zrIsHkOrUsMarket(const std::string &market)
{
    const QByteArray key = marketKeyOf(market);
    return key == "hk" || key == "us";
}

// The same products as bucket 0 of zrHoldProductBucket.
bool zrIsSecurityProductType(int productType)
{
    return productType == 5 || productType == 6 || productType == 7;
}

// Reads "1,234.50 HKD" as 1234.5. A text without a number also gives 0, so the result cannot tell
// a missing amount from a zero one.
double zrParseAmount(const std::string &text)
{
    const std::string number = leadingDecimalOf(text);
    return number.empty() ? 0.0 : ZRTradeListSupport::toDouble(number);
}

// "18" less "3.005" is 14.995 and reads "15.00". If the deduction exceeds the amount or the
// subtraction fails, the amount comes back as it was sent, without rounding; that test also keeps
// negative values away from twoDecimalsRounded.
std::string zrAmountDifferenceText(const std::string &amount, const std::string &deduction)
{
    if (amount.empty())
        return {};
    const ZRDecimal difference = ZRDecimal::subtract(decimalOrZero(amount), decimalOrZero(deduction));
    if (!difference.valid || ZRDecimal::isNegative(difference))
        return amount;
    return twoDecimalsRounded(ZRDecimal::format(difference));
}

// The market's table decides the rows and their order. A fee with an empty text is left out, while
// a "0.00" stays. Any market but hk and us leaves both pointers null, so the loop does not run and
// the list is empty.
std::vector<ZROrderFeeRow> zrOrderFeeRows(const ZROrder &order, const std::string &upstream)
{
    const QByteArray market = marketKeyOf(order.marketCode);
    const int *begin = nullptr;
    const int *end = nullptr;
    if (market == "hk") {
        begin = std::begin(kHkFeeKinds);
        end = std::end(kHkFeeKinds);
    } else if (market == "us" && zrIsBtUpstream(upstream)) {
        begin = std::begin(kUsBtFeeKinds);
        end = std::end(kUsBtFeeKinds);
    } else if (market == "us") {
        begin = std::begin(kUsFeeKinds);
        end = std::end(kUsFeeKinds);
    }
    // Refund details take precedence: once they are present, the coupon waives nothing.
    const bool coupon = !order.hasRefundedFeeDetail && order.hasNoloadCoupon && order.noloadCoupon.noloadType != 0;
    const int range = order.noloadCoupon.range;
    std::vector<ZROrderFeeRow> rows;
    for (const int *kind = begin; kind != end; ++kind) {
        const std::string &amount = feeAmountOf(order, *kind);
        if (amount.empty())
            continue;
        ZROrderFeeRow row{*kind, amount, {}, {}, false};
        if (*kind == 0 || *kind == 1) {
            const std::string &refund = *kind == 0 ? order.refundedCommission : order.refundedPlatformFee;
            if (coupon) {
                // Range 1 waives the commission, 2 the platform fee and 3 both. Only the flag is
                // set; the amount stays as it is.
                row.waived = range == 3 || (range == 1 && *kind == 0) || (range == 2 && *kind == 1);
            } else if (order.hasRefundedFeeDetail && !refund.empty() && std::fabs(zrParseAmount(refund)) > 0) {
                // A commission of 15.00 with a refund of 5.00 gives the amount 10.00, with 15.00
                // kept as gross and 5.00 as refund. A refund that reads as zero leaves the row
                // plain.
                row.grossAmount = amount;
                row.refundAmount = refund;
                row.amount = zrAmountDifferenceText(amount, refund);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ZROrderAmountBreakdown zrOrderAmountBreakdown(const ZROrder &order)
{
    ZROrderAmountBreakdown breakdown;
    // Until the fee status is 2 the caller gets a default breakdown, without any of the order's
    // totals.
    if (order.feeStatus != 2)
        return breakdown;
    const std::string &total = order.feeDetail.total;
    breakdown.grossTotal = total;
    // A total of 20.00 with 5.00 refunded gives 15.00, beside the gross 20.00.
    if (order.hasRefundedFeeDetail && !order.refundedTotal.empty()) {
        breakdown.total = zrAmountDifferenceText(total, order.refundedTotal);
        breakdown.refundedTotal = order.refundedTotal;
    } else if (order.hasRefundedFeeDetail) {
        breakdown.total = total;
        // The refund details carry no total, so the total above is not reduced, and the flag tells
        // the caller so.
        breakdown.refundTotalMissing = true;
    } else {
        breakdown.total = total;
    }
    return breakdown;
}
