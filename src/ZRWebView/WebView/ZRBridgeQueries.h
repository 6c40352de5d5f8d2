#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeParts.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class ZRBridgePolls;

// What one page's bridge keeps between the requests of its documents,
// whichever way they came: requests sent in parts until their last part,
// and persistent queries until they end, so that a cancel (and, on the
// bridge address, a poll) finds them by the document's key and the query's
// id. A document's key is a random text only that document knows. Main thread.
class ZRWEBVIEW_EXPORT ZRBridgeQueries
{
public:
    // Hands a whole request text to the page's dispatch.
    using Dispatch = std::function<void(const QString &request, const QUrl &origin, const ZRBridgeCallbackPtr &callback)>;
    // Whether pages of the origin may call the bridge at all.
    using MayCall = std::function<bool(const QUrl &origin)>;

    // Part `index` of `count` of a request (a whole request is part 0 of 1).
    struct Part
    {
        QString key;
        qint64 id = 0;
        int index = 0;
        int count = 1;
        QByteArray bytes; // UTF-8
        QUrl origin;
    };
    enum class Outcome { Stored, Dispatched, Refused };

    static constexpr char kOriginRefused[] = "origin may not call the bridge";

    // `partsTotal`: what the parts being put together count towards, shared
    // with the other pages (ZRBridgeParts).
    ZRBridgeQueries(Dispatch dispatch, MayCall mayCall, std::shared_ptr<ZRBridgePartsTotal> partsTotal);
    ~ZRBridgeQueries();

    // Stores a part, or dispatches the request the part completed with the
    // answer channel makeCallback gives then. Refused: the refusal text is set.
    // Any part of an origin that may not call the bridge, a whole request
    // too, is refused before anything of it is kept or read.
    Outcome receive(const Part &part, const std::function<ZRBridgeCallbackPtr()> &makeCallback, QString *refusal);
    // Keeps a persistent query findable until it ends.
    void remember(const QString &key, qint64 id, const QUrl &origin, const ZRBridgeCallbackPtr &callback,
                  std::shared_ptr<ZRBridgePolls> polls = {});
    // The polls of a persistent query of that origin still open, or none.
    std::shared_ptr<ZRBridgePolls> polls(const QString &key, qint64 id, const QUrl &origin);
    // The page gave the query up: its parts go, a persistent query ends unanswered.
    void cancel(const QString &key, qint64 id);
    // Forgets everything (the callbacks themselves are dropped by their owner).
    void clear();
    // The requests whose parts are being put together, and forgetting them
    // (their documents are gone).
    QStringList openParts() const { return m_parts.keys(); }
    void discardParts(const QStringList &parts);

private:
    struct Remembered
    {
        std::weak_ptr<ZRBridgeCallback> callback;
        std::shared_ptr<ZRBridgePolls> polls;
        QUrl origin;
    };

    static QString queryKey(const QString &key, qint64 id);
    void forgetEnded();

    Dispatch m_dispatch;
    MayCall m_mayCall;
    ZRBridgeParts m_parts;
    QHash<QString, Remembered> m_persistent;
};
