#pragma once

// One push of the message centre ("mc_push" topic), with what the client
// decides about it. Numbers may arrive as JSON numbers or as decimal texts.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/MessageCentre/EnZRMcOpenAction.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMcPushPayload {
    qint32 pushType = 0;
    qint64 id = 0; // message id, 0 when the push has none
    qint64 timestamp = 0;
    QString title; // "title" for push type 16, else "pushTitle"
    QString summary; // "summary" for push type 16, else "pushSummary"
    qint32 openMethod = 0;
    QString openTarget; // from the server: check with zrMcOpenTargetAllowed before opening
    qint64 msgTime = 0; // for push type 16 without one, the timestamp
    qint32 business1Id = 0;

    static ZRMcPushPayload fromJson(const QJsonObject &o);
    // Push types 4, 8 and 16.
    bool isKnownType() const;
    // Push type 4.
    bool isUserVisible() const;
    EnZRMcOpenAction openAction() const;
};

// Whether the title or the summary holds more than white space.
ZRBIZDATA_EXPORT bool zrMcPushHasVisibleText(const ZRMcPushPayload &push);

// Key that is equal for repeated deliveries of one push to one user:
// "uin:type:id", or "uin:type:t<timestamp>:<hash of title and summary>" for a
// push without an id.
ZRBIZDATA_EXPORT QString zrMcDedupeKey(const ZRMcPushPayload &push, quint64 uin);
