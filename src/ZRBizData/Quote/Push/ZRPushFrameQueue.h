#pragma once

// Push frames on their way from the socket (main thread) to the serial worker.
// The main thread appends; the worker takes everything queued at once, so a
// burst becomes one batch. The queue says when a worker task is needed: on
// the first append after a take, never twice for frames one take will see.
//
// A frame travels as the message body it is re-posted in (its UTF-8 text in
// exdata), made on the receiving thread: the worker reads the bytes and hands
// the same body on, so the body is made and freed on the main thread and no
// frame is copied or converted again.
//
// Bounded by frames and by bytes. Past either bound the owner sheds it:
// the oldest frames of topics it can re-request go first, down to three
// quarters of both bounds; only when none of those is left do the oldest
// frames of other topics go, down to the bounds.
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Message/ZRMessageBody.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringView>

#include <memory>

class ZRBIZDATA_EXPORT ZRPushFrameQueue
{
public:
    static constexpr qsizetype kMaxFrames = 20000;
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    struct Frame
    {
        std::shared_ptr<ZRMessageBody> raw; // the frame's UTF-8 text in exdata
        quint64 generation = 0;
        quint64 connection = 0;
    };

    struct Appended
    {
        bool wakeWorker = false; // no worker task is pending: post one
        bool overBound = false;  // shed() before the next append
    };

    explicit ZRPushFrameQueue(qsizetype maxFrames = kMaxFrames, qsizetype maxBytes = kMaxBytes);
    ZRPushFrameQueue(const ZRPushFrameQueue &) = delete;
    ZRPushFrameQueue &operator=(const ZRPushFrameQueue &) = delete;

    // The body a received text frame travels in.
    static std::shared_ptr<ZRMessageBody> bodyOf(QStringView text);

    Appended append(Frame frame);
    // Everything queued, oldest first; the next append wakes the worker again.
    QList<Frame> takeAll();
    // Drops what is queued (a worker task already posted finds nothing).
    void clear();
    // Frames dropped per topic (an empty topic for frames without one).
    QHash<QString, int> shed(const QSet<QString> &reRequestable);
    qsizetype size() const;

    // The value of the frame's first "topic" member as sent, without parsing
    // the frame; empty when there is none.
    static QByteArrayView topicOf(QByteArrayView utf8);

private:
    bool overBound(qsizetype frames, qsizetype bytes) const;

    mutable QMutex m_mutex;
    QList<Frame> m_frames;
    qsizetype m_bytes = 0;
    bool m_workerPending = false;
    const qsizetype m_maxFrames;
    const qsizetype m_maxBytes;
};
