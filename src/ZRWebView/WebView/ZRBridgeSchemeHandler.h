#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The bridge address: how the page script of a frame without the relay (any
// sub-frame) reaches the bridge. Each request names the page by its token and
// the sending document by its key; the handler hands it to that page's
// queries (ZRBridgeQueries) with the request's initiator, the origin of the
// frame that sent it:
//   <base>query?k=<key>&i=<id>[&p=1][&x=<index>&n=<count>]&r=<piece>
//       a query (p=1: persistent), or the last part of one sent in parts;
//       answered with the reply (a persistent query: with a batch of replies)
//   <base>part?k=..&i=..&x=..&n=..&r=<piece>   an earlier part, answered empty
//   <base>next?k=..&i=..     the next replies of a persistent query
//   <base>cancel?k=..&i=..   the page gave the query up
// A piece is percent-encoded UTF-8 of the request text, cut between escapes.
// Main thread.
class ZRWEBVIEW_EXPORT ZRBridgeSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static constexpr char kScheme[] = "zrbridge";
    // The longest address read; the page script cuts a longer request into parts.
    static constexpr qsizetype kMaxUrlLength = 1 << 20;
    // The empty answer to a part or a cancel.
    static constexpr char kAcceptedContentType[] = "application/x-zrbridge-accepted";

    struct Message
    {
        enum class Kind { Invalid, TooLong, Query, Part, Next, Cancel };
        Kind kind = Kind::Invalid;
        QString token;
        QString key;
        qint64 id = 0;
        bool persistent = false;
        int index = 0;
        int count = 1;
        QByteArray piece; // decoded
        qsizetype length = 0; // of the address
    };

    // "zrbridge://<token>/": the addresses of a page's requests start so.
    static QString addressBase(const QString &token);
    static Message readMessage(const QUrl &url);

    explicit ZRBridgeSchemeHandler(QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
