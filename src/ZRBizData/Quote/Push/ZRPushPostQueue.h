#pragma once

// The push channel's messages to the dispatch, delivered on the main thread in
// the order they were posted. One queued event carries every message posted
// before it runs: at a busy open every data frame is posted again raw, and an
// event (with its dispatcher wake-up) per frame cost more than the frame's
// whole read. Messages still queued when the owner goes are dropped: a late
// message of a channel that is gone must change nothing.
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QPointer>

#include <memory>

class ZRBIZDATA_EXPORT ZRPushPostQueue
{
public:
    explicit ZRPushPostQueue(QObject *owner);
    // Main thread only.
    void post(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);

private:
    struct Pending
    {
        QList<ZRPushMessage> messages;
    };
    static void deliver(const std::shared_ptr<Pending> &pending);

    QPointer<QObject> m_owner;
    std::shared_ptr<Pending> m_pending;
};
