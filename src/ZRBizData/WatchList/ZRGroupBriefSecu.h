#pragma once

// Company profile brief shown on a security's detail page.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRGroupBriefSecu {
    QString listDate;
    QString companyName;
    QString industryName;
    QString industryCode;
    qint32 industryChgPct = 0; // the number sent divided by 100, fraction dropped
    QString mainBusiness;
    QString chairman;
    QString regAddr;
    QString tel;
    QString web;
    QString email;
    QString regCountry;

    static ZRGroupBriefSecu fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
