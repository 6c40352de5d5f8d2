#pragma once

#include "ZRBizData/Trade/Transport/EnZRTradeEncTag.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

struct ZRHttpRequest;
struct ZRHttpResponse;

// The one channel of the trade data service to the trade gateway (and, for the
// trade login, the user centre): wraps the parameters in a JSON-RPC 2.0
// envelope whose "id" (also "X-request-id") is the next client request id,
// posts it through ZRNetwork::request, whose session hooks sign, encrypt and
// decrypt, and answers each post once with the reply's "result". The network
// layer's retries send the same request, id included.
// Keeps the last error of the most recent reply, whatever request it belonged
// to. Main thread only; destroying it drops the answers of requests in flight.
class ZRBIZDATA_EXPORT ZRTradeHttpManager : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, const QJsonValue &result)>;

    explicit ZRTradeHttpManager(QObject *parent = nullptr);
    ~ZRTradeHttpManager() override;

    // Sends one request to `baseUrl` (empty: the current trade base URL) joined
    // with `path`; returns at once. The callback runs later on the main thread,
    // at most once: (true, "result") or (false, null) with the last error set.
    // `requestId`: the id a resent write keeps (decimal digits); anything
    // else, empty included, takes the next one.
    void post(const QString &path, const QJsonObject &params, Callback callback,
              EnZRTradeEncTag tag = EnZRTradeEncTag::User, const QString &baseUrl = QString(),
              int timeoutMs = 10000, const QString &requestId = QString());

    void clearLastError();

    // "code=%1 %2" for a gateway error, "JSON parse error: %1" for an
    // unreadable reply, the network text otherwise; empty after a success.
    const QString &lastErrorText() const { return m_lastErrorText; }
    int lastErrorCode() const { return m_lastErrorCode; }
    const QString &lastErrorTips() const { return m_lastErrorTips; }
    int lastTipsType() const { return m_lastTipsType; }
    // How the most recent reply ended.
    enum class Outcome {
        Answered, // the gateway's own answer was read: its result or its error
        Refused,  // nothing was carried out: refused before sending, or by the session's "x-retcode" verdict
        Unknown,  // the request left, but no answer could be read (transport failure, a reply that does
                  // not open or parse): a write may have been carried out
    };
    Outcome lastOutcome() const { return m_lastOutcome; }

    // The request post() would send, for its caller's inspection (tests, tools).
    static ZRHttpRequest buildRequest(const QString &path, const QJsonObject &params, EnZRTradeEncTag tag,
                                      const QString &baseUrl, int timeoutMs, const QString &requestId = QString());
    static const char *tagText(EnZRTradeEncTag tag);
    // Decimal digits of a counter that starts at random in each process: no
    // two requests of the installation share one, however close in time.
    static QString nextRequestId();

private:
    void handleReply(const QString &path, const QString &requestId, const ZRHttpResponse &response,
                     const Callback &callback);
    void setError(Outcome outcome, const QString &text, int code = 0, const QString &tips = QString(),
                  int tipsType = 0);

    QString m_lastErrorText;
    Outcome m_lastOutcome = Outcome::Answered;
    int m_lastErrorCode = 0;
    QString m_lastErrorTips;
    int m_lastTipsType = 0;
};
