#include "ZRWebView/WebView/ZRWebViewShim.h"

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"
#include "ZRWebView/ZRWebViewDefine.h"

#include <QFile>

QString ZRWebViewShim::source(const QString &token)
{
    static const QString script = [] {
        QFile file(QStringLiteral(":/zrwebview/zrshim.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    QString filled = script;
    filled.replace(QLatin1String("__ZR_QUERY_BASE__"), ZRBridgeSchemeHandler::queryBase(token))
        .replace(QLatin1String("__ZR_MAX_URL__"), QString::number(ZRBridgeSchemeHandler::kMaxUrlLength))
        .replace(QLatin1String("__ZR_FAILURE_TYPE__"), QLatin1String(ZRBridgeCallback::kFailureContentType))
        .replace(QLatin1String("__ZR_CAPTCHA_ACTION__"), QLatin1String(kCaptchaResult));
    return filled;
}
