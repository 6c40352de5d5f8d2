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
// call after the page gave the query up (its cancel, a new document, the page
// closing), changes nothing. A persistent query takes any number of
// successes, written in the order given, until a failure or a drop ends it;
// nothing given after its end is written. Callable from any thread: the
// answers themselves are written on the main thread (a persistent query's
// always later, never during the call).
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
    // Replies to a request job with the body. Main thread.
    static void replyTo(QWebEngineUrlRequestJob *job, const QByteArray &contentType, const QByteArray &body);
    // The body of a failure answer.
    static QByteArray failureBody(int code, const QString &desc);
    static ZRBridgeCallbackPtr withSink(Sink sink, bool persistent = false);

    // The reply text, UTF-8.
    void success(const QByteArray &text);
    void failure(int code, const QString &desc);
    // Gives the query up without telling the page.
    void drop();
    // Ended: answered once (persistent: failed or dropped).
    bool isSettled() const { return m_settled.load(); }
    bool isPersistent() const { return m_persistent; }

    ZRBridgeCallback(Sink sink, bool persistent);

private:
    void settle(Outcome outcome, const QByteArray &body);
    void write(Outcome outcome, const QByteArray &body);

    Sink m_sink;
    const bool m_persistent;
    std::atomic<bool> m_settled{false};
};
