#pragma once

// A fund's net asset values, size and period returns, read from the top-level
// quote object.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRFundData {
    qint64 nav = 0;
    qint64 assetSize = 0;
    QString fundAssetType;
    QString ISIN;
    double returnD1 = 0.0; // percent
    double returnWeek = 0.0;
    double returnM1 = 0.0;
    double returnM3 = 0.0;
    double returnM6 = 0.0;
    double returnY1 = 0.0;
    double returnY3 = 0.0;
    double returnY5 = 0.0;
    double returnFounded = 0.0;
    double drawDownY1 = 0.0;
    double sharpeRatioY1 = 0.0;
    double minInitial = 0.0;
    double latestNav = 0.0;

    static ZRFundData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRFundData &, const ZRFundData &) = default;
};
