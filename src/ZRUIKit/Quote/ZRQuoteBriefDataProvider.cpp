/*
 * Keeps one security's brief card up to date: it collects quotes, labels, rates, status texts and
 * trading times, and publishes a complete new snapshot to the widget whenever one of them changes.
 * setCode resets the state for a new security, while start and stop turn the requests on and off.
 * The clock has two stamps: the received one takes only newer times, and presentRealTime moves it
 * to the shown one, at once or after a short wait. Replies carry the code and a sequence number,
 * so late ones are dropped. Watch-list clicks go to the delegate, one change at a time.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefDataProvider.h"

#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"
#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"
#include "ZRUIKit/Quote/ZRQuoteBriefUpstream.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWatchList.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {

constexpr unsigned kBriefMarketGroupTextId = 31044;
constexpr unsigned kBriefLoadFailedTextId = 31046;
constexpr unsigned kBriefNoQuoteTextId = 31048;
constexpr unsigned kBriefUnsupportedTextId = 31049;

QString briefProviderCompact(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // Scalars: wrapped in an array and unwrapped, so texts keep their quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // A text abc is written as ["abc"], and cutting the first and last byte leaves "abc" with its
    // quotes.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// For the log only: a missing key gives "-", so it can be told from a flag that is false. Both
// true and a non-zero number count as set.
QJsonValue briefProviderFlag(const QJsonObject &raw, const char *key)
{
    const QJsonValue value = raw.value(QLatin1String(key));
    if (value.isUndefined())
        return QStringLiteral("-");
    return value.toBool(value.toInt() != 0);
}

} // namespace

// Names the market for status lookups and for the same-market test in setCode; the mainland
// becomes "cn", and an unknown market gives an empty key.
QString marketKeyOfCode(const QString &code)
{
    switch (marketPrefixOfCode(code)) {
    case kZRMarketHk:
        return QStringLiteral("hk");
    case kZRMarketUs:
        return QStringLiteral("us");
    case kZRMarketSh:
        return QStringLiteral("cn");
    default:
        return {};
    }
}

void logWatchListFailure(const QString &code, const QString &message)
{
    ZRLOG_WARN(Quote, "[brief-watchlist] code={} mutation failed: {}", code, message);
}

ZRQuoteBriefDataProvider::ZRQuoteBriefDataProvider(ZRQuoteBriefWidget *widget,
                                                   ZRQuoteBriefWatchListDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_delegate(delegate)
    , m_repository(new ZRQuoteBriefRepository)
    , m_settleTimer(new QTimer(this))
    , m_presentTimer(new QTimer(this))
    , m_clock([] {
        // One timer serves all providers. It measures elapsed time rather than the time of day,
        // and only differences between two readings are used.
        static QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock.elapsed();
    })
{
    m_settleTimer->setObjectName(QStringLiteral("zrBriefSettleTimer"));
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(kSettleMs);
    connect(m_settleTimer, &QTimer::timeout, this, &ZRQuoteBriefDataProvider::onSettled);
    m_presentTimer->setObjectName(QStringLiteral("zrBriefPresentTimer"));
    m_presentTimer->setSingleShot(true);
    // The flag is cleared first, because presentRealTime may find that it has to wait again and
    // starts the timer only while nothing is pending.
    connect(m_presentTimer, &QTimer::timeout, this, [this] {
        m_presentPending = false;
        presentRealTime();
    });

    connect(m_repository, &ZRQuoteBriefRepository::dataChanged, this,
            [this](const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady) {
                if (!m_active)
                    return;
                // A good answer replaces quote and label together and clears an earlier load
                // failure, so the footer goes away with the same publish.
                m_quote = quote;
                m_label = label;
                m_labelReady = labelReady;
                m_loadFailed = false;
                publishSnapshot();
            });
    connect(m_repository, &ZRQuoteBriefRepository::failed, this, [this] {
        // The last quote stays in place; only the footer changes until data arrives or the code
        // does.
        m_loadFailed = true;
        publishSnapshot();
    });
    connect(m_repository, &ZRQuoteBriefRepository::forexChanged, this, [this](const ZRQuoteBriefForex &forex) {
        // Rates do not belong to one security, so they are kept even while inactive and serve the
        // next publish.
        m_forex = forex;
        if (m_active)
            publishSnapshot();
    });
    // onPushArrived reads the stamp from m_quote, which the dataChanged handler sets, so it sees a
    // push's own time only if dataChanged was emitted before this signal.
    connect(m_repository, &ZRQuoteBriefRepository::pushArrived, this, &ZRQuoteBriefDataProvider::onPushArrived);
    connect(m_repository, &ZRQuoteBriefRepository::polled, this, [this] { onRepositoryAsked("poll"); });

    if (widget) {
        connect(widget, &ZRQuoteBriefWidget::groupRequested, this, &ZRQuoteBriefDataProvider::toggleGroup);
        connect(widget, &ZRQuoteBriefWidget::createGroupRequested, this, &ZRQuoteBriefDataProvider::createGroup);
        connect(widget, &ZRQuoteBriefWidget::unfavoriteRequested, this, &ZRQuoteBriefDataProvider::removeFromAll);
        connect(widget, &ZRQuoteBriefWidget::retryRequested, this, &ZRQuoteBriefDataProvider::retry);
    }
    if (m_delegate)
        m_delegate->setChangeListener([this] { publishSnapshot(); });

    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // The stored status description comes from the data service and not from IZRLang, so
            // it is asked for again; the translated texts are renewed by the publish.
            refreshTradeState("lang");
            publishSnapshot();
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body && body->has_exdata())
                onMarketPushNotify(QByteArray::fromStdString(body->exdata()));
        },
        this);
    // These events bring no data of their own. Publishing is enough because upstream, market
    // status and watch-list state are read afresh each time.
    const auto republish = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { publishSnapshot(); };
    IZRMessageDispatch::bind(kZRMsg_LoginReady, republish, this);
    IZRMessageDispatch::bind(kZRMsg_Logout, republish, this);
    IZRMessageDispatch::bind(kZRMsg_UserDetailRefreshed, republish, this);
}

ZRQuoteBriefDataProvider::~ZRQuoteBriefDataProvider()
{
    // Callbacks from outside are cut off first, so none of them can reach the provider while the
    // rest is taken down.
    if (m_delegate)
        m_delegate->setChangeListener({});
    IZRMessageDispatch::unBind(this);
    m_active = false;
    m_realTimeInFlight = false;
    m_realTimeTrailing = false;
    m_presentPending = false;
    m_presentTimer->stop();
    m_settleTimer->stop();
    m_repository->stop();
    delete m_repository;
}

void ZRQuoteBriefDataProvider::setClock(std::function<qint64()> nowMs)
{
    // An empty function is ignored, so now() can call m_clock without a test.
    if (nowMs)
        m_clock = std::move(nowMs);
}

qint64 ZRQuoteBriefDataProvider::now() const
{
    return m_clock();
}

// Moves the provider to another security. What belongs to the old one is cleared, except the shown
// time and delay mark, which are carried over within the same market until the new security brings
// its own. This works while stopped too; the requests then wait for start.
void ZRQuoteBriefDataProvider::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    // With both log memories empty, the first snapshot of the new code is logged in full.
    m_lastDisplayLog = {};
    m_lastMetricLog.clear();
    m_quote = ZRQuoteTick();
    m_quote.code = code;
    m_label = ZRQuoteLabel();
    m_labelReady = false;
    m_loadFailed = false;

    const QString nextMarket = marketKeyOfCode(code);
    const bool sameMarket = nextMarket == m_marketKey;
    // Going from one hk code to another keeps the clock on screen instead of blanking it; going
    // from hk to us does not, since that time would belong to another market and zone.
    m_carry = sameMarket && m_timeReady;
    m_carriedDelayText = m_carry ? m_lastDelayText : QString();
    ZRLOG_INFO(Quote, "[brief-switch] code={} carry={} sameMarket={} shownDate={} shownTime={} timeReady={} delay={}",
               code, m_carry ? 1 : 0, sameMarket ? 1 : 0, m_shownDate, m_shownTime, m_timeReady ? 1 : 0,
               m_carriedDelayText);

    m_marketKey = nextMarket;
    // Reads m_marketKey, so it has to follow the assignment above.
    m_marketStatusDesc = currentMarketStatusDesc();
    m_secuStatusDesc.clear();
    // Only the received stamp is always reset. With it at zero, a carried time cannot block the
    // new code's first stamp for being older.
    m_receivedDate = 0;
    m_receivedTime = 0;
    if (!m_carry) {
        m_shownDate = 0;
        m_shownTime = 0;
    }
    // Marks that nothing of this code has been shown, so presentRealTime does not count time from
    // the previous code.
    m_shownAt = -1;
    m_presentTimer->stop();
    m_presentPending = false;
    m_realTimeRequestedAt = 0;
    m_realTimeInFlight = false;
    m_realTimeTrailing = false;
    ++m_realTimeSeq; // a reply for the previous code is not this code's
    m_timeReady = m_carry;
    m_settled = false;
    // Starting a running timer restarts it, so quick switching settles only after the last switch.
    m_settleTimer->start();

    if (m_active) {
        m_repository->start(code);
        refreshTradeState("switch");
    }
    publishSnapshot();
}

// Ends the wait after a switch: from now on the time and the badges are shown with what is known,
// even if the label or the time reply has not come.
void ZRQuoteBriefDataProvider::onSettled()
{
    if (m_timeReady && m_settled)
        return;
    m_timeReady = true;
    m_settled = true;
    // Nothing newer came for this code, so the carried time is dropped. With zeros here,
    // statusLineOf turns to the quote's own stamp.
    if (m_carry && m_receivedDate == 0) {
        m_shownDate = 0;
        m_shownTime = 0;
    }
    publishSnapshot();
}

void ZRQuoteBriefDataProvider::start()
{
    if (m_active)
        return;
    m_active = true;
    m_realTimeRequestedAt = 0;
    m_realTimeTrailing = false;
    m_repository->start(m_code);
    refreshTradeState("start");
    if (m_delegate)
        m_delegate->refresh();
    publishSnapshot();
}

// Stops timers and requests but keeps the code, quote and stamps, so a later start continues with
// them. The settle timer runs on, as it only ends the waiting state.
void ZRQuoteBriefDataProvider::stop()
{
    m_presentTimer->stop();
    m_active = false;
    m_realTimeInFlight = false;
    m_realTimeTrailing = false;
    m_presentPending = false;
    m_repository->stop();
}

void ZRQuoteBriefDataProvider::refreshTradeState(const char *trigger)
{
    // requestSecuStatus uses the service without testing it, so the tests are made here;
    // requestRealTime makes its own.
    if (IZRQuoteDataService::instance() && m_active && !m_code.isEmpty())
        requestSecuStatus();
    requestRealTime(trigger);
}

void ZRQuoteBriefDataProvider::requestSecuStatus()
{
    const quint64 seq = ++m_secuStatusSeq;
    QPointer<ZRQuoteBriefDataProvider> guard(this);
    const QString code = m_code;
    IZRQuoteDataService::instance()->requestSecuStatus(code, [guard, code, seq](bool ok, ZRMarketStatus status) {
        // Drops the reply if the provider is gone, the code has changed, or a newer request was
        // sent for the same code.
        if (!guard || guard->m_code != code || guard->m_secuStatusSeq != seq)
            return;
        ZRLOG_INFO(Quote, "[brief-trade] code={} secuStatus ok={} desc={}", code, ok ? 1 : 0, status.desc);
        // A failed request clears the override, and the line falls back to the trade status or
        // market text.
        guard->m_secuStatusDesc = ok ? status.desc : QString();
        guard->publishSnapshot();
    });
}

// Asks for the latest trading time with at most one request under way. Calls made meanwhile are
// merged: three during one request lead to a single further one after its reply.
void ZRQuoteBriefDataProvider::requestRealTime(const char *trigger)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || !m_active || m_code.isEmpty())
        return;
    if (m_realTimeInFlight) {
        m_realTimeTrailing = true;
        return;
    }
    const quint64 seq = ++m_realTimeSeq;
    m_realTimeInFlight = true;
    m_realTimeTrailing = false;
    m_realTimeRequestedAt = now();
    QPointer<ZRQuoteBriefDataProvider> guard(this);
    const QString code = m_code;
    // The trigger pointer is kept until the reply comes, so callers must pass a string that lives
    // that long, such as a literal.
    service->requestSecuRealTime(code, [guard, code, seq, trigger](bool ok, qint64 qtDate, qint64 realTime) {
        if (!guard || guard->m_code != code || guard->m_realTimeSeq != seq)
            return;
        // Cleared before the reply is handled, otherwise the trailing request below would only
        // mark itself as trailing again.
        guard->m_realTimeInFlight = false;
        guard->onRealTimeReply(trigger, ok, qtDate, realTime);
        // The guard is tested again because handling the reply publishes to the widget, and other
        // code may run there.
        if (guard && guard->m_realTimeTrailing)
            guard->requestRealTime("trailing");
    });
}

void ZRQuoteBriefDataProvider::onRealTimeReply(const char *trigger, bool ok, qint64 qtDate, qint64 realTime)
{
    if (!ok) {
        ZRLOG_INFO(Quote, "[brief-realtime] code={} trigger={} adopt=0 reason=request-failed", m_code, trigger);
        return;
    }
    // Even a stamp that is not newer proves the time is known, so the status line may stop
    // waiting.
    m_timeReady = true;
    // Replies and pushes both move the clock, in no fixed order; this test keeps it from running
    // backwards.
    if (isNewerQuoteStamp(m_receivedDate, m_receivedTime, qtDate, realTime)) {
        ZRLOG_INFO_LIMITED(Quote, m_code, "[brief-realtime] code={} trigger={} adopt=1 qtDate={} realTime={}", m_code,
                           trigger, qtDate, realTime);
        m_receivedDate = qtDate;
        m_receivedTime = realTime;
        presentRealTime();
        return;
    }
    ZRLOG_INFO_LIMITED(Quote, m_code,
                       "[brief-realtime] code={} trigger={} adopt=0 reason=not-newer qtDate={} realTime={} keptDate={} "
                       "keptTime={}",
                       m_code, trigger, qtDate, realTime, m_receivedDate, m_receivedTime);
    publishSnapshot();
}

// Brings the received stamp onto the screen, at once or after the delay that realTimePresentDelay
// works out from the shown time and how long it has been up.
void ZRQuoteBriefDataProvider::presentRealTime()
{
    if (m_shownDate == m_receivedDate && m_shownTime == m_receivedTime)
        return;
    // Without a shown moment the elapsed time is unknown: no wait.
    const quint64 elapsed = m_shownAt < 0 ? quint64(1000) : quint64(qMax<qint64>(0, now() - m_shownAt));
    const int defer = realTimePresentDelay(m_shownDate, m_shownTime, elapsed);
    if (defer < 1) {
        m_shownDate = m_receivedDate;
        m_shownTime = m_receivedTime;
        m_shownAt = now();
        publishSnapshot();
        return;
    }
    // The running timer reads the received stamp when it fires, so stamps that arrive meanwhile
    // need no timer of their own; only the latest is shown.
    if (m_presentPending)
        return;
    m_presentPending = true;
    ZRLOG_INFO(Quote, "[brief-realtime] code={} defer={}ms shown={} next={}", m_code, defer, m_shownTime,
               m_receivedTime);
    m_presentTimer->start(defer);
}

void ZRQuoteBriefDataProvider::onRepositoryAsked(const char *trigger)
{
    if (!m_active)
        return;
    // A request unanswered for kLostRealTimeMs counts as lost, or a missing reply would block all
    // later ones. The new request raises the sequence number, so the old reply is ignored if it
    // still comes.
    if (m_realTimeInFlight && now() - m_realTimeRequestedAt >= kLostRealTimeMs)
        m_realTimeInFlight = false;
    requestRealTime(trigger);
}

void ZRQuoteBriefDataProvider::onPushArrived(bool timed)
{
    if (!m_active)
        return;
    // A push that moved the quote's own stamp moves the clock without asking
    // the server. Any other push (a book, an extended session whose time sits
    // below the quote, one that left the time alone) asks, so the clock never
    // takes a stamp it did not bring, such as the last close's after a switch.
    if (!timed || !parseQuoteStamp(m_quote.qtDate, m_quote.qtTime, false).valid) {
        onRepositoryAsked("push");
        return;
    }
    // A push with the same or an older time changes nothing here and causes no request.
    if (!isNewerQuoteStamp(m_receivedDate, m_receivedTime, m_quote.qtDate, m_quote.qtTime))
        return;
    m_timeReady = true;
    m_receivedDate = m_quote.qtDate;
    m_receivedTime = m_quote.qtTime;
    presentRealTime();
}

// Loads again from the start. The failure footer stays until the repository delivers data, since
// only then is m_loadFailed cleared.
void ZRQuoteBriefDataProvider::retry()
{
    if (m_active)
        m_repository->start(m_code);
}

QString ZRQuoteBriefDataProvider::currentMarketKey() const
{
    return m_marketKey.isEmpty() ? marketKeyOfCode(m_code) : m_marketKey;
}

// Empty when there is no service, no market or no status yet; the status line then goes on to the
// quote's own description.
QString ZRQuoteBriefDataProvider::currentMarketStatusDesc() const
{
    const QString market = currentMarketKey();
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || market.isEmpty())
        return {};
    const std::optional<ZRMarketStatus> status = service->getMarketStatus(market);
    return status ? status->desc : QString();
}

void ZRQuoteBriefDataProvider::onMarketPushNotify(const QByteArray &exdata)
{
    // A cheap search of the bytes sorts out pushes that cannot be about a market before any closer
    // matching.
    if (!m_active || exdata.size() <= 4 || !exdata.contains("\"mkt\""))
        return;
    const QString market = currentMarketKey();
    if (market.isEmpty())
        return;
    const int kind = matchMarketPushEvent(exdata, market);
    if (kind == 0)
        return;
    const QString desc = currentMarketStatusDesc();
    // A description that differs from the last one also counts as a change, so a fetch does not
    // depend on the event kind alone.
    const bool fetch = kind == 2 || desc != m_marketStatusDesc;
    ZRLOG_INFO(Quote, "[brief-market] code={} market={} event={} desc={} prev={} fetch={}", m_code, market, kind,
               desc, m_marketStatusDesc, fetch ? 1 : 0);
    if (kind == 2)
        m_secuStatusDesc.clear(); // stale after a session change
    m_marketStatusDesc = desc;
    // Publishes what is already known before asking, so the card need not wait for the replies.
    publishSnapshot();
    if (fetch)
        refreshTradeState("market");
}

// Builds the whole snapshot from the current state and hands it to the widget. It may be called at
// any time and as often as needed, since it starts no requests; nearly every handler here ends
// with it.
void ZRQuoteBriefDataProvider::publishSnapshot()
{
    if (!m_widget)
        return;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    ZRQuoteSessionSlice slice;
    if (service) {
        if (std::optional<ZRQuoteSessionSlice> cached = service->getQuoteSessionSlice(m_code))
            slice = std::move(*cached);
    }
    // Works on a copy, so the status borrowed from the cached slice never ends up in m_quote and
    // cannot outlive the slice.
    ZRQuoteTick quote = m_quote;
    if (quote.mktStatus.isEmpty() && !slice.mktStatus.isEmpty())
        quote.mktStatus = slice.mktStatus;

    ZRQuoteBriefStatusInput status;
    status.statusOverride = m_secuStatusDesc;
    status.statusFallback = currentMarketStatusDesc();
    status.date = m_shownDate;
    status.time = m_shownTime;
    // The time needs m_timeReady and one more sign that waiting is over: the label is known, the
    // settle time has passed, or a time was carried over. Right after a switch to another market
    // none of these hold and the line stays empty.
    status.showTime = m_timeReady && (m_labelReady || m_settled || m_carry);
    ZRQuoteBriefSnapshot snapshot =
        buildBriefSnapshot(quote, slice, m_label, m_labelReady, status, currentUpstream(), m_forex);
    if (!m_labelReady && !m_settled)
        snapshot.attributes.clear(); // no badges from a label not yet known

    // Until the label is known, the builder cannot judge the delay by permission. The previous
    // code's mark fills the gap so it does not vanish and return during the switch.
    if (m_carry && !m_labelReady && snapshot.delayText.isEmpty() && !snapshot.statusTime.isEmpty())
        snapshot.delayText = m_carriedDelayText;
    // Remembers the mark only when it was worked out from a known label and from a time that is
    // not just carried over, so a borrowed mark is not passed on from code to code.
    if (m_labelReady && !(m_carry && m_receivedDate == 0) && !snapshot.statusTime.isEmpty())
        m_lastDelayText = snapshot.delayText;

    const ZRQuoteBriefWatchListState state = m_delegate ? m_delegate->watchListState(m_code)
                                                        : ZRQuoteBriefWatchListState();
    const int marketGroupId = marketGroupIdOfCode(m_code);
    ZRQuoteBriefGroup marketGroup;
    marketGroup.id = marketGroupId;
    marketGroup.name = IZRLang::tr(kBriefMarketGroupTextId);
    bool listed = false;
    for (const ZRQuoteBriefGroup &group : state.groups) {
        if (group.id == marketGroupId) {
            marketGroup.checked = group.checked;
            listed = true;
        }
    }
    // The market's group comes first under its translated name, even if the delegate does not list
    // it, as long as its id is positive; it is then unchecked. The other groups follow in the
    // delegate's order.
    if (listed || marketGroupId > 0)
        snapshot.groups.append(marketGroup);
    for (const ZRQuoteBriefGroup &group : state.groups) {
        if (group.id != marketGroupId)
            snapshot.groups.append(group);
    }
    snapshot.inWatchList = state.inAnyGroup;
    snapshot.watchListEnabled = state.ready && isWatchListable(quote);
    snapshot.saving = m_saving;
    snapshot.loadFailed = m_loadFailed;
    // One footer at a time: a load failure outranks a missing quote, and that outranks an
    // unsupported type.
    if (m_loadFailed)
        snapshot.footerText = IZRLang::tr(kBriefLoadFailedTextId);
    else if (quote.raw.isEmpty())
        snapshot.footerText = IZRLang::tr(kBriefNoQuoteTextId);
    else if (securityKindOfQuote(quote) == kZRSecurityKindOther && quote.raw.contains(QLatin1String("third")))
        snapshot.footerText = IZRLang::tr(kBriefUnsupportedTextId);

    m_widget->setSnapshot(snapshot);
    logSnapshot(snapshot);
}

// Logs what the card shows, but only the parts that differ from the previous snapshot. Metrics are
// compared in m_lastMetricLog and the other parts in m_lastDisplayLog, and both are replaced at
// the end.
void ZRQuoteBriefDataProvider::logSnapshot(const ZRQuoteBriefSnapshot &snapshot)
{
    const QJsonObject &raw = m_quote.raw;
    QJsonObject display;
    display.insert(QStringLiteral("header"),
                   QJsonObject{{QStringLiteral("price"), snapshot.priceText},
                               {QStringLiteral("change"), snapshot.changeText},
                               {QStringLiteral("percent"), snapshot.changePercentText},
                               {QStringLiteral("tradeState"), snapshot.statusText},
                               {QStringLiteral("tradeDate"), snapshot.statusDate},
                               {QStringLiteral("tradeClock"), snapshot.statusTime},
                               {QStringLiteral("tradeDelay"), snapshot.delayText},
                               {QStringLiteral("attributeCount"), int(snapshot.attributes.size())},
                               {QStringLiteral("canFavorite"), snapshot.watchListEnabled},
                               {QStringLiteral("favorite"), snapshot.inWatchList},
                               {QStringLiteral("saving"), snapshot.saving},
                               {QStringLiteral("message"), snapshot.footerText}});
    // Metrics are most of the log's keys and rarely change: each is compared
    // field by field and turned into JSON only when it did change.
    QHash<QString, ZRBriefMetricLogEntry> metrics;
    QStringList changedMetrics;
    const QJsonValue power = raw.value(QLatin1String("power"));
    int index = 0;
    for (const ZRQuoteBriefMetricColumn &column : snapshot.metricColumns) {
        for (const ZRQuoteBriefMetricGroup &group : column.groups) {
            for (const ZRQuoteBriefMetric &metric : group.metrics) {
                // Counts skipped metrics as well, so the index is the metric's position on the
                // card, starting at 1.
                ++index;
                // When a key appears twice, only the first is logged, as the key names the log
                // entry.
                if (metric.key.isEmpty() || metrics.contains(metric.key))
                    continue;
                const ZRBriefMetricLogEntry entry{index, metric.label, metric.tip, raw.value(metric.key), power,
                                                  metric.valueText};
                const auto last = m_lastMetricLog.constFind(metric.key);
                if (last == m_lastMetricLog.constEnd() || !(*last == entry))
                    changedMetrics.append(metric.key);
                metrics.insert(metric.key, entry);
            }
        }
    }
    QJsonArray groups;
    for (const ZRQuoteBriefGroup &group : snapshot.groups)
        groups.append(QJsonObject{{QStringLiteral("id"), group.id}, {QStringLiteral("selected"), group.checked}});
    display.insert(QStringLiteral("groups"), QJsonObject{{QStringLiteral("items"), groups}});
    display.insert(QStringLiteral("sessions"),
                   QJsonObject{{QStringLiteral("afterHoursValid"), snapshot.afterHours.visible},
                               {QStringLiteral("nightValid"), snapshot.night.visible},
                               {QStringLiteral("prePostType"), int(m_quote.prepost.type)},
                               {QStringLiteral("prePostTime"), m_quote.prepost.qtTime},
                               {QStringLiteral("prePostPrice"), m_quote.prepost.price},
                               {QStringLiteral("nightPrice"), m_quote.nightQuote.price}});
    display.insert(QStringLiteral("relations"),
                   QJsonObject{{QStringLiteral("adrValid"), snapshot.adr.hasPrice},
                               {QStringLiteral("adrPrice"), snapshot.adr.priceText},
                               {QStringLiteral("relativeValid"), snapshot.adr.hasDiff},
                               {QStringLiteral("dualCounterValid"), snapshot.dualCounter.visible},
                               {QStringLiteral("dualCounterName"), snapshot.dualCounter.name}});
    const std::optional<std::string> upstream = currentUpstream();
    display.insert(QStringLiteral("nightCapability"),
                   QJsonObject{{QStringLiteral("upstream"), QString::fromStdString(upstream.value_or(std::string()))},
                               {QStringLiteral("labelReady"), m_labelReady},
                               {QStringLiteral("quoteBase"), briefProviderFlag(raw, "nightTrading")},
                               {QStringLiteral("quoteAlpha"), briefProviderFlag(raw, "alphaNightTrading")},
                               {QStringLiteral("quoteBeta"), briefProviderFlag(raw, "betaNightTrading")},
                               {QStringLiteral("labelBase"), briefProviderFlag(m_label.raw, "nightTrading")},
                               {QStringLiteral("labelAlpha"), briefProviderFlag(m_label.raw, "alphaNightTrading")},
                               {QStringLiteral("labelBeta"), briefProviderFlag(m_label.raw, "betaNightTrading")}});

    for (const QString &key : std::as_const(changedMetrics)) {
        const ZRBriefMetricLogEntry &e = metrics[key];
        // A missing field is logged as null with present false, which tells it from a null the
        // server sent.
        const bool present = !e.raw.isUndefined();
        display.insert(key, QJsonObject{{QStringLiteral("index"), e.index},
                                        {QStringLiteral("label"), e.label},
                                        {QStringLiteral("suffix"), e.suffix},
                                        {QStringLiteral("present"), present},
                                        {QStringLiteral("raw"), present ? e.raw : QJsonValue()},
                                        {QStringLiteral("power"), e.power},
                                        {QStringLiteral("display"), e.display}});
    }
    for (auto it = display.constBegin(); it != display.constEnd(); ++it) {
        // Metrics in display are already known to have changed; the other parts are compared with
        // what was logged last.
        if (!metrics.contains(it.key()) && m_lastDisplayLog.value(it.key()) == it.value())
            continue;
        // A figure that moves with every push logs once a second, then with its count.
        ZRLOG_INFO_LIMITED(Quote, QString(m_code + QLatin1Char(' ') + it.key()), "[brief-display] code={} key={} data={}",
                           m_code, it.key(), briefProviderCompact(it.value()));
    }
    // Metrics are taken out again because m_lastMetricLog remembers them. The iterator moves on
    // through erase's return value, as the erased one is no longer valid.
    for (auto it = display.begin(); it != display.end();) {
        it = metrics.contains(it.key()) ? display.erase(it) : std::next(it);
    }
    m_lastDisplayLog = display;
    m_lastMetricLog = std::move(metrics);
}

// Allows a change only when none is running and the security can be listed. It does not set
// m_saving itself, so a caller may still turn back afterwards.
bool ZRQuoteBriefDataProvider::beginWatchListChange()
{
    return !m_saving && m_delegate && isWatchListable(m_quote);
}

// Marks the change as running, shows that at once, and returns the callback that ends it. Call it
// only when passing the callback on, because nothing else clears m_saving. As an argument it runs
// before the delegate's method, so even an immediate answer finds the mark set.
std::function<void(bool, const QString &)> ZRQuoteBriefDataProvider::watchListDone()
{
    m_saving = true;
    publishSnapshot();
    QPointer<ZRQuoteBriefDataProvider> guard(this);
    const QString code = m_code;
    return [guard, code](bool ok, const QString &message) {
        // A failure is logged even if the provider has been destroyed, hence before the guard test
        // and with a copy of the code.
        if (!ok)
            logWatchListFailure(code, message);
        if (!guard)
            return;
        // m_saving is not tied to a code: setCode leaves it set, and this clears it whichever
        // security is shown by then.
        guard->m_saving = false;
        guard->publishSnapshot();
    };
}

// Turns a click on a group into one of three changes. If the security is only in group 3, clicking
// 3 removes it from all; if it is in 3 and 5, clicking 3 only toggles 3. Clicking the market's own
// group while not in it adds to the default groups.
void ZRQuoteBriefDataProvider::toggleGroup(int id)
{
    if (!beginWatchListChange())
        return;
    const ZRQuoteBriefWatchListState state = m_delegate->watchListState(m_code);
    bool listed = false;
    bool inGroup = false;
    bool inOther = false;
    for (const ZRQuoteBriefGroup &group : state.groups) {
        if (group.id == id) {
            listed = true;
            inGroup = group.checked;
        } else if (group.checked) {
            inOther = true;
        }
    }
    // An id the delegate does not list changes nothing, and as watchListDone has not run, m_saving
    // needs no reset.
    if (!listed)
        return;
    const int type3 = m_quote.third;
    const QString code = m_code;
    ZRQuoteBriefWatchListDelegate *delegate = m_delegate;
    if (inGroup && !inOther)
        delegate->removeFromAll(code, watchListDone());
    else if (!inGroup && id == marketGroupIdOfCode(code))
        delegate->addToDefaultGroups(code, type3, watchListDone());
    else
        delegate->toggleGroup(id, code, type3, watchListDone());
}

void ZRQuoteBriefDataProvider::createGroup(const QString &name)
{
    if (!beginWatchListChange())
        return;
    m_delegate->createGroupAndAdd(name, m_code, m_quote.third, watchListDone());
}

// Does not ask whether the security is in a group; the delegate gets the request as it is.
void ZRQuoteBriefDataProvider::removeFromAll()
{
    if (!beginWatchListChange())
        return;
    m_delegate->removeFromAll(m_code, watchListDone());
}
