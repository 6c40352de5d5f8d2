/*
 * Forwards the static bus calls to one heap-allocated implementation object, reached through a
 * process-wide holder. Calls other than init and unInit go through withImpl, which keeps the read
 * lock for the length of the forwarded call, so the object cannot be deleted under it. A
 * synchronous send copies the bindings out there and calls the handlers after the lock is
 * released.
 */
#include "ZRCore/Message/IZRMessageDispatch.h"

#include "ZRCore/Message/ZRMessageDispatchImpl.h"

#include <QCoreApplication>
#include <QReadWriteLock>

namespace {

// The bus, if any. Calls from any thread hold the lock for reading while they
// use the bus; unInit takes it for writing to remove it. Handlers never run
// under it.
struct DispatchHolder
{
    QReadWriteLock lock;
    ZRMessageDispatchImpl *impl = nullptr;
};

DispatchHolder &holder()
{
    // Built on first use, so a call made before init finds a valid lock and a null bus.
    static DispatchHolder h;
    return h;
}

// Runs fn on the bus; without a bus the result is false, 0 or empty.
template<typename Fn>
auto withImpl(Fn &&fn) -> std::invoke_result_t<Fn, ZRMessageDispatchImpl &>
{
    using Result = std::invoke_result_t<Fn, ZRMessageDispatchImpl &>;
    DispatchHolder &h = holder();
    QReadLocker lock(&h.lock);
    if (!h.impl)
        return Result();
    return fn(*h.impl);
}

} // namespace

bool IZRMessageDispatch::init()
{
    DispatchHolder &h = holder();
    QWriteLocker lock(&h.lock);
    // A second init keeps the existing bus with its bindings and timers.
    if (!h.impl)
        h.impl = new ZRMessageDispatchImpl;
    return true;
}

void IZRMessageDispatch::unInit()
{
    DispatchHolder &h = holder();
    ZRMessageDispatchImpl *impl = nullptr;
    {
        QWriteLocker lock(&h.lock);
        // The write lock waits for calls already inside withImpl. Once the pointer is swapped out,
        // later calls see no bus, so the rest can run without the lock.
        impl = std::exchange(h.impl, nullptr);
    }
    if (!impl)
        return;
    impl->disconnect();
    QCoreApplication::removePostedEvents(impl);
    delete impl;
}

bool IZRMessageDispatch::bind(ZRMsgId id, MsgHandler handler, QObject *receiver)
{
    return withImpl([&](ZRMessageDispatchImpl &d) { return d.bind(id, std::move(handler), receiver); });
}

void IZRMessageDispatch::unBind(ZRMsgId id, QObject *receiver)
{
    withImpl([&](ZRMessageDispatchImpl &d) { d.unBind(id, receiver); });
}

void IZRMessageDispatch::unBind(QObject *receiver)
{
    withImpl([&](ZRMessageDispatchImpl &d) { d.unBind(receiver); });
}

void IZRMessageDispatch::postAsync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)
{
    withImpl([&](ZRMessageDispatchImpl &d) { d.postAsync(id, std::move(body)); });
}

void IZRMessageDispatch::sendSync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)
{
    // The list is a copy and deliver is static, so a handler may call back into the bus without
    // meeting a lock held here. Without a bus the list is empty and nothing is called.
    const QList<ZRMessageDispatchImpl::Binding> bindings =
        withImpl([&](ZRMessageDispatchImpl &d) { return d.bindingsOf(id); });
    ZRMessageDispatchImpl::deliver(bindings, id, body);
}

uint32_t IZRMessageDispatch::delay(unsigned int delayMs, DelayCallback callback, QObject *receiver,
                                   std::shared_ptr<ZRMessageBody> body)
{
    return withImpl(
        [&](ZRMessageDispatchImpl &d) { return d.delay(delayMs, std::move(callback), receiver, std::move(body)); });
}

bool IZRMessageDispatch::cancel(uint32_t taskId)
{
    return withImpl([&](ZRMessageDispatchImpl &d) { return d.cancel(taskId); });
}

uint32_t IZRMessageDispatch::setTimer(uint32_t timerId, unsigned int intervalMs, TimerCallback callback,
                                      QObject *receiver)
{
    return withImpl(
        [&](ZRMessageDispatchImpl &d) { return d.setTimer(timerId, intervalMs, std::move(callback), receiver); });
}

void IZRMessageDispatch::killTimer(uint32_t timerId, QObject *receiver)
{
    withImpl([&](ZRMessageDispatchImpl &d) { d.killTimer(timerId, receiver); });
}
