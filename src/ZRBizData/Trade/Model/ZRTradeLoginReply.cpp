/*
 * Reads the login reply and derives the session lifetime from its two server times, without the
 * machine's clock. If both times are missing the difference is 0, so there is no lifetime.
 */
#include "ZRBizData/Trade/Model/ZRTradeLoginReply.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

std::optional<int64_t> ZRTradeLoginReply::range() const
{
    int64_t diff = 0;
    // A plain signed subtraction would be undefined on overflow.
    if (__builtin_sub_overflow(expire, timestamp, &diff))
        return std::nullopt;
    if (diff <= kMinRangeMs || diff > kMaxRangeMs)
        return std::nullopt;
    return diff;
}

ZRTradeLoginReply zrReadTradeLoginReply(const QJsonObject &object)
{
    ZRTradeLoginReply reply;
    reply.session2 = object.value(QLatin1StringView("session2")).toString().toStdString();
    reply.expire = zrJsonInt64(object, "expire");
    reply.timestamp = zrJsonInt64(object, "timestamp");
    return reply;
}
