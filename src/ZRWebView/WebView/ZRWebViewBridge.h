#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeRequest.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// The browser side's toolbox of the JavaScript bridge: the reply writers every
// answer goes through, the request reader, the script that delivers an event
// to a page, and the origin rule of the dispatch.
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

    // "if(window.__zrClientBridge){window.__zrClientBridge.onEvent('<event>', <data>);}"
    // with the event name escaped for a single-quoted script string and the
    // data as a compact JSON object literal.
    static QString buildEventScript(const QString &event, const QJsonObject &data);

    // Whether a page origin is the origin of the H5 base address: the same
    // scheme, host (letter case aside) and port (the scheme's default when
    // absent). An origin without a host (opaque, "null") never is.
    static bool isSameOrigin(const QUrl &origin, const QUrl &base);
};
