/*
 * Turns quote, market, account and request data into the texts, defaults and choices of an order
 * form, through free functions that keep no state between calls. Callers pass in what they have,
 * and the account and the market status are looked up through service singletons that may be null,
 * in which case a plain default or a null comes back. Prices are handled as decimal text or scaled
 * integers, never as floating point. The preview context is built last in the chain: it takes the
 * fee parameters of a request and passes price and quantity through the same zero trimming that
 * callers can use themselves.
 */
#include "ZRUIKit/Order/ZROrderPanelSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <algorithm>

namespace {

// Both price functions stop at this width, so a typed price that gets padded and a quote price
// that gets cut line up.
constexpr int kPricePrintedDecimals = 5;
// Beyond it the scaled integer would pass any price an int64 can hold.
constexpr int kPriceLargestNegativePower = 18;
constexpr unsigned int kLimitOrderTextId = 60162;

// Both passes of zrCurrentTradeAccount go through this test, so an account without a sub-account
// id is not picked there even when its type and status fit.
bool isTradeAccountType(const ZRUserAccount &account)
{
    return (account.type == 1 || account.type == 2) && !account.subAcctId.empty();
}

} // namespace

QString zrPriceAtQuoteDecimals(const QString &price, int power)
{
    const ZRDecimal value = ZRDecimal::parse(price.trimmed().toStdString());
    const int decimals = std::clamp(power, 0, kPricePrintedDecimals);
    // "1.5" at power 3 has scale 1 and becomes "1.500"; "1.2345" has scale 4 and comes back
    // untouched, with any blanks around it, since the trim above served the parse alone.
    if (!value.valid || value.scale >= decimals)
        return price;
    return QString::fromStdString(ZRDecimal::format(value, decimals));
}

QString zrScaledPriceText(qint64 scaled, int power)
{
    if (power < -kPriceLargestNegativePower)
        return {};
    const bool negative = scaled < 0;
    // Negated as unsigned because the smallest qint64 has no positive counterpart: its magnitude
    // 2^63 fits only here.
    const quint64 magnitude = negative ? 0 - quint64(scaled) : quint64(scaled);
    QString digits = QString::number(magnitude);
    if (power <= 0) {
        // Zero gets no zeros appended, or 0 at power -2 would read "000".
        if (magnitude != 0)
            digits.append(QString(-power, QLatin1Char('0')));
        return negative ? QLatin1Char('-') + digits : digits;
    }
    const int decimals = std::min(power, kPricePrintedDecimals);
    QString integer;
    QString fraction;
    // 1234567 at power 3 has seven digits, so four go before the point and the result is
    // "1234.567".
    if (digits.size() > power) {
        integer = digits.left(digits.size() - power);
        fraction = digits.mid(digits.size() - power, decimals);
    } else {
        // Only the leading zeros the printed decimals can show are made.
        const int zeros = std::min<qsizetype>(power - digits.size(), decimals);
        // 5 at power 3 takes two zeros and gives "0.005". At power 8 it would need seven, is held
        // to five, and "000005" is cut to "00000". As many digits as the power also land here: 123
        // at power 3 is "0.123".
        integer = QStringLiteral("0");
        fraction = QString(QString(zeros, QLatin1Char('0')) + digits).left(decimals);
    }
    const QString text = integer + QLatin1Char('.') + fraction;
    // No sign before a value that prints as zero.
    const bool shownZero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isDigit() || c == QLatin1Char('0'); });
    return negative && !shownZero ? QLatin1Char('-') + text : text;
}

QString zrDirectoryNameOf(const std::vector<ZRSecurityRecord> &records, const QString &code)
{
    const ZRSecurityRecord *record = zrFindSecurityRecord(records, zrCodeMarket(code), zrStripMarketPrefix(code));
    return record ? zrSecurityDisplayName(*record, zrClientSecurityLanguage()) : QString();
}

QString zrMarketCurrency(const QString &market)
{
    if (market == QLatin1String("hk"))
        return QStringLiteral("HKD");
    if (market == QLatin1String("us"))
        return QStringLiteral("USD");
    return QStringLiteral("CNH");
}

int zrDefaultQuantityStep(const QString &market)
{
    if (market == QLatin1String("hk") || market == QLatin1String("sh") || market == QLatin1String("sz"))
        return 100;
    return 1;
}

QString zrNoloadCouponText(const ZRNoloadCoupon &coupon, const QString &market, int orderType)
{
    if (orderType == 6)
        return {};
    const ZRNoloadCouponItem *item = nullptr;
    if (market == QLatin1String("hk"))
        item = &coupon.hk;
    else if (market == QLatin1String("us"))
        item = &coupon.us;
    else if (CZRTradeCapability::isMainlandMarket(market.toStdString()) || market == QLatin1String("bj"))
        item = &coupon.cn;
    if (!item)
        return {};
    switch (item->noloadType) {
    case 1:
        return IZRLang::tr(60265);
    case 2:
        return IZRLang::tr(60694);
    default:
        return {};
    }
}

QString zrFundsQuantityText(const std::string &quantity)
{
    const std::string q = CZRUSOrderRules::formatQuantity(quantity, CZRUSOrderRules::kQuantityDigits);
    if (q.empty())
        return QStringLiteral("--");
    if (q.front() == '-')
        return QStringLiteral("0");
    // Grouping comes last, so the tests for an empty text and for a sign above work on the plain
    // number.
    return QString::fromStdString(ZRTradeListSupport::formatQuantity(q));
}

const ZRUserAccount *zrCurrentTradeAccount()
{
    const IZRUserDataService *users = IZRUserDataService::instance();
    if (!users)
        return nullptr;
    // The returned pointer goes to an element of this list and is good only while that element
    // stays in place.
    const std::vector<ZRUserAccount> &accounts = users->userInfo().accounts;
    const auto current = std::find_if(accounts.begin(), accounts.end(), [](const ZRUserAccount &a) {
        return isTradeAccountType(a) && a.acctStatus == 1;
    });
    if (current != accounts.end())
        return &*current;
    // Reached only when no account has status 1. List order decides: with statuses 2, 0, 0 the
    // second account is taken.
    const auto open = std::find_if(accounts.begin(), accounts.end(), [](const ZRUserAccount &a) {
        return isTradeAccountType(a) && a.acctStatus != 2;
    });
    return open != accounts.end() ? &*open : nullptr;
}

int zrDefaultOrderType(const QString &market)
{
    if (market != QLatin1String("hk"))
        return kZROrderTypeLimit;
    const IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
    // Without the service or a cached status this stays empty, and Hong Kong falls through to the
    // enhanced limit type.
    const std::optional<ZRMarketStatus> status = quotes ? quotes->getMarketStatus(market) : std::nullopt;
    if (status && (status->newSession == ZRSessionPreMarket || status->newSession == ZRSessionAfterHours
                   || status->newSession == ZRSessionCallAuction))
        return kZROrderTypeAuctionLimit;
    return kZROrderTypeEnhancedLimit;
}

QList<int> zrOrderTypesFor(const QString &market)
{
    QList<int> types;
    for (const EnZROrderType type : CZRTradeCapability::orderTypes(market.toStdString()))
        types.append(int(type));
    return types;
}

unsigned int zrOrderTypeTextId(int orderType)
{
    switch (orderType) {
    case kZROrderTypeAuctionLimit:
    case kZROrderTypeAuction:
    case kZROrderTypeEnhancedLimit:
    case kZROrderTypeSpecialLimit:
    case kZROrderTypeMarket:
        return zrOrderTypeDisplayTextId(orderType);
    default:
        return kLimitOrderTextId;
    }
}

QString zrTrimDecimalZeros(const QString &text)
{
    // Without this check a whole number would lose real digits: "100" would become "1".
    if (!text.contains(u'.'))
        return text;
    // On "12.500" the end moves from 6 to 4. On "3.000" it moves to 2 and then drops the point. On
    // ".0" nothing is left and the result is empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u'0')
        --end;
    if (end > 0 && text.at(end - 1) == u'.')
        --end;
    return text.left(end);
}

QJsonObject zrPreviewContextOf(const ZROrderRequest &request, const std::string &subAccountId, quint64 userId)
{
    QJsonObject context = CZROrderPreviewFees::parameters(request);
    // Tested before anything is added: the account and user keys below would make the object
    // non-empty and hide that there is nothing to preview.
    if (context.isEmpty())
        return {};
    // After this "10.50" and "10.5" give equal contexts. A key the parameters lack reads as an
    // empty string and is inserted as such.
    for (const QString &key : {QStringLiteral("price"), QStringLiteral("quantity")})
        context.insert(key, zrTrimDecimalZeros(context.value(key).toString()));
    const QString account = QString::fromStdString(subAccountId);
    context.insert(QStringLiteral("applyAccountId"), account);
    context.insert(QStringLiteral("subAccountId"), account);
    // Kept as text because a JSON number read as a double is exact only up to 2^53, less than a
    // quint64 can hold.
    context.insert(QStringLiteral("previewUserId"), QString::number(userId));
    return context;
}
