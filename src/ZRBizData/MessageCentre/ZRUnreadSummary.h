#pragma once

// Unread counters of the message centre. Numbers may arrive as JSON numbers or
// as decimal texts.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRUnreadSummary {
    qint32 messageCenter = 0;
    qint32 cardCenter = 0;
    qint32 todoPending = 0;
    qint32 totalUnread = 0;

    static ZRUnreadSummary fromJson(const QJsonObject &o);
    // All four counters are equal.
    bool equals(const ZRUnreadSummary &other) const;
};
