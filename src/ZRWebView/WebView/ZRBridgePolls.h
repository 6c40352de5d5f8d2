#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QList>

#include <memory>

class QWebEngineUrlRequestJob;

// The answers of one persistent query on the bridge address, where each
// request of the page takes one reply: the page asks again after each reply
// (a poll) and gets every answer waiting, as a JSON array of reply texts
// (kBatchContentType), or waits for the next. A failure or a drop ends the
// query: the waiting poll fails (a drop tells the page nothing). Answers the
// page does not come for are kept up to a bound; past it the oldest go. A
// waiting poll the engine gives up (its frame went) gives the query up.
// Main thread.
class ZRWEBVIEW_EXPORT ZRBridgePolls : public std::enable_shared_from_this<ZRBridgePolls>
{
public:
    static constexpr char kBatchContentType[] = "application/x-zrbridge-batch";
    static constexpr int kMaxWaitingAnswers = 256;

    // The answer channel of the query, whose first poll is the job.
    static std::pair<ZRBridgeCallbackPtr, std::shared_ptr<ZRBridgePolls>> open(QWebEngineUrlRequestJob *job);

    void poll(QWebEngineUrlRequestJob *job);
    bool hasEnded() const { return m_ended; }

private:
    void wait(QWebEngineUrlRequestJob *job);
    void take(ZRBridgeCallback::Outcome outcome, const QByteArray &body);
    void flush();

    std::weak_ptr<ZRBridgeCallback> m_callback;
    QWebEngineUrlRequestJob *m_job = nullptr; // the poll waiting, until answered or gone
    QList<QByteArray> m_answers;
    QByteArray m_failure; // the failure body, once failed
    bool m_ended = false;
    bool m_dropped = false;
};
