/*
 * Reads the four unread counters and compares two sets of them; the total is taken as it was sent,
 * not summed, so it is compared as a value of its own.
 */
#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRUnreadSummary ZRUnreadSummary::fromJson(const QJsonObject &o)
{
    ZRUnreadSummary v;
    v.messageCenter = zrReadLenient32(o, "messageCenter");
    v.cardCenter = zrReadLenient32(o, "cardCenter");
    v.todoPending = zrReadLenient32(o, "todoPending");
    v.totalUnread = zrReadLenient32(o, "totalUnread");
    return v;
}

bool ZRUnreadSummary::equals(const ZRUnreadSummary &other) const
{
    return messageCenter == other.messageCenter && cardCenter == other.cardCenter
        && todoPending == other.todoPending && totalUnread == other.totalUnread;
}
