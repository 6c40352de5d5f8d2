/*
 * Fails each request the engine passes in as denied, so the scheme never yields any content.
 */
#include "ZRWebView/WebView/ZRLinkSchemeHandler.h"

#include <QWebEngineUrlRequestJob>

ZRLinkSchemeHandler::ZRLinkSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void ZRLinkSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
}
