/*
 * Keeps one code's ticks current from two sources: pages requested from the quote service and
 * pushes read from its cache. Each change of the list goes out through emitData, which records the
 * change and the serial before signalling. The subscriber id marks a running repository: at 0,
 * pushes, topic changes and requests for older pages are ignored. Starting runs through stop
 * first, so state of the previous code does not carry over.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickRepository.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"

#include <QPointer>

ZRQuoteTickRepository::ZRQuoteTickRepository(QObject *parent)
    : QObject(parent)
{
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { onQuotePush(); }, this);
}

ZRQuoteTickRepository::~ZRQuoteTickRepository()
{
    // Unbound first, so that no push handler holding this object stays registered once it is gone.
    IZRMessageDispatch::unBind(this);
    stop();
}

void ZRQuoteTickRepository::start(const QString &code)
{
    // Must come before the code changes: the unsubscribe calls use the old code and subscriber id.
    stop();
    m_code = code;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_code.isEmpty()) {
        Q_EMIT failed();
        return;
    }
    // The page request reads the period, and subscribing needs a nonzero subscriber id, so both
    // are set before those calls.
    m_period = tickPeriodOfCode(m_code);
    m_subscriberId = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriberId, QStringLiteral("quote.tick"));
    setTopics(tickTopics());
    ZRLOG_INFO(Quote, "[tick] start code={} period={}", m_code, m_period);
    loadFirstPage(m_generation);
}

void ZRQuoteTickRepository::stop()
{
    // Has to run while the subscriber id is still set; applyTopic does nothing at 0.
    setTopics({});
    ++m_generation;
    m_subscriberId = 0;
    m_trades.clear();
    m_browsedOlder = false;
    m_cursor.clear();
    m_hasMore = true;
    m_loadingMore = false;
    m_period = 0;
    m_power = 0;
    m_reportedFigures = {};
}

void ZRQuoteTickRepository::loadMore()
{
    // The flag for more pages starts out true, so the empty cursor is what holds requests back
    // until the first page has arrived.
    if (!IZRQuoteDataService::instance() || m_subscriberId == 0 || m_code.isEmpty() || m_loadingMore || !m_hasMore
        || m_cursor.isEmpty())
        return;
    m_loadingMore = true;
    // Reported before the request so the panel can show the loading state; all ticks are marked as
    // kept.
    emitData(ZRTickListChange{0, 0, m_trades.size()});
    requestPage(m_cursor, m_generation, false);
}

void ZRQuoteTickRepository::loadFirstPage(int generation)
{
    requestPage(QString(), generation, true);
}

void ZRQuoteTickRepository::requestPage(const QString &cursor, int generation, bool first)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_code.isEmpty())
        return;
    // The reply can arrive after this object is gone, hence the guarded pointer. The page is
    // copied into the queued call, since the reference is good only during the callback.
    const QPointer<ZRQuoteTickRepository> self(this);
    service->requestTickPage(
        m_code, cursor, kPageSize, ZRMinutePeriod(m_period),
        [self, generation, first](bool ok, const ZRTickPage &page) {
            if (!self)
                return;
            // Handled from the event loop, never inside the service's call.
            QMetaObject::invokeMethod(
                self.data(),
                [self, ok, page, generation, first] {
                    if (!self)
                        return;
                    if (first)
                        self->onFirstPage(ok, page, generation);
                    else
                        self->onPage(ok, page, generation);
                },
                Qt::QueuedConnection);
        });
}

void ZRQuoteTickRepository::onFirstPage(bool ok, const ZRTickPage &page, int generation)
{
    // A page asked under generation 4 is dropped once stop or a session change has made it 5.
    if (generation != m_generation)
        return;
    if (!ok) {
        ZRLOG_INFO(Quote, "[tick] first page failed code={}", m_code);
        Q_EMIT failed();
        return;
    }
    // Merging with an empty base sorts the page and removes repeated keys.
    m_trades = mergeTicks({}, page.ticks);
    m_browsedOlder = false;
    m_cursor = page.cursor;
    m_hasMore = !page.reachedEnd;
    m_loadingMore = false;
    // A page without a positive power leaves the earlier one in force.
    if (page.power > 0)
        m_power = page.power;
    ZRLOG_INFO(Quote, "[tick] first page code={} rows={} hasMore={} cursor={} power={}", m_code, m_trades.size(),
               m_hasMore, m_cursor, m_power);
    emitData(ZRTickListChange{m_trades.size(), 0, 0});
}

void ZRQuoteTickRepository::onPage(bool ok, const ZRTickPage &page, int generation)
{
    if (generation != m_generation)
        return;
    // Cleared on failure too, or loadMore would refuse every later request.
    m_loadingMore = false;
    // The kept ticks stay in front; an older page only adds after them.
    const ZRTickListChange change{0, 0, m_trades.size()};
    if (ok) {
        // The change above took its count before this append: 500 kept ticks and 480 older ones
        // report 500 kept in a list of 980.
        m_trades = appendOlderTicks(m_trades, page);
        m_browsedOlder = true;
        m_cursor = page.cursor;
        // An empty cursor ends paging as well, as there is nothing to continue from.
        m_hasMore = !page.reachedEnd && !page.cursor.isEmpty();
        if (page.power > 0)
            m_power = page.power;
        ZRLOG_INFO(Quote, "[tick] page code={} rows={} total={} hasMore={} cursor={} power={}", m_code,
                   page.ticks.size(), m_trades.size(), m_hasMore, m_cursor, m_power);
    } else {
        // The cursor stays: the next scroll asks for the same page.
        ZRLOG_INFO(Quote, "[tick] page failed code={} total={}", m_code, m_trades.size());
    }
    emitData(change);
}

void ZRQuoteTickRepository::onQuotePush()
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_subscriberId == 0 || m_code.isEmpty())
        return;
    const int period = tickPeriodOfCode(m_code);
    // The session is worked out again on each push. When it changed, the cached ticks are not
    // merged here; the new session's first page is requested instead.
    if (period != m_period) {
        switchPeriod(period);
        return;
    }
    if (mergePushedTicks(service->getTicks(m_code, kPushReadCount)))
        return;
    // The quote came after the ticks (its previous close colours them): the
    // kept ticks again, however long the next trade takes.
    if (!m_trades.isEmpty() && quoteFigures() != m_reportedFigures)
        emitData(ZRTickListChange{0, 0, m_trades.size()});
}

bool ZRQuoteTickRepository::mergePushedTicks(const QList<ZRTradeDetail> &cached)
{
    // Only the head is re-sorted: pushes are the newest ticks.
    std::optional<ZRTickListChange> change =
        mergePushedTicksInto(m_trades, filterTicksByPeriod(cached, m_period), kPushMergeHead);
    if (!change)
        return false;
    // In steps of a merge head, so the rows built from the list are rebuilt
    // rarely; not while an older page is on its way (it continues from the
    // kept oldest), and only at a tick the server can page from.
    if (!m_browsedOlder && !m_loadingMore && m_trades.size() > kLiveTickLimit + kPushMergeHead
        && m_trades.at(kLiveTickLimit - 1).id > 0) {
        // Trimming starts above 1300 ticks. A push of 3 that makes 1301 cuts the list to 1000, and
        // the change goes from 3 new and 1298 kept to 3 and 997. The cursor moves to the new last
        // tick, so older pages continue from there.
        m_trades.resize(kLiveTickLimit);
        m_cursor = QString::number(m_trades.constLast().id);
        m_hasMore = true;
        change->newCount = qMin<qsizetype>(change->newCount, kLiveTickLimit);
        change->keptCount = kLiveTickLimit - change->newCount;
    }
    emitData(*change);
    return true;
}

void ZRQuoteTickRepository::switchPeriod(int period)
{
    ZRLOG_INFO(Quote, "[tick] session switch code={} {}->{}", m_code, m_period, period);
    m_period = period;
    m_trades.clear();
    m_browsedOlder = false;
    m_cursor.clear();
    // Drops page replies still on their way for the old session. The subscriptions stay, as the
    // code is the same.
    ++m_generation;
    m_hasMore = true;
    m_loadingMore = false;
    m_power = 0;
    // Empties the panel at once instead of leaving the old session's ticks until the page arrives.
    emitData({});
    loadFirstPage(m_generation);
}

void ZRQuoteTickRepository::setTopics(const QStringList &topics)
{
    // Just the difference is applied: topics in both lists keep their subscription. The stored
    // list is replaced last because both loops compare against it.
    for (const QString &topic : std::as_const(m_topics))
        if (!topics.contains(topic))
            applyTopic(topic, false);
    for (const QString &topic : topics)
        if (!m_topics.contains(topic))
            applyTopic(topic, true);
    m_topics = topics;
}

void ZRQuoteTickRepository::applyTopic(const QString &topic, bool subscribe)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_subscriberId == 0)
        return;
    const IZRQuoteDataService::Codes codes{m_code};
    if (topic == QLatin1String("tk")) {
        if (subscribe)
            service->subscribeTick(m_subscriberId, codes);
        else
            service->unsubscribeTick(m_subscriberId, codes);
    } else if (topic == QLatin1String("qt")) {
        if (subscribe)
            service->subscribeQuote(m_subscriberId, codes);
        else
            service->unsubscribeQuote(m_subscriberId, codes);
    }
}

void ZRQuoteTickRepository::emitData(const ZRTickListChange &change)
{
    // Change and serial are set before the signal because the receiver reads both while handling
    // it.
    m_lastChange = change;
    ++m_dataSerial;
    // Stored unclamped, so that the comparison on the next push matches; only the signal raises a
    // negative power to 0.
    m_reportedFigures = quoteFigures();
    Q_EMIT dataChanged(m_trades, qMax(m_reportedFigures.first, 0), m_reportedFigures.second, m_loadingMore,
                       !m_hasMore);
}

std::pair<int, qint64> ZRQuoteTickRepository::quoteFigures() const
{
    int power = m_power;
    qint64 prevClose = 0;
    if (const IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
        if (const std::optional<ZRQuoteTick> quote = service->getQuote(m_code)) {
            // The page's power wins and the quote's fills in when there is none. With a page power
            // of 0 and a quote of power 3 and close 12500 the result is 3 and 12500; without a
            // quote the close is 0.
            if (power <= 0)
                power = quote->power;
            prevClose = quote->pClose;
        }
    }
    return {power, prevClose};
}
