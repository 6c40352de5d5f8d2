/*
 * Brackets one function run on a pool thread with the guard's tryEnter and release.
 */
#include "ZRCore/Post/_CZRRunnable.h"

_CZRRunnable::_CZRRunnable(const QPointer<QObject> &context, std::function<void()> task)
    : m_task(std::move(task))
    , m_guard(context.data())
{
    setAutoDelete(true);
}

void _CZRRunnable::run()
{
    if (!m_guard.tryEnter())
        return;
    m_task();
    m_guard.release();
}
