#pragma once

// A member of a flat JSON object read straight from its bytes, with no
// document: its name (ASCII, no escapes, pointing into the bytes) and its value.
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>

#include <span>

struct ZRJsonMember
{
    QLatin1StringView key;
    QJsonValue value;
};

using ZRJsonMembers = std::span<const ZRJsonMember>;

// The members as an object (later members win, as inserts do).
ZRBIZDATA_EXPORT QJsonObject zrJsonObjectOf(ZRJsonMembers members);
// The member's value; undefined when there is none.
ZRBIZDATA_EXPORT QJsonValue zrJsonMemberValue(ZRJsonMembers members, QLatin1StringView key);
