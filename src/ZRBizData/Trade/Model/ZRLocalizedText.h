#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <string>

// A text the gateway sends in the three client languages.
struct ZRBIZDATA_EXPORT ZRLocalizedText
{
    std::string en;
    std::string zhCn;
    std::string zhTc;
};

ZRBIZDATA_EXPORT ZRLocalizedText zrReadLocalizedText(const QJsonObject &object);
