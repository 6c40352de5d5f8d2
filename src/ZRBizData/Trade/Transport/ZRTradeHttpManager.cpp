#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"

#include "ZRBizData/Trade/Transport/ZRTradeReply.h"

#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kTradeMinTimeoutMs = 30000;

// The server spoke although the reply failed: a session hook turned its
// "x-retcode" verdict into the failure. Any other retcode decides nothing:
// a reply that then stalls or overflows may follow a write carried out.
bool isSessionVerdict(const ZRHttpResponse &response)
{
    return !response.decryptFailed && response.status >= 200 && response.status < 400
           && ZRAuthPlugin::isSessionVerdict(response);
}

} // namespace

ZRTradeHttpManager::ZRTradeHttpManager(QObject *parent)
    : QObject(parent)
{
}

ZRTradeHttpManager::~ZRTradeHttpManager() = default;

const char *ZRTradeHttpManager::tagText(EnZRTradeEncTag tag)
{
    switch (tag) {
    case EnZRTradeEncTag::Trade:
        return "trade";
    case EnZRTradeEncTag::TradeVerify:
        return "tradeverify";
    case EnZRTradeEncTag::User:
        break;
    }
    return "user";
}

QString ZRTradeHttpManager::nextRequestId()
{
    // A random start keeps the ids of separate runs apart; below 2^62 the
    // counter never reaches the sign bit of a reader's 64-bit integer.
    static std::atomic<uint64_t> next{(QRandomGenerator::system()->generate64() >> 2) + 1};
    return QString::number(next.fetch_add(1, std::memory_order_relaxed));
}

ZRHttpRequest ZRTradeHttpManager::buildRequest(const QString &path, const QJsonObject &params, EnZRTradeEncTag tag,
                                               const QString &baseUrl, int timeoutMs, const QString &requestId)
{
    // The id goes into a header: only a plain number is taken as given.
    static const QRegularExpression kPlainId(QStringLiteral("^[0-9]{1,20}$"));
    const QString id = kPlainId.match(requestId).hasMatch() ? requestId : nextRequestId();
    const QJsonObject envelope{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                               {QStringLiteral("method"), path},
                               {QStringLiteral("params"), params},
                               {QStringLiteral("id"), id}};
    ZRHttpRequest request;
    std::string url = baseUrl.isEmpty() ? ZRServerConfig::instance().tradeBaseUrl() : baseUrl.toStdString();
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')))
        url += '/';
    url += path.toStdString();
    request.url = std::move(url);
    request.method = "POST";
    request.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString();
    request.timeoutMs = timeoutMs;
    request.tag = tagText(tag);
    if (tag == EnZRTradeEncTag::Trade) {
        // An order write is never retried by the network layer. Qt's HTTP
        // stack may still resend one whose connection closed before any
        // answer: it goes with the same id, for the gateway to recognise.
        request.timeoutMs = std::max(timeoutMs, kTradeMinTimeoutMs);
        request.retryCount = 0;
    }
    request.headers["X-request-id"] = id.toStdString();
    return request;
}

void ZRTradeHttpManager::post(const QString &path, const QJsonObject &params, Callback callback, EnZRTradeEncTag tag,
                              const QString &baseUrl, int timeoutMs, const QString &requestId)
{
    const ZRHttpRequest request = buildRequest(path, params, tag, baseUrl, timeoutMs, requestId);
    const QString sentId = QString::fromStdString(request.headers.at("X-request-id"));
    ZRLOG_INFO(Trade, "[TradeHTTP - req] POST {} id={} enc={} body={}", path, sentId, request.tag,
               zr::maskedLogJson(request.body));
    QPointer<ZRTradeHttpManager> self(this);
    ZRNetwork::request(request, [self, path, sentId, callback = std::move(callback)](ZRHttpResponse response) {
        if (self)
            self->handleReply(path, sentId, response, callback);
    });
}

void ZRTradeHttpManager::handleReply(const QString &path, const QString &requestId, const ZRHttpResponse &response,
                                     const Callback &callback)
{
    const auto fail = [&callback] {
        if (callback)
            callback(false, QJsonValue());
    };
    if (!response.ok) {
        // Any failure but these two came after the request left.
        const bool refused = !response.sent || isSessionVerdict(response);
        setError(refused ? Outcome::Refused : Outcome::Unknown, QString::fromStdString(response.error));
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} FAILED err={} result_unknown={} body={}", path, requestId,
                    response.error, !refused, zr::maskedLogJson(response.body));
        fail();
        return;
    }
    const ZRTradeReply reply = zrParseTradeReply(QByteArray::fromStdString(response.body));
    if (reply.parseError) {
        setError(Outcome::Unknown, reply.errorText);
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} {} body={}", path, requestId, reply.errorText,
                    zr::maskedLogJson(response.body));
        fail();
        return;
    }
    if (!reply.ok) {
        // Written before the callback runs, so it can read the reason at once.
        setError(Outcome::Answered, reply.errorText, reply.errorCode, reply.errorTips, reply.tipsType);
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} rpc error: {} body={}", path, requestId,
                    zr::maskedLogJson(QJsonDocument(reply.error).toJson(QJsonDocument::Compact)),
                    zr::maskedLogJson(response.body));
        fail();
        return;
    }
    ZRLOG_INFO(Trade, "[TradeHTTP - rsp] POST {} id={} status={} body={}", path, requestId, response.status,
               zr::maskedLogJson(response.body));
    clearLastError();
    if (callback)
        callback(true, reply.result);
}

void ZRTradeHttpManager::clearLastError()
{
    setError(Outcome::Answered, QString());
}

void ZRTradeHttpManager::setError(Outcome outcome, const QString &text, int code, const QString &tips, int tipsType)
{
    m_lastOutcome = outcome;
    m_lastErrorText = text;
    m_lastErrorCode = code;
    m_lastErrorTips = tips;
    m_lastTipsType = tipsType;
}
