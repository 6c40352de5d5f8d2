#pragma once

#include "ZRCore/Post/ZRDestructionGuard.h"

#include <QObject>
#include <QPointer>
#include <QRunnable>

#include <functional>

// A worker task of the posting service: runs its function unless the context
// died first (the guard watches it from the moment of posting), and keeps the
// context's destruction from overtaking it while it runs.
// Deletes itself after running.
class _CZRRunnable final : public QRunnable
{
public:
    _CZRRunnable(const QPointer<QObject> &context, std::function<void()> task);

    void run() override;

private:
    std::function<void()> m_task;
    ZRDestructionGuard m_guard;
};
