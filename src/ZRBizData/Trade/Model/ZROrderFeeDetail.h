/*
 * Holds the fee lines of an order and declares the reader that fills them; total is read from the
 * JSON like the others and is not summed from them.
 */
#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>

// The fee lines of a placed order, as decimal texts.
struct ZRBIZDATA_EXPORT ZROrderFeeDetail
{
    std::string commissionCharge;
    std::string platformFee;
    std::string tradingTariff;
    std::string clearingFee;
    std::string stampFee;
    std::string tradeFee;
    std::string sfcLevy;
    std::string frcLevy;
    std::string TAF;
    std::string exchangeFee;
    std::string CATFee;
    std::string others;
    std::string total;
};

ZRBIZDATA_EXPORT ZROrderFeeDetail zrReadOrderFeeDetail(const QJsonObject &object);
