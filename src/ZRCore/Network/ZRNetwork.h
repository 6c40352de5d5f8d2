#pragma once

#include "ZRCore/Network/ZRHttpDownloadRequest.h"
#include "ZRCore/Network/ZRHttpHooks.h"
#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "ZRCore/Network/ZRHttpUploadRequest.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <functional>
#include <string>

// The HTTP client of the whole process.
//
// The engine lives on the network thread, the thread that called init (the
// main thread). Sending and cancelling may be called from any thread: the call
// is copied to the main thread. Every callback runs at most once, on the
// network thread; callbacks of requests in flight at unInit never run. While
// the engine is down (before init, after unInit) every request, download and
// upload is answered at once, on the calling thread and before the call
// returns, with "network not available".
//
// Addresses follow ZRUrlPolicy (https/wss anywhere, http/ws only to this
// machine): a request, download or upload to any other address fails without
// being sent, and a redirect to one is not followed. A request, download or
// upload that carries credentials (a non-empty "X-Session", "Cookie",
// "X-device-id", "X-Sign" or "Authorization" header, the identity headers
// included) or went through the hooks follows redirects only within its
// scheme, host and port; one elsewhere fails with "redirect to another origin
// refused". A reply body past
// the request's bound (maxBodyBytes, maxBytes for downloads) fails the call.
//
// Hooks share one namespace of names: installing either kind under a name
// first removes every hook of that name; hooks run in installation order.
// Install and remove them on the network thread only.
class ZRCORE_EXPORT ZRNetwork
{
public:
    using Callback = std::function<void(ZRHttpResponse)>;
    using Progress = std::function<void(int64_t received, int64_t total)>; // total -1 while unknown
    using DownloadDone = std::function<void(const ZRHttpResponse &, const std::string &finalPath)>;

    // Starts the engine on the calling thread, which becomes the network thread. Always true.
    static bool init();
    // Aborts a running download without its callback, clears the hooks and
    // drops every request in flight.
    static void unInit();

    // Pre-hooks, identity headers, a time-out per attempt, retries 500 ms
    // apart, post-hooks, then the callback.
    static void request(const ZRHttpRequest &request, Callback callback);
    // As request, without any hook.
    static void requestRaw(const ZRHttpRequest &request, Callback callback);
    // Sends a copy through request with no retries and waits up to waitMs in a
    // local event loop; "request timeout" when the wait ends first.
    static ZRHttpResponse requestSync(const ZRHttpRequest &request, int32_t waitMs);

    // Streams one file into targetDir, naming it from the reply's
    // Content-Disposition or the request's fileName. One download at a time: a
    // second one is refused with "download busy". done gets an empty path on failure.
    static void requestDownload(const ZRHttpDownloadRequest &request, Progress progress, DownloadDone done);
    // Posts the form fields and the file, streamed, as multipart/form-data. No
    // hooks, no identity headers, no retries.
    static void requestUpload(const ZRHttpUploadRequest &request, Callback callback);
    // Aborts the running download; its done callback reports the failure.
    static void cancelDownload();

    static void installPreHook(const std::string &name, ZRHttpPreHook hook);
    static void installPostHook(const std::string &name, ZRHttpPostHook hook);
    // An absent name changes nothing.
    static void removeHook(const std::string &name);

    ZRNetwork &operator=(const ZRNetwork &) { return *this; }
    ZRNetwork &operator=(ZRNetwork &&) noexcept { return *this; }
};
