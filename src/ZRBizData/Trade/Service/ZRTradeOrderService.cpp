#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"

#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QPointer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
constexpr char kGroup[] = "trade";
constexpr char kIntervalKey[] = "order_query_interval_ms";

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
    const int intervalMs = readTrackingIntervalMs(true);
    if (m_submitter) {
        m_submitter->setTrackingIntervalMs(intervalMs);
        m_submitter->setOpenOrdersReadCallback(
            [this](const std::vector<ZROrder> &orders) { m_unknownWrites.noteListed(currentUserId(), orders); });
    }
    ZRLOG_INFO(Trade, "[order] ZRTradeOrderService constructed: singleton registered, query interval={}ms",
               m_submitter ? m_submitter->trackingIntervalMs() : 0);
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
        m_submitter->submit(request, market, acceptWarnings,
                            m_unknownWrites.track(currentUserId(), request, std::move(callback)));
}

void ZRTradeOrderService::modify(const ZROrder &order, const ZROrderRequest &request,
                                 const ZROrderMarketContext &market, bool acceptWarnings, ResultCallback callback)
{
    if (m_submitter)
        m_submitter->modify(order, request, market, acceptWarnings,
                            m_unknownWrites.track(currentUserId(), request, std::move(callback)));
}

void ZRTradeOrderService::cancel(const ZROrder &order, ResultCallback callback)
{
    if (m_submitter) {
        m_submitter->cancel(order, std::move(callback));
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
