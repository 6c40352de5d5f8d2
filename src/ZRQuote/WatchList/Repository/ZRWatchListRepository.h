#pragma once

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZRMessageBody;

// The watch list's door to the quote data service: fetches and saves the
// server's watch-list document, reads cached quotes, keeps the brief-quote
// subscription of the listed codes and turns quote pushes (message 256) into
// updates of the codes it subscribed. The service is looked up at every call;
// without one every operation answers at once with failure or nothing.
// Main thread only.
class ZRQUOTE_EXPORT ZRWatchListRepository : public QObject
{
    Q_OBJECT
public:
    struct SaveResult
    {
        bool ok = false;
        qint64 version = 0; // the server's new version when ok, else 0
        int kind = 0;     // 0 saved, 1 no quote data service, 2 version conflict, 3 other failure
        QString message;  // empty when saved; else the service's error text
    };
    using SaveCallback = std::function<void(const SaveResult &)>;
    using FetchCallback = std::function<void(bool, ZRWatchListGroups)>;
    using BriefCallback = std::function<void(bool, QList<ZRBriefQuote>)>;

    // What one push message says about a set of subscribed codes.
    struct PushHits
    {
        QList<QString> codes; // subscribed codes with new data, in the push's order
        bool market = false;  // a "mkt" object was present
        bool quote = false;   // a "qt" object for the subscribed codes was present
        bool readable = false; // the body was a JSON array or object
    };

    static constexpr const char *kSubscriberTag = "ZRWatchListRepository:brief";
    static constexpr const char *kNoServiceMessage = "IZRQuoteDataService unavailable";

    explicit ZRWatchListRepository(QObject *parent = nullptr);
    ~ZRWatchListRepository() override;

    // version -1 asks for the list whatever the client holds.
    void fetchWatchList(qint64 version, FetchCallback callback);
    // Uploads the groups text against baseVersion; a reply without callback is dropped.
    void saveWatchList(const QString &groupsJson, qint64 baseVersion, SaveCallback callback);
    // force false lets the service answer from its cache when it holds every code.
    void requestBriefQuotes(const QList<QString> &codes, BriefCallback callback, bool force);
    std::optional<ZRBriefQuote> briefQuote(const QString &code) const;
    // Empty for an empty market, without asking the service.
    std::optional<ZRMarketStatus> marketStatus(const QString &market) const;
    ZRQuoteSessionSlice sessionSlice(const QString &code) const;
    // The fresh states come back through marketStatusUpdated.
    void refreshMarketStatus(const QList<QString> &markets);

    // Makes the brief-quote subscription cover exactly these codes; only the
    // differences reach the service.
    void setBriefCodes(const QList<QString> &codes);
    // Drops the whole subscription.
    void clearBriefCodes();
    void updateSubscriptions(const QList<QString> &codes) { setBriefCodes(codes); }
    void clearSubscriptions() { clearBriefCodes(); }

    quint64 subscriberId() const { return m_subscriberId; }
    QList<QString> briefCodes() const { return m_briefCodes; }

    // Reads one push body (message 256's exdata) against the subscribed codes.
    // Bytes that are not a JSON array or object give no hits.
    static PushHits readPush(const std::string &exdata, const QSet<QString> &subscribed);
    // The same over the events already read; a null document is unreadable.
    static PushHits readPush(const QJsonDocument &events, const QSet<QString> &subscribed);
    // Message 256: emits what readPush found.
    void onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body);

Q_SIGNALS:
    void briefQuotesUpdated(const QStringList &codes);
    void marketStatusUpdated();

private:
    void logPush(const PushHits &hits) const;

    quint64 m_subscriberId = 0;
    QList<QString> m_briefCodes;
    QSet<QString> m_briefSet; // m_briefCodes for the push lookups
};
