#pragma once

#include "ZRCore/Post/ZRDestructionGuard.h"

#include <QObject>
#include <QPointer>
#include <QRunnable>

#include <functional>

// A worker task of the posting service: runs its function unless the context
// died first, guarded against the context's destruction while it runs.
// Deletes itself after running.
class _CZRRunnable final : public QRunnable
{
public:
    _CZRRunnable(const QPointer<QObject> &context, std::function<void()> task);

    void run() override;

private:
    QPointer<QObject> m_context;
    std::function<void()> m_task;
    ZRDestructionGuard m_guard;
};
