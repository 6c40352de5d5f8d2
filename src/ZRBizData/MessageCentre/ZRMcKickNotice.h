#pragma once

// A notice from the server that it ended a login session.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/MessageCentre/ZRKickNoticeText.h"

#include <QJsonObject>
#include <QString>

#include <string>

struct ZRBIZDATA_EXPORT ZRMcKickNotice {
    qint32 type = 0; // 2 is the kick-out notice
    QString uin; // "data"."uin", trimmed; a number gives its unsigned decimal text
    QString session; // "data"."session", trimmed
    QString pushTitle;
    QString pushSummary;

    static ZRMcKickNotice fromJson(const QJsonObject &o);
};

// Whether the notice ends the session of this user: a kick-out notice whose uin
// is exactly the decimal of `uin` and whose session equals `session` (UTF-8).
// Empty or zero values on either side never match.
ZRBIZDATA_EXPORT bool zrKickMatchesSession(const ZRMcKickNotice &notice, quint64 uin, const std::string &session);

// The notice's own title and summary where they hold more than white space,
// else the fallbacks.
ZRBIZDATA_EXPORT ZRKickNoticeText zrKickNoticeText(const ZRMcKickNotice &notice, const QString &fallbackTitle,
                                                   const QString &fallbackSummary);
