/*
 * Keeps the unread counters current by turning logins, pushes and page requests into few HTTP
 * requests. Triggers meet in refreshUnread, which opens a debounce window or, during a request,
 * only notes that another is wanted. When the window ends, fetchUnread gets the reply and
 * onFetchDone stores it, publishes a change and serves the noted wish. A login generation, raised
 * at login and logout, marks replies that come too late. Trade pushes also start a short series of
 * timed repeats.
 */
#include "ZRBizData/MessageCentre/ZRMessageCenterService.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {

constexpr const char *kUnreadPath = "/mc/v1/UnReadSummary";
constexpr int kLoggedBodyBytes = 512;
constexpr int kFollowUpCount = 2;

// Widens through a signed type, so -1 becomes a value with all 64 bits set and reads as -1 again
// when cast back to int64_t.
uint64_t signExtended(qint32 value)
{
    return uint64_t(int64_t(value));
}

} // namespace

ZRMessageCenterService::ZRMessageCenterService()
{
    // The object registers itself, so creating another one replaces it as the instance.
    IZRMessageCenterService::setInstance(this);
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &QTimer::timeout, this, &ZRMessageCenterService::onDebounceTimeout);
    m_followUp = new QTimer(this);
    m_followUp->setSingleShot(true);
    connect(m_followUp, &QTimer::timeout, this, &ZRMessageCenterService::onTradeFollowUpTimeout);

    // The bindings carry this as their owner, which is what lets the destructor remove them with
    // one unBind call.
    IZRMessageDispatch::bind(kZRMsg_PushConnected, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        refreshUnread(kPushConnected);
    }, this);
    IZRMessageDispatch::bind(kZRMsg_NewsPush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        refreshUnread(kInAppPush);
    }, this);
    IZRMessageDispatch::bind(kZRMsg_TradePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        startTradeFollowUp();
    }, this);
    IZRMessageDispatch::bind(kZRMsg_McPush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        // Only pushes whose p2 names the unread type lead to a refresh; a missing body or an unset
        // p2 is ignored.
        if (body && body->has_p2() && body->p2() == kMcPushUnreadType)
            refreshUnread(kInAppPush);
    }, this);
    IZRMessageDispatch::bind(kZRMsg_RefreshMsgStatus, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        refreshUnread(kPageRequest);
    }, this);
}

ZRMessageCenterService::~ZRMessageCenterService()
{
    // The handlers capture a raw this, so they must be gone before the object is.
    IZRMessageDispatch::unBind(this);
    // Another service may have been registered since, and that one must stay.
    if (IZRMessageCenterService::instance() == this)
        IZRMessageCenterService::setInstance(nullptr);
}

// Names for the log only; an unlisted source gives "unknown".
const char *ZRMessageCenterService::sourceName(int source)
{
    switch (source) {
    case kExternal:
        return "external";
    case kLogin:
        return "login";
    case kPushConnected:
        return "ws-connected";
    case kInAppPush:
        return "inapp-push";
    case kTradePush:
        return "trade-push";
    case kPageRequest:
        return "h5-request";
    case kTradeFollowUp:
        return "trade-followup";
    default:
        return "unknown";
    }
}

void ZRMessageCenterService::onLogin()
{
    // A request of an earlier login is dropped when it ends, so it must not
    // hold back this login's first request.
    ++m_loginGeneration;
    m_fetchInFlight = false;
    m_refreshPending = false;
    // Must be set before the refresh, which returns at once while inactive.
    m_active = true;
    refreshUnread(kLogin);
}

void ZRMessageCenterService::onLogout()
{
    // A request still travelling belongs to the login that ends here.
    ++m_loginGeneration;
    m_active = false;
    m_fetchInFlight = false;
    m_refreshPending = false;
    m_debounce->stop();
    m_followUp->stop();
    // Zeros are published only if the last published counters differed, so a logout without unread
    // items announces nothing.
    m_current = ZRUnreadSummary();
    publishIfChanged();
}

void ZRMessageCenterService::refresh()
{
    refreshUnread(kExternal);
}

ZRUnreadSummary ZRMessageCenterService::unreadSummary() const
{
    return m_current;
}

bool ZRMessageCenterService::isEnabled() const
{
    return !ZRServerConfig::instance().msgCenterBaseUrl().empty();
}

// The common entry for all triggers. It does nothing while logged out or without an endpoint. At
// most one request of the current login is under way: three triggers during it set the same flag
// and lead to one further request.
void ZRMessageCenterService::refreshUnread(int source)
{
    if (!m_active)
        return;
    if (!isEnabled()) {
        ZRLOG_WARN(BizData, "[msg-center] unread refresh skipped: no endpoint configured for env={}",
                   ZRServerConfig::instance().envKey());
        return;
    }
    ZRLOG_INFO(BizData, "[msg-center] 未读刷新触发：source={}", sourceName(source));
    if (m_fetchInFlight)
        m_refreshPending = true;
    else
        startDebounce();
}

void ZRMessageCenterService::startDebounce()
{
    // A running window is not restarted: a burst gives one request after the first ask.
    if (!m_debounce->isActive())
        m_debounce->start(kDebounceMs);
}

void ZRMessageCenterService::onDebounceTimeout()
{
    // Checked again because the configuration may have changed while the window was open.
    if (!m_active || !isEnabled())
        return;
    m_fetchInFlight = true;
    // Copied into the callback, so the reply can be compared with the generation that is current
    // when it arrives.
    const uint64_t generation = m_loginGeneration;
    const QPointer<ZRMessageCenterService> self(this);
    fetchUnread([self, generation](bool ok, const ZRUnreadSummary &summary) {
        if (self)
            self->onFetchDone(generation, ok, summary);
    });
}

// Calls back with ok false and empty counters for a failed request or an unreadable reply. If the
// service is gone when the response arrives, the callback is not called.
void ZRMessageCenterService::fetchUnread(FetchCallback callback)
{
    ZRHttpRequest request;
    request.url = ZRServerConfig::instance().msgCenterBaseUrl() + kUnreadPath;
    request.method = "GET";
    request.headers["X-request-id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    const QPointer<ZRMessageCenterService> self(this);
    ZRNetwork::request(request, [self, callback = std::move(callback)](ZRHttpResponse response) {
        if (!self)
            return;
        if (!response.ok) {
            ZRLOG_WARN(BizData, "[msg-center] unread request failed: {}", response.error);
            callback(false, ZRUnreadSummary());
            return;
        }
        const QByteArray body = QByteArray::fromStdString(response.body);
        const std::optional<ZRUnreadSummary> summary = readReply(body);
        if (!summary) {
            ZRLOG_WARN(BizData, "[msg-center] unread response has no result object, body={}",
                       zr::maskedLogJson(body, kLoggedBodyBytes));
            callback(false, ZRUnreadSummary());
            return;
        }
        callback(true, *summary);
    });
}

// Accepts only a JSON object with an object under "result"; malformed JSON, an array or a missing
// "result" gives nullopt, so a bad reply is not mistaken for zero counters.
std::optional<ZRUnreadSummary> ZRMessageCenterService::readReply(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue result = document.object().value(QLatin1String("result"));
    if (!result.isObject())
        return std::nullopt;
    return ZRUnreadSummary::fromJson(result.toObject());
}

void ZRMessageCenterService::onFetchDone(uint64_t loginGeneration, bool ok, const ZRUnreadSummary &summary)
{
    // Must come before any state is touched: a late reply would otherwise clear the in-flight flag
    // of the new login's request or show the counters of the earlier one.
    if (loginGeneration != m_loginGeneration) {
        // Its login has ended; the flags belong to the requests of the current one.
        ZRLOG_INFO(BizData, "[msg-center] 未读回包已过期（登录已变更），丢弃 ok={}", ok ? 1 : 0);
        return;
    }
    m_fetchInFlight = false;
    if (ok) {
        m_current = summary;
        ZRLOG_INFO(BizData, "[msg-center] 未读回包 ok=1 total={}（messageCenter={}, todo={}, card={}）",
                   summary.totalUnread, summary.messageCenter, summary.todoPending, summary.cardCenter);
        publishIfChanged();
    } else {
        ZRLOG_INFO(BizData, "[msg-center] 未读回包 ok=0，保留上一次已知值 total={}", m_current.totalUnread);
    }
    // Served after failures too, and through a new debounce window, not an immediate request.
    if (m_refreshPending) {
        m_refreshPending = false;
        startDebounce();
    }
}

void ZRMessageCenterService::publishIfChanged()
{
    // Compares with what was last announced, so equal replies post no message.
    if (m_current.equals(m_published))
        return;
    m_published = m_current;
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(signExtended(m_current.totalUnread));
    body->set_p2(signExtended(m_current.messageCenter));
    body->set_p3(signExtended(m_current.todoPending));
    body->set_p4(signExtended(m_current.cardCenter));
    IZRMessageDispatch::postAsync(kZRMsg_UnreadChanged, body);
    ZRLOG_INFO(BizData, "[msg-center] unread changed: total={}, messageCenter={}, todo={}, card={}",
               m_current.totalUnread, m_current.messageCenter, m_current.todoPending, m_current.cardCenter);
}

int ZRMessageCenterService::followUpDelayMs(int index) const
{
    static constexpr int kDelays[kFollowUpCount] = {3000, 10000};
    // The unsigned comparison also catches negative indexes. Index 0 gives 3000, 1 gives 10000,
    // and 2 gives -1, which ends the series.
    return unsigned(index) < unsigned(kFollowUpCount) ? kDelays[index] : -1;
}

// Refreshes at once and then repeats. Each delay starts when the previous timer fires, so the
// repeats come about 3 and 13 seconds after the push that started the series.
void ZRMessageCenterService::startTradeFollowUp()
{
    refreshUnread(kTradePush);
    // A running sequence is neither restarted nor lengthened.
    if (m_followUp->isActive())
        return;
    m_followUpIndex = 0;
    scheduleFollowUp();
}

void ZRMessageCenterService::onTradeFollowUpTimeout()
{
    refreshUnread(kTradeFollowUp);
    // Advanced before scheduling, so that the next delay is used and the series comes to an end.
    ++m_followUpIndex;
    scheduleFollowUp();
}

void ZRMessageCenterService::scheduleFollowUp()
{
    const int delay = followUpDelayMs(m_followUpIndex);
    // The timer stays idle from here, which allows the next trade push to start a new series.
    if (delay < 0)
        return;
    ZRLOG_INFO(BizData, "[msg-center] 交易提醒复查已排期：{}ms（第 {}/{} 次）", delay, m_followUpIndex + 1,
               kFollowUpCount);
    m_followUp->start(delay);
}
