#pragma once

// One security's margin ratios, read from the top-level quote object;
// percentages as sent (not divided).

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMarginData {
    double marginRatio = 0.0;
    double longInitialMargin = 0.0;
    double stockLongInitialMargin = 0.0;

    static ZRMarginData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRMarginData &, const ZRMarginData &) = default;
};
