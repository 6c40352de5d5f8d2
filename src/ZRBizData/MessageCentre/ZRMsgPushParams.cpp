/*
 * Reads one news push field by field and lets the type number alone decide whether users see it: 3
 * is shown, 2 is not.
 */
#include "ZRBizData/MessageCentre/ZRMsgPushParams.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRMsgPushParams ZRMsgPushParams::fromJson(const QJsonObject &o)
{
    ZRMsgPushParams v;
    v.id = zrReadLenient(o, "id");
    v.type = zrReadLenient32(o, "type");
    v.title = zrReadText(o, "title");
    v.summary = zrReadText(o, "summary");
    v.method = zrReadLenient32(o, "method");
    v.target = zrReadText(o, "target");
    v.msgTime = zrReadLenient(o, "msgTime");
    return v;
}

bool ZRMsgPushParams::isUserVisible() const
{
    return type == 1 || type == 3 || type == 5;
}
