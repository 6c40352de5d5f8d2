#pragma once

// The fee preview of the order panel: the parameters of the fill preview
// query for a request, and the fee lines of the preview card with whether a
// commission-free coupon applies. Decimal texts throughout. Static only.

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZRNoloadCouponItem.h"
#include "ZRBizData/Trade/Model/ZROrderFeePreview.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZRBIZDATA_EXPORT CZROrderPreviewFees
{
public:
    // Optional US rows, in display order.
    enum UsFeeRow : int32_t { SfcLevy = 0, Taf = 1, ClearingFee = 2, Others = 3 };

    struct Values
    {
        std::string commissionCharge;
        std::string platformFee;
        std::string clearingFee;
        std::string stampFee; // "hk"
        std::string tradeFee; // "hk"
        std::string sfcLevy;
        std::string frcLevy; // "hk"
        std::string TAF;     // "us"
        std::string others;  // "us"
        std::string total;
        std::vector<int32_t> usFeeRows;
        bool couponApplies = false;
        bool couponIsType2 = false;
    };

    CZROrderPreviewFees() = delete;

    // Empty when no preview is possible ("hk" and "us" only, exact case).
    static QJsonObject parameters(const ZROrderRequest &request);
    // The total leaves out a commission the coupon strikes.
    static Values calculate(const std::string &market, const ZROrderFeePreview &preview,
                            const std::optional<ZRNoloadCouponItem> &coupon);
    // A parsable zero in any notation; an empty or unparsable text is not zero.
    static bool isZeroAmount(const std::string &text);
};
