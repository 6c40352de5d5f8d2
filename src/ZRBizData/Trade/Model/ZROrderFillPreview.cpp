/*
 * Builds a fill preview in nested steps: the margin part is read from "orderPreview" and in turn
 * reads its fees from "FeePreview". A missing nested object becomes an empty one, so the readers
 * still run and leave empty texts.
 */
#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"

#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

#include <QJsonDocument>

ZROrderMarginPreview zrReadOrderMarginPreview(const QJsonObject &o)
{
    ZROrderMarginPreview v;
    v.initialMargin = zrUtf8(zrJsonDecimalText(o, "initialMargin"));
    v.maintenanceMargin = zrUtf8(zrJsonDecimalText(o, "maintenanceMargin"));
    v.currency = zrUtf8(zrJsonText(o, "currency"));
    v.feePreview = zrReadOrderFeePreview(o.value(QLatin1String("FeePreview")).toObject());
    return v;
}

ZROrderFillPreview zrReadOrderFillPreview(const QJsonObject &o)
{
    ZROrderFillPreview v;
    v.orderPreview = zrReadOrderMarginPreview(o.value(QLatin1String("orderPreview")).toObject());
    // The type is tested first because toObject() would turn a missing coupon into an empty object
    // and the optional would be set regardless.
    const QJsonValue coupon = o.value(QLatin1String("noloadCoupon"));
    if (coupon.isObject())
        v.noloadCoupon = zrReadNoloadCouponItem(coupon.toObject());
    v.rawJson = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    return v;
}
