#pragma once

// One pending entry of the 10 ms push-event window.
#include "ZRBizData/Quote/Push/EnPushEventSrc.h"

#include <QString>

#include <tuple>

struct ZRPushEventKey
{
    QString topic;
    EnPushEventSrc source = EnPushEventSrc::Push;
    quint64 subscriberId = 0; // keeps entries apart; not announced

    friend bool operator<(const ZRPushEventKey &a, const ZRPushEventKey &b)
    {
        return std::tie(a.topic, a.source, a.subscriberId) < std::tie(b.topic, b.source, b.subscriberId);
    }
};
