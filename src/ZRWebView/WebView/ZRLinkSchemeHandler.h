#pragma once

#include <QWebEngineUrlSchemeHandler>

// The client's link scheme ("zorathquill://"). Pages navigate to such an
// address to ask the client for something; the page handler catches those
// navigations before they load. The engine sends the address to a page only
// for a scheme that has a handler, so this one exists, and refuses every
// request that does reach it (an image or a script under that scheme).
class ZRLinkSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static constexpr char kScheme[] = "zorathquill";

    explicit ZRLinkSchemeHandler(QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
