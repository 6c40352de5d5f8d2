/*
 * Builds an object from a span of members, or searches the span directly without building one.
 */
#include "ZRBizData/Quote/Model/ZRJsonMember.h"

QJsonObject zrJsonObjectOf(ZRJsonMembers members)
{
    QJsonObject o;
    for (const ZRJsonMember &m : members)
        o.insert(m.key, m.value);
    return o;
}

QJsonValue zrJsonMemberValue(ZRJsonMembers members, QLatin1StringView key)
{
    for (const ZRJsonMember &m : members) {
        // The first match is returned when a name repeats.
        if (m.key == key)
            return m.value;
    }
    return QJsonValue(QJsonValue::Undefined);
}
