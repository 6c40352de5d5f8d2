/*
 * Keeps the bindings, delays and repeating timers of the bus and runs their callbacks. A posted
 * message goes through a queued signal to onDispatch, which delivers it to the bindings of its id.
 * Delays above zero and timers are Qt timers: timerEvent maps the Qt id to a task id and that to
 * the task. Zero delays are queued calls that carry a task id. In each path the data is copied or
 * moved out under the mutex and the callback runs after its release.
 */
#include "ZRCore/Message/ZRMessageDispatchImpl.h"

#include <QThread>
#include <QTimerEvent>

ZRMessageDispatchImpl::ZRMessageDispatchImpl()
{
    qRegisterMetaType<ZRMsgId>("ZRMsgId");
    qRegisterMetaType<std::shared_ptr<ZRMessageBody>>("std::shared_ptr<ZRMessageBody>");
    // An automatic connection would call onDispatch directly for a post made on the dispatcher
    // thread; the explicit queued type makes that post wait for the event loop as well.
    connect(this, &ZRMessageDispatchImpl::sigPostAsync, this, &ZRMessageDispatchImpl::onDispatch,
            Qt::QueuedConnection);
}

ZRMessageDispatchImpl::~ZRMessageDispatchImpl()
{
    // QObject's own destruction stops the Qt timers.
    QMutexLocker lock(&m_mutex);
    m_bindings.clear();
    m_timedTasks.clear();
    m_qtTimerTasks.clear();
    m_immediateTasks.clear();
    m_watchedReceivers.clear();
}

bool ZRMessageDispatchImpl::bind(ZRMsgId id, IZRMessageDispatch::MsgHandler handler, QObject *receiver)
{
    if (!receiver || !handler)
        return false;
    QMutexLocker lock(&m_mutex);
    QList<Binding> &list = m_bindings[id];
    for (const Binding &b : std::as_const(list)) {
        if (b.receiver == receiver)
            return false;
    }
    // The raw pointer still matches in unBind after the receiver is gone, when the QPointer guard
    // has turned null.
    list.append(Binding{std::move(handler), receiver, receiver});
    watch(receiver);
    return true;
}

void ZRMessageDispatchImpl::unBind(ZRMsgId id, const QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end())
        return;
    it->second.removeIf([receiver](const Binding &b) { return b.receiver == receiver; });
    if (it->second.isEmpty())
        m_bindings.erase(it);
}

void ZRMessageDispatchImpl::unBind(const QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        it->second.removeIf([receiver](const Binding &b) { return b.receiver == receiver; });
        it = it->second.isEmpty() ? m_bindings.erase(it) : std::next(it);
    }
    for (auto it = m_timedTasks.begin(); it != m_timedTasks.end();) {
        // removeTimedTask erases the entry, which invalidates its iterator but no other one in a
        // std::map, so the successor is taken first.
        const auto next = std::next(it);
        if (it->second.receiver == receiver)
            removeTimedTask(it);
        it = next;
    }
    // Their queued calls stay in the event queue; onAsyncTask finds no entry for the id and
    // returns.
    std::erase_if(m_immediateTasks, [receiver](const auto &entry) { return entry.second.receiver == receiver; });
    const auto watched = m_watchedReceivers.find(receiver);
    if (watched != m_watchedReceivers.end()) {
        QObject::disconnect(watched->second);
        m_watchedReceivers.erase(watched);
    }
}

void ZRMessageDispatchImpl::postAsync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)
{
    Q_EMIT sigPostAsync(id, std::move(body));
}

QList<ZRMessageDispatchImpl::Binding> ZRMessageDispatchImpl::bindingsOf(ZRMsgId id) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_bindings.find(id);
    return it == m_bindings.end() ? QList<Binding>() : it->second;
}

void ZRMessageDispatchImpl::deliver(const QList<Binding> &bindings, ZRMsgId id,
                                   const std::shared_ptr<ZRMessageBody> &body)
{
    // Liveness is checked right before each call: a receiver destroyed by an
    // earlier handler is skipped.
    for (const Binding &b : bindings) {
        if (b.guard && b.handler)
            b.handler(id, body);
    }
}

void ZRMessageDispatchImpl::onDispatch(ZRMsgId id, std::shared_ptr<ZRMessageBody> body)
{
    // Looked up on arrival, not when posted: a receiver bound in between gets the message and one
    // unbound in between does not.
    deliver(bindingsOf(id), id, body);
}

uint32_t ZRMessageDispatchImpl::delay(unsigned int delayMs, IZRMessageDispatch::DelayCallback callback,
                                      QObject *receiver, std::shared_ptr<ZRMessageBody> body)
{
    if (!receiver || !callback)
        return 0;
    Task task;
    task.delayCallback = std::move(callback);
    task.receiver = receiver;
    task.guard = receiver;
    task.body = std::move(body);

    QMutexLocker lock(&m_mutex);
    if (delayMs == 0) {
        const uint32_t taskId = takeTaskId();
        // The queued lambda carries just the id, so erasing this entry is enough to cancel the
        // task. This branch works from other threads too, as it starts no Qt timer.
        m_immediateTasks.emplace(taskId, std::move(task));
        watch(receiver);
        QMetaObject::invokeMethod(this, [this, taskId] { onAsyncTask(taskId); }, Qt::QueuedConnection);
        return taskId;
    }
    task.qtTimerId = startQtTimer(delayMs);
    if (task.qtTimerId == 0)
        return 0;
    const uint32_t taskId = takeTaskId();
    m_qtTimerTasks.emplace(task.qtTimerId, taskId);
    m_timedTasks.emplace(taskId, std::move(task));
    watch(receiver);
    return taskId;
}

void ZRMessageDispatchImpl::onAsyncTask(quint32 taskId)
{
    Task task;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_immediateTasks.find(taskId);
        if (it == m_immediateTasks.end())
            return;
        task = std::move(it->second);
        m_immediateTasks.erase(it);
    }
    runTask(task);
}

bool ZRMessageDispatchImpl::cancel(uint32_t taskId)
{
    QMutexLocker lock(&m_mutex);
    const auto timed = m_timedTasks.find(taskId);
    if (timed != m_timedTasks.end()) {
        removeTimedTask(timed);
        return true;
    }
    return m_immediateTasks.erase(taskId) > 0;
}

uint32_t ZRMessageDispatchImpl::setTimer(uint32_t timerId, unsigned int intervalMs,
                                         IZRMessageDispatch::TimerCallback callback, QObject *receiver)
{
    // Refused off the dispatcher thread before anything changes, so the
    // timer being replaced keeps running.
    if (!receiver || !callback || QThread::currentThread() != thread())
        return 0;
    QMutexLocker lock(&m_mutex);
    // Replacing makes a new task: setting timer 7 at 1000 ms and then at 500 ms for one receiver
    // stops the first Qt timer and returns a different task id.
    removeTimers(timerId, receiver);
    Task task;
    task.qtTimerId = startQtTimer(intervalMs);
    if (task.qtTimerId == 0)
        return 0;
    task.timerCallback = std::move(callback);
    task.callerTimerId = timerId;
    task.receiver = receiver;
    task.guard = receiver;
    const uint32_t taskId = takeTaskId();
    m_qtTimerTasks.emplace(task.qtTimerId, taskId);
    m_timedTasks.emplace(taskId, std::move(task));
    watch(receiver);
    return taskId;
}

void ZRMessageDispatchImpl::killTimer(uint32_t timerId, const QObject *receiver)
{
    QMutexLocker lock(&m_mutex);
    removeTimers(timerId, receiver);
}

void ZRMessageDispatchImpl::timerEvent(QTimerEvent *event)
{
    Task task;
    {
        QMutexLocker lock(&m_mutex);
        const auto mapped = m_qtTimerTasks.find(event->timerId());
        // A timer cancelled from another thread has left the maps but may fire until its queued
        // stop is handled; such an event ends here.
        if (mapped == m_qtTimerTasks.end())
            return;
        const auto it = m_timedTasks.find(mapped->second);
        if (it == m_timedTasks.end())
            return;
        // Copied, not moved, as a repeating timer stays in the map; the copy also keeps the
        // callback alive if it kills its own timer.
        task = it->second;
        // Qt timers repeat, so a delay is removed at its first event, before the callback runs.
        if (task.delayCallback)
            removeTimedTask(it);
    }
    runTask(task);
}

void ZRMessageDispatchImpl::runTask(const Task &task)
{
    if (!task.guard)
        return;
    if (task.timerCallback)
        task.timerCallback(task.callerTimerId);
    else if (task.delayCallback)
        task.delayCallback(task.body);
}

uint32_t ZRMessageDispatchImpl::takeTaskId()
{
    // 0 means failure, so the counter skips it when it wraps.
    uint32_t id = m_nextTaskId.fetch_add(1);
    // After 4294967295 the counter wraps to 0; the call that draws 0 draws again and returns 1.
    if (id == 0)
        id = m_nextTaskId.fetch_add(1);
    return id;
}

int ZRMessageDispatchImpl::startQtTimer(unsigned int intervalMs)
{
    if (QThread::currentThread() != thread())
        return 0;
    // A coarse timer may be off by about 5 percent, some 50 ms on a 1000 ms interval.
    return startTimer(std::chrono::milliseconds(intervalMs), Qt::CoarseTimer);
}

void ZRMessageDispatchImpl::watch(QObject *receiver)
{
    // The arguments of emplace are evaluated even when the key exists, so without this test
    // connect would add a duplicate connection.
    if (m_watchedReceivers.count(receiver))
        return;
    // Runs at once when the receiver dies on this thread, queued otherwise.
    m_watchedReceivers.emplace(receiver, connect(receiver, &QObject::destroyed, this,
                                                 [this, receiver] { unBind(receiver); }));
}

void ZRMessageDispatchImpl::stopQtTimer(int qtTimerId)
{
    // Qt stops a timer only on its own thread; the id stays reserved until then.
    if (QThread::currentThread() == thread())
        QObject::killTimer(qtTimerId);
    else
        QMetaObject::invokeMethod(this, [this, qtTimerId] { QObject::killTimer(qtTimerId); }, Qt::QueuedConnection);
}

void ZRMessageDispatchImpl::removeTimedTask(std::map<uint32_t, Task>::iterator it)
{
    // The task entry is erased last, because the lines before it read the Qt id through the
    // iterator.
    stopQtTimer(it->second.qtTimerId);
    m_qtTimerTasks.erase(it->second.qtTimerId);
    m_timedTasks.erase(it);
}

void ZRMessageDispatchImpl::removeTimers(uint32_t callerTimerId, const QObject *receiver)
{
    for (auto it = m_timedTasks.begin(); it != m_timedTasks.end();) {
        const auto next = std::next(it);
        // Testing timerCallback keeps delays out: their callerTimerId is 0, so killing timer 0
        // would otherwise remove them too.
        if (it->second.timerCallback && it->second.receiver == receiver && it->second.callerTimerId == callerTimerId)
            removeTimedTask(it);
        it = next;
    }
}
