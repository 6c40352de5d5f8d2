#pragma once

// One holiday of a market.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRHolidayItem {
    qint64 date = 0; // yyyyMMdd
    QString market;
    qint32 type = 0;

    static ZRHolidayItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
