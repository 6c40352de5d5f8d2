/*
 * Forwards the static calls to one shared implementation held in current(). init puts it there and
 * unInit takes it out; in between, calls reach it, and outside that span they do nothing, return
 * an empty value or, for load, answer with a refusal.
 */
#include "ZRCore/Image/ZRImageManager.h"

#include "ZRCore/Image/ZRImageManagerImpl.h"

namespace {

// The running implementation; pool jobs and pending downloads hold further shares.
std::shared_ptr<zr_image::ImageManagerImpl> &current()
{
    static std::shared_ptr<zr_image::ImageManagerImpl> impl;
    return impl;
}

} // namespace

void ZRImageManager::init(const Options &options)
{
    unInit();
    auto impl = std::make_shared<zr_image::ImageManagerImpl>();
    impl->init(options);
    // Published only once its init has finished, so current() does not expose a half-built
    // implementation.
    current() = std::move(impl);
}

void ZRImageManager::unInit()
{
    // The move empties current() first, so calls made while shutdown runs already find no
    // implementation.
    const std::shared_ptr<zr_image::ImageManagerImpl> impl = std::move(current());
    if (impl)
        impl->shutdown();
}

bool ZRImageManager::isInitialized()
{
    return current() && current()->isInitialized();
}

void ZRImageManager::installBackend(std::unique_ptr<IZRImageBackend> backend)
{
    if (current())
        current()->installBackend(std::move(backend));
}

void ZRImageManager::load(QObject *context, const ZRImageRequest &request, Callback callback)
{
    // A local share, because the callback may run inside load and call unInit, which empties
    // current().
    const std::shared_ptr<zr_image::ImageManagerImpl> impl = current();
    if (impl)
        impl->load(context, request, std::move(callback));
    else
        zr_image::ImageManagerImpl::refuse(context, callback, zr_image::ImageManagerImpl::kNotInitialized);
}

void ZRImageManager::prefetch(const ZRImageRequest &request)
{
    // With neither context nor callback the load runs through the same steps, but its answer is
    // dropped at the end.
    if (const auto impl = current())
        impl->load(nullptr, request, {});
}

bool ZRImageManager::peekMemory(const ZRImageRequest &request, ZRImageHandle *out)
{
    return current() && current()->peekMemory(request, out);
}

void ZRImageManager::clearAll()
{
    if (current())
        current()->clearAll();
}

void ZRImageManager::clearDisk()
{
    if (current())
        current()->clearDisk();
}

void ZRImageManager::clearMemory()
{
    if (current())
        current()->clearMemory();
}

ZRImageStats ZRImageManager::stats()
{
    return current() ? current()->stats() : ZRImageStats{};
}
