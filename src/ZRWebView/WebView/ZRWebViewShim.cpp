/*
 * Builds the page scripts from text resources by replacing "__ZR_...__" placeholders with
 * constants of the bridge classes, so script and client agree on them. Each template is read once
 * and kept; the shim and the paste guard are filled anew per call, the relay a single time.
 */
#include "ZRWebView/WebView/ZRWebViewShim.h"

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeChannel.h"
#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"
#include "ZRWebView/ZRWebViewDefine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString zrResourceText(const QString &path)
{
    // A resource that does not open gives an empty text, and no error is reported.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QString ZRWebViewShim::source(const QString &token)
{
    static const QString script = zrResourceText(QStringLiteral(":/zrwebview/zrshim.js"));
    // replace() changes the string in place; filling a copy keeps the placeholders for the next
    // token.
    QString filled = script;
    filled.replace(QLatin1String("__ZR_ADDRESS_BASE__"), ZRBridgeSchemeHandler::addressBase(token))
        .replace(QLatin1String("__ZR_MAX_URL__"), QString::number(ZRBridgeSchemeHandler::kMaxUrlLength))
        .replace(QLatin1String("__ZR_EVENTS__"), QLatin1String(kEventPrefix))
        .replace(QLatin1String("__ZR_FAILURE_TYPE__"), QLatin1String(ZRBridgeCallback::kFailureContentType))
        .replace(QLatin1String("__ZR_CAPTCHA_ACTION__"), QLatin1String(kCaptchaResult));
    return filled;
}

QString ZRWebViewShim::relaySource()
{
    static const QString script = [] {
        QString text = zrResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        // Without the line break, a line comment ending the first script would swallow the start
        // of the second.
        text += QLatin1Char('\n');
        text += zrResourceText(QStringLiteral(":/zrwebview/zrrelay.js"));
        text.replace(QLatin1String("__ZR_EVENTS__"), QLatin1String(kEventPrefix))
            .replace(QLatin1String("__ZR_PART_CHARS__"), QString::number(ZRBridgeChannel::kPartChars))
            .replace(QLatin1String("__ZR_OBJECT__"), QLatin1String(ZRBridgeChannel::kObjectName));
        return text;
    }();
    return script;
}

QString ZRWebViewShim::pasteGuardSource(const QString &h5Base)
{
    static const QString script = zrResourceText(QStringLiteral(":/zrwebview/zrpaste.js"));
    // The base as a script string: the JSON text of a one-element array without its brackets.
    const QByteArray base = QJsonDocument(QJsonArray{h5Base}).toJson(QJsonDocument::Compact);
    QString filled = script;
    // For the base "a" the JSON is ["a"], 5 bytes; mid(1, 3) leaves "a" with its quotes, inner
    // quotes already escaped.
    return filled.replace(QLatin1String("__ZR_H5_BASE__"), QString::fromUtf8(base.mid(1, base.size() - 2)));
}
