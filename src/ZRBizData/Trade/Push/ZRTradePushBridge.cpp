#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"

#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

enum PushType : uint64_t { kFunds = 1, kHoldings = 2, kOrder = 3 };

// "stockCode" of the push's data object; empty when absent, not a text or unreadable.
std::string pushedSymbol(const ZRMessageBody &body)
{
    if (!body.has_exdata())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body.exdata()));
    const QJsonValue code = doc.object().value(QLatin1StringView("stockCode"));
    return code.isString() ? code.toString().toStdString() : std::string();
}

// The order's code led by its market unless it already is.
std::string orderSymbol(const ZROrder &order)
{
    const std::string market = zrorder::lower(order.marketCode);
    if (market.empty() || order.stockCode.empty()
        || zrorder::lower(order.stockCode).compare(0, market.size(), market) == 0)
        return order.stockCode;
    return market + order.stockCode;
}

} // namespace

ZRTradePushBridge::ZRTradePushBridge(QObject *parent)
    : QObject(parent)
{
    IZRMessageDispatch::bind(
        kZRMsg_TradePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onTradePush(body); }, this);
}

ZRTradePushBridge::~ZRTradePushBridge()
{
    ZRLOG_INFO(Trade, "[trade-push] bridge destroyed, handled {} pushes", m_handledPushes);
}

void ZRTradePushBridge::cancelPendingConfirms()
{
    const int count = m_pending.clear();
    if (count > 0)
        ZRLOG_INFO(Trade, "[trade-push] bridge: 放弃 {} 单的成交兜底确认（登出/会话失效）", count);
}

void ZRTradePushBridge::onTradePush(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!body || !body->has_p1())
        return;
    ++m_handledPushes;
    switch (body->p1()) {
    case kFunds: {
        auto account = std::make_shared<ZRMessageBody>();
        if (body->has_exdata())
            account->set_exdata(body->exdata());
        IZRMessageDispatch::postAsync(kZRMsg_AccountUpdate, account);
        ZRLOG_INFO(Trade, "[trade-push] bridge: funds changed -> kZRMsg_AccountUpdate");
        return;
    }
    case kHoldings:
        IZRMessageDispatch::postAsync(kZRMsg_PositionUpdate, nullptr);
        ZRLOG_INFO(Trade, "[trade-push] bridge: hold changed -> kZRMsg_PositionUpdate");
        return;
    case kOrder:
        break;
    default:
        ZRLOG_WARN(Trade, "[trade-push] bridge: unknown updateType={}", body->p1());
        return;
    }

    const uint64_t orderId = body->p2();
    const auto status = int32_t(body->p3());
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance())
        service->pollNow();
    postOrderUpdate(orderId);
    ZRLOG_INFO(Trade, "[trade-push] bridge: order changed -> kZRMsg_OrderUpdate (orderId={})", orderId);
    if (orderId != 0) {
        std::optional<uint64_t> dropped;
        const int32_t delay = m_pending.add(orderId, status, &dropped);
        if (dropped)
            ZRLOG_WARN(Trade, "[trade-push] bridge: 兜底确认已满（上限 {} 单），淘汰最早登记 orderId={}",
                       ZRPendingOrderConfirms::kCapacity, *dropped);
        if (delay >= 0) {
            ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认登记 orderId={} 推送状态={} 首查延迟={}ms", orderId,
                       status, delay);
            scheduleConfirm(orderId, m_pending.find(orderId)->sequence, delay);
        }
    }
    if (orderId != 0 && isNoticeStatus(status)) {
        broadcastStatusNotify(orderId, status, pushedSymbol(*body), "推送");
        return;
    }
    ZRLOG_INFO(Trade, "[trade-push] bridge: orderId={} status={} 不在可呈现集合，跳过本地通知（刷新 + 兜底确认）",
               orderId, status);
}

void ZRTradePushBridge::broadcastStatusNotify(uint64_t orderId, int32_t status, const std::string &symbol,
                                              const char *origin)
{
    std::string shown = symbol;
    const char *source = "payload";
    if (shown.empty()) {
        shown = trackedOrderText(orderId);
        source = shown.empty() ? "none" : "snapshot";
    }
    auto notice = std::make_shared<ZRMessageBody>();
    notice->set_p1(orderId);
    notice->set_p2(uint64_t(int64_t(status)));
    if (!shown.empty())
        notice->set_exdata(shown);
    IZRMessageDispatch::postAsync(kZRMsg_OrderStatusNotice, notice);
    ZRLOG_INFO(Trade, "[trade-push] bridge: order status notify (orderId={}, status={}, symbol={}, source={}, 来源={})",
               orderId, status, shown.empty() ? std::string("<none>") : shown, source, origin);
}

void ZRTradePushBridge::scheduleConfirm(uint64_t orderId, uint64_t token, int32_t delayMs)
{
    QTimer::singleShot(std::max(delayMs, 0), this, [this, orderId, token] { onStatusConfirmDue(orderId, token); });
}

const ZRPendingOrderConfirms::Entry *ZRTradePushBridge::currentConfirm(uint64_t orderId, uint64_t token) const
{
    const ZRPendingOrderConfirms::Entry *entry = m_pending.find(orderId);
    return entry && entry->sequence == token ? entry : nullptr;
}

void ZRTradePushBridge::onStatusConfirmDue(uint64_t orderId, uint64_t token)
{
    const ZRPendingOrderConfirms::Entry *entry = currentConfirm(orderId, token);
    if (!entry)
        return;
    ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认查询 orderId={} 已知状态={} 下次延迟={}ms", orderId,
               entry->status, ZRPendingOrderConfirms::delayAt(entry->checkpoint));
    QPointer<ZRTradePushBridge> self(this);
    requestOrderStatus(orderId, [self, orderId, token](bool ok, int32_t status, const std::string &symbol) {
        if (!self) {
            ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认回包丢弃（桥已析构）orderId={}", orderId);
            return;
        }
        self->onStatusConfirmResult(orderId, token, ok, status, symbol);
    });
}

void ZRTradePushBridge::requestOrderStatus(uint64_t orderId, StatusCallback callback)
{
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!service) {
        if (callback)
            callback(false, 0, {});
        return;
    }
    service->queryOrderSnapshot(std::to_string(orderId),
                                [callback = std::move(callback)](bool ok, const ZROrder &order) {
                                    if (!callback)
                                        return;
                                    if (!ok)
                                        callback(false, 0, {});
                                    else
                                        callback(true, order.orderStatus, orderSymbol(order));
                                });
}

std::string ZRTradePushBridge::trackedOrderText(uint64_t orderId)
{
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    return service ? service->trackedOrderText(std::to_string(orderId)) : std::string();
}

void ZRTradePushBridge::onStatusConfirmResult(uint64_t orderId, uint64_t token, bool ok, int32_t status,
                                              const std::string &symbol)
{
    if (!currentConfirm(orderId, token)) {
        ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认回包丢弃（登记已失效）orderId={}", orderId);
        return;
    }
    const ZRPendingOrderConfirms::Answer answer = m_pending.record(orderId, ok, status);
    if (ok && answer.changed) {
        postOrderUpdate(orderId);
        ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认到状态变化 orderId={} status={} → kZRMsg_OrderUpdate", orderId,
                   status);
        if (isNoticeStatus(status))
            broadcastStatusNotify(orderId, status, symbol, "兜底确认");
    }
    if (!ok)
        ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认查询失败 orderId={}（未确认，非终态）剩余检查点={}", orderId,
                   answer.nextDelay >= 0);
    if (answer.nextDelay >= 0)
        scheduleConfirm(orderId, token, answer.nextDelay);
    else
        ZRLOG_INFO(Trade, "[trade-push] bridge: 兜底确认结束 orderId={} 原因={}", orderId,
                   answer.final ? "已到终态" : "检查点用尽或已放弃跟踪");
}

void ZRTradePushBridge::postOrderUpdate(uint64_t orderId)
{
    auto update = std::make_shared<ZRMessageBody>();
    if (orderId != 0)
        update->set_exdata(std::to_string(orderId));
    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, update);
}

bool ZRTradePushBridge::isNoticeStatus(int32_t status)
{
    return ZROrderStatusMachine::isTerminal(status) || status == kZROrderStatus60;
}
