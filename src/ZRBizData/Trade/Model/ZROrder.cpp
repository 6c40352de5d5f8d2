#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"
#include "ZRBizData/Trade/Model/ZRTradeTime.h"

#include <QJsonArray>
#include <QLatin1StringView>

namespace {

std::string text(const QJsonObject &o, const char *key)
{
    return zrUtf8(zrJsonText(o, key));
}
std::string decimal(const QJsonObject &o, const char *key)
{
    return zrUtf8(zrJsonDecimalText(o, key));
}
std::string quantity(const QJsonObject &o, const char *key)
{
    return zrUtf8(zrJsonQuantityText(o, key));
}
} // namespace

ZROrder zrReadOrder(const QJsonObject &o)
{
    ZROrder r;
    r.orderId = text(o, "orderId");
    r.orderNumber = text(o, "orderNumber");
    r.counterOrderId = text(o, "counterOrderId");
    r.requestId = text(o, "requestId");
    r.orderType = zrJsonInt(o, "orderType");
    r.direction = zrJsonInt(o, "direction");
    r.marketCode = text(o, "marketCode");
    r.stockCode = text(o, "stockCode");
    r.name = text(o, "name");
    if (r.name.empty())
        r.name = text(o, "stockName");
    r.currency = text(o, "currency");
    r.price = decimal(o, "price");
    r.quantity = quantity(o, "quantity");
    r.quantityOnway = quantity(o, "quantityOnway");
    r.filledQuantity = quantity(o, "filledQuantity");
    r.filledPrice = decimal(o, "filledPrice");
    r.filledTime = text(o, "filledTime");
    r.filledAmount = decimal(o, "filledAmount");
    r.orderAmount = decimal(o, "orderAmount");
    r.averageCost = decimal(o, "averageCost");
    r.lastPrice = decimal(o, "lastPrice");
    r.orderStatus = zrJsonInt(o, "orderStatus");

    r.timeZone = text(o, "timeZone");
    r.submittedTime = text(o, "submittedTime");
    if (r.submittedTime.empty())
        r.submittedTime = text(o, "submittedDateTime");
    const int64_t seconds = zrJsonInt64(o, "submittedTimestamp");
    // Beyond this the milliseconds would not fit; such a stamp is not a time.
    constexpr int64_t kMaxSeconds = INT64_MAX / 1000;
    if (seconds > 0 && seconds <= kMaxSeconds)
        r.submittedTimeMs = seconds * 1000;
    else
        r.submittedTimeMs = zrTradeTimeToEpochMs(r.submittedTime, r.timeZone);

    r.subAccountId = text(o, "subAccountId");
    if (r.subAccountId.empty())
        r.subAccountId = text(o, "applyAccountId");
    r.clientId = zrJsonInt64(o, "clientId");
    r.accountId = zrJsonInt64(o, "accountId");
    r.expType = zrJsonInt(o, "expType");
    r.timeInForce = zrJsonInt(o, "timeInForce");
    r.productType = zrJsonInt(o, "productType");
    r.canCancel = zrJsonInt(o, "canCancel");
    r.canModify = zrJsonInt(o, "canModify");
    r.isOpenOrder = zrJsonInt(o, "isOpenOrder");
    r.source = zrJsonInt(o, "source");
    r.spreadCode = zrJsonInt(o, "spreadCode");
    r.power = zrJsonInt(o, "power");
    r.expiry = text(o, "expiry");
    r.strike = decimal(o, "strike");
    r.right = text(o, "right");
    r.combosType = text(o, "combosType");
    r.hasCanCancel = o.contains(QLatin1StringView("canCancel"));
    r.hasCanModify = o.contains(QLatin1StringView("canModify"));

    r.combosName = text(o, "combosName");

    const QJsonArray fills = zrJsonMember(o, "transactionList").toArray();
    r.transactionList.reserve(size_t(fills.size()));
    for (const QJsonValue &entry : fills) {
        if (!entry.isObject())
            continue;
        const QJsonObject f = entry.toObject();
        r.transactionList.push_back(ZROrderTransaction{text(f, "currency"), decimal(f, "filledPrice"),
                                                       quantity(f, "filledQuantity"), text(f, "filledTime")});
    }

    r.feeStatus = zrJsonInt(o, "feeStatus");
    const QJsonValue fee = zrJsonMember(o, "feeDetail");
    if (fee.isObject())
        r.feeDetail = zrReadOrderFeeDetail(fee.toObject());

    const QJsonValue refunded = zrJsonMember(o, "refundedFeeDetail");
    if (refunded.isObject()) {
        const QJsonObject ro = refunded.toObject();
        r.hasRefundedFeeDetail = true;
        r.refundedTotal = zrReadTrimmedDecimal(ro, "refundedTotal");
        r.refundedCommission = zrReadTrimmedDecimal(ro, "refundedCommission");
        r.refundedPlatformFee = zrReadTrimmedDecimal(ro, "refundedPlatformFee");
    }

    const QJsonValue coupon = zrJsonMember(o, "noloadCoupon");
    if (coupon.isObject()) {
        const QJsonObject co = coupon.toObject();
        r.hasNoloadCoupon = true;
        r.noloadCoupon.noloadType = zrJsonInt(co, "noloadType");
        r.noloadCoupon.range = zrJsonInt(co, "range");
    }
    return r;
}
