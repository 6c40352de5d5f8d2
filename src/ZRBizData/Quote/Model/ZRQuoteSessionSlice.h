#pragma once

// Quotes of one security per trading phase and per related listing, as the
// quote services cache them per code.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRQuoteSessionSlice {
    QJsonObject raw; // the object that was parsed
    QString mktStatus;
    qint32 power = 0;
    ZRSessionQuote prepost;
    ZRSessionQuote nightQuote;
    ZRSessionQuote adrQuote;
    ZRSessionQuote ahQuote;
    ZRSessionQuote dualCounterQuote;

    static ZRQuoteSessionSlice fromJson(const QJsonObject &o);
};
