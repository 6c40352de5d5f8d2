#include "ZRBizData/Quote/Push/ZRPushPostQueue.h"

#include "ZRCore/Message/IZRMessageDispatch.h"

#include <utility>

ZRPushPostQueue::ZRPushPostQueue(QObject *owner)
    : m_owner(owner)
    , m_pending(std::make_shared<Pending>())
{
}

void ZRPushPostQueue::post(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)
{
    const bool first = m_pending->messages.isEmpty();
    m_pending->messages.append({id, std::move(body)});
    if (first && m_owner)
        QMetaObject::invokeMethod(m_owner, [pending = m_pending] { deliver(pending); }, Qt::QueuedConnection);
}

void ZRPushPostQueue::deliver(const std::shared_ptr<Pending> &pending)
{
    // A receiver that posts again queues behind this run, as a post made
    // during a delivery always did.
    const QList<ZRPushMessage> messages = std::exchange(pending->messages, {});
    for (const ZRPushMessage &message : messages)
        IZRMessageDispatch::sendSync(message.id, message.body);
}
