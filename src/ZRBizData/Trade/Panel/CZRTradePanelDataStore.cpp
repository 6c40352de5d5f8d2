/*
 * Serves the trade panels from four request caches that belong to one user, one set of valuation
 * options and one orders date. A fetch first brings that scope up to date, then hands its cache a
 * key and a loader; an answer gets through only if the epoch, and for valued data the revision,
 * are those the load began with. Messages and the two timers mark data stale and announce it
 * through snapshotInvalidated; they start no load themselves.
 */
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"

#include "ZRBizData/Trade/Panel/CZRTradePanelDataSource.h"
#include "ZRBizData/Trade/Service/ZRTradePanelPagination.h"
#include "ZRBizData/Trade/Service/ZRTradePanelRequestCache.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// The store built last. The constructor sets it and the destructor clears it only if it still
// points to that store.
CZRTradePanelDataStore *g_tradePanelDataStore = nullptr;

using Holdings = ZRListBase<ZRHoldPosition>;
using Orders = ZRListBase<ZROrder>;

// The constructor binds and the destructor unbinds by this list. A message added here also needs a
// case in onMessage, whose default ignores it.
constexpr ZRMsgId kBoundMessages[] = {kZRMsg_OrderUpdate,  kZRMsg_PositionUpdate,      kZRMsg_AccountUpdate,
                                      kZRMsg_Logout,       kZRMsg_LoginSuccess,        kZRMsg_TradeSessionChanged,
                                      kZRMsg_PushConnected};

// 513's p2 for a change seen by the order tracking and for an accepted write.
constexpr uint64_t kOrderUpdateTracking = 1;
constexpr uint64_t kOrderUpdateWriteAccepted = 2;

int64_t steadyMs()
{
    // A steady clock never jumps when the system time is changed. Its starting point is arbitrary,
    // so only differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isAcceptedCostType(int32_t costType)
{
    return costType == 1 || costType == 2;
}

std::string holdingsKey(int32_t costType, ZRUSValuationOptions options)
{
    const auto bit = [](bool on) { return on ? '1' : '0'; };
    // Cost type 1 with pre-market and night on but post-market off gives "1:101". Each combination
    // is thus an entry of its own.
    return std::to_string(costType) + ':' + bit(options.useUSPre) + bit(options.useUSPost) + bit(options.useUSNight);
}

std::string ordersKey(bool today, const QDate &date)
{
    // The prefix keeps the two lists of one date apart.
    return (today ? "today:" : "recent:") + date.toString(Qt::ISODate).toStdString();
}

// Callers whose load was dropped by a change of the query (options, date)
// still get their one answer.
template <typename Callbacks>
void refuseAll(const Callbacks &callbacks)
{
    for (const auto &callback : callbacks)
        callback(false, {});
}

} // namespace

struct CZRTradePanelDataStore::Private
{
    Private(std::unique_ptr<IZRTradePanelDataSource> s, const Clock &clock)
        : source(std::move(s))
        , holdings(clock)
        , summary(clock)
        , orders(clock)
        , wealthOrders(clock)
    {
    }

    // Declared first, so destroyed last: loads still on their way find their
    // caches gone before the source goes.
    std::unique_ptr<IZRTradePanelDataSource> source;
    ZRTradePanelRequestCache<Holdings> holdings;
    ZRTradePanelRequestCache<ZRAssetsDetail> summary;
    ZRTradePanelRequestCache<Orders> orders;
    ZRTradePanelRequestCache<ZRAccountOrderResult> wealthOrders;
    // The user key the caches were filled for; empty after a reset or while nobody is ready.
    std::string scope;
    // Raised by each resetScope and never lowered. Comparing keys would not do: after a logout and
    // a new login of the same user the key is equal again, but the epoch is not.
    uint64_t epoch = 0;
    // The date both order caches belong to; null after a reset, so the next order fetch sets it.
    QDate ordersDate;
    ZRUSValuationOptions valuation;
    // Counts changes instead of comparing options, so a load begun under options A stays outdated
    // after a switch to B and back to A.
    uint64_t valuationRevision = 0;
    QTimer *pollTimer = nullptr;
    // A destroyed owner turns null here and stops counting, even if it never switched polling off.
    std::vector<QPointer<const QObject>> pollOwners;
    QTimer *followUpTimer = nullptr;
    bool followUpSecondDone = false;
};

CZRTradePanelDataStore::CZRTradePanelDataStore(std::unique_ptr<IZRTradePanelDataSource> source, Clock clock,
                                               QObject *parent)
    : QObject(parent)
{
    if (!source)
        source = std::make_unique<CZRTradePanelDataSource>();
    if (!clock)
        clock = steadyMs;
    // The caches get the clock in this constructor, so the default clock must be chosen before.
    d = std::make_unique<Private>(std::move(source), clock);
    g_tradePanelDataStore = this;

    d->pollTimer = new QTimer(this);
    d->pollTimer->setObjectName(QStringLiteral("summaryPollTimer"));
    d->pollTimer->setInterval(kSummaryPollIntervalMs);
    connect(d->pollTimer, &QTimer::timeout, this, &CZRTradePanelDataStore::onPollTick);
    d->followUpTimer = new QTimer(this);
    d->followUpTimer->setObjectName(QStringLiteral("submitFollowUpTimer"));
    // Each start gives one timeout, and starting it again while it runs begins the wait anew.
    d->followUpTimer->setSingleShot(true);
    connect(d->followUpTimer, &QTimer::timeout, this, &CZRTradePanelDataStore::onFollowUp);

    for (ZRMsgId id : kBoundMessages)
        IZRMessageDispatch::bind(
            id, [this](ZRMsgId m, std::shared_ptr<ZRMessageBody> body) { onMessage(m, body); }, this);
}

CZRTradePanelDataStore::~CZRTradePanelDataStore()
{
    // Unbound first, so no message reaches the store while it is being taken apart.
    for (ZRMsgId id : kBoundMessages)
        IZRMessageDispatch::unBind(id, this);
    // A newer store may have taken the place already and must keep it.
    if (g_tradePanelDataStore == this)
        g_tradePanelDataStore = nullptr;
    // The timers are children of the store and are deleted by the QObject base, after this.
    d.reset();
}

CZRTradePanelDataStore *CZRTradePanelDataStore::instance()
{
    return g_tradePanelDataStore;
}

std::string CZRTradePanelDataStore::accountKey()
{
    if (!prepare())
        return {};
    // The epoch makes the key differ between two sessions of the same user, so a caller that
    // compares keys notices the new session.
    return d->scope + ":session:" + std::to_string(d->epoch);
}

void CZRTradePanelDataStore::clear()
{
    resetScope();
    // The pending refreshes belong to a write of the session that ended. The poll timer goes on,
    // since its owners still want it.
    d->followUpTimer->stop();
}

bool CZRTradePanelDataStore::prepare()
{
    const std::string key = d->source->isReady() ? d->source->userKey() : std::string();
    // Any change of user or readiness is caught here, even without a message. After clear() at
    // epoch 3 the epoch is 4 and the scope empty; the next call with a user signed in finds a
    // different key and resets again, to 5. The scope is set after the reset because the reset
    // empties it.
    if (key != d->scope) {
        resetScope();
        d->scope = key;
    }
    return !key.empty();
}

void CZRTradePanelDataStore::resetScope()
{
    // Raised before the caches are emptied, so loads on their way already count as outdated. The
    // callbacks that the resets return are not called: callers waiting across a change of user get
    // no answer, unlike those of a changed query.
    ++d->epoch;
    d->scope.clear();
    d->ordersDate = QDate();
    d->holdings.reset();
    d->summary.reset();
    d->orders.reset();
    d->wealthOrders.reset();
}

void CZRTradePanelDataStore::setValuationOptions(ZRUSValuationOptions options)
{
    if (options == d->valuation)
        return;
    d->valuation = options;
    ++d->valuationRevision;
    // Both caches are emptied before any callback runs. A refused caller may fetch again at once,
    // and a reset after that would throw its new load away. The order caches do not depend on the
    // options and stay.
    const auto holdings = d->holdings.reset();
    const auto summary = d->summary.reset();
    refuseAll(holdings);
    refuseAll(summary);
}

void CZRTradePanelDataStore::applyOrdersDate(const QDate &date)
{
    // Both order caches hold one date at a time, so asking either of them for another date empties
    // both.
    if (date == d->ordersDate)
        return;
    d->ordersDate = date;
    // Emptied first and answered afterwards, for the same reason as in setValuationOptions.
    const auto orders = d->orders.reset();
    const auto wealthOrders = d->wealthOrders.reset();
    refuseAll(orders);
    refuseAll(wealthOrders);
}

bool CZRTradePanelDataStore::isCurrent(uint64_t epoch)
{
    // prepare() must run before the epoch is read: if the user has changed unnoticed, it resets
    // the scope and raises the epoch, and the comparison then fails.
    return prepare() && d->epoch == epoch;
}

bool CZRTradePanelDataStore::isCurrent(uint64_t epoch, uint64_t valuationRevision)
{
    return isCurrent(epoch) && d->valuationRevision == valuationRevision;
}

std::string CZRTradePanelDataStore::resolveAccountId(const std::string &accountId) const
{
    // The result can still be empty, when there is no default account; fetchSummary refuses then.
    return accountId.empty() ? d->source->defaultAccountId() : accountId;
}

void CZRTradePanelDataStore::fetchHoldings(int32_t costType, Callback<Holdings> callback, ZRUSValuationOptions options)
{
    // Applied before the checks, so even a request that is refused below switches the options and
    // drops what was held under the old ones.
    setValuationOptions(options);
    if (!prepare() || !isAcceptedCostType(costType)) {
        if (callback)
            callback(false, Holdings{});
        return;
    }
    // Answers may come after the store is destroyed; the pointer is null then, and the lambdas
    // test it before each use.
    const QPointer<CZRTradePanelDataStore> self(this);
    const uint64_t epoch = d->epoch;
    const uint64_t revision = d->valuationRevision;
    using Pages = ZRTradePanelPagination<Holdings>;
    auto loader = [self, epoch, revision, costType, options](ZRTradePanelRequestCache<Holdings>::Callback done) {
        Pages::start(
            [self, epoch, revision, costType, options](int32_t start, int32_t count, Pages::PageCallback page) {
                // Checked again for each page. If the user or the options changed since the load
                // began, the source is not asked, so pages of two users are never joined in one
                // list.
                if (!self || !self->isCurrent(epoch, revision))
                    return page(false, Holdings{});
                self->d->source->fetchHoldings(costType, start, count, std::move(page), options);
            },
            [self, epoch, revision, done = std::move(done)](bool ok, const Holdings &list) {
                // An outdated result is dropped without calling done, because the reset that
                // outdated it has already emptied the cache and taken its waiting callers.
                if (self && self->isCurrent(epoch, revision))
                    done(ok, list);
            });
    };
    d->holdings.fetch(holdingsKey(costType, options), std::move(callback), std::move(loader), [self] {
        if (self)
            Q_EMIT self->snapshotChanged(EnZRTradePanelDataKind::Holdings);
    });
}

void CZRTradePanelDataStore::fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback,
                                          ZRUSValuationOptions options, const std::string &accountId)
{
    setValuationOptions(options);
    // The account is resolved before the key is built, so an empty id and the default account's
    // own id share one entry. An empty account here stands for all the refusals: no user, a wrong
    // cost type or no account.
    const std::string account = prepare() && isAcceptedCostType(costType) ? resolveAccountId(accountId) : std::string();
    if (account.empty()) {
        if (callback)
            callback(false, ZRAssetsDetail{});
        return;
    }
    const QPointer<CZRTradePanelDataStore> self(this);
    const uint64_t epoch = d->epoch;
    const uint64_t revision = d->valuationRevision;
    auto loader = [self, epoch, revision, costType, options,
                   account](ZRTradePanelRequestCache<ZRAssetsDetail>::Callback done) {
        if (!self)
            return;
        // A summary is a single answer, so it goes to the source without paging and is checked
        // once, on return.
        self->d->source->fetchSummary(
            costType,
            [self, epoch, revision, done = std::move(done)](bool ok, const ZRAssetsDetail &detail) {
                if (self && self->isCurrent(epoch, revision))
                    done(ok, detail);
            },
            options, account);
    };
    // The holdings key with the account added, for example "1:101:" and then the account id.
    d->summary.fetch(holdingsKey(costType, options) + ':' + account, std::move(callback), std::move(loader), [self] {
        if (self)
            Q_EMIT self->snapshotChanged(EnZRTradePanelDataKind::Summary);
    });
}

void CZRTradePanelDataStore::fetchOrders(bool today, const QDate &date, Callback<Orders> callback)
{
    if (!prepare() || !date.isValid()) {
        if (callback)
            callback(false, Orders{});
        return;
    }
    // Must follow prepare(), whose reset on a change of user would set the date back to null.
    applyOrdersDate(date);
    const QPointer<CZRTradePanelDataStore> self(this);
    const uint64_t epoch = d->epoch;
    using Pages = ZRTradePanelPagination<Orders>;
    // Only the epoch is captured: orders do not depend on the valuation options, so a change of
    // those leaves this load valid.
    auto loader = [self, epoch, today, date](ZRTradePanelRequestCache<Orders>::Callback done) {
        // One end of the range for every page of this load.
        const int64_t endMs = QDateTime::currentMSecsSinceEpoch();
        Pages::start(
            [self, epoch, today, date, endMs](int32_t start, int32_t count, Pages::PageCallback page) {
                if (!self || !self->isCurrent(epoch))
                    return page(false, Orders{});
                self->d->source->fetchOrders(today, date, endMs, start, count, std::move(page));
            },
            [self, epoch, done = std::move(done)](bool ok, const Orders &list) {
                if (self && self->isCurrent(epoch))
                    done(ok, list);
            });
    };
    d->orders.fetch(ordersKey(today, date), std::move(callback), std::move(loader), [self] {
        if (self)
            Q_EMIT self->snapshotChanged(EnZRTradePanelDataKind::Orders);
    });
}

void CZRTradePanelDataStore::fetchWealthOrders(bool today, const QDate &date, Callback<ZRAccountOrderResult> callback)
{
    if (!prepare() || !date.isValid()) {
        if (callback)
            callback(false, ZRAccountOrderResult{});
        return;
    }
    // A date other than the current one drops the plain orders too, and refuses those still
    // waiting for them.
    applyOrdersDate(date);
    const QPointer<CZRTradePanelDataStore> self(this);
    const uint64_t epoch = d->epoch;
    using Pages = ZRTradePanelPagination<ZRAccountOrderResult>;
    auto loader = [self, epoch, today, date](ZRTradePanelRequestCache<ZRAccountOrderResult>::Callback done) {
        Pages::start(
            [self, epoch, today, date](int32_t start, int32_t count, Pages::PageCallback page) {
                if (!self || !self->isCurrent(epoch))
                    return page(false, ZRAccountOrderResult{});
                self->d->source->fetchWealthOrders(today, date, start, count, std::move(page));
            },
            [self, epoch, done = std::move(done)](bool ok, const ZRAccountOrderResult &list) {
                if (self && self->isCurrent(epoch))
                    done(ok, list);
            });
    };
    // The key texts equal those of the plain orders, but the caches are separate, so they do not
    // clash.
    d->wealthOrders.fetch(ordersKey(today, date), std::move(callback), std::move(loader), [self] {
        if (self)
            Q_EMIT self->snapshotChanged(EnZRTradePanelDataKind::WealthOrders);
    });
}

CZRTradePanelDataStore::Snapshot<Holdings> CZRTradePanelDataStore::holdings(int32_t costType,
                                                                           ZRUSValuationOptions options)
{
    // prepare() comes first so that a previous user's data is never handed out. Reading a snapshot
    // starts no load, and the options only select the key; they do not switch the current ones.
    return prepare() ? d->holdings.get(holdingsKey(costType, options)) : nullptr;
}

CZRTradePanelDataStore::Snapshot<ZRAssetsDetail> CZRTradePanelDataStore::summary(int32_t costType,
                                                                                ZRUSValuationOptions options,
                                                                                const std::string &accountId)
{
    if (!prepare())
        return nullptr;
    // Resolves the account as fetchSummary does; otherwise an empty id would miss the entry stored
    // under the default account.
    return d->summary.get(holdingsKey(costType, options) + ':' + resolveAccountId(accountId));
}

CZRTradePanelDataStore::Snapshot<Orders> CZRTradePanelDataStore::orders(bool today, const QDate &date)
{
    if (!prepare() || !date.isValid())
        return nullptr;
    // The date only selects the key here; unlike a fetch, reading does not switch the current
    // date.
    return d->orders.get(ordersKey(today, date));
}

CZRTradePanelDataStore::Snapshot<ZRAccountOrderResult> CZRTradePanelDataStore::wealthOrders(bool today,
                                                                                           const QDate &date)
{
    if (!prepare() || !date.isValid())
        return nullptr;
    return d->wealthOrders.get(ordersKey(today, date));
}

void CZRTradePanelDataStore::invalidate(EnZRTradePanelDataKind kind)
{
    switch (kind) {
    case EnZRTradePanelDataKind::Holdings:
        d->holdings.invalidateAll();
        break;
    case EnZRTradePanelDataKind::Summary:
        d->summary.invalidateAll();
        break;
    case EnZRTradePanelDataKind::Orders:
    // Either order kind marks both caches stale, but the signal below names only the kind passed
    // in. Since onMessage passes Orders, a listener for wealth orders has to react to that kind as
    // well.
    case EnZRTradePanelDataKind::WealthOrders:
        d->orders.invalidateAll();
        d->wealthOrders.invalidateAll();
        break;
    }
    // Sent after the caches are marked, so a listener that fetches at once already finds them
    // stale.
    Q_EMIT snapshotInvalidated(kind);
}

void CZRTradePanelDataStore::onMessage(ZRMsgId id, const std::shared_ptr<ZRMessageBody> &body)
{
    switch (id) {
    case kZRMsg_OrderUpdate:
        // Only an update marked as coming from the tracking is skipped; one without a body or
        // without p2 counts as a real change.
        if (body && body->has_p2() && body->p2() == kOrderUpdateTracking)
            return;
        invalidate(EnZRTradePanelDataKind::Holdings);
        invalidate(EnZRTradePanelDataKind::Summary);
        invalidate(EnZRTradePanelDataKind::Orders);
        if (body && body->has_p2() && body->p2() == kOrderUpdateWriteAccepted) {
            // An accepted write also schedules two later refreshes of the summary. Another write
            // in the meantime starts the pair over from the first.
            d->followUpSecondDone = false;
            d->followUpTimer->start(kSubmitFollowUpFirstMs);
        }
        return;
    case kZRMsg_AccountUpdate:
    case kZRMsg_PositionUpdate:
        invalidate(EnZRTradePanelDataKind::Holdings);
        invalidate(EnZRTradePanelDataKind::Summary);
        return;
    case kZRMsg_PushConnected:
        // The servers are back after an outage: the pushes of meanwhile were missed.
        invalidate(EnZRTradePanelDataKind::Holdings);
        invalidate(EnZRTradePanelDataKind::Summary);
        invalidate(EnZRTradePanelDataKind::Orders);
        return;
    // The caches are emptied rather than marked stale, and no snapshotInvalidated goes out.
    case kZRMsg_LoginSuccess:
    case kZRMsg_Logout:
    case kZRMsg_TradeSessionChanged:
        clear();
        return;
    default:
        return;
    }
}

void CZRTradePanelDataStore::onFollowUp()
{
    invalidate(EnZRTradePanelDataKind::Summary);
    if (!d->followUpSecondDone) {
        d->followUpSecondDone = true;
        // Both delays count from the accepted write, so the second wait is only the difference:
        // with delays of 1 s and 3 s it would be 2 s. At the second timeout the flag is set and
        // the timer stays stopped.
        d->followUpTimer->start(kSubmitFollowUpSecondMs - kSubmitFollowUpFirstMs);
    }
}

void CZRTradePanelDataStore::dropGoneOwners()
{
    std::erase_if(d->pollOwners, [](const QPointer<const QObject> &owner) { return owner.isNull(); });
}

void CZRTradePanelDataStore::setSummaryPolling(const QObject *owner, bool on)
{
    if (!owner)
        return;
    dropGoneOwners();
    // An owner is listed once however often it switches polling on, so a single off is enough to
    // remove it.
    const auto it = std::find(d->pollOwners.begin(), d->pollOwners.end(), owner);
    if (on && it == d->pollOwners.end())
        d->pollOwners.emplace_back(owner);
    else if (!on && it != d->pollOwners.end())
        d->pollOwners.erase(it);
    // A running timer is left alone, because starting it again would restart its interval and
    // owners joining in turn could keep putting off the tick.
    if (d->pollOwners.empty())
        d->pollTimer->stop();
    else if (!d->pollTimer->isActive())
        d->pollTimer->start();
}

void CZRTradePanelDataStore::onPollTick()
{
    dropGoneOwners();
    // Owners destroyed without switching off are noticed here, so polling ends at the next tick at
    // the latest.
    if (d->pollOwners.empty()) {
        d->pollTimer->stop();
        return;
    }
    invalidate(EnZRTradePanelDataKind::Summary);
}
