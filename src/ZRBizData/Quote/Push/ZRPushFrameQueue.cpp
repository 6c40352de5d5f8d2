#include "ZRBizData/Quote/Push/ZRPushFrameQueue.h"

#include <QMutexLocker>

#include <utility>

ZRPushFrameQueue::ZRPushFrameQueue(qsizetype maxFrames, qsizetype maxChars)
    : m_maxFrames(maxFrames)
    , m_maxChars(maxChars)
{
}

ZRPushFrameQueue::Appended ZRPushFrameQueue::append(Frame frame)
{
    QMutexLocker locker(&m_mutex);
    m_chars += frame.text.size();
    m_frames.append(std::move(frame));
    Appended result;
    result.wakeWorker = !m_workerPending;
    m_workerPending = true;
    result.overBound = overBound(m_frames.size(), m_chars);
    return result;
}

QList<ZRPushFrameQueue::Frame> ZRPushFrameQueue::takeAll()
{
    QMutexLocker locker(&m_mutex);
    m_workerPending = false;
    m_chars = 0;
    return std::exchange(m_frames, {});
}

void ZRPushFrameQueue::clear()
{
    QMutexLocker locker(&m_mutex);
    m_frames.clear();
    m_chars = 0;
}

QHash<QString, int> ZRPushFrameQueue::shed(const QSet<QString> &reRequestable)
{
    QMutexLocker locker(&m_mutex);
    QHash<QString, int> dropped;
    if (!overBound(m_frames.size(), m_chars))
        return dropped;
    qsizetype frames = m_frames.size();
    qsizetype chars = m_chars;
    QList<bool> drop(m_frames.size(), false);
    const auto dropOldest = [&](qsizetype frameGoal, qsizetype charGoal, bool reRequestableOnly) {
        for (qsizetype i = 0; i < m_frames.size() && (frames > frameGoal || chars > charGoal); ++i) {
            if (drop[i])
                continue;
            const QStringView topic = topicOf(m_frames.at(i).text);
            if (reRequestableOnly && !reRequestable.contains(topic.toString()))
                continue;
            drop[i] = true;
            --frames;
            chars -= m_frames.at(i).text.size();
            ++dropped[topic.toString()];
        }
    };
    dropOldest(m_maxFrames * 3 / 4, m_maxChars * 3 / 4, true);
    dropOldest(m_maxFrames, m_maxChars, false);
    QList<Frame> kept;
    kept.reserve(frames);
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        if (!drop[i])
            kept.append(std::move(m_frames[i]));
    }
    m_frames = std::move(kept);
    m_chars = chars;
    return dropped;
}

qsizetype ZRPushFrameQueue::size() const
{
    QMutexLocker locker(&m_mutex);
    return m_frames.size();
}

bool ZRPushFrameQueue::overBound(qsizetype frames, qsizetype chars) const
{
    return frames > m_maxFrames || chars > m_maxChars;
}

QStringView ZRPushFrameQueue::topicOf(QStringView text)
{
    static constexpr QStringView key = u"\"topic\":\"";
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = text.indexOf(u'"', from);
    return end < 0 ? QStringView() : text.mid(from, end - from);
}
