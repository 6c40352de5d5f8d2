#pragma once

#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRQuote/WatchList/Service/ZRWatchListMutation.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class ZRWatchListRepository;

// A mutation waiting in the store, with the caller's completion.
struct ZRWatchListQueuedMutation
{
    ZRWatchListMutation mutation;
    std::function<void(bool ok, const QString &message)> callback;
    int retryCount = 0; // conflict retries taken so far
};

// The signed-in user's watch list, one snapshot mirroring the server's.
// Started at login, it waits for the login's start-up work (message 6),
// fetches the list and refreshes it every 10 s. Changes are mutations,
// committed one at a time: the rules apply each to the snapshot's text, the
// result is saved against the snapshot's version, and a version conflict is
// answered by one full fetch and one retry. At most one fetch or one save is
// in flight; replies of an ended session are dropped. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListStore : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(bool ok, const QString &message)>;

    static constexpr int kSyncIntervalMs = 10000;

    static ZRWatchListStore &instance();

    // At login; the first fetch waits for message 6. Nothing when started.
    void startSync();
    // At logout and shutdown: fails every pending mutation, drops replies in
    // flight and clears the snapshot.
    void stopSync();
    // Fetches now unless a fetch or save is in flight or the sync has not begun.
    void refreshNow();
    // Queues the change. While the sync is stopped it fails at once with
    // "watch list session ended"; before the first snapshot it waits for it.
    void submitMutation(const ZRWatchListMutation &mutation, Completion callback);

    bool isReady() const { return m_ready; }
    bool isFetching() const { return m_fetchInFlight; }
    bool isSyncStarted() const { return m_syncStarted; }
    const ZRWatchListGroups &snapshot() const { return m_snapshot; }

Q_SIGNALS:
    void snapshotChanged(const ZRWatchListGroups &snapshot);
    void snapshotCleared();
    void syncFailed(const QString &error);
    void saveStateChanged(bool saving);

private:
    ZRWatchListStore();
    ~ZRWatchListStore() override;

    void onLoginReady();
    void applyFetchedSnapshot(const ZRWatchListGroups &fetched);
    void processNextMutation();
    void commitActiveMutation();
    void refetchAndRetryActiveMutation();
    void finishActiveMutation(bool ok, const QString &message);
    void resetSession();
    ZRWatchListGroups buildCommittedSnapshot(qint64 version) const;

    std::unique_ptr<ZRWatchListRepository> m_repository;
    QTimer *m_syncTimer = nullptr; // child; its timeout refreshes
    QList<ZRWatchListQueuedMutation> m_queue;
    std::unique_ptr<ZRWatchListQueuedMutation> m_active;
    QString m_pendingGroupsText;
    ZRWatchListGroups m_snapshot;
    quint64 m_generation = 0;
    bool m_ready = false;
    bool m_syncStarted = false;
    bool m_initialSyncBegun = false;
    bool m_fetchInFlight = false;
    bool m_saveInFlight = false;
};
