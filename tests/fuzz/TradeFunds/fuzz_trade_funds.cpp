// Funds, fill preview, trading points and coupon readers: any reply bytes read
// without failing, keep every entry, and keep the reading rules' promises.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRBuySellPoint.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace {

// A number read with the quantity rule has at most five decimals and is never "-0".
void checkQuantity(const QJsonObject &sent, const char *key, const std::string &read)
{
    if (!sent.value(QLatin1String(key)).isDouble())
        return;
    const size_t point = read.find('.');
    ZR_FUZZ_CHECK(point == std::string::npos || read.size() - point - 1 <= 5);
    ZR_FUZZ_CHECK(read != "-0");
}

// A number read with the decimal rule has no exponent and reads back as itself.
void checkAmount(const QJsonObject &sent, const char *key, const std::string &read)
{
    const QJsonValue v = sent.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    ZR_FUZZ_CHECK(read.find_first_of("eE") == std::string::npos);
    bool ok = false;
    const double back = QString::fromStdString(read).toDouble(&ok);
    ZR_FUZZ_CHECK(ok && back == v.toDouble());
}

// The raw text is the object itself.
void checkRaw(const QJsonObject &sent, const std::string &raw)
{
    ZR_FUZZ_CHECK(QJsonDocument::fromJson(QByteArray::fromStdString(raw)).object() == sent);
}

void checkCoupon(const QJsonObject &sent, const ZRNoloadCouponItem &item)
{
    const char *key = sent.contains("noloadType") ? "noloadType" : sent.contains("noLoadType") ? "noLoadType" : "type";
    const QJsonValue v = sent.value(QLatin1String(key));
    if (v.isDouble() && v.toDouble() > -1e9 && v.toDouble() < 1e9)
        ZR_FUZZ_CHECK(item.noloadType == int32_t(v.toDouble()));
    if (v.isUndefined() || v.isNull() || v.isBool() || v.isArray() || v.isObject())
        ZR_FUZZ_CHECK(item.noloadType == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();

    const ZRBidAskInfo funds = zrReadBidAskInfo(obj);
    checkQuantity(obj, "maxQuantityBuy", funds.maxQuantityBuy);
    checkQuantity(obj, "maxQuantitySell", funds.maxQuantitySell);
    checkQuantity(obj, "cashQuantityBuy", funds.cashQuantityBuy);
    checkQuantity(obj, "totalQuantity", funds.totalQuantity);
    checkAmount(obj, "maxPurchasePower", funds.maxPurchasePower);
    checkAmount(obj, "cashPurchasingPower", funds.cashPurchasingPower);
    checkAmount(obj, "financingQty", funds.financingQty);

    const ZROrderFillPreview preview = zrReadOrderFillPreview(obj);
    ZR_FUZZ_CHECK(preview.noloadCoupon.has_value() == obj.value("noloadCoupon").isObject());
    if (preview.noloadCoupon)
        checkCoupon(obj.value("noloadCoupon").toObject(), *preview.noloadCoupon);
    const QJsonObject margin = obj.value("orderPreview").toObject();
    checkAmount(margin, "initialMargin", preview.orderPreview.initialMargin);
    checkAmount(margin.value("FeePreview").toObject(), "total", preview.orderPreview.feePreview.total);
    checkRaw(obj, preview.rawJson);

    const ZRNoloadCoupon coupons = zrReadNoloadCoupon(obj);
    checkCoupon(obj.value("hk").toObject(), coupons.hk);
    checkCoupon(obj.value("us").toObject(), coupons.us);

    // One day per element and one point per inner element, none skipped.
    const ZRBuySellPoint points = zrReadBuySellPoint(obj);
    const QJsonValue days = obj.value("list");
    ZR_FUZZ_CHECK(points.list.size() == size_t(days.isArray() ? days.toArray().size() : 0));
    for (size_t i = 0; i < points.list.size(); ++i) {
        const QJsonValue inner = days.toArray().at(qsizetype(i)).toObject().value("list");
        ZR_FUZZ_CHECK(points.list[i].list.size() == size_t(inner.isArray() ? inner.toArray().size() : 0));
    }
    checkRaw(obj, points.rawJson);
    return 0;
}
