#pragma once

#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// K-line bars of one security, one period and one price adjustment.
struct ZRBIZDATA_EXPORT ZRKlineData
{
    QString code;                               // given to fromJson, not read
    ZRKlineType type = ZRKlineType::Day;        // given to fromJson, not read
    ZRAdjustType adjust = ZRAdjustType::None;   // set by whoever requested the series
    QList<ZRKlineItem> list;                    // "list", in array order
    qint32 power = 0;                           // "power", decimals of prices and turnover
    qint32 total = 0;                           // "total", as sent

    // Stores code and type as given and reads "power", "total" and "list";
    // adjust stays None.
    static ZRKlineData fromJson(const QJsonObject &json, const QString &code, ZRKlineType type);
    // Header, code, power, total and the first five bars.
    QString toDisplayString() const;
};
