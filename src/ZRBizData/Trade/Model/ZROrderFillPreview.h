#pragma once

#include "ZRBizData/Trade/Model/ZRNoloadCouponItem.h"
#include "ZRBizData/Trade/Model/ZROrderFeePreview.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <optional>
#include <string>

// Margin and fees the gateway expects for an order ("orderPreview").
struct ZRBIZDATA_EXPORT ZROrderMarginPreview
{
    std::string initialMargin;
    std::string maintenanceMargin;
    std::string currency;
    ZROrderFeePreview feePreview; // from "FeePreview", capital F
};

// The fill preview of an order about to be placed, with the coupon that
// would apply to it and the whole reply for the log.
struct ZRBIZDATA_EXPORT ZROrderFillPreview
{
    ZROrderMarginPreview orderPreview;
    std::optional<ZRNoloadCouponItem> noloadCoupon; // only when the reply holds an object
    std::string rawJson;                            // the reply object, compact UTF-8 JSON
};

ZRBIZDATA_EXPORT ZROrderMarginPreview zrReadOrderMarginPreview(const QJsonObject &object);
ZRBIZDATA_EXPORT ZROrderFillPreview zrReadOrderFillPreview(const QJsonObject &object);
