/*
 * Declares one day's cost record, with prices held as doubles and no power field.
 */
#pragma once

// Average short-selling cost of one day.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRShortCostItem {
    qint64 date = 0;
    // Printed directly, without the power scaling that ZRSessionQuote prices need.
    double avgShortPrice = 0.0;
    double avgPrice = 0.0;

    static ZRShortCostItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
