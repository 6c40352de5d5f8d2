#pragma once

#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QList>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <map>

// The bus behind IZRMessageDispatch. Lives on the dispatcher thread: queued
// deliveries, zero-delay tasks and timers run there. One recursive mutex
// guards the maps and is never held while a handler or callback runs.
class ZRMessageDispatchImpl : public QObject
{
    Q_OBJECT

public:
    struct Binding
    {
        IZRMessageDispatch::MsgHandler handler;
        const QObject *receiver = nullptr; // identity only
        QPointer<QObject> guard;
    };

    ZRMessageDispatchImpl();
    ~ZRMessageDispatchImpl() override;

    bool bind(ZRMsgId id, IZRMessageDispatch::MsgHandler handler, QObject *receiver);
    void unBind(ZRMsgId id, const QObject *receiver);
    void unBind(const QObject *receiver);

    void postAsync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);
    // The bindings of the id as they are now, for a delivery outside the lock.
    QList<Binding> bindingsOf(ZRMsgId id) const;
    // Calls each live binding in order with the same body.
    static void deliver(const QList<Binding> &bindings, ZRMsgId id, const std::shared_ptr<ZRMessageBody> &body);

    uint32_t delay(unsigned int delayMs, IZRMessageDispatch::DelayCallback callback, QObject *receiver,
                   std::shared_ptr<ZRMessageBody> body);
    bool cancel(uint32_t taskId);
    uint32_t setTimer(uint32_t timerId, unsigned int intervalMs, IZRMessageDispatch::TimerCallback callback,
                      QObject *receiver);
    void killTimer(uint32_t timerId, const QObject *receiver);

Q_SIGNALS:
    void sigPostAsync(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);

private Q_SLOTS:
    void onDispatch(ZRMsgId id, std::shared_ptr<ZRMessageBody> body);
    void onAsyncTask(quint32 taskId);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // A delayed callback or a timer: exactly one of the callbacks is set.
    struct Task
    {
        IZRMessageDispatch::TimerCallback timerCallback;
        IZRMessageDispatch::DelayCallback delayCallback;
        uint32_t callerTimerId = 0; // 0 for delayed callbacks
        int qtTimerId = 0;          // 0 for zero-delay tasks
        const QObject *receiver = nullptr;
        QPointer<QObject> guard;
        std::shared_ptr<ZRMessageBody> body;
    };

    static void runTask(const Task &task);
    uint32_t takeTaskId();
    // Starts a Qt timer here; 0 when called off the dispatcher thread.
    int startQtTimer(unsigned int intervalMs);
    void stopQtTimer(int qtTimerId);
    void watch(QObject *receiver);
    void removeTimedTask(std::map<uint32_t, Task>::iterator it);
    void removeTimers(uint32_t callerTimerId, const QObject *receiver);

    mutable QRecursiveMutex m_mutex;
    std::map<ZRMsgId, QList<Binding>> m_bindings;
    std::map<uint32_t, Task> m_timedTasks;
    std::map<int, uint32_t> m_qtTimerTasks;
    std::map<uint32_t, Task> m_immediateTasks;
    std::map<const QObject *, QMetaObject::Connection> m_watchedReceivers;
    std::atomic<uint32_t> m_nextTaskId{1};
};
