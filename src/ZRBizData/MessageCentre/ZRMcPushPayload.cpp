/*
 * Reads a push from JSON and derives the decisions that depend on its type. The type is read first
 * because it selects the fields for the texts, and later the meaning of openMethod. The free
 * functions work on the finished payload, to test for visible text and to recognise repeated
 * deliveries.
 */
#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QHash>

namespace {

constexpr qint32 kTypeNotice = 4;
constexpr qint32 kTypeActivity = 8;
constexpr qint32 kTypeMessage = 16;

} // namespace

ZRMcPushPayload ZRMcPushPayload::fromJson(const QJsonObject &o)
{
    ZRMcPushPayload v;
    v.pushType = zrReadLenient32(o, "pushType");
    v.id = zrReadLenient(o, "id");
    v.timestamp = zrReadLenient(o, "timestamp");
    v.openMethod = zrReadLenient32(o, "openMethod");
    v.openTarget = zrReadText(o, "openTarget");
    v.msgTime = zrReadLenient(o, "msgTime");
    v.business1Id = zrReadLenient32(o, "business1Id");
    if (v.pushType == kTypeMessage) {
        v.title = zrReadText(o, "title");
        v.summary = zrReadText(o, "summary");
        if (v.msgTime == 0)
            v.msgTime = v.timestamp;
    } else {
        v.title = zrReadText(o, "pushTitle");
        v.summary = zrReadText(o, "pushSummary");
    }
    return v;
}

bool ZRMcPushPayload::isKnownType() const
{
    return pushType == kTypeNotice || pushType == kTypeActivity || pushType == kTypeMessage;
}

bool ZRMcPushPayload::isUserVisible() const
{
    return pushType == kTypeNotice;
}

// The numbering differs by type: a web address is 1 for types 4 and 8 but 2 for type 16, while 3
// is an app link for all three. Other combinations open nothing.
EnZRMcOpenAction ZRMcPushPayload::openAction() const
{
    if (pushType == kTypeNotice || pushType == kTypeActivity) {
        if (openMethod == 1)
            return EnZRMcOpenAction::WebAddress;
        if (openMethod == 3)
            return EnZRMcOpenAction::AppLink;
    } else if (pushType == kTypeMessage) {
        if (openMethod == 2)
            return EnZRMcOpenAction::WebAddress;
        if (openMethod == 3)
            return EnZRMcOpenAction::AppLink;
    }
    return EnZRMcOpenAction::None;
}

bool zrMcPushHasVisibleText(const ZRMcPushPayload &push)
{
    return !push.title.trimmed().isEmpty() || !push.summary.trimmed().isEmpty();
}

QString zrMcDedupeKey(const ZRMcPushPayload &push, quint64 uin)
{
    QString key = QStringLiteral("%1:%2:").arg(uin).arg(push.pushType);
    // User 7, type 4 and id 99 give "7:4:99".
    if (push.id != 0)
        return key + QString::number(push.id);
    // The line break keeps "ab" + "c" apart from "a" + "bc", and the explicit seed keeps Qt's
    // random per-process seed out of the key.
    const quint64 hash = qHash(push.title + QLatin1Char('\n') + push.summary, 0);
    return key + QStringLiteral("t%1:%2").arg(push.timestamp).arg(hash);
}
