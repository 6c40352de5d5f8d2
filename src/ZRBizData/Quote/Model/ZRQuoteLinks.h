#pragma once

// Link record of a warrant quote.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRQuoteLinks {
    QString target;

    static ZRQuoteLinks fromJson(const QJsonObject &o);
};
