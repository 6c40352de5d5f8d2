#pragma once

#include "ZRBizData/Trade/Model/ZRNoloadCouponItem.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

// The commission-free coupons the user holds, per market.
struct ZRBIZDATA_EXPORT ZRNoloadCoupon
{
    ZRNoloadCouponItem cn;
    ZRNoloadCouponItem hk;
    ZRNoloadCouponItem us;
    ZRNoloadCouponItem usOption;
};

// "noloadType" when present, else "noLoadType", else "type"; then "range".
ZRBIZDATA_EXPORT ZRNoloadCouponItem zrReadNoloadCouponItem(const QJsonObject &object);
// A missing market, or one that is not an object, gives a zero item.
ZRBIZDATA_EXPORT ZRNoloadCoupon zrReadNoloadCoupon(const QJsonObject &object);
