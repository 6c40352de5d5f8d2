/*
 * Holds one ZROptionData and forwards parsing and printing to it; the object isn't nested any
 * deeper.
 */
#pragma once

// Wrapper of one option part.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZROptionData.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZROptionExt {
    ZROptionData data;

    static ZROptionExt fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
