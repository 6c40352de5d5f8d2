#pragma once

// One security's stock-connect holding and flow figures, read from the top-
// level quote object; every value as sent.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRStockConnectData {
    double netFlowCap = 0.0;
    double netBuyVol = 0.0;
    double tradeRatio = 0.0; // percent
    double buyAmt = 0.0;
    double sellAmt = 0.0;
    double transAmt = 0.0;
    double netTransAmt = 0.0;
    double holdVol = 0.0;
    double holdRatio = 0.0; // percent
    double holdAmt = 0.0;

    static ZRStockConnectData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRStockConnectData &, const ZRStockConnectData &) = default;
};
