#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QWebEngineUrlRequestJob;

class ZRBridgeCallback;
using ZRBridgeCallbackPtr = std::shared_ptr<ZRBridgeCallback>;

// The answer channel of one bridge query: the page's pending request. The
// first of success, failure and drop settles it; every later call, and any
// call after the page gave the query up (its cancel, a navigation, the page
// closing), changes nothing. Callable from any thread: the answer itself is
// written on the main thread.
class ZRWEBVIEW_EXPORT ZRBridgeCallback : public std::enable_shared_from_this<ZRBridgeCallback>
{
public:
    // How the page is answered.
    enum class Outcome {
        Success, // the body is the reply text; the page's onSuccess gets it
        Failure, // the body is {"code","desc"}; the page's onFailure gets both
        Dropped, // nothing reaches the page's functions
    };
    // Writes one outcome; runs on the main thread.
    using Sink = std::function<void(Outcome outcome, const QByteArray &body)>;

    // The content type of a failure answer, which tells the page script the two paths apart.
    static constexpr char kFailureContentType[] = "application/x-zrbridge-failure";

    // Answers the request job, unless the engine has dropped it by then. Main thread.
    static ZRBridgeCallbackPtr forJob(QWebEngineUrlRequestJob *job);
    static ZRBridgeCallbackPtr withSink(Sink sink);

    // The reply text, UTF-8.
    void success(const QByteArray &text);
    void failure(int code, const QString &desc);
    // Gives the query up without telling the page.
    void drop();
    bool isSettled() const { return m_settled.load(); }

    explicit ZRBridgeCallback(Sink sink);

private:
    void settle(Outcome outcome, const QByteArray &body);

    Sink m_sink;
    std::atomic<bool> m_settled{false};
};
