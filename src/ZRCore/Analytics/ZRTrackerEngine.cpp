/*
 * Collects analytics events from any thread, keeps them in an SQLite table and sends them in
 * batches. Callers go through enqueue, which parks events in a locked list; on one serial worker,
 * drain adds the presets, stores the events and moves them to the pending list, from which doSend
 * takes a batch. The answer returns to that worker, where onSendResult deletes the rows or
 * schedules a retry. The pending, sending and store state is touched on the worker alone and so
 * has no lock. Nothing is accepted before init, and unInit waits until the worker has stopped.
 */
#include "ZRCore/Analytics/ZRTrackerEngine.h"

#include "ZRCore/Analytics/IZRTrackerBackend.h"
#include "ZRCore/Analytics/ZRTrackConsent.h"
#include "ZRCore/Analytics/ZRTrackerBackendFactory.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRSqliteFile.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"
#include "ZRCore/Utils/ZRWholeNumber.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>

namespace {

constexpr const char *kConfigGroup = "track";
constexpr const char *kAnonymousIdKey = "anonymous_id";
constexpr const char *kFirstDayKey = "first_day";
constexpr int kRetryBaseMs = 1000;
constexpr int kRetryMaxShift = 6;
// Reached at attempt 5, since 1000 shifted left by 5 is 32000; attempt 6 would give 64000 and is
// cut to this.
constexpr int kRetryMaxMs = 32000;

constexpr const char *kSchemaSql =
    "CREATE TABLE IF NOT EXISTS zr_track_events (event_id TEXT PRIMARY KEY, wire TEXT NOT NULL)";
// An event_id already in the table is skipped and its row left as it is.
constexpr const char *kInsertSql = "INSERT OR IGNORE INTO zr_track_events(event_id, wire) VALUES(:id, :wire)";
// New rows get rising rowids, so events load oldest first, the order that the queue cap and the
// batches rely on.
constexpr const char *kLoadSql = "SELECT event_id, wire FROM zr_track_events ORDER BY rowid";

QString connectionName()
{
    return QString::fromLatin1(ZRTrackerEngine::kStoreConnection);
}

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A JSON number as an integer, fractions truncated, out-of-range values clamped.
int64_t truncatedInteger(const QJsonValue &value)
{
    // An integer is taken directly, because a detour through double would lose digits above 2 to
    // the power of 53.
    const QVariant v = value.toVariant();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    return zrSaturatedInt64(value.toDouble());
}

// A batch the collector refuses as malformed is not sent again; time-outs
// and throttling are worth a retry.
bool isRefusal(int status)
{
    // For example, 400 drops the batch, while 408, 429, 500 or a status of 0 leads to a retry.
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace

struct ZRTrackerEngine::Private
{
    std::unique_ptr<IZRTrackerBackend> backend;
    // Read on caller threads, the main thread and the worker, hence atomic.
    std::atomic<bool> running{false};
    ZRTrackProperties presets; // written at init while stopped, read by the worker
    std::string storePath;
    QPointer<QTimer> sendTimer;

    // Guards incoming, the one list shared between callers and the worker.
    std::mutex queueMutex;
    std::deque<ZRTrackEvent> incoming;

    // Guards both ids, so identify swaps the login id and reads the anonymous id as one step.
    std::mutex identityMutex;
    std::string anonymousId;
    std::string loginId;

    // Worker only.
    bool sending = false;
    int retryAttempt = 0;
    // Numbers each send. It is not reset on stop, so an answer from an earlier run cannot match a
    // batch sent after a restart.
    uint64_t sendGeneration = 0;
    bool storeOpen = false;
    // Set once the start-up task has opened the store and loaded its events:
    // events drained before that would skip the table.
    bool started = false;
    bool queueFullWarned = false;
    std::deque<ZRTrackEvent> pending;
    // The batch in flight, or a failed batch waiting for its retry.
    std::vector<ZRTrackEvent> inFlight;

    // Caller holds identityMutex.
    const std::string &anonymousIdLocked()
    {
        // Looks in memory, then in the settings, and creates an id only when both are empty. The
        // new id is saved at once, so later runs keep the same one.
        if (anonymousId.empty()) {
            anonymousId = IZRConfig::getString(kConfigGroup, kAnonymousIdKey, std::string());
            if (anonymousId.empty()) {
                anonymousId = newUuid();
                IZRConfig::setString(kConfigGroup, kAnonymousIdKey, anonymousId);
                IZRConfig::sync();
            }
        }
        return anonymousId;
    }
};

ZRTrackerEngine &ZRTrackerEngine::instance()
{
    static ZRTrackerEngine engine;
    return engine;
}

ZRTrackerEngine::ZRTrackerEngine()
    : d(std::make_unique<Private>())
{
    // Timers and main-thread posts hang on this object: it belongs to the main
    // thread even when first used elsewhere.
    if (QCoreApplication *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

ZRTrackerEngine::~ZRTrackerEngine() = default;

bool ZRTrackerEngine::init(const ZRTrackBackendConfig &config, const std::string &backendName)
{
    if (d->running)
        return true;
    // Held in a local until it is initialised, so an unknown name leaves the engine's state
    // untouched.
    std::unique_ptr<IZRTrackerBackend> backend = ZRTrackerBackendFactory::create(backendName);
    if (!backend) {
        ZRLOG_WARN(Core, "[tracker] unknown backend: {}", backendName);
        return false;
    }
    backend->init(config);
    d->backend = std::move(backend);

    // Called for its effect: the anonymous id is loaded or created now and not at the first event.
    anonymousId();
    loadPresetProperties();
    d->storePath = ZRPaths::subPath(ZRPaths::dataHome(zrProgramDir()), kStoreFileName);

    // Set before the timer and the start-up task, because drain and doSend do nothing while it is
    // false.
    d->running = true;
    ZRPost::startMainTimer(d->sendTimer, this, kSendIntervalMs, [this] {
        if (d->running)
            postToWorker([this] {
                drain();
                doSend();
            });
    }, "tracker send timer");
    if (d->sendTimer)
        d->sendTimer->setObjectName(QString::fromLatin1(kSendTimerName));

    // Serial worker: the stored events are loaded before anything queued from now on.
    postToWorker([this] {
        if (openStore())
            loadPendingEvents();
        // Set even when the store could not be opened; tracking then works from memory alone. The
        // drain that follows collects events queued during start-up, which earlier drains left in
        // place.
        d->started = true;
        drain();
    });
    ZRLOG_INFO(Core, "[tracker] initialized, backend={}", backendName);
    return true;
}

void ZRTrackerEngine::unInit()
{
    if (!d->running)
        return;
    // Stopped first, so the timer posts no further sends behind the stop task.
    ZRPost::killMainTimer(d->sendTimer);
    if (!runOnSerialAndWait([this] { stopOnWorker(); })) {
        // The posting service is gone; nothing runs on the worker any more.
        d->running = false;
        std::lock_guard lock(d->queueMutex);
        d->incoming.clear();
    }
    // Released only after the worker has stopped, because doSend calls it there.
    d->backend.reset();
}

bool ZRTrackerEngine::isRunning() const
{
    return d->running;
}

ZRTrackEvent ZRTrackerEngine::makeEvent(const std::string &name, const ZRTrackProperties &props)
{
    ZRTrackEvent event;
    event.type = "track";
    event.event = name;
    // Identity and time are fixed at creation, so a login that happens before the send does not
    // relabel the event.
    event.distinct_id = distinctId();
    event.event_id = newUuid();
    event.time_ms = nowMs();
    event.props = props;
    return event;
}

void ZRTrackerEngine::enqueue(ZRTrackEvent event)
{
    // The consent gate sits here at the entrance; events already past it are still sent after
    // consent is withdrawn.
    if (!d->running || !ZRTrackConsent::isGiven())
        return;
    {
        std::lock_guard lock(d->queueMutex);
        d->incoming.push_back(std::move(event));
    }
    // Posted after the push, so the drain is sure to find the event. In a burst the first drain
    // takes everything and the later ones return at once.
    postToWorker([this] { drain(); });
}

void ZRTrackerEngine::flush()
{
    if (!d->running)
        return;
    postToWorker([this] {
        drain();
        doSend();
    });
}

void ZRTrackerEngine::identify(const std::string &userId, const std::string &userType)
{
    if (!d->running)
        return;
    std::string original;
    {
        std::lock_guard lock(d->identityMutex);
        // Read under the same lock that sets the login id, so the sign-up event links exactly this
        // pair of ids.
        original = d->anonymousIdLocked();
        d->loginId = userId;
    }
    ZRTrackEvent signup;
    signup.type = "track_signup";
    signup.event = "$SignUp";
    // Uses the argument and not distinctId(), which could already give another id if a second
    // thread changes the login.
    signup.distinct_id = userId;
    signup.original_id = original;
    signup.event_id = newUuid();
    signup.time_ms = nowMs();
    enqueue(std::move(signup));

    if (userType.empty())
        return;
    ZRTrackEvent profile;
    // The event name stays empty for this type; drain logs it as "(none)".
    profile.type = "profile_set";
    profile.distinct_id = userId;
    profile.event_id = newUuid();
    profile.time_ms = nowMs();
    profile.props.setString(kZRPropUserType, userType);
    enqueue(std::move(profile));
}

void ZRTrackerEngine::resetIdentify()
{
    std::lock_guard lock(d->identityMutex);
    // The anonymous id is kept, so distinctId falls back to the one used before the login.
    d->loginId.clear();
}

void ZRTrackerEngine::setConsented(bool consented)
{
    // The flag changes before the flush: enqueue refuses new events first, then the ones already
    // queued are sent.
    ZRTrackConsent::set(consented);
    if (!consented && d->running)
        flush();
}

std::string ZRTrackerEngine::anonymousId()
{
    std::lock_guard lock(d->identityMutex);
    return d->anonymousIdLocked();
}

std::string ZRTrackerEngine::distinctId()
{
    std::lock_guard lock(d->identityMutex);
    return d->loginId.empty() ? d->anonymousIdLocked() : d->loginId;
}

int ZRTrackerEngine::retryDelayMs(int attempt)
{
    // The clamp bounds the shift, so a long outage cannot overflow the int. Attempt 1 gives 2000
    // ms, 2 gives 4000, 3 gives 8000, and from 5 on it stays at 32000.
    const int shift = std::clamp(attempt, 0, kRetryMaxShift);
    return std::min(kRetryBaseMs << shift, kRetryMaxMs);
}

// ---- worker ----

void ZRTrackerEngine::drain()
{
    // Until start-up has finished, events simply stay in incoming, and the start-up task drains
    // them itself.
    if (!d->running || !d->started)
        return;
    std::deque<ZRTrackEvent> moved;
    {
        std::lock_guard lock(d->queueMutex);
        // Swapping takes constant time, so callers wait on the lock only briefly, however many
        // events are queued.
        moved.swap(d->incoming);
    }
    if (moved.empty())
        return;
    std::vector<ZRTrackEvent> events;
    events.reserve(moved.size());
    for (ZRTrackEvent &event : moved) {
        ZRLOG_DEBUG(Core, "[tracker] enqueue: type={} event={} distinct_id={} props={}", event.type,
                    event.event.empty() ? std::string("(none)") : event.event, zr::maskSecret(event.distinct_id),
                    event.props.values().size());
        // A preset fills only a missing name, so a value set by the caller wins.
        for (const auto &[name, value] : d->presets.values()) {
            if (!event.props.contains(name))
                event.props.setValue(name, value);
        }
        events.push_back(std::move(event));
    }
    // Must come before the move below, which empties the events. It also puts the rows on disk
    // before a send can start, so a crash in between does not lose them.
    persistEvents(events);
    std::move(events.begin(), events.end(), std::back_inserter(d->pending));
    enforceQueueCap();
    // Below the threshold the events wait for the timer or a flush.
    if (d->pending.size() >= size_t(kSendThreshold))
        doSend();
}

void ZRTrackerEngine::persistEvents(const std::vector<ZRTrackEvent> &events)
{
    // Without a store the events live in memory only and are lost on stop.
    if (!d->storeOpen || events.empty())
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // One transaction per drain: a burst of events costs one sync.
    const bool inTransaction = db.transaction();
    QSqlQuery insert(db);
    // A failed insert does not hold the event back: drain still adds it to the pending list and it
    // is sent from there.
    if (insert.prepare(QString::fromLatin1(kInsertSql))) {
        for (const ZRTrackEvent &event : events) {
            insert.bindValue(QStringLiteral(":id"), QString::fromStdString(event.event_id));
            insert.bindValue(QStringLiteral(":wire"), QString::fromStdString(encodeWire(event)));
            insert.exec();
        }
    }
    // If no transaction could be started, SQLite commits each insert by itself and there is
    // nothing to do here.
    if (inTransaction)
        db.commit();
}

void ZRTrackerEngine::reclaimWaitingBatch()
{
    // A batch still on its way must stay put, as its answer decides what happens to inFlight.
    if (d->sending || d->inFlight.empty())
        return;
    // Goes to the front, because these events are older than those pending.
    d->pending.insert(d->pending.begin(), std::make_move_iterator(d->inFlight.begin()),
                      std::make_move_iterator(d->inFlight.end()));
    d->inFlight.clear();
}

void ZRTrackerEngine::doSend()
{
    // Pending is tested before the failed batch is reclaimed. With nothing new queued, the timer
    // therefore does not cut the retry delay short; once a new event arrives, the next send takes
    // the failed batch along.
    if (!d->running || !d->backend || d->sending || d->pending.empty())
        return;
    // A failed batch still waiting for its retry goes out first with the new events.
    reclaimWaitingBatch();
    const size_t count = std::min(d->pending.size(), size_t(kMaxBatchEvents));
    d->inFlight.assign(std::make_move_iterator(d->pending.begin()),
                       std::make_move_iterator(d->pending.begin() + std::ptrdiff_t(count)));
    d->pending.erase(d->pending.begin(), d->pending.begin() + std::ptrdiff_t(count));
    // Both the flag and the number are set before sendBatch, since a backend may call back at once
    // on this thread.
    d->sending = true;
    const uint64_t generation = ++d->sendGeneration;
    d->backend->sendBatch(d->inFlight, [this, generation](ZRHttpResponse response) {
        // The answer may arrive on another thread, so it is handed to the worker together with the
        // number of its send.
        postToWorker([this, generation, response = std::move(response)] { onSendResult(generation, response); });
    });
}

void ZRTrackerEngine::onSendResult(uint64_t generation, const ZRHttpResponse &response)
{
    // A result from before a stop, or of a batch already superseded, changes nothing.
    if (!d->running || !d->sending || generation != d->sendGeneration)
        return;
    d->sending = false;
    const size_t count = d->inFlight.size();
    const bool refused = !response.ok && isRefusal(response.status);
    // Success and refusal end the same way: the rows are deleted and the backoff starts over, so a
    // malformed batch cannot block the events behind it.
    if (response.ok || refused) {
        d->retryAttempt = 0;
        std::vector<std::string> ids;
        ids.reserve(count);
        for (const ZRTrackEvent &event : d->inFlight)
            ids.push_back(event.event_id);
        deleteEvents(ids);
        d->inFlight.clear();
        if (response.ok)
            ZRLOG_INFO(Core, "[tracker] send success: {} events", count);
        else
            ZRLOG_WARN(Core, "[tracker] collector refused {} events (http {}), batch dropped", count,
                       response.status);
        // Works through a backlog batch by batch, without waiting for the timer.
        if (!d->pending.empty())
            doSend();
        return;
    }
    ZRLOG_WARN(Core, "[tracker] send failed: {} events will retry", count);
    scheduleRetry(generation);
}

void ZRTrackerEngine::scheduleRetry(uint64_t generation)
{
    // Counted before the delay is computed, so the first wait is 2000 ms and not 1000.
    ++d->retryAttempt;
    const int delayMs = retryDelayMs(d->retryAttempt);
    ZRLOG_WARN(Core, "[tracker] send failed, retry in {} ms (attempt {})", delayMs, d->retryAttempt);
    // The delay runs on the main thread; the retry itself moves back to the worker, which owns the
    // state.
    ZRPost::toMainDelay(QPointer<QObject>(this), delayMs, [this, generation] {
        postToWorker([this, generation] { retryDue(generation); });
    }, "tracker retry");
}

void ZRTrackerEngine::retryDue(uint64_t generation)
{
    // A send started since the failure already carried the failed batch.
    if (!d->running || d->sending || generation != d->sendGeneration)
        return;
    // Needed here, because doSend returns at once when pending is empty, even with a failed batch
    // waiting.
    reclaimWaitingBatch();
    doSend();
}

void ZRTrackerEngine::enforceQueueCap()
{
    // The sum does not change when reclaimWaitingBatch moves events from one list to the other, so
    // it can be taken first.
    const size_t total = d->pending.size() + d->inFlight.size();
    if (total <= size_t(kMaxQueuedEvents)) {
        d->queueFullWarned = false;
        return;
    }
    // The oldest are a failed batch waiting for its retry, then the pending list.
    reclaimWaitingBatch();
    // A batch being sent is not dropped, so the excess is limited to what is pending: 5 over the
    // cap with 3 pending removes 3.
    const size_t excess = std::min(total - size_t(kMaxQueuedEvents), d->pending.size());
    std::vector<std::string> ids;
    ids.reserve(excess);
    // The ids are copied before the erase, as the table rows are deleted by id.
    for (size_t i = 0; i < excess; ++i)
        ids.push_back(d->pending[i].event_id);
    d->pending.erase(d->pending.begin(), d->pending.begin() + std::ptrdiff_t(excess));
    deleteEvents(ids);
    // One warning for each overflow; the flag is cleared when the total is back within the cap.
    if (!d->queueFullWarned) {
        ZRLOG_WARN(Core, "[tracker] queue full ({} events), dropped the {} oldest", kMaxQueuedEvents, excess);
        d->queueFullWarned = true;
    }
}

void ZRTrackerEngine::deleteEvents(const std::vector<std::string> &ids)
{
    if (!d->storeOpen || ids.empty())
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    const bool inTransaction = db.transaction();
    // Bounded statements: SQLite limits the number of bound parameters.
    for (size_t from = 0; from < ids.size(); from += size_t(kDeleteChunk)) {
        const size_t count = std::min(ids.size() - from, size_t(kDeleteChunk));
        QString sql = QStringLiteral("DELETE FROM zr_track_events WHERE event_id IN (");
        // Builds one placeholder per id, so 3 ids give "?,?,?".
        for (size_t i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sql += u')';
        QSqlQuery remove(db);
        if (!remove.prepare(sql))
            continue;
        for (size_t i = 0; i < count; ++i)
            remove.addBindValue(QString::fromStdString(ids[from + i]));
        remove.exec();
    }
    if (inTransaction)
        db.commit();
}

bool ZRTrackerEngine::openStore()
{
    const QString name = connectionName();
    // A connection left under this name is removed before the name is registered again.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    if (d->storePath.empty()) {
        ZRLOG_WARN(Core, "[tracker] open store failed: {}", "no data home");
        return false;
    }
    bool opened = false;
    {
        // The handle lives in this block only, because Qt requires that no QSqlDatabase copy is
        // left when removeDatabase is called.
        const QString path = QString::fromStdString(d->storePath);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString error;
        opened = ZRSqliteFile::open(db, path, &error);
        if (!opened)
            ZRLOG_WARN(Core, "[tracker] open store failed: {}: {}", path, error);
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    d->storeOpen = true;
    QSqlQuery schema(QSqlDatabase::database(name, false));
    if (!schema.exec(QString::fromLatin1(kSchemaSql))) {
        ZRLOG_WARN(Core, "[tracker] create table failed: {}", schema.lastError().text());
        return false;
    }
    return true;
}

void ZRTrackerEngine::loadPendingEvents()
{
    size_t loaded = 0;
    {
        // The query ends with this block, before enforceQueueCap may delete rows from the same
        // table.
        QSqlQuery load(QSqlDatabase::database(connectionName(), false));
        if (!load.exec(QString::fromLatin1(kLoadSql)))
            return;
        while (load.next()) {
            ZRTrackEvent event;
            // A row that does not hold a JSON object is skipped.
            if (decodeWire(load.value(1).toString().toStdString(), event)) {
                d->pending.push_back(std::move(event));
                ++loaded;
            }
        }
    }
    if (loaded == 0)
        return;
    ZRLOG_INFO(Core, "[tracker] loaded {} pending events, will resend", loaded);
    // The stored backlog alone may exceed the cap, so it is trimmed before the first send.
    enforceQueueCap();
    doSend();
}

void ZRTrackerEngine::closeStore()
{
    const QString name = connectionName();
    if (QSqlDatabase::contains(name)) {
        {
            // Scoped for the same reason as in openStore: the handle must be gone before the
            // connection is removed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    d->storeOpen = false;
}

void ZRTrackerEngine::stopOnWorker()
{
    // Runs while running is still true, since drain would otherwise return at once and the last
    // events would not reach the table.
    drain();
    d->running = false;
    d->started = false;
    {
        // Whatever arrived after the drain is dropped like any event offered while stopped.
        std::lock_guard lock(d->queueMutex);
        d->incoming.clear();
    }
    closeStore();
    // The table keeps every undelivered event; the next start loads them again.
    d->pending.clear();
    // An answer that arrives after this point is ignored. Its rows stay stored, so the next start
    // may send the same events again under the same event_id.
    d->inFlight.clear();
    d->sending = false;
    d->retryAttempt = 0;
    d->queueFullWarned = false;
}

// ---- main thread, at init ----

void ZRTrackerEngine::loadPresetProperties()
{
    ZRTrackProperties p;
    p.setString("$os", QSysInfo::kernelType().toStdString());
    p.setString("$os_version", QSysInfo::productVersion().toStdString());
    p.setString("$app_version", QCoreApplication::applicationVersion().toStdString());
    p.setString("$lib", "cpp");
    p.setString("$lib_version", "1.0.0");
    p.setString("$manufacturer", "unknown");
    p.setString("$model", QSysInfo::prettyProductName().toStdString());
    p.setString("$network_type", "unknown");
    // A program with only a QCoreApplication has no screen, and the two size properties are then
    // left out.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            p.setInt("$screen_width", screen->geometry().width());
            p.setInt("$screen_height", screen->geometry().height());
        }
    }
    // Converts seconds to minutes: at UTC+8, 28800 becomes 480.
    p.setInt("$timezone_offset", QDateTime::currentDateTime().offsetFromUtc() / 60);
    // Evaluated once at init, so a run that passes midnight keeps its value.
    p.setBool("$is_first_day", isFirstDay());
    p.setString("$app_id", "zr_desktop");
    p.setBool("$debug", false);
    d->presets = std::move(p);
}

bool ZRTrackerEngine::isFirstDay()
{
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string stored = IZRConfig::getString(kConfigGroup, kFirstDayKey, std::string());
    // The very first start stores today's date. Later starts on that date compare equal and also
    // count as the first day; from the next day on the answer is false.
    if (stored.empty()) {
        IZRConfig::setString(kConfigGroup, kFirstDayKey, today);
        IZRConfig::sync();
        return true;
    }
    return stored == today;
}

// ---- posting ----

void ZRTrackerEngine::postToWorker(std::function<void()> step)
{
    // One serial thread runs these steps in the order posted, which is what lets the worker state
    // go without a lock.
    ZRPost::toSingleWorkThread(QPointer<QObject>(this), std::move(step), "tracker");
}

bool ZRTrackerEngine::runOnSerialAndWait(std::function<void()> step)
{
    // Fulfilled when the last copy of the task is gone: after it ran, or at
    // once when the posting service discards it.
    struct Done
    {
        std::promise<void> promise;
        ~Done() { promise.set_value(); }
    };
    // Shared ownership makes the task copyable, as std::function requires, although a promise is
    // not.
    auto done = std::make_shared<Done>();
    std::future<void> finished = done->promise.get_future();
    // Tells a completed step from a discarded one, as the wait ends in both cases.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    // The pointer is moved, not copied. A copy kept in this function would hold Done alive and the
    // wait below would not end.
    postToWorker([done = std::move(done), ran, step = std::move(step)] {
        step();
        ran->store(true);
    });
    finished.wait();
    return ran->load();
}

// ---- stored form ----

std::string ZRTrackerEngine::encodeWire(const ZRTrackEvent &event)
{
    QJsonArray props;
    // Each property becomes a small tagged object, so the integer 5 under "prop_duration" is
    // stored with k "prop_duration", t 2 and i 5. The tag keeps integers and doubles apart, which
    // plain JSON numbers do not.
    for (const auto &[name, value] : event.props.values()) {
        QJsonObject prop;
        prop.insert(QStringLiteral("k"), QString::fromStdString(name));
        prop.insert(QStringLiteral("t"), int(value.type));
        switch (value.type) {
        case ZRPropValue::kInt: prop.insert(QStringLiteral("i"), qint64(value.intValue)); break;
        case ZRPropValue::kBool: prop.insert(QStringLiteral("b"), value.boolValue); break;
        case ZRPropValue::kDouble: prop.insert(QStringLiteral("d"), value.doubleValue); break;
        default: prop.insert(QStringLiteral("s"), QString::fromStdString(value.stringValue)); break;
        }
        props.append(prop);
    }
    // These keys must match decodeWire, which also reads rows written by earlier runs.
    QJsonObject wire;
    wire.insert(QStringLiteral("type"), QString::fromStdString(event.type));
    wire.insert(QStringLiteral("event"), QString::fromStdString(event.event));
    wire.insert(QStringLiteral("distinct_id"), QString::fromStdString(event.distinct_id));
    wire.insert(QStringLiteral("original_id"), QString::fromStdString(event.original_id));
    wire.insert(QStringLiteral("event_id"), QString::fromStdString(event.event_id));
    wire.insert(QStringLiteral("time_ms"), qint64(event.time_ms));
    wire.insert(QStringLiteral("props"), props);
    return QJsonDocument(wire).toJson(QJsonDocument::Compact).toStdString();
}

bool ZRTrackerEngine::decodeWire(const std::string &wire, ZRTrackEvent &event)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(wire));
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // A missing key gives an empty text and does not fail the decoding.
    const auto str = [&o](const char *key) { return o.value(QLatin1String(key)).toString().toStdString(); };
    event.type = str("type");
    event.event = str("event");
    event.distinct_id = str("distinct_id");
    event.original_id = str("original_id");
    event.event_id = str("event_id");
    event.time_ms = truncatedInteger(o.value(QLatin1String("time_ms")));
    // Clears whatever bag the caller passed in, so old properties do not mix with the stored ones.
    event.props = ZRTrackProperties();
    for (const QJsonValue &item : o.value(QLatin1String("props")).toArray()) {
        const QJsonObject prop = item.toObject();
        const std::string name = prop.value(QLatin1String("k")).toString().toStdString();
        ZRPropValue value;
        // The tag is kept as read. One outside the four known kinds takes the default branch here
        // and in encodeWire, so its text survives a round trip.
        value.type = uint8_t(prop.value(QLatin1String("t")).toInt(0));
        switch (value.type) {
        case ZRPropValue::kInt: value.intValue = truncatedInteger(prop.value(QLatin1String("i"))); break;
        case ZRPropValue::kBool: value.boolValue = prop.value(QLatin1String("b")).toBool(); break;
        case ZRPropValue::kDouble: value.doubleValue = prop.value(QLatin1String("d")).toDouble(); break;
        default: value.stringValue = prop.value(QLatin1String("s")).toString().toStdString(); break;
        }
        event.props.setValue(name, value);
    }
    return true;
}
