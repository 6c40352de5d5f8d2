/*
 * Holds received frames between the thread that appends them and the worker that takes them all in
 * one step. The frame list, its byte total and the flag for a pending worker task change together
 * under one mutex. An append reports whether a task must be posted and whether a bound is passed;
 * acting on either is left to the caller.
 */
#include "ZRBizData/Quote/Push/ZRPushFrameQueue.h"

#include <QMutexLocker>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <utility>

namespace {

qsizetype frameBytes(const ZRPushFrameQueue::Frame &frame)
{
    return frame.raw ? qsizetype(frame.raw->exdata().size()) : 0;
}

} // namespace

ZRPushFrameQueue::ZRPushFrameQueue(qsizetype maxFrames, qsizetype maxBytes)
    : m_maxFrames(maxFrames)
    , m_maxBytes(maxBytes)
{
}

std::shared_ptr<ZRMessageBody> ZRPushFrameQueue::bodyOf(QStringView text)
{
    // Encoded on the stack first, so the body's bytes are one allocation of
    // their exact size.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Texts needing more than 4096 bytes move to the heap. The requested space is an upper bound,
    // so the real length comes from the end pointer.
    QVarLengthArray<char, 4096> utf8(encoder.requiredSpace(text.size()));
    const char *end = encoder.appendToBuffer(utf8.data(), text);
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(utf8.data(), size_t(end - utf8.data()));
    return body;
}

ZRPushFrameQueue::Appended ZRPushFrameQueue::append(Frame frame)
{
    QMutexLocker locker(&m_mutex);
    m_bytes += frameBytes(frame);
    m_frames.append(std::move(frame));
    Appended result;
    // Only the append that finds the flag down asks for a task; later ones rely on that task
    // taking their frames too.
    result.wakeWorker = !m_workerPending;
    m_workerPending = true;
    result.overBound = overBound(m_frames.size(), m_bytes);
    return result;
}

QList<ZRPushFrameQueue::Frame> ZRPushFrameQueue::takeAll()
{
    QMutexLocker locker(&m_mutex);
    // Lowered under the same lock as the take, so a frame is either in this list or wakes the
    // worker again.
    m_workerPending = false;
    m_bytes = 0;
    return std::exchange(m_frames, {});
}

void ZRPushFrameQueue::clear()
{
    QMutexLocker locker(&m_mutex);
    // The pending flag stays as it is: a task already posted will still run and lower it in
    // takeAll.
    m_frames.clear();
    m_bytes = 0;
}

QHash<QString, int> ZRPushFrameQueue::shed(const QSet<QString> &reRequestable)
{
    QMutexLocker locker(&m_mutex);
    QHash<QString, int> dropped;
    if (!overBound(m_frames.size(), m_bytes))
        return dropped;
    qsizetype frames = m_frames.size();
    qsizetype bytes = m_bytes;
    QList<bool> drop(m_frames.size(), false);
    // Marks frames from the oldest on until both goals hold. Marking first keeps the indexes valid
    // across the two passes.
    const auto dropOldest = [&](qsizetype frameGoal, qsizetype byteGoal, bool reRequestableOnly) {
        for (qsizetype i = 0; i < m_frames.size() && (frames > frameGoal || bytes > byteGoal); ++i) {
            if (drop[i])
                continue;
            const Frame &frame = m_frames.at(i);
            const QString topic =
                frame.raw ? QString::fromUtf8(topicOf(QByteArrayView(frame.raw->exdata()))) : QString();
            if (reRequestableOnly && !reRequestable.contains(topic))
                continue;
            drop[i] = true;
            --frames;
            bytes -= frameBytes(frame);
            ++dropped[topic];
        }
    };
    // With 20000 as the frame bound and 20001 small re-requestable frames queued, this drops 5001
    // and leaves 15000. The second pass then finds nothing to do.
    dropOldest(m_maxFrames * 3 / 4, m_maxBytes * 3 / 4, true);
    dropOldest(m_maxFrames, m_maxBytes, false);
    QList<Frame> kept;
    kept.reserve(frames);
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        if (!drop[i])
            kept.append(std::move(m_frames[i]));
    }
    m_frames = std::move(kept);
    m_bytes = bytes;
    return dropped;
}

qsizetype ZRPushFrameQueue::size() const
{
    QMutexLocker locker(&m_mutex);
    return m_frames.size();
}

bool ZRPushFrameQueue::overBound(qsizetype frames, qsizetype bytes) const
{
    return frames > m_maxFrames || bytes > m_maxBytes;
}

QByteArrayView ZRPushFrameQueue::topicOf(QByteArrayView utf8)
{
    static constexpr QByteArrayView key = "\"topic\":\"";
    // Matches only the compact spelling, with no space around the colon. Other frames count under
    // the empty topic.
    const qsizetype at = utf8.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = utf8.indexOf('"', from);
    return end < 0 ? QByteArrayView() : utf8.sliced(from, end - from);
}
