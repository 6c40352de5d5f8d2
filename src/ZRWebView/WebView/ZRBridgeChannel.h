#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <cstdint>

class ZRWebViewHandler;

// The bridge of a page's main frame, over the engine's web channel: the relay
// script runs in a world of its own, where no page script reaches it, reads
// each query the page's bridge functions hand it and calls this object with
// the origin of its document. Calls from anywhere but the main frame's relay
// never arrive. An answer given while the call runs is its return value;
// later ones (and every further answer of a persistent query) come through
// answered(). An answer is "S" and the reply text, "F" and the failure
// {"code","desc"}, or "D" (given up: the page is told nothing). Main thread.
class ZRWEBVIEW_EXPORT ZRBridgeChannel : public QObject
{
    Q_OBJECT
public:
    // The object's name in the page's web channel.
    static constexpr char kObjectName[] = "zrbridge";
    // A request longer than this (in UTF-16 units) is sent in parts.
    static constexpr int kPartChars = 1 << 20;

    explicit ZRBridgeChannel(ZRWebViewHandler *page);

    // A whole query: the request as the page wrote it (a text) or as the
    // relay read it, when that is exact (an object). The answer, or empty.
    Q_INVOKABLE QString query(const QString &origin, const QString &key, int id, bool persistent,
                              const QJsonValue &request);
    // Part `index` of `count` of a query's request text: "A" for a part kept,
    // the answer (or empty) once the last part completed the request, or a failure.
    Q_INVOKABLE QString part(const QString &origin, const QString &key, int id, bool persistent, int index,
                             int count, const QString &text);
    Q_INVOKABLE void cancel(const QString &key, int id);

    static QString answerText(ZRBridgeCallback::Outcome outcome, const QByteArray &body);

Q_SIGNALS:
    void answered(const QString &key, int id, const QString &answer);

private:
    // Runs a call, keeping the first answer it gives to return it.
    QString answerDuring(const std::function<void(const std::function<ZRBridgeCallbackPtr()> &)> &call,
                         const QString &key, int id, bool persistent, const QUrl &origin);

    ZRWebViewHandler *const m_page;
    uint64_t m_call = 0;      // the call running, 0 between calls
    uint64_t m_lastCall = 0;
    QString m_callAnswer;     // of the call running
};
