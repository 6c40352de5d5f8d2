#pragma once

#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

// The process-wide message bus by numeric id. Receivers bind handlers to ids;
// posters post (delivered later on the dispatcher thread, the thread that
// called init, i.e. the main thread) or send (delivered at once on the
// caller's thread) a shared body. The bus also runs delayed one-shot callbacks
// and repeating timers tied to a receiver. A receiver holds at most one
// binding per id and loses its bindings, delays and timers when it is
// destroyed. Before init and after unInit every call does nothing and returns
// false or 0.
class ZRCORE_EXPORT IZRMessageDispatch
{
public:
    using MsgHandler = std::function<void(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)>;
    using DelayCallback = std::function<void(std::shared_ptr<ZRMessageBody> body)>;
    using TimerCallback = std::function<void(uint32_t timerId)>;

    IZRMessageDispatch() = delete;

    // Creates the bus on the calling thread unless it exists; always true.
    static bool init();
    // On the dispatcher thread: drops every binding, task and queued delivery.
    static void unInit();

    // False for a null receiver, an empty handler, or a receiver already bound
    // to the id (the earlier handler stays; unbind first to change it).
    static bool bind(ZRMsgId id, MsgHandler handler, QObject *receiver);
    static void unBind(ZRMsgId id, QObject *receiver);
    // Every binding, delay and timer of the receiver.
    static void unBind(QObject *receiver);

    // Handlers run later on the dispatcher thread, never inside this call;
    // messages posted from one thread arrive in posting order.
    static void postAsync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);
    // Handlers run now, on the calling thread, in binding order.
    static void sendSync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);

    // Calls the callback with the body once after the delay (0: at the next
    // pass of the dispatcher's event loop). A delay above 0 is set on the
    // dispatcher thread. Returns the task id, 0 on failure.
    static uint32_t delay(unsigned int delayMs, DelayCallback callback, QObject *receiver,
                          std::shared_ptr<ZRMessageBody> body);
    // Stops a pending delay or timer; false when the id is not pending.
    static bool cancel(uint32_t taskId);

    // A repeating timer identified by (timerId, receiver); setting the same
    // pair again replaces it. On the dispatcher thread. Returns the task id,
    // 0 on failure.
    static uint32_t setTimer(uint32_t timerId, unsigned int intervalMs, TimerCallback callback, QObject *receiver);
    static void killTimer(uint32_t timerId, QObject *receiver);
};
