#pragma once

// What the push worker found in a run of frames, handed to the main thread in
// one piece. Codes whose data changed are gathered per event topic: they only
// join the 10 ms window, where their order inside one hand-over changes
// nothing. Everything else is kept in the order found.
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"
#include "ZRBizData/Quote/Push/ZRPushCodeList.h"
#include "ZRBizData/Quote/Push/ZRPushSubReply.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

struct ZRPushBatch
{
    // A market status a frame wrote, as the cache chose it right after the write.
    struct MarketStatus
    {
        QString market;
        std::optional<ZRMarketStatus> status;
    };
    // Ids of a topic to acknowledge with one "rsp" frame.
    struct Ack
    {
        QString topic;
        QStringList ids;
    };
    using Effect = std::variant<ZRPushSubReply, MarketStatus, Ack, ZRPushMessage>;

    quint64 generation = 0;
    QList<std::pair<QString, ZRPushCodeList>> changed; // per event topic, in first-seen order
    std::vector<Effect> effects;
    int frames = 0; // frames read into this batch

    bool isEmpty() const { return changed.isEmpty() && effects.empty(); }
};
