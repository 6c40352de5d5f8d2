#include "ZRCore/Network/ZRNetwork.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetworkImpl.h"
#include "ZRCore/Post/ZRPost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

bool onNetworkThread()
{
    return QThread::currentThread() == ZRNetworkImpl::instance().networkThread();
}

// Runs the work on the main thread, the network thread; dropped when the
// application object is gone.
void toNetworkThread(ZRPost::Task work)
{
    ZRPost::toMain(QPointer<QObject>(QCoreApplication::instance()), std::move(work));
}

} // namespace

bool ZRNetwork::init()
{
    ZRNetworkImpl::instance().createManager();
    return true;
}

void ZRNetwork::unInit()
{
    ZRNetworkImpl::instance().shutdown();
}

void ZRNetwork::request(const ZRHttpRequest &request, Callback callback)
{
    auto &impl = ZRNetworkImpl::instance();
    if (!impl.isUp()) {
        ZRNetworkImpl::deliverUnavailable(request, callback);
    } else if (onNetworkThread()) {
        impl.requestImpl(request, std::move(callback));
    } else {
        toNetworkThread([request, callback = std::move(callback)]() mutable {
            ZRNetworkImpl::instance().requestImpl(std::move(request), std::move(callback));
        });
    }
}

void ZRNetwork::requestRaw(const ZRHttpRequest &request, Callback callback)
{
    auto &impl = ZRNetworkImpl::instance();
    if (!impl.isUp()) {
        ZRNetworkImpl::deliverUnavailable(request, callback);
    } else if (onNetworkThread()) {
        impl.requestRawImpl(request, std::move(callback));
    } else {
        toNetworkThread([request, callback = std::move(callback)]() mutable {
            ZRNetworkImpl::instance().requestRawImpl(std::move(request), std::move(callback));
        });
    }
}

ZRHttpResponse ZRNetwork::requestSync(const ZRHttpRequest &request, int32_t waitMs)
{
    // The answer comes on the network thread; the waiting thread alone reads it,
    // and only while its loop exists is the loop told to stop.
    struct Wait
    {
        std::mutex mutex;
        bool done = false;
        ZRHttpResponse response;
        QEventLoop *loop = nullptr;
    };
    auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    {
        std::lock_guard lock(wait->mutex);
        wait->loop = &loop;
    }
    ZRHttpRequest copy = request;
    copy.retryCount = 0;
    ZRNetwork::request(copy, [wait](ZRHttpResponse response) {
        std::lock_guard lock(wait->mutex);
        if (!wait->loop)
            return;
        wait->response = std::move(response);
        wait->done = true;
        QMetaObject::invokeMethod(wait->loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    bool done;
    {
        std::lock_guard lock(wait->mutex);
        done = wait->done;
    }
    if (!done) {
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::lock_guard lock(wait->mutex);
    wait->loop = nullptr;
    if (wait->done)
        return std::move(wait->response);
    ZRHttpResponse timedOut;
    timedOut.error = kZRHttpTimeoutError;
    return timedOut;
}

void ZRNetwork::requestDownload(const ZRHttpDownloadRequest &request, Progress progress, DownloadDone done)
{
    auto &impl = ZRNetworkImpl::instance();
    if (!impl.isUp()) {
        ZRLOG_WARN(Network, "[network] download dropped: network not available");
        if (done) {
            ZRHttpResponse response;
            response.error = "network not available";
            done(response, std::string());
        }
    } else if (onNetworkThread()) {
        impl.requestDownloadImpl(request, std::move(progress), std::move(done));
    } else {
        toNetworkThread([request, progress = std::move(progress), done = std::move(done)]() mutable {
            ZRNetworkImpl::instance().requestDownloadImpl(request, std::move(progress), std::move(done));
        });
    }
}

void ZRNetwork::requestUpload(const ZRHttpUploadRequest &request, Callback callback)
{
    auto &impl = ZRNetworkImpl::instance();
    if (!impl.isUp() || onNetworkThread()) {
        impl.requestUploadImpl(request, std::move(callback));
    } else {
        toNetworkThread([request, callback = std::move(callback)]() mutable {
            ZRNetworkImpl::instance().requestUploadImpl(request, std::move(callback));
        });
    }
}

void ZRNetwork::cancelDownload()
{
    auto &impl = ZRNetworkImpl::instance();
    if (!impl.isUp())
        return;
    if (onNetworkThread())
        impl.cancelDownloadImpl();
    else
        toNetworkThread([] { ZRNetworkImpl::instance().cancelDownloadImpl(); });
}

void ZRNetwork::installPreHook(const std::string &name, ZRHttpPreHook hook)
{
    ZRNetworkImpl::instance().installPreHook(name, std::move(hook));
}

void ZRNetwork::installPostHook(const std::string &name, ZRHttpPostHook hook)
{
    ZRNetworkImpl::instance().installPostHook(name, std::move(hook));
}

void ZRNetwork::removeHook(const std::string &name)
{
    ZRNetworkImpl::instance().removeHook(name);
}
