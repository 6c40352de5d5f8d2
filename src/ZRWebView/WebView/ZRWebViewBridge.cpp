/*
 * Turns the JSON that crosses between a page and the client into requests, replies and event
 * scripts, and compares page origins. The functions share no state and work from their arguments
 * alone. respondSuccess and respondError only fill in arguments for respond, which wraps them with
 * envelope and hands the bytes to the callback. respondUnknownAction goes around that path because
 * its reply has no "data". A request given as text is parsed and passed on to the overload that
 * takes an object.
 */
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

QByteArray bridgeCompactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The port to assume where an address names none. Any other scheme gets -1, which is also what
// QUrl::port gives for a missing port.
int bridgeDefaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

} // namespace

QByteArray ZRWebViewBridge::envelope(int code, const QString &desc, const QJsonObject &data)
{
    return bridgeCompactJson({{QStringLiteral("code"), code}, {QStringLiteral("desc"), desc}, {QStringLiteral("data"), data}});
}

void ZRWebViewBridge::respond(const ZRBridgeCallbackPtr &callback, int code, const QString &desc, const QJsonObject &data)
{
    if (!callback) {
        ZRLOG_WARN(Web, "respond: callback null, drop code={} desc={}", code, desc);
        return;
    }
    callback->success(envelope(code, desc, data));
}

void ZRWebViewBridge::respondError(const ZRBridgeCallbackPtr &callback, int code, const QString &desc)
{
    respond(callback, code, desc, QJsonObject());
}

void ZRWebViewBridge::respondSuccess(const ZRBridgeCallbackPtr &callback, const QJsonObject &data)
{
    respond(callback, 0, QStringLiteral("success"), data);
}

void ZRWebViewBridge::respondUnknownAction(const ZRBridgeCallbackPtr &callback, const QString &action)
{
    const QString desc = QStringLiteral("unknown action: %1").arg(action);
    if (!callback) {
        ZRLOG_WARN(Web, "respond: callback null, drop code={} desc={}", -3, desc);
        return;
    }
    callback->success(bridgeCompactJson({{QStringLiteral("code"), -3}, {QStringLiteral("desc"), desc}}));
}

ZRBridgeRequest ZRWebViewBridge::readRequest(const QString &text)
{
    // Broken JSON, empty text and a top-level array such as "[1]" all fail isObject and yield a
    // default request, on which this function sets nothing.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? readRequest(document.object()) : ZRBridgeRequest();
}

ZRBridgeRequest ZRWebViewBridge::readRequest(const QJsonObject &object)
{
    ZRBridgeRequest request;
    // Valid says only that there was a JSON object: with "data" or "actionEvent" missing or of
    // another type, the lookups fall through to an empty action.
    request.valid = true;
    const QJsonObject data = object.value(QLatin1String("data")).toObject();
    request.action = data.value(QLatin1String("actionEvent")).toString();
    const QJsonValue params = data.value(QLatin1String("paramsJsonValue"));
    switch (params.type()) {
    case QJsonValue::Object:
        request.params = params.toObject();
        break;
    // Parameters may also arrive as JSON inside a string: "{\"a\":1}" is unpacked to an object,
    // while "[1]" or "abc" leaves params untouched and records the issue.
    case QJsonValue::String: {
        const QJsonDocument inner = QJsonDocument::fromJson(params.toString().toUtf8());
        if (inner.isObject())
            request.params = inner.object();
        else
            request.paramsIssue = ZRBridgeRequest::ParamsIssue::NotJsonObject;
        break;
    }
    case QJsonValue::Null:
        break;
    // A missing "paramsJsonValue" reads as Undefined and lands here, unlike an explicit null,
    // which counts as no parameters. Numbers, bools and arrays land here too, with the type kept
    // as a number.
    default:
        request.paramsIssue = ZRBridgeRequest::ParamsIssue::UnexpectedType;
        request.paramsType = int(params.type());
        break;
    }
    return request;
}

QString ZRWebViewBridge::buildEventScript(const QString &event, const QJsonObject &data)
{
    QString name;
    name.reserve(event.size());
    for (const QChar c : event) {
        switch (c.unicode()) {
        // Without this, a backslash at the end of the name would escape the closing quote; it's
        // becomes it\'s by the next case.
        case u'\\':
            name += QLatin1String("\\\\");
            break;
        case u'\'':
            name += QLatin1String("\\'");
            break;
        case u'\n':
            name += QLatin1String("\\n");
            break;
        case u'\r':
            name += QLatin1String("\\r");
            break;
        case 0x2028: // line and paragraph separators end a line in older script grammars
            name += QLatin1String("\\u2028");
            break;
        case 0x2029:
            name += QLatin1String("\\u2029");
            break;
        default:
            name += c;
            break;
        }
    }
    // The guard makes the script do nothing in a page that has no bridge object.
    return QLatin1String("if(window.__zrClientBridge){window.__zrClientBridge.onEvent('") + name
        + QLatin1String("', ") + QString::fromUtf8(bridgeCompactJson(data)) + QLatin1String(");}");
}

bool ZRWebViewBridge::isSameOrigin(const QUrl &origin, const QUrl &base)
{
    if (!origin.isValid() || !base.isValid() || origin.host().isEmpty())
        return false;
    const QString scheme = origin.scheme().toLower();
    const int defaultPort = bridgeDefaultPort(scheme);
    return scheme == base.scheme().toLower() && origin.host().compare(base.host(), Qt::CaseInsensitive) == 0
        && origin.port(defaultPort) == base.port(defaultPort);
}
