#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

ZRBridgeSchemeHandler::ZRBridgeSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QString ZRBridgeSchemeHandler::queryBase(const QString &token)
{
    return QLatin1String(kScheme) + QLatin1String("://") + token + QLatin1String("/query?");
}

ZRBridgeSchemeHandler::Query ZRBridgeSchemeHandler::readQuery(const QUrl &url)
{
    Query query;
    query.token = url.host();
    const qsizetype urlLength = url.toEncoded().size();
    const QUrlQuery items(url);
    if (items.hasQueryItem(QStringLiteral("n"))) {
        query.tooLarge = true;
        query.length = items.queryItemValue(QStringLiteral("n")).toLongLong();
    } else if (urlLength > kMaxUrlLength) {
        query.tooLarge = true;
        query.length = urlLength;
    } else {
        query.request = items.queryItemValue(QStringLiteral("r"), QUrl::FullyDecoded);
        query.length = query.request.size();
    }
    return query;
}

void ZRBridgeSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const Query query = readQuery(job->requestUrl());
    ZRWebViewHandler *page = ZRWebViewManager::instance().pageForToken(query.token);
    if (!page) {
        ZRLOG_WARN(Web, "bridge query for no live page refused");
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const ZRBridgeCallbackPtr callback = ZRBridgeCallback::forJob(job);
    if (query.tooLarge) {
        ZRLOG_WARN(Web, "OnQuery: request of {} bytes over the address limit, not read", query.length);
        callback->failure(-1, QStringLiteral("request too large"));
        return;
    }
    page->onQuery(query.request, job->initiator(), callback);
}
