/*
 * Holds one ZRCryptoData and forwards both reading and printing to it, adding no keys or text.
 */
#pragma once

// Wrapper of one digital-currency part.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRCryptoData.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCryptoExt {
    ZRCryptoData data;

    static ZRCryptoExt fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
