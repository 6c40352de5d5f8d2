#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QCborValue>
#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kTradeMinTimeoutMs = 30000;

// Credentials a body may carry ("ticket" of the trade login request,
// "session2" of its reply) as "****" and their last four characters.
std::string maskedBody(const std::string &body)
{
    static const QRegularExpression credential(QStringLiteral(R"re("(ticket|session2)"\s*:\s*"((?:[^"\\]|\\.)*)")re"));
    QString text = QString::fromStdString(body);
    QString out;
    qsizetype from = 0;
    for (auto it = credential.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart(2) - from);
        out += QString::fromStdString(zr::maskSecret(m.captured(2).toStdString()));
        from = m.capturedEnd(2);
    }
    if (from == 0)
        return body;
    out += QStringView(text).mid(from);
    return out.toStdString();
}

// The integer value of a JSON number without fraction inside int32; 0 otherwise.
int intOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        const qint64 n = cbor.toInteger();
        return n >= INT32_MIN && n <= INT32_MAX ? int(n) : 0;
    }
    const double d = value.toDouble();
    return d == double(int(d)) && d >= INT32_MIN && d <= INT32_MAX ? int(d) : 0;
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

ZRHttpRequest ZRTradeHttpManager::buildRequest(const QString &path, const QJsonObject &params, EnZRTradeEncTag tag,
                                               const QString &baseUrl, int timeoutMs)
{
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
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
        // An order write is never sent twice by the network layer.
        request.timeoutMs = std::max(timeoutMs, kTradeMinTimeoutMs);
        request.retryCount = 0;
    }
    request.headers["X-request-id"] = id.toStdString();
    return request;
}

void ZRTradeHttpManager::post(const QString &path, const QJsonObject &params, Callback callback, EnZRTradeEncTag tag,
                              const QString &baseUrl, int timeoutMs)
{
    const ZRHttpRequest request = buildRequest(path, params, tag, baseUrl, timeoutMs);
    const QString requestId = QString::fromStdString(request.headers.at("X-request-id"));
    ZRLOG_INFO(Trade, "[TradeHTTP - req] POST {} id={} enc={} body={}", path, requestId, request.tag,
               maskedBody(request.body));
    QPointer<ZRTradeHttpManager> self(this);
    ZRNetwork::request(request, [self, path, requestId, callback = std::move(callback)](ZRHttpResponse response) {
        if (self)
            self->handleReply(path, requestId, response, callback);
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
        setError(QString::fromStdString(response.error));
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} FAILED err={} body={}", path, requestId, response.error,
                    maskedBody(response.body));
        fail();
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(response.body), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(QStringLiteral("JSON parse error: %1").arg(parseError.errorString()));
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} JSON parse error: {} body={}", path, requestId,
                    parseError.errorString(), maskedBody(response.body));
        fail();
        return;
    }
    const QJsonObject top = doc.object();
    const QJsonValue result = top.value(QLatin1StringView("result"));
    const QJsonValue error = top.value(QLatin1StringView("error"));
    if (result.isUndefined() || (error.isObject() && !error.toObject().isEmpty())) {
        const QJsonObject e = error.toObject();
        const QJsonObject data = e.value(QLatin1StringView("data")).toObject();
        const int code = intOf(e.value(QLatin1StringView("code")));
        const QJsonValue tips = data.value(QLatin1StringView("tips"));
        setError(QStringLiteral("code=%1 %2").arg(code).arg(e.value(QLatin1StringView("message")).toString()), code,
                 tips.isString() ? tips.toString() : QString(), intOf(data.value(QLatin1StringView("tipsType"))));
        ZRLOG_ERROR(Trade, "[TradeHTTP - err] POST {} id={} rpc error: {} body={}", path, requestId,
                    QJsonDocument(e).toJson(QJsonDocument::Compact), maskedBody(response.body));
        fail();
        return;
    }
    ZRLOG_INFO(Trade, "[TradeHTTP - rsp] POST {} id={} status={} body={}", path, requestId, response.status,
               maskedBody(response.body));
    clearLastError();
    if (callback)
        callback(true, result);
}

void ZRTradeHttpManager::clearLastError()
{
    setError(QString());
}

void ZRTradeHttpManager::setError(const QString &text, int code, const QString &tips, int tipsType)
{
    m_lastErrorText = text;
    m_lastErrorCode = code;
    m_lastErrorTips = tips;
    m_lastTipsType = tipsType;
}
