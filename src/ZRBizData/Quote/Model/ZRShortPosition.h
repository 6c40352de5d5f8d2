/*
 * Declares one day's position record, with whole-number shares and amount beside a floating-point
 * cost.
 */
#pragma once

// Short position of one day.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRShortPosition {
    qint64 date = 0;
    qint64 shares = 0;
    qint64 amt = 0;
    // Already a decimal value; no power goes with it.
    double cost = 0.0;

    static ZRShortPosition fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
