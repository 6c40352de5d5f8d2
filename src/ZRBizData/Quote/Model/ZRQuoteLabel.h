#pragma once

// Trading labels and permissions of one security.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRQuoteLabel {
    QString market;
    QString exchange;
    QString secuType;
    qint32 connType = 0;
    bool isMargin = false;
    double marginRate = 0.0;
    double stockLongInitialMargin = 0.0;
    double stockLongMaintainMargin = 0.0;
    bool isProfit = false;
    bool oneClassShare = false;
    bool isRts = false;
    bool onlyInst = false;
    qint32 permission = 0; // a parsed label without a whole number here holds -1
    qint32 GMTrade = 0;
    bool isCryptoETF = false;
    bool canVAExchange = false;
    bool shortable = false;
    double shortReferenceRate = 0.0;
    bool nightTrading = false;
    bool alphaNightTrading = false;
    bool betaNightTrading = false;
    bool alphaFractionalTrading = false;
    bool betaFractionalTrading = false;
    bool isSupportedDca = false;
    bool currencyMismatch = false;
    QJsonObject raw; // the label object that was parsed

    static ZRQuoteLabel fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
