#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"

#include "ZRBizData/Trade/Order/IZROrderGateway.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Order/ZROrderWriteRules.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWritesFile.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
constexpr char kGroup[] = "trade";
constexpr char kIntervalKey[] = "order_query_interval_ms";
constexpr char kUnknownWritesFolder[] = "unknown-order-writes";

quint64 currentUserId()
{
    const IZRUserDataService *users = IZRUserDataService::instance();
    return users ? users->userInfo().uin : 0;
}
} // namespace

ZRTradeOrderService::ZRTradeOrderService(QObject *parent)
    : ZRTradeOrderService(std::make_unique<ZROrderSubmitter>(), parent)
{
}

ZRTradeOrderService::ZRTradeOrderService(std::unique_ptr<ZROrderSubmitter> submitter, QObject *parent)
    : QObject(parent)
{
    IZRTradeOrderService::setInstance(this);
    m_submitter = std::move(submitter);
    m_unknownWrites.setFile(std::make_unique<ZRUnknownOrderWritesFile>(QString::fromStdString(
        ZRPaths::subPath(ZRPaths::dataHome(std::string()), kUnknownWritesFolder))));
    m_decideTimer = new QTimer(this);
    m_decideTimer->setSingleShot(true);
    connect(m_decideTimer, &QTimer::timeout, this, &ZRTradeOrderService::readToDecide);
    IZRMessageDispatch::bind(kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { syncSignedInUser(); },
                             this);
    const int intervalMs = readTrackingIntervalMs(true);
    if (m_submitter) {
        m_submitter->setTrackingIntervalMs(intervalMs);
        m_submitter->setOpenOrdersReadCallback(
            [this](const std::vector<ZROrder> &orders) { m_unknownWrites.noteListed(currentUserId(), orders); });
    }
    ZRLOG_INFO(Trade, "[order] ZRTradeOrderService constructed: singleton registered, query interval={}ms",
               m_submitter ? m_submitter->trackingIntervalMs() : 0);
    syncSignedInUser();
}

ZRTradeOrderService::~ZRTradeOrderService()
{
    ZRLOG_INFO(Trade, "[order] ZRTradeOrderService destroying: submitter reset + singleton cleared");
    m_submitter.reset();
    IZRTradeOrderService::setInstance(nullptr);
}

int ZRTradeOrderService::readTrackingIntervalMs(bool writeBack)
{
    constexpr int kDefaultMs = ZROrderSubmitter::kDefaultTrackingIntervalMs;
    const int64_t stored = IZRConfig::getInt(kGroup, kIntervalKey, kDefaultMs);
    // Values beyond the timer's range are taken as its largest interval.
    const int intervalMs = stored > 0 ? int(std::min<int64_t>(stored, std::numeric_limits<int>::max()))
                                      : kDefaultMs;
    if (writeBack)
        IZRConfig::setInt(kGroup, kIntervalKey, intervalMs);
    return intervalMs;
}

ZROrderCheckReport ZRTradeOrderService::validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                                 const ZROrderFundsContext &funds)
{
    return m_submitter ? m_submitter->validate(request, market, funds) : ZROrderCheckReport();
}

void ZRTradeOrderService::setFundsHint(const ZROrderFundsContext &funds)
{
    if (m_submitter)
        m_submitter->setFundsHint(funds);
}

void ZRTradeOrderService::prepare(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                  PrepareCallback callback)
{
    if (m_submitter)
        m_submitter->prepare(request, market, std::move(callback));
}

void ZRTradeOrderService::submit(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                 bool acceptWarnings, ResultCallback callback)
{
    if (m_submitter)
        m_submitter->submit(request, market, acceptWarnings, keepWrite(request, std::move(callback)));
}

void ZRTradeOrderService::modify(const ZROrder &order, const ZROrderRequest &request,
                                 const ZROrderMarketContext &market, bool acceptWarnings, ResultCallback callback)
{
    if (m_submitter)
        m_submitter->modify(order, request, market, acceptWarnings, keepWrite(request, std::move(callback)));
}

IZRTradeOrderService::ResultCallback ZRTradeOrderService::keepWrite(const ZROrderRequest &request,
                                                                    ResultCallback done)
{
    const quint64 userId = currentUserId();
    ResultCallback kept = m_unknownWrites.track(userId, request, withPlacedTime(std::move(done)));
    QPointer<ZRTradeOrderService> self(this);
    return [self, userId, kept = std::move(kept)](const ZROrderSubmitResult &result) {
        if (!self || result.status != EnZROrderSubmitStatus::ResultUnknown) {
            kept(result);
            return;
        }
        // The day's orders may show what it did, whatever became of the order since.
        self->readDayOrders(userId, [self, kept, result] {
            kept(result);
            if (self)
                self->decideSoon(kDecideReads, kDecideIntervalMs);
        });
    };
}

IZRTradeOrderService::ResultCallback ZRTradeOrderService::withPlacedTime(ResultCallback done)
{
    QPointer<ZRTradeOrderService> self(this);
    return [self, done = std::move(done)](const ZROrderSubmitResult &result) {
        if (!self || !self->m_submitter || !result.alreadyPlaced || result.orderId.empty()) {
            if (done)
                done(result);
            return;
        }
        self->m_submitter->queryOrderSnapshot(result.orderId, [done, result](bool ok, const ZROrder &order) {
            ZROrderSubmitResult told = result;
            if (ok && order.orderId == result.orderId && !order.submittedTime.empty())
                told.placedTime = order.timeZone.empty() ? order.submittedTime
                                                         : order.submittedTime + " " + order.timeZone;
            if (done)
                done(told);
        });
    };
}

void ZRTradeOrderService::syncSignedInUser()
{
    const quint64 userId = currentUserId();
    if (userId == 0)
        return;
    if (userId != m_signedInUser) {
        ++m_userGeneration;
        m_decideTimer->stop();
        m_decideReadsLeft = 0;
        m_signedInUser = userId;
    }
    m_unknownWrites.loadUser(userId);
    if (m_unknownWrites.holdsUndecidedWrites(userId)) {
        ZRLOG_INFO(Trade, "[order] sign-in with writes of unknown outcome: the day's orders are read");
        decideSoon(kDecideReads, 0);
    }
}

void ZRTradeOrderService::decideSoon(int reads, int delayMs)
{
    m_decideReadsLeft = std::max(m_decideReadsLeft, reads);
    // A read out restarts the timer once it answered.
    if (!m_decideReadOut && (!m_decideTimer->isActive() || delayMs == 0))
        m_decideTimer->start(delayMs);
}

void ZRTradeOrderService::readToDecide()
{
    m_unknownWrites.dropPastDays();
    const quint64 userId = currentUserId();
    if (m_decideReadsLeft <= 0 || !m_unknownWrites.holdsUndecidedWrites(userId)) {
        m_decideReadsLeft = 0;
        return;
    }
    --m_decideReadsLeft;
    m_decideReadOut = true;
    QPointer<ZRTradeOrderService> self(this);
    readDayOrders(userId, [self, generation = m_userGeneration] {
        if (!self)
            return;
        self->m_decideReadOut = false;
        // Reads asked for by a sign-in since go at once.
        if (self->m_decideReadsLeft > 0)
            self->m_decideTimer->start(self->m_userGeneration == generation ? kDecideIntervalMs : 0);
    });
}

void ZRTradeOrderService::readDayOrders(quint64 userId, std::function<void()> then)
{
    IZROrderGateway *gateway = m_submitter ? m_submitter->orderGateway() : nullptr;
    if (!gateway) {
        then();
        return;
    }
    QPointer<ZRTradeOrderService> self(this);
    const uint64_t generation = m_userGeneration;
    gateway->fetchDayOrders([self, userId, generation, then = std::move(then)](bool ok,
                                                                              const std::vector<ZROrder> &orders) {
        if (self && ok && self->m_userGeneration == generation && currentUserId() == userId)
            self->m_unknownWrites.noteListed(userId, orders);
        else if (self && ok)
            ZRLOG_INFO(Trade, "[order] day orders read for another sign-in: they decide nothing");
        then();
    });
}

void ZRTradeOrderService::cancel(const ZROrder &order, ResultCallback callback)
{
    if (m_submitter) {
        QPointer<ZRTradeOrderService> self(this);
        m_submitter->cancel(order, [self, userId = currentUserId(), orderId = order.orderId,
                                    callback = std::move(callback)](const ZROrderSubmitResult &result) {
            // The order's earlier modifies are moot once the gateway ruled on its cancellation.
            if (self && zrWriteOutcomeKnown(result))
                self->m_unknownWrites.noteOrderAnswered(userId, orderId);
            if (callback)
                callback(result);
        });
        return;
    }
    // Callers keep the order marked as being cancelled until they hear back.
    if (callback) {
        ZROrderSubmitResult result;
        result.status = EnZROrderSubmitStatus::Failed;
        result.orderId = order.orderId;
        result.message = "no order submitter";
        callback(result);
    }
}

bool ZRTradeOrderService::canModifyOrder(const ZROrder &order)
{
    return m_submitter && ZROrderSubmitter::canModifyOrder(order);
}

bool ZRTradeOrderService::canModifyStatus(const ZROrder &order)
{
    return m_submitter && ZROrderSubmitter::canModifyStatus(order);
}

bool ZRTradeOrderService::canCancelOrder(const ZROrder &order)
{
    return m_submitter && ZROrderSubmitter::canCancelOrder(order);
}

void ZRTradeOrderService::setOrderChangedCallback(void *owner, OrderChangedCallback callback)
{
    if (!m_submitter || !owner)
        return;
    if (callback)
        m_orderChanged[owner] = std::move(callback);
    else
        m_orderChanged.erase(owner);
    if (m_orderChanged.empty()) {
        m_submitter->setOrderChangedCallback({});
        return;
    }
    m_submitter->setOrderChangedCallback(
        [this](EnZROrderEvent event, const ZROrder &order, EnZROrderStatus previous) {
            dispatchOrderChanged(event, order, previous);
        });
}

void ZRTradeOrderService::dispatchOrderChanged(EnZROrderEvent event, const ZROrder &order,
                                               EnZROrderStatus previous)
{
    // A callback may remove itself or another owner: walk a copy of the
    // owners and skip the ones gone meanwhile.
    std::vector<void *> owners;
    owners.reserve(m_orderChanged.size());
    for (const auto &entry : m_orderChanged)
        owners.push_back(entry.first);
    QPointer<ZRTradeOrderService> self(this);
    for (void *owner : owners) {
        const auto it = m_orderChanged.find(owner);
        if (it == m_orderChanged.end())
            continue;
        const OrderChangedCallback callback = it->second;
        callback(event, order, previous);
        if (!self)
            return;
    }
}

void ZRTradeOrderService::acquireTracking(void *owner)
{
    if (!owner || !m_submitter)
        return;
    // A new run takes the setting as it is now; a running one keeps its interval.
    if (!m_submitter->isTracking())
        m_submitter->setTrackingIntervalMs(readTrackingIntervalMs(false));
    m_submitter->acquireTracking(owner);
}

void ZRTradeOrderService::releaseTracking(void *owner)
{
    if (m_submitter)
        m_submitter->releaseTracking(owner);
}

void ZRTradeOrderService::releaseAllTracking()
{
    // A logout: reads for the user who left decide nothing for the next.
    ++m_userGeneration;
    m_signedInUser = 0;
    m_decideTimer->stop();
    m_decideReadsLeft = 0;
    if (m_submitter)
        m_submitter->releaseAllTracking();
}

bool ZRTradeOrderService::isTracking()
{
    return m_submitter && m_submitter->isTracking();
}

void ZRTradeOrderService::pollNow()
{
    if (m_submitter)
        m_submitter->pollNow();
    // A trade push may be the outcome of a write kept undecided.
    if (m_unknownWrites.holdsUndecidedWrites(currentUserId()))
        decideSoon(1, 0);
}

void ZRTradeOrderService::queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback)
{
    if (m_submitter)
        m_submitter->queryOrderSnapshot(orderId, std::move(callback));
    else if (callback)
        callback(false, ZROrder());
}

std::string ZRTradeOrderService::trackedOrderText(const std::string &orderId)
{
    return m_submitter ? m_submitter->trackedOrderText(orderId) : std::string();
}

void ZRTradeOrderService::setTrackingIntervalMs(int intervalMs)
{
    if (m_submitter)
        m_submitter->setTrackingIntervalMs(intervalMs);
}

const ZRUnknownOrderWrites &ZRTradeOrderService::unknownWrites()
{
    return m_unknownWrites;
}
