#pragma once

// Fund profile brief shown on a fund's detail page.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRGroupBriefFund {
    QString listDate;
    qint32 lever = 0;
    QString navDate;
    double nav = 0.0;
    QString navCur;
    double fundSize = 0.0;
    QString fundSizeCur;
    double expenseRatio = 0.0; // percent as sent
    QString dividendPolicy;
    QString name;
    QString targetIndexName;
    QString manager;
    QString issuer;
    QString investStrategy;
    qint64 shareIssued = 0;

    static ZRGroupBriefFund fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
