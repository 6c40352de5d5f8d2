/*
 * Holds one local copy of the server's watch list and sends changes to it from a queue, one
 * mutation at a time. A change runs from submitMutation through commitActiveMutation to
 * finishActiveMutation, with a detour through refetchAndRetryActiveMutation after a version
 * conflict. Replies to fetches and saves move the queue on, so a change that had to wait is picked
 * up when the request before it ends. The in-flight flags keep fetches and saves apart, and
 * m_generation ties each reply to the session that asked for it.
 */
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

const QString kZRStoreSessionEnded = QStringLiteral("watch list session ended");

QString zrStoreLastError()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    return service ? service->lastWatchListError() : QString();
}

} // namespace

ZRWatchListStore &ZRWatchListStore::instance()
{
    static ZRWatchListStore store;
    return store;
}

ZRWatchListStore::ZRWatchListStore()
    : m_repository(std::make_unique<ZRWatchListRepository>())
    , m_syncTimer(new QTimer(this))
{
    m_syncTimer->setObjectName(QStringLiteral("syncTimer"));
    m_syncTimer->setInterval(kSyncIntervalMs);
    m_syncTimer->setSingleShot(false);
    connect(m_syncTimer, &QTimer::timeout, this, &ZRWatchListStore::refreshNow);
}

ZRWatchListStore::~ZRWatchListStore()
{
    IZRMessageDispatch::unBind(this);
}

void ZRWatchListStore::startSync()
{
    if (m_syncStarted)
        return;
    ++m_generation;
    m_syncStarted = true;
    m_initialSyncBegun = false;
    m_fetchInFlight = false;
    // Bound only while started: a message 6 before the login is not remembered.
    IZRMessageDispatch::bind(
        kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { onLoginReady(); }, this);
    ZRLOG_INFO(Quote, "[watchlist-store] waiting for login auth before initial sync");
}

void ZRWatchListStore::onLoginReady()
{
    // A second message 6 in the same session does nothing, so the timer and the first fetch start
    // once.
    if (!m_syncStarted || m_initialSyncBegun)
        return;
    m_initialSyncBegun = true;
    ZRLOG_INFO(Quote, "[watchlist-store] auth ready, starting initial sync");
    m_syncTimer->start();
    refreshNow();
}

void ZRWatchListStore::stopSync()
{
    if (!m_syncStarted && !m_ready && !m_fetchInFlight && !m_saveInFlight && !m_active && m_queue.isEmpty())
        return;
    // Lowered before resetSession runs the pending callbacks, because submitMutation tests this
    // flag to refuse what they submit.
    m_syncStarted = false;
    m_initialSyncBegun = false;
    m_syncTimer->stop();
    IZRMessageDispatch::unBind(kZRMsg_LoginReady, this);
    // Replies to earlier requests no longer match the generation they captured and return without
    // touching the store, so the in-flight flags are cleared here by hand.
    ++m_generation;
    m_fetchInFlight = false;
    const bool wasSaving = std::exchange(m_saveInFlight, false);
    resetSession();
    // The dropped save's reply never comes to end the saving state.
    if (wasSaving)
        Q_EMIT saveStateChanged(false);
}

void ZRWatchListStore::refreshNow()
{
    // Waiting out a save keeps a fetch from replacing the snapshot whose version that save was
    // sent against. A timer tick that lands here is simply skipped.
    if (!m_initialSyncBegun || !m_syncStarted || m_fetchInFlight || m_saveInFlight || !m_repository)
        return;
    m_fetchInFlight = true;
    // The document's 32-bit version, never read as a negative number.
    const qint64 version = m_ready ? qint64(m_snapshot.version) : -1;
    // The pointer turns null if the store is destroyed, and the generation differs after a stop or
    // restart; either way the reply is dropped.
    QPointer<ZRWatchListStore> self(this);
    const quint64 generation = m_generation;
    m_repository->fetchWatchList(version, [self, generation](bool ok, const ZRWatchListGroups &fetched) {
        if (!self || self->m_generation != generation)
            return;
        self->m_fetchInFlight = false;
        if (ok) {
            self->applyFetchedSnapshot(fetched);
            return;
        }
        const QString error = zrStoreLastError();
        ZRLOG_WARN(Quote, "[watchlist-store] sync failed: {}", error);
        Q_EMIT self->syncFailed(error);
        // A syncFailed handler may have stopped the sync, hence the second check. Without the
        // m_ready test, a failed first fetch with changes queued would fetch again at once and
        // loop; as it is, they wait for the next refresh.
        if (self && self->m_generation == generation && self->m_ready)
            self->processNextMutation();
    });
}

void ZRWatchListStore::applyFetchedSnapshot(const ZRWatchListGroups &fetched)
{
    // Once a list is held, an empty groups text or an identical version and text leaves it alone.
    // Holding version 7, the same text at version 7 emits nothing, while a non-empty text at
    // version 8 replaces the snapshot. The first fetch is taken even when empty, which lets
    // waiting mutations start.
    const bool keep = m_ready
        && (fetched.groupsRaw.isEmpty()
            || (fetched.version == m_snapshot.version && fetched.groupsRaw == m_snapshot.groupsRaw));
    if (!keep) {
        m_snapshot = fetched;
        m_ready = true;
        ZRLOG_INFO(Quote, "[watchlist-store] applied version={} groups={}", m_snapshot.version,
                   m_snapshot.parsedGroups.size());
        Q_EMIT snapshotChanged(m_snapshot);
    }
    // During a commit or a conflict retry the active mutation is still set and its own reply
    // handler carries on, so the queue is not started here.
    if (!m_active)
        processNextMutation();
}

void ZRWatchListStore::submitMutation(const ZRWatchListMutation &mutation, Completion callback)
{
    // A change made outside a session would be committed into the next
    // login's list, which may be another user's.
    if (!m_syncStarted) {
        if (callback)
            callback(false, kZRStoreSessionEnded);
        return;
    }
    m_queue.append(ZRWatchListQueuedMutation{mutation, std::move(callback), 0});
    processNextMutation();
}

void ZRWatchListStore::processNextMutation()
{
    if (m_active || m_saveInFlight || m_fetchInFlight || m_queue.isEmpty())
        return;
    // The mutation stays queued, and applyFetchedSnapshot comes back here once a list is held.
    if (!m_ready) {
        refreshNow();
        return;
    }
    m_active = std::make_unique<ZRWatchListQueuedMutation>(m_queue.takeFirst());
    commitActiveMutation();
}

// Runs for a fresh mutation and again after a conflict fetch. The rules are applied to the current
// snapshot each time, so a retry builds on the newer list and not on the text that was refused.
void ZRWatchListStore::commitActiveMutation()
{
    if (!m_active || !m_ready)
        return;
    const ZRWatchListMutationResult result =
        ZRWatchListService::applyMutation(m_snapshot.groupsRaw, m_active->mutation);
    if (!result.ok) {
        finishActiveMutation(false, result.error);
        return;
    }
    if (!result.changed) {
        finishActiveMutation(true, QString());
        return;
    }
    // Kept until the reply, because buildCommittedSnapshot makes the new snapshot from this text.
    m_pendingGroupsText = result.groupsJson;
    m_saveInFlight = true;
    Q_EMIT saveStateChanged(true);
    QPointer<ZRWatchListStore> self(this);
    const quint64 generation = m_generation;
    m_repository->saveWatchList(
        m_pendingGroupsText, qint64(m_snapshot.version),
        [self, generation](const ZRWatchListRepository::SaveResult &saved) {
            if (!self || self->m_generation != generation)
                return;
            // Cleared before the branches, since finishActiveMutation starts the next queued
            // change, which would not run while this is set.
            self->m_saveInFlight = false;
            if (saved.ok) {
                // The snapshot comes first, so the next queued mutation is applied to the
                // committed text and saved against the new version.
                self->applyFetchedSnapshot(self->buildCommittedSnapshot(saved.version));
                self->finishActiveMutation(true, QString());
            } else if (saved.kind == 2 && self->m_active && self->m_active->retryCount == 0) {
                // The count is now 1, so a second conflict on the same mutation takes the branch
                // below and fails.
                ++self->m_active->retryCount;
                self->refetchAndRetryActiveMutation();
            } else {
                self->finishActiveMutation(false, saved.message);
            }
        });
}

void ZRWatchListStore::refetchAndRetryActiveMutation()
{
    if (!m_active || m_fetchInFlight)
        return;
    m_fetchInFlight = true;
    QPointer<ZRWatchListStore> self(this);
    const quint64 generation = m_generation;
    // Always the whole list: the server moved on from the version held.
    m_repository->fetchWatchList(-1, [self, generation](bool ok, const ZRWatchListGroups &fetched) {
        if (!self || self->m_generation != generation)
            return;
        self->m_fetchInFlight = false;
        if (!ok) {
            self->finishActiveMutation(false, zrStoreLastError());
            return;
        }
        self->applyFetchedSnapshot(fetched);
        // Handlers of snapshotChanged ran inside the call above and may have ended the session.
        if (self && self->m_generation == generation)
            self->commitActiveMutation();
    });
}

void ZRWatchListStore::finishActiveMutation(bool ok, const QString &message)
{
    if (!m_active)
        return;
    const Completion callback = std::move(m_active->callback);
    // The active mutation and its text are cleared before any outside code runs: a submit from a
    // signal handler or the callback can start the next commit at once, and clearing later would
    // wipe its text.
    m_active.reset();
    m_pendingGroupsText.clear();
    // Also sent for a mutation that was refused or changed nothing, so listeners can get false
    // without a true before it.
    Q_EMIT saveStateChanged(false);
    // The callback may submit or stop the sync; the next step re-reads the state.
    if (callback)
        callback(ok, message);
    processNextMutation();
}

void ZRWatchListStore::resetSession()
{
    const bool wasReady = m_ready;
    // Taken out first: a callback that submits again is refused, not queued.
    std::unique_ptr<ZRWatchListQueuedMutation> active = std::move(m_active);
    QList<ZRWatchListQueuedMutation> queue = std::exchange(m_queue, {});
    if (active && active->callback)
        active->callback(false, kZRStoreSessionEnded);
    for (ZRWatchListQueuedMutation &queued : queue) {
        if (queued.callback)
            queued.callback(false, kZRStoreSessionEnded);
    }
    m_pendingGroupsText.clear();
    // Dropped after the callbacks, which can still read the old list.
    m_snapshot = ZRWatchListGroups();
    m_ready = false;
    if (wasReady)
        Q_EMIT snapshotCleared();
}

// Pairs the text just saved with the version the server returned, so a successful save needs no
// fetch.
ZRWatchListGroups ZRWatchListStore::buildCommittedSnapshot(qint64 version) const
{
    return ZRWatchListGroups::fromJson({{QStringLiteral("version"), version},
                                        {QStringLiteral("uin"), m_snapshot.uin},
                                        {QStringLiteral("groups"), m_pendingGroupsText}});
}
