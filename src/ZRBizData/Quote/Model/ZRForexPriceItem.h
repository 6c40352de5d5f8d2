#pragma once

// One exchange rate.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRForexPriceItem {
    QString code; // code of the rate
    QString date;
    double rate = 0.0;

    static ZRForexPriceItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
