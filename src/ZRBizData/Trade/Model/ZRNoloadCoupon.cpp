#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRNoloadCouponItem zrReadNoloadCouponItem(const QJsonObject &o)
{
    const char *typeKey = o.contains(QLatin1String("noloadType")) ? "noloadType"
                          : o.contains(QLatin1String("noLoadType")) ? "noLoadType"
                                                                      : "type";
    return ZRNoloadCouponItem{zrJsonInt(o, typeKey), zrJsonInt(o, "range")};
}

ZRNoloadCoupon zrReadNoloadCoupon(const QJsonObject &o)
{
    const auto item = [&o](const char *key) { return zrReadNoloadCouponItem(o.value(QLatin1String(key)).toObject()); };
    return ZRNoloadCoupon{item("cn"), item("hk"), item("us"), item("usOption")};
}
