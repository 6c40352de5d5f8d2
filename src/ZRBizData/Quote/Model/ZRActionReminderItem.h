#pragma once

// One entry of the company action reminders.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRActionReminderItem {
    QString actionType;
    QString eventDate;
    QString rawSymbol; // the security code
    qint32 displayOrder = 0;

    static ZRActionReminderItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
