#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeRequest.h"
#include "ZRWebView/WebView/ZRH5ProxyRequest.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <unordered_map>

// The browser side's toolbox of the JavaScript bridge: the reply writers every
// answer goes through, the request reader, the script that delivers an event
// to a page, the origin rule of the dispatch, and the H5 HTTP proxy that
// sends a page's API calls with the user's session.
//
// Replies travel on the success path as the envelope {"code","data","desc"}
// (compact JSON, keys in alphabetical order): code 0 and "success" for a
// success, anything else for a failure. Only an unreadable request takes the
// failure path (code -1, "invalid json").
class ZRWEBVIEW_EXPORT ZRWebViewBridge
{
public:
    ZRWebViewBridge() = delete;

    // Answer writers; callable from any thread. A null callback is logged and dropped.
    static void respond(const ZRBridgeCallbackPtr &callback, int code, const QString &desc, const QJsonObject &data);
    static void respondError(const ZRBridgeCallbackPtr &callback, int code, const QString &desc);
    static void respondSuccess(const ZRBridgeCallbackPtr &callback, const QJsonObject &data);
    // {"code":-3,"desc":"unknown action: <action>"}: no "data".
    static void respondUnknownAction(const ZRBridgeCallbackPtr &callback, const QString &action);

    // The envelope's compact JSON text.
    static QByteArray envelope(int code, const QString &desc, const QJsonObject &data);

    // Reads a request text; never fails on bad input (see ZRBridgeRequest).
    static ZRBridgeRequest readRequest(const QString &text);
    // The same for a request already read as JSON (always valid).
    static ZRBridgeRequest readRequest(const QJsonObject &object);

    // "if(window.__zrClientBridge){window.__zrClientBridge.onEvent('<event>', <data>);}"
    // with the event name escaped for a single-quoted script string and the
    // data as a compact JSON object literal.
    static QString buildEventScript(const QString &event, const QJsonObject &data);

    // Whether a page origin is the origin of the H5 base address: the same
    // scheme, host (letter case aside) and port (the scheme's default when
    // absent). An origin without a host (opaque, "null") never is.
    static bool isSameOrigin(const QUrl &origin, const QUrl &base);

    // The H5 HTTP proxy.
    using Headers = std::unordered_map<std::string, std::string>;
    // The outcome of a proxied request, for the page's host: (ok, HTTP status, error text).
    using ProxyResult = std::function<void(bool ok, int status, const QString &error)>;
    // Called when a trade login the page made replaced the client's own trade session.
    using TradeSessionReplaced = std::function<void()>;

    // Sends a page's request ("method", "url", "queryMap", "headerMap", "body",
    // "encTag") and answers the callback once with the response: plain
    // requests raw with the session headers for embedded pages, protected ones
    // ("user/enc", "trade/enc", "tradeverify/enc") through the request hooks.
    // Only the platform's own hosts are reached (ZRPlatformOrigins). Always true.
    // Main thread; nothing is answered when the engine stops before the response.
    static bool handleHttpRequest(const QJsonObject &params, const ZRBridgeCallbackPtr &callback, ProxyResult result,
                                  TradeSessionReplaced tradeSessionReplaced);
    // The request handleHttpRequest sends; sessionHeaders is asked only for a
    // plain profile. A refusal (empty, unparsable or foreign address, a header
    // holding CR, LF or NUL) is set instead of sending.
    static ZRH5ProxyRequest buildHttpRequest(const QJsonObject &params, const std::function<Headers()> &sessionHeaders,
                                             const QList<QUrl> &allowedOrigins);

    // A JSON value as request text: "true"/"false", integral numbers within
    // 2^53 as digits, other numbers in up to 15 significant digits, arrays and
    // objects as compact JSON, texts as they are, null and undefined empty.
    static QString jsonValueText(const QJsonValue &value);

    // A body as a log may show it: a JSON object as the compact JSON of its
    // masked copy, anything else "<non-json len=N>". In the copy, texts under
    // a key holding "session" (any case) keep only their last four characters
    // behind "****" ("***" when 8 or shorter); texts under "id", "jsonrpc",
    // "method" and "message" stay; other texts, those in arrays included,
    // become "***(len=N)". Numbers, bools and null stay.
    static QString maskBodyForLog(const QString &body);
};
