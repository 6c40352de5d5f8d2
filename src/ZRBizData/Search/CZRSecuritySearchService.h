#pragma once

#include "ZRBizData/Search/IZRSecuritySearchService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class QTimer;
struct ZRHttpResponse;

// Searches the local security directory of the current server environment on
// a pool thread, one local query at a time for all owners, and asks the
// market server's search only when the directory gives nothing. A directory
// that cannot be read while a refresh is writing it (the first download, or
// any import) is asked once more when the refresh ends, before the server
// is: its pinyin and aliases are what a typed name is meant to find. Keeps the
// directory current: at start and daily it downloads and imports the
// official directory when the last import is missing or a day old.
//
// Main thread only. Work in flight after a newer search, a cancel, the
// owner's destruction or an environment switch is dropped (generation and
// cancelled flags); nothing reaches a destroyed service.
class ZRBIZDATA_EXPORT CZRSecuritySearchService : public QObject, public IZRSecuritySearchService
{
    Q_OBJECT

public:
    // Empty paths take their defaults: the application's local data
    // location, "<program folder>/data/stock.db" and "<program folder>/data".
    explicit CZRSecuritySearchService(const QString &writableFolder = {}, const QString &referencePath = {},
                                      bool autoRefresh = true, const QString &dataFolder = {});
    ~CZRSecuritySearchService() override;

    void search(const QString &keyword, QObject *owner, Callback callback) override;
    void cancelSearch(QObject *owner) override;
    // Every session cancelled; called at logout and on an environment change.
    void cancelAllSessions();

    // Downloads and imports the official directory; one refresh at a time.
    void refresh();
    // The start check: refreshes unless the directory was imported less than a day ago.
    void refreshIfStale();
    // Copies the shipped seed file when the directory file is missing.
    void seedIfMissing();

    QString directoryPath() const { return m_directoryPath; }
    QString referencePath() const { return m_referencePath; }
    QString directoryUrl() const { return m_directoryUrl; }
    bool isRefreshing() const { return m_refreshing; }

protected:
    // The directory keyword query; tests observe it through a replacement.
    using LocalQuery = std::function<bool(const QString &path, const QString &endpoint, const QString &keyword,
                                          std::vector<ZRSecurityRecord> &records, QString &error)>;
    void setLocalQuery(LocalQuery query) { m_localQuery = std::move(query); }

private:
    struct Session
    {
        QPointer<QObject> owner;
        QString keyword;
        Callback callback;
        std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
        bool localPending = true;
        bool remoteStarted = false;
        // The directory was unreadable during a refresh: the local step waits
        // for the refresh's end, once.
        bool awaitingRefresh = false;
        bool refreshAwaited = false;
    };
    struct RefreshJob
    {
        QString directoryUrl;
        QString directoryPath;
        QString referencePath;
        QString writableFolder;
        quint64 generation = 0;
        std::shared_ptr<std::atomic<quint64>> sharedGeneration;
        std::shared_ptr<std::mutex> importMutex;
    };
    using SessionPtr = std::shared_ptr<Session>;

    void syncEnvironment();
    void dailyCheck();
    void pumpLocal();
    void finishLocal(const SessionPtr &session, bool ok, std::vector<ZRSecurityRecord> records);
    void resumeAfterRefresh();
    void searchRemote(const SessionPtr &session);
    void deliverResult(const SessionPtr &session, ZRSecuritySearchResult result);
    void processResponse(const RefreshJob &job, const ZRHttpResponse &response);
    void finishRefresh(const std::vector<ZRSecurityRecord> &records, const QString &error);
    static void cancel(const SessionPtr &session);

    QString m_writableFolder;
    QString m_referencePath;
    QString m_dataFolder;
    QString m_directoryPath;
    QString m_directoryUrl;
    QString m_marketApiBaseUrl;
    std::map<QObject *, SessionPtr> m_sessions;
    bool m_localBusy = false;
    bool m_refreshing = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<quint64>> m_sharedGeneration = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::mutex> m_importMutex = std::make_shared<std::mutex>();
    LocalQuery m_localQuery;
    QTimer *m_dailyTimer = nullptr;
};
