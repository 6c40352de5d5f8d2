#pragma once

// One bucket of a market's rise-and-fall distribution.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRUpDownElement {
    QString range; // label of the range of change
    qint32 count = 0;
    double barHeight = 0.0;
    qint32 type = 0; // kind of bucket as sent

    static ZRUpDownElement fromJson(const QJsonObject &o);

    friend bool operator==(const ZRUpDownElement &, const ZRUpDownElement &) = default;
};
