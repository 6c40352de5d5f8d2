/*
 * Holds one ZRFundData and forwards both reading and printing to it, adding nothing itself.
 */
#pragma once

// Wrapper of one fund part.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRFundData.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRFundExt {
    ZRFundData data;

    static ZRFundExt fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
