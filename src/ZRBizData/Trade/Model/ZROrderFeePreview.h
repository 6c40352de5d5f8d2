#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>

// The fees a fill preview expects for an order, as decimal texts.
struct ZRBIZDATA_EXPORT ZROrderFeePreview
{
    std::string total;
    std::string commissionCharge;
    std::string platformFee;
    std::string tradeFee;
    std::string clearingFee;
    std::string stampFee;
    std::string sfcLevy;
    std::string frcLevy;
    std::string tradingTariff;
    std::string bondInterest;
    std::string TAF;
    std::string handingFee;
    std::string transferFee;
    std::string others;
};

ZRBIZDATA_EXPORT ZROrderFeePreview zrReadOrderFeePreview(const QJsonObject &object);
