#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The transport of the bridge: the page script sends each query as a request
// to "zrbridge://<page token>/query?i=<id>&r=<request text, URL-encoded>".
// The handler finds the page by its token, reads the request and hands it to
// that page's dispatch with the request's initiator (the origin of the frame
// that sent it) and the job as the answer channel. Runs on the main thread.
class ZRWEBVIEW_EXPORT ZRBridgeSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static constexpr char kScheme[] = "zrbridge";
    // The longest query address read. The page script sends "n=<request length>"
    // instead of a longer one; both are answered on the failure path.
    static constexpr qsizetype kMaxUrlLength = 1 << 20;

    struct Query
    {
        QString token;
        QString request;
        bool tooLarge = false;
        qint64 length = 0; // of the request text
    };

    // The address a page's queries start with.
    static QString queryBase(const QString &token);
    static Query readQuery(const QUrl &url);

    explicit ZRBridgeSchemeHandler(QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
