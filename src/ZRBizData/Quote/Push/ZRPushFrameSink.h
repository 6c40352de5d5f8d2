#pragma once

// Where the push frame reader hands what it found, on the worker thread. Each
// call carries the generation the frame was read under, so the receiver can
// drop what a stop has made stale.
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"
#include "ZRBizData/Quote/Push/ZRPushSubReply.h"

#include <QString>
#include <QStringList>

class ZRPushFrameSink
{
public:
    virtual ~ZRPushFrameSink() = default;
    // Codes whose cached data a push changed, under the event topic.
    virtual void pushChanged(const QString &topic, const QStringList &codes, quint64 generation) = 0;
    virtual void subReplied(const ZRPushSubReply &reply, quint64 generation) = 0;
    virtual void marketStatusWritten(const QString &market, quint64 generation) = 0;
    // Ids of a topic to acknowledge to the server with one "rsp" frame.
    virtual void acknowledge(const QString &topic, const QStringList &ids, quint64 generation) = 0;
    // A message for the dispatch (raw frame, account events).
    virtual void post(const ZRPushMessage &message, quint64 generation) = 0;
};
