/*
 * Builds the query for a fee preview from an order, and turns the fees that come back into display
 * texts. An order that cannot be previewed gives an empty object, so the caller can tell by that
 * alone that there is nothing to ask. On the way back, a fee that does not parse or is negative
 * becomes an empty line, and the later steps read an empty line as a fee that is absent.
 */
#include "ZRBizData/Order/CZROrderPreviewFees.h"

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"

#include <algorithm>

namespace {

// A fee that parses and is not negative, with at least two decimals.
std::string feeLine(const std::string &text)
{
    const ZRDecimal value = ZRDecimal::parse(text);
    if (!value.valid || ZRDecimal::isNegative(value))
        return {};
    // The scale is raised to two but never cut: "3" becomes "3.00" and "0.125" keeps its three
    // decimals.
    return ZRDecimal::format(value, std::max(value.scale, 2));
}

} // namespace

QJsonObject CZROrderPreviewFees::parameters(const ZROrderRequest &r)
{
    if (r.marketCode != "hk" && r.marketCode != "us")
        return {};
    if (r.stockCode.empty() || (r.direction != 1 && r.direction != 2))
        return {};
    const ZRDecimal quantity = ZRDecimal::parse(r.quantity);
    if (!quantity.valid || !ZRDecimal::isPositive(quantity))
        return {};
    const bool noPrice = zrOrderTypeHasNoPrice(r.orderType);
    const ZRDecimal price = ZRDecimal::parse(r.price);
    // An order type without a price skips this check and sends an empty price below, whatever text
    // the request holds.
    if (!noPrice && (!price.valid || !ZRDecimal::isPositive(price)))
        return {};
    // Sent as 0 unless the order is a US one with a price and a positive value.
    const int32_t timeInForce = r.marketCode == "us" && !noPrice && r.timeInForce > 0 ? r.timeInForce : 0;
    return QJsonObject{
        {QStringLiteral("marketCode"), QString::fromStdString(r.marketCode)},
        {QStringLiteral("stockCode"), QString::fromStdString(r.stockCode)},
        {QStringLiteral("currency"), QString::fromStdString(r.currency)},
        {QStringLiteral("direction"), r.direction},
        {QStringLiteral("orderType"), r.orderType},
        {QStringLiteral("price"), noPrice ? QString() : QString::fromStdString(ZRDecimal::format(price))},
        {QStringLiteral("quantity"), QString::fromStdString(ZRDecimal::format(quantity))},
        {QStringLiteral("expType"), r.expType},
        {QStringLiteral("timeInForce"), timeInForce},
    };
}

CZROrderPreviewFees::Values CZROrderPreviewFees::calculate(const std::string &market, const ZROrderFeePreview &p,
                                                           const std::optional<ZRNoloadCouponItem> &coupon)
{
    Values v;
    if (market != "hk" && market != "us")
        return v;
    v.commissionCharge = feeLine(p.commissionCharge);
    v.platformFee = feeLine(p.platformFee);
    if (market == "hk") {
        v.clearingFee = feeLine(p.clearingFee);
        v.stampFee = feeLine(p.stampFee);
        v.tradeFee = feeLine(p.tradeFee);
        v.sfcLevy = feeLine(p.sfcLevy);
        v.frcLevy = feeLine(p.frcLevy);
    } else {
        // The last two members are references into the preview and into the result, so writing to
        // a row's line fills the matching field of v. The order of the entries becomes the order
        // of usFeeRows.
        const struct
        {
            UsFeeRow row;
            const std::string &source;
            std::string &line;
        } rows[] = {{SfcLevy, p.sfcLevy, v.sfcLevy},
                    {Taf, p.TAF, v.TAF},
                    {ClearingFee, p.clearingFee, v.clearingFee},
                    {Others, p.others, v.others}};
        for (const auto &row : rows) {
            // A fee with no text gets no row. One that has a text but fails to parse keeps its
            // row, with an empty line.
            if (row.source.empty())
                continue;
            v.usFeeRows.push_back(row.row);
            row.line = feeLine(row.source);
        }
    }
    v.total = feeLine(p.total);
    // Without a commission line there is nothing to waive, so the coupon does not apply even when
    // its type and range fit.
    v.couponApplies = coupon && (coupon->noloadType == 1 || coupon->noloadType == 2)
                      && (coupon->range == 1 || coupon->range == 3) && !v.commissionCharge.empty();
    v.couponIsType2 = v.couponApplies && coupon->noloadType == 2;
    // A rebated commission is charged first, so the gateway's total counts
    // it; the preview strikes it as coming back, and a struck fee is no part
    // of the total. A total below it has not counted it.
    if (v.couponIsType2 && !v.total.empty()) {
        // A total of 30.00 with a commission of 18.00 becomes 12.00; a total of 10.00 would go
        // negative and stays as it is.
        const ZRDecimal rest = ZRDecimal::subtract(ZRDecimal::parse(v.total), ZRDecimal::parse(v.commissionCharge));
        if (rest.valid && !ZRDecimal::isNegative(rest))
            v.total = feeLine(ZRDecimal::format(rest));
    }
    return v;
}

bool CZROrderPreviewFees::isZeroAmount(const std::string &text)
{
    if (text.empty())
        return false;
    const ZRDecimal value = ZRDecimal::parse(text);
    return value.valid && ZRDecimal::isZero(value);
}
