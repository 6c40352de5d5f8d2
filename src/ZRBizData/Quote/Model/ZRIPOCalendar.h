#pragma once

// IPO calendar of a new listing. Dates and times are texts as sent.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRIPOCalendar {
    QString issueDate;
    QString applicationOpen;
    QString applicationClose;
    QString allotmentDate;
    QString toAccountDate;
    QString refundMentDate;
    QString greyMarketDate;
    QString greyMarketStartTime;
    QString greyMarketEndTime;
    bool ipoCancel = false;
    qint32 progress = 0;
    qint32 canApply = 0;

    static ZRIPOCalendar fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
