#pragma once

#include <QThreadPool>

#include <future>
#include <memory>

// Runs work on a free thread of the global pool and returns the future of its
// result; an invalid future where no thread is free (queued behind other work
// its result would come later than the caller making it itself). The work
// must own all it uses: the caller may drop the future before it is done.
template<typename Work>
auto zrRunOnFreePoolThread(Work work) -> std::future<decltype(work())>
{
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    if (!QThreadPool::globalInstance()->tryStart([task] { (*task)(); }))
        return {};
    return result;
}
