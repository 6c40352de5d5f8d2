// The H5 HTTP proxy of ZRWebViewBridge and the log masking of its bodies.
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Config/ZRPlatformOrigins.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZRProxyTimeoutMs = 15000;
// Used only as the event label in the log line of handleHttpRequest.
constexpr char kZRProxyEvent[] = "http_request_";
// Compared with the end of the decoded path, so a prefix before it still counts as a trade login.
constexpr char kZRTradeLoginPath[] = "/uc/v1/TradeLogin";
// Integers up to 2^53 are exact in a JSON number.
constexpr double kZRExactIntegerLimit = 9007199254740992.0;

QByteArray proxyCompactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A header name or value that would end its line or the text early.
bool breaksHeaderLine(const std::string &text)
{
    // The explicit length 3 keeps the NUL in the search set; built from the plain literal, the
    // string would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// "params"."mode" 1 by default; the trade login's verify mode. A body that is
// not such an object stays as it is.
QString rewriteTradeLoginBody(const QString &body, bool &verifyMode)
{
    // Set before the early returns, so that a body returned unchanged reports false whatever the
    // caller's variable held.
    verifyMode = false;
    QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject())
        return body;
    QJsonObject root = document.object();
    const QJsonValue paramsValue = root.value(QLatin1String("params"));
    if (!paramsValue.isObject())
        return body;
    QJsonObject params = paramsValue.toObject();
    // A mode the page chose is kept. {"params":{}} becomes {"params":{"mode":1}}, and since params
    // is a copy, it has to be put back into root to take effect.
    if (!params.contains(QLatin1String("mode"))) {
        params.insert(QStringLiteral("mode"), 1);
        root.insert(QStringLiteral("params"), params);
    }
    const QJsonValue mode = params.value(QLatin1String("mode"));
    // Read after the default is filled in, so a missing mode counts as verify mode. The text "1"
    // does not, as only a JSON number passes isDouble.
    verifyMode = mode.isDouble() && mode.toDouble() == 1.0;
    return QString::fromUtf8(proxyCompactJson(root));
}

// Takes the first header named X-RETCODE in any letter case. " 12 " gives 12; a value that is no
// decimal int gives 0, the same as no such header, so 0 alone does not tell these cases apart.
int retcodeOf(const ZRHttpResponse &response)
{
    for (const auto &[name, value] : response.headers) {
        if (QString::fromStdString(name).compare(QLatin1String("X-RETCODE"), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int code = QString::fromStdString(value).trimmed().toInt(&ok, 10);
        return ok ? code : 0;
    }
    return 0;
}

// Looks for a non-empty text at result.session2. A body that is not JSON, or lacks a step on the
// way, turns into empty objects and ends as false, so no parse check is needed.
bool issuesUnlockSession(const std::string &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body));
    const QJsonValue session2 = document.object().value(QLatin1String("result")).toObject().value(QLatin1String("session2"));
    return session2.isString() && !session2.toString().isEmpty();
}

bool isKeptLogKey(const QString &key)
{
    return key == QLatin1String("id") || key == QLatin1String("jsonrpc") || key == QLatin1String("method")
        || key == QLatin1String("message");
}

QString maskedLogText(const QString &key, const QString &text)
{
    // Tested before the kept keys, and on any key that contains the word. Eight characters or
    // fewer show nothing, as four of them would give away half or more; "abcdefghij" gives
    // "****ghij".
    if (key.contains(QLatin1String("session"), Qt::CaseInsensitive)) {
        if (text.size() <= 8)
            return QStringLiteral("***");
        // Half a character pair is no character: the tail then shows one less.
        QString tail = text.right(4);
        if (tail.front().isLowSurrogate())
            tail.remove(0, 1);
        return QStringLiteral("****") + tail;
    }
    if (isKeptLogKey(key))
        return text;
    // The length counts UTF-16 units, so a character outside the basic plane adds two.
    return QStringLiteral("***(len=%1)").arg(text.size());
}

// A JSON string literal as the compact writer spells it: UTF-8, control
// characters and unpaired surrogates escaped.
void appendLogString(QByteArray &out, const QString &text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&out](char16_t u) {
        out += "\\u";
        out += kHex[(u >> 12) & 0xF];
        out += kHex[(u >> 8) & 0xF];
        out += kHex[(u >> 4) & 0xF];
        out += kHex[u & 0xF];
    };
    out += '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        // Fast path for plain ASCII, which is one byte in UTF-8 and needs no escape. The quote and
        // the backslash are left to the switch below.
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            out += char(u);
            continue;
        }
        // Each continue here goes on to the next character of the loop; only characters without a
        // short escape reach the code after the switch.
        switch (u) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\b':
            out += "\\b";
            continue;
        case u'\f':
            out += "\\f";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            // A whole pair must be converted in one piece, since its halves have no UTF-8 form of
            // their own. The extra step then skips the low half, which would otherwise be seen as
            // unpaired.
            escape(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // An unpaired half is escaped because toUtf8 would replace it, and the log would no
            // longer show what the text held.
            escape(u);
        } else {
            out += QStringView(text).mid(i, 1).toUtf8();
        }
    }
    out += '"';
}

// Writes the masked copy of a value straight as compact JSON (keys in order),
// without building the copy: the log pays for one parse only.
void appendMaskedValue(QByteArray &out, const QString &key, const QJsonValue &value)
{
    // The key decides how a value is shown, so it travels down with the value through the
    // recursion. The output is appended to one buffer shared by all levels.
    switch (value.type()) {
    case QJsonValue::String:
        appendLogString(out, maskedLogText(key, value.toString()));
        break;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out += '{';
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it != object.constBegin())
                out += ',';
            appendLogString(out, it.key());
            out += ':';
            // Each member is judged by its own key, not by that of the object around it: an "id"
            // deep inside a body is treated like one at the top.
            appendMaskedValue(out, it.key(), it.value());
        }
        out += '}';
        break;
    }
    case QJsonValue::Array: {
        // Elements have no key of their own. They inherit the array's only where
        // zr::isMaskedLogKey picks it; otherwise they get an empty key, and their texts come out
        // as "***(len=N)".
        const QJsonArray array = value.toArray();
        out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += ',';
            // The elements of an id list are ids too.
            appendMaskedValue(out, zr::isMaskedLogKey(key.toStdString()) ? key : QString(), array.at(i));
        }
        out += ']';
        break;
    }
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // toInteger falls back to 0 for a number that is no exact integer, so the comparison sends
        // 1.5 to the shortest floating form while 5 is written as plain digits.
        const qint64 integer = value.toInteger();
        const QByteArray text = double(integer) == number
                                    ? QByteArray::number(integer)
                                    : QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        // The masked form is no longer a number, so it is written as a quoted string to keep the
        // line valid JSON.
        if (zr::isMaskedLogKey(key.toStdString()))
            appendLogString(out, QString::fromStdString(zr::maskSecret(text.toStdString())));
        else
            out += text;
        break;
    }
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    }
}

} // namespace

QString ZRWebViewBridge::jsonValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The range is checked before the cast, because converting a double outside qint64 is
        // undefined. 5.0 gives "5", whereas 1e20 fails the limit and gives "1e+20" from the
        // general format below.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= kZRExactIntegerLimit)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(proxyCompactJson(value.toObject()));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString ZRWebViewBridge::maskBodyForLog(const QString &body)
{
    // Only a top-level object is shown masked. An array counts as non-JSON here, so "[1]" is
    // logged as "<non-json len=3>".
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject())
        return QStringLiteral("<non-json len=%1>").arg(body.size());
    QByteArray masked;
    masked.reserve(body.size());
    // The root has no name, hence the empty key; its members bring their own.
    appendMaskedValue(masked, QString(), document.object());
    return QString::fromUtf8(masked);
}

ZRH5ProxyRequest ZRWebViewBridge::buildHttpRequest(const QJsonObject &params,
                                                   const std::function<Headers()> &sessionHeaders,
                                                   const QList<QUrl> &allowedOrigins)
{
    ZRH5ProxyRequest out;
    out.pageMethod = params.value(QLatin1String("method")).toString();
    out.url = params.value(QLatin1String("url")).toString();
    if (out.url.isEmpty()) {
        out.refusal = QStringLiteral("empty url");
        return out;
    }

    QUrl url(out.url, QUrl::TolerantMode);
    const QJsonObject queryMap = params.value(QLatin1String("queryMap")).toObject();
    if (!queryMap.isEmpty()) {
        // Appended after the address's own items, keys in order; a repeated name stays twice.
        QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
        for (auto it = queryMap.constBegin(); it != queryMap.constEnd(); ++it) {
            if (!query.isEmpty())
                query += '&';
            // Encoding name and value separately turns a "&" or "=" inside them into %26 or %3D,
            // so that neither can start another item.
            query += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(jsonValueText(it.value()));
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    const QString scheme = url.scheme().toLower();
    // The check runs on the parsed address with its query in place, so relative addresses and
    // schemes other than http and https end here.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        out.refusal = QStringLiteral("invalid url");
        return out;
    }
    // From here on the normalised address is used: the same text is sent and later returned to the
    // page as "url".
    out.url = url.toString(QUrl::FullyEncoded);
    // An empty list of origins allows nothing, as any_of over no elements is false.
    const bool allowed = std::any_of(allowedOrigins.cbegin(), allowedOrigins.cend(), [&url](const QUrl &origin) {
        return ZRUrlPolicy::isSameOrigin(url, origin);
    });
    if (!allowed) {
        out.refusal = QStringLiteral("url not allowed");
        return out;
    }

    ZRHttpRequest &http = out.http;
    const QString method = out.pageMethod.toUpper();
    // The two OSS names are the page's own verbs and are translated for the wire; pageMethod keeps
    // the original spelling for the answer. Other methods pass through in upper case.
    if (method == QLatin1String("OSS_GET_FILE"))
        http.method = "GET";
    else if (method == QLatin1String("OSS_UPLOAD_FILE"))
        http.method = "POST";
    else
        http.method = method.toStdString();
    http.url = out.url.toStdString();
    http.timeoutMs = kZRProxyTimeoutMs;
    // Only a GET is repeated, OSS_GET_FILE included since its method is already translated.
    // Sending another method twice could carry out its effect twice.
    http.retryCount = http.method == "GET" ? 1 : 0;

    // A body given as an object or array becomes compact JSON, a text is taken as it is, and a
    // missing one gives an empty body.
    const QString body = jsonValueText(params.value(QLatin1String("body")));
    // Must be known before the next line, which rewrites only trade login bodies. The path is
    // decoded first, so an escaped letter in it does not hide the login.
    out.tradeLogin = url.path(QUrl::FullyDecoded).endsWith(QLatin1String(kZRTradeLoginPath));
    http.body = (out.tradeLogin ? rewriteTradeLoginBody(body, out.verifyMode) : body).toStdString();

    const QString encTag = params.value(QLatin1String("encTag")).toString();
    if (encTag == QLatin1String("trade/enc"))
        http.tag = "trade";
    else if (encTag == QLatin1String("tradeverify/enc"))
        http.tag = "tradeverify";
    // "user/enc" is hooked as well but leaves the tag at its default. Any other encTag, an empty
    // one included, makes a plain request.
    out.hooked = encTag == QLatin1String("user/enc") || encTag == QLatin1String("trade/enc")
        || encTag == QLatin1String("tradeverify/enc");

    // Hooked requests start without these headers. They go in before the page's own, so a page
    // header of the same spelling replaces the session's value in the loop below.
    if (!out.hooked && sessionHeaders)
        http.headers = sessionHeaders();
    const QJsonObject headerMap = params.value(QLatin1String("headerMap")).toObject();
    for (auto it = headerMap.constBegin(); it != headerMap.constEnd(); ++it)
        http.headers[it.key().toStdString()] = jsonValueText(it.value()).toStdString();
    // Runs over the merged set, so session headers are held to the same rule as those of the page.
    // One bad entry refuses the whole request.
    for (const auto &[name, value] : http.headers) {
        if (name.empty() || breaksHeaderLine(name) || breaksHeaderLine(value)) {
            out.refusal = QStringLiteral("invalid header");
            return out;
        }
    }
    return out;
}

// Every path returns true; the outcome reaches the page through the callback only. A refusal is
// answered before this returns and does not call result.
bool ZRWebViewBridge::handleHttpRequest(const QJsonObject &params, const ZRBridgeCallbackPtr &callback,
                                        ProxyResult result, TradeSessionReplaced tradeSessionReplaced)
{
    const QString pageMethod = params.value(QLatin1String("method")).toString();
    const QString pageUrl = params.value(QLatin1String("url")).toString();
    ZRLOG_INFO(Web, "[h5-call] handleHttpRequest event={} method={} url={}", kZRProxyEvent, pageMethod, pageUrl);
    if (!callback) {
        ZRLOG_WARN(Web, "handleHttpRequest: callback null, drop (method={} url={})", pageMethod, pageUrl);
        return true;
    }
    // Passed as a function so that the login service is asked only if buildHttpRequest gets as far
    // as a plain request. Without a service the headers stay empty.
    const auto sessionHeaders = [] {
        Headers headers;
        if (const std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>())
            login->authHeaders(headers);
        return headers;
    };
    const ZRH5ProxyRequest request = buildHttpRequest(params, sessionHeaders, ZRPlatformOrigins::current());
    if (!request.refusal.isEmpty()) {
        if (pageUrl.isEmpty())
            ZRLOG_WARN(Web, "handleHttpRequest: empty url, drop (method={})", pageMethod);
        else
            ZRLOG_WARN(Web, "handleHttpRequest: {}, nothing sent (method={} url={})", request.refusal, pageMethod,
                       ZRUrlPolicy::schemeAndHost(pageUrl.toStdString()));
        // This reply carries an empty "data" object, unlike the reply to a failed request further
        // down, which has none.
        respondError(callback, -1, request.refusal);
        return true;
    }
    if (request.tradeLogin)
        ZRLOG_INFO(Web, "[h5-session] TradeLogin req encTag={} verifyMode={} body={}",
                   params.value(QLatin1String("encTag")).toString(), request.verifyMode,
                   maskBodyForLog(QString::fromStdString(request.http.body)));

    // Everything the answer needs is captured by value, because params and request belong to this
    // call and the response may arrive after it has returned.
    auto onResponse = [callback, pageMethod = request.pageMethod, url = request.url, result = std::move(result),
                       tradeLogin = request.tradeLogin, verifyMode = request.verifyMode,
                       tradeSessionReplaced = std::move(tradeSessionReplaced)](const ZRHttpResponse &response) {
        // Comes first because nothing below may run once the engine is down: neither result nor
        // the callback is called then.
        if (!ZRWebViewManager::instance().isInitialized()) {
            ZRLOG_WARN(Web, "http response dropped: CEF not initialized, method={} url={}", pageMethod, url);
            return;
        }
        const int retcode = retcodeOf(response);
        // "code" here is the HTTP status and "retcode" the value of the X-RETCODE header, both
        // separate from the envelope's own code.
        const QJsonObject data{{QStringLiteral("method"), pageMethod},
                               {QStringLiteral("url"), url},
                               {QStringLiteral("code"), response.status},
                               {QStringLiteral("retcode"), retcode},
                               {QStringLiteral("message"), QString::fromStdString(response.error)},
                               {QStringLiteral("body"), QString::fromStdString(response.body)}};
        if (tradeLogin) {
            ZRLOG_INFO(Web, "[h5-session] TradeLogin rsp ok={} status={} retcode={} body={}", response.ok,
                       response.status, retcode, maskBodyForLog(QString::fromStdString(response.body)));
            // All conditions are needed: a login in verify mode leaves the client's session alone,
            // and an ok response without result.session2 issued nothing. The body is parsed last,
            // only when the cheaper tests have passed.
            if (!verifyMode && response.ok && tradeSessionReplaced && issuesUnlockSession(response.body)) {
                ZRLOG_WARN(Web, "[h5-session] TradeLogin issued an unlock session, native trade session replaced");
                tradeSessionReplaced();
            }
        }
        const QString error = QString::fromStdString(response.error);
        QByteArray envelope;
        // Both outcomes are answered through callback->success, so the page tells them apart by
        // the envelope's code. On failure the collected data is not sent, only -1 and the error
        // text.
        if (response.ok) {
            envelope = ZRWebViewBridge::envelope(0, QStringLiteral("success"), data);
        } else {
            ZRLOG_WARN(Web, "http request failed: method={} url={} code={} err={}", pageMethod, url,
                       response.status, response.error);
            envelope = proxyCompactJson({{QStringLiteral("code"), -1}, {QStringLiteral("desc"), error}});
        }
        // The host learns the outcome before the page gets its answer, and after any
        // tradeSessionReplaced call.
        if (result)
            result(response.ok, response.status, error);
        callback->success(envelope);
    };
    // The choice follows the headers made earlier: a hooked request was built without the session
    // headers, a raw one already has them. Swapping the two calls would break that match.
    if (request.hooked)
        ZRNetwork::request(request.http, std::move(onResponse));
    else
        ZRNetwork::requestRaw(request.http, std::move(onResponse));
    return true;
}
