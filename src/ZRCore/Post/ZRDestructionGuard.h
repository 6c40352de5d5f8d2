#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <memory>

// Keeps the destruction of a worker task's context from overtaking the task.
// Either the task sees that its owner died and never starts, or the thread that
// destroys the owner waits (inside the owner's `destroyed`) until the task has
// released the guard, for at most 10 000 ms.
//
// The waiting side runs in the owner's `destroyed` connection and shares its
// state with the guard, so the task may release and delete the guard while the
// destroying thread is still leaving its wait.
class ZRDestructionGuard
{
public:
    // A null owner counts as already destroyed.
    explicit ZRDestructionGuard(QObject *owner);
    ~ZRDestructionGuard();

    ZRDestructionGuard(const ZRDestructionGuard &) = delete;
    ZRDestructionGuard &operator=(const ZRDestructionGuard &) = delete;

    // On the worker, before the task: false when the owner is gone (the task is
    // skipped); true when the task may run, until release().
    bool tryEnter();
    // After the task: lets a waiting destruction go on. Idempotent.
    void release();

private:
    enum EnState : int { kIdle = 0, kRunning = 1, kOwnerWaiting = 2, kReleasing = 3, kReleased = 4 };

    struct State
    {
        std::atomic<int> state{kIdle};
        std::atomic<bool> ownerDestroyed{false};
        std::atomic<bool> taskEntered{false};
    };

    // Runs on the thread that destroys the owner, inside that destruction.
    static void onOwnerDestroyed(State &s);

    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_connection;
};
