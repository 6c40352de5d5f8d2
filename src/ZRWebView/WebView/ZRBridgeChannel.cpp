#include "ZRWebView/WebView/ZRBridgeChannel.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/WebView/ZRBridgeQueries.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include <QPointer>

ZRBridgeChannel::ZRBridgeChannel(ZRWebViewHandler *page)
    : QObject(page)
    , m_page(page)
{
}

QString ZRBridgeChannel::answerText(ZRBridgeCallback::Outcome outcome, const QByteArray &body)
{
    switch (outcome) {
    case ZRBridgeCallback::Outcome::Success:
        return QLatin1Char('S') + QString::fromUtf8(body);
    case ZRBridgeCallback::Outcome::Failure:
        return QLatin1Char('F') + QString::fromUtf8(body);
    case ZRBridgeCallback::Outcome::Dropped:
        break;
    }
    return QStringLiteral("D");
}

QString ZRBridgeChannel::query(const QString &origin, const QString &key, int id, bool persistent,
                               const QJsonValue &request)
{
    const QUrl from(origin);
    return answerDuring(
        [this, &request, &from](const std::function<ZRBridgeCallbackPtr()> &makeCallback) {
            if (request.isObject())
                m_page->onRequest(ZRWebViewBridge::readRequest(request.toObject()), from, makeCallback());
            else
                m_page->onQuery(request.toString(), from, makeCallback());
        },
        key, id, persistent, from);
}

QString ZRBridgeChannel::part(const QString &origin, const QString &key, int id, bool persistent, int index,
                              int count, const QString &text)
{
    const QUrl from(origin);
    ZRBridgeQueries::Outcome outcome = ZRBridgeQueries::Outcome::Refused;
    QString refusal;
    const QString answer = answerDuring(
        [&](const std::function<ZRBridgeCallbackPtr()> &makeCallback) {
            const ZRBridgeQueries::Part received{key, id, index, count, text.toUtf8(), from};
            outcome = m_page->bridgeQueries().receive(received, makeCallback, &refusal);
        },
        key, id, persistent, from);
    switch (outcome) {
    case ZRBridgeQueries::Outcome::Stored:
        return QStringLiteral("A");
    case ZRBridgeQueries::Outcome::Refused:
        ZRLOG_WARN(Web, "OnQuery: request refused: {}", refusal);
        return answerText(ZRBridgeCallback::Outcome::Failure, ZRBridgeCallback::failureBody(-1, refusal));
    case ZRBridgeQueries::Outcome::Dispatched:
        break;
    }
    return answer;
}

void ZRBridgeChannel::cancel(const QString &key, int id)
{
    m_page->bridgeQueries().cancel(key, id);
}

QString ZRBridgeChannel::answerDuring(const std::function<void(const std::function<ZRBridgeCallbackPtr()> &)> &call,
                                      const QString &key, int id, bool persistent, const QUrl &origin)
{
    const uint64_t serial = ++m_lastCall;
    // A call may run inside another (a command's modal loop): the outer call's answer waits for it.
    const uint64_t outer = std::exchange(m_call, serial);
    const QString outerAnswer = std::exchange(m_callAnswer, QString());
    const QPointer<ZRBridgeChannel> self(this);
    const auto makeCallback = [&]() -> ZRBridgeCallbackPtr {
        const ZRBridgeCallbackPtr callback = ZRBridgeCallback::withSink(
            [self, key, id, serial](ZRBridgeCallback::Outcome outcome, const QByteArray &body) {
                if (!self)
                    return;
                const QString answer = answerText(outcome, body);
                if (self->m_call == serial && self->m_callAnswer.isEmpty()) {
                    self->m_callAnswer = answer;
                    return;
                }
                // Every later answer follows the call's own reply, in order.
                QMetaObject::invokeMethod(self, [self, key, id, answer] {
                    if (self)
                        Q_EMIT self->answered(key, id, answer);
                }, Qt::QueuedConnection);
            },
            persistent);
        if (persistent)
            m_page->bridgeQueries().remember(key, id, origin, callback);
        return callback;
    };
    call(makeCallback);
    m_call = outer;
    return std::exchange(m_callAnswer, outerAnswer);
}
