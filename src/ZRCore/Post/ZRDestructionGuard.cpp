/*
 * Settles through three shared atomics whether a worker task or the death of its owner comes
 * first. Each side writes its own flag before it reads the other's, so at least one of them
 * notices: the task backs out, or the owner's thread waits until release moves the state on.
 */
#include "ZRCore/Post/ZRDestructionGuard.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QThread>

namespace {

constexpr int kWaitStepMs = 10;
constexpr int kWaitSteps = 1000;
constexpr int kWarnEverySteps = 100;

} // namespace

ZRDestructionGuard::ZRDestructionGuard(QObject *owner)
    : m_state(std::make_shared<State>())
{
    if (!owner) {
        m_state->ownerDestroyed = true;
        return;
    }
    std::shared_ptr<State> state = m_state;
    // The direct connection runs the wait on the destroying thread itself; a queued one would let
    // the destruction go on.
    m_connection = QObject::connect(
        owner, &QObject::destroyed, owner, [state] { onOwnerDestroyed(*state); }, Qt::DirectConnection);
}

ZRDestructionGuard::~ZRDestructionGuard()
{
    release();
}

bool ZRDestructionGuard::tryEnter()
{
    if (m_state->ownerDestroyed)
        return false;
    m_state->taskEntered = true;
    m_state->state = kRunning;
    // Catches an owner that died between the first check and kRunning; it may already be waiting,
    // hence the release.
    if (m_state->ownerDestroyed) {
        release();
        return false;
    }
    return true;
}

void ZRDestructionGuard::release()
{
    if (m_state->state == kReleased)
        return;
    QObject::disconnect(m_connection);
    m_state->state = kReleasing;
    m_state->state = kReleased;
}

void ZRDestructionGuard::onOwnerDestroyed(State &s)
{
    s.ownerDestroyed = true;
    if (!s.taskEntered) {
        s.state = kReleased;
        return;
    }
    // Only a task that is running is waited for: one that has not yet marked
    // itself running will see ownerDestroyed and skip, one that has released
    // needs nothing.
    int expected = kRunning;
    if (!s.state.compare_exchange_strong(expected, kOwnerWaiting))
        return;
    for (int step = 1; step <= kWaitSteps && s.state == kOwnerWaiting; ++step) {
        QThread::msleep(kWaitStepMs);
        if (step % kWarnEverySteps == 0 && s.state == kOwnerWaiting)
            ZRLOG_WARN(Core, "onOwnerDestroyed waiting for task unlock, waited {} ms", step * kWaitStepMs);
    }
}
