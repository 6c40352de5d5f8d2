#pragma once

// Delivery delay of one push topic over the life of the push manager.
#include <QtGlobal>

#include <limits>

struct ZRPushTopicStats
{
    qint64 count = 0;
    qint64 totalDelayMs = 0;
    qint64 minDelayMs = std::numeric_limits<qint64>::max();
    qint64 maxDelayMs = 0;
    qint64 over3s = 0;
};
