/*
 * Keeps a list of K-line bars in step with the quote service's cache and emits it on change.
 * Pushes, subscribe and setPeriod lead to pollIncremental, which either rebuilds the list or
 * merges the newest bars; requestOlder leads through fetchOlder and an asynchronous reply to
 * onOlderPage, which grows it at the front. Every switch of series goes through resetSeries, whose
 * generation count separates late replies from current ones. The service is looked up anew for
 * each use and may be null.
 */
#include "ZRUIKit/Chart/ZRChartDataController.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Chart/ZRChartPushMatch.h"

#include <QPointer>

int zrMarketDefaultPower(const QString &code)
{
    const QString market = code.left(2).toUpper();
    if (market == QLatin1StringView("HK") || market == QLatin1StringView("SH") || market == QLatin1StringView("SZ"))
        return 3;
    if (market == QLatin1StringView("US"))
        return 4;
    return 0;
}

ZRChartDataController::ZRChartDataController(QObject *parent)
    : QObject(parent)
{
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePush(body); }, this);
    IZRMessageDispatch::bind(kZRMsg_PushConnected, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { rebuild(); }, this);
}

ZRChartDataController::~ZRChartDataController()
{
    // The bound handlers capture this, so they go before the object does.
    IZRMessageDispatch::unBind(this);
    unsubscribe();
}

void ZRChartDataController::subscribe(const QString &code, ZRKlineType type, ZRAdjustType adjust)
{
    // unsubscribe empties m_code, so the same series can be subscribed again after it.
    if (code.isEmpty() || (code == m_code && type == m_type && adjust == m_adjust))
        return;
    unsubscribe();
    m_code = code;
    m_type = type;
    m_adjust = adjust;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    m_subscriberId = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriberId, QStringLiteral("ZRChartDataController:kline"));
    subscribeCurrent();
    ZRLOG_INFO(Quote, "[kdata] subscribe code={} ktype={} adjust={}", m_code, int(m_type), int(m_adjust));
    // The service announces a series it already holds to nobody new: read it now.
    pollIncremental();
}

void ZRChartDataController::unsubscribe()
{
    // An id of 0 means that nothing is subscribed. The service call needs the old code, type and
    // adjustment, so it comes before the members are cleared.
    if (m_subscriberId != 0) {
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance())
            service->unsubscribeKline(m_subscriberId, m_code, {m_type}, m_adjust);
        m_subscriberId = 0;
    }
    m_code.clear();
    resetSeries();
}

void ZRChartDataController::setPeriod(ZRKlineType type)
{
    if (m_code.isEmpty() || type == m_type)
        return;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const bool subscribed = service && m_subscriberId != 0;
    // The old series must be dropped while m_type still names it; after the assignment below, the
    // call would name the new one.
    if (subscribed)
        service->unsubscribeKline(m_subscriberId, m_code, {m_type}, m_adjust);
    m_type = type;
    resetSeries();
    if (!subscribed)
        return;
    subscribeCurrent();
    pollIncremental();
}

void ZRChartDataController::setAdjust(ZRAdjustType adjust)
{
    if (m_code.isEmpty() || adjust == m_adjust)
        return;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const bool subscribed = service && m_subscriberId != 0;
    if (subscribed)
        service->unsubscribeKline(m_subscriberId, m_code, {m_type}, m_adjust);
    m_adjust = adjust;
    resetSeries();
    if (!subscribed)
        return;
    // The cached series of the new adjustment shows at once.
    const std::optional<ZRKlineData> cached = service->getKline(m_code, m_type, m_adjust);
    if (cached && !cached->list.isEmpty()) {
        // resetSeries has set m_power to 0, so a cached series without a power of its own falls to
        // the quote's and then to the market's.
        if (const std::optional<int> power = resolvePower(cached->power)) {
            m_power = *power;
            m_bars = ZRIndicatorCalculator::toBars(cached->list, m_power);
            ZRLOG_INFO(Quote, "[kdata] adjust(cache) code={} ktype={} adjust={} power={} bars={}", m_code,
                       int(m_type), int(m_adjust), m_power, m_bars.size());
            Q_EMIT initialBars(m_bars, m_power);
        }
    }
    // No read follows as in setPeriod: the cache was read above, and a series missing from it is
    // picked up by a later poll.
    subscribeCurrent();
    ZRLOG_INFO(Quote, "[kdata] setAdjust code={} ktype={} adjust={}", m_code, int(m_type), int(m_adjust));
}

void ZRChartDataController::requestOlder()
{
    if (!m_code.isEmpty() && !m_olderInFlight && !m_bars.isEmpty())
        fetchOlder();
}

void ZRChartDataController::onQuotePush(const std::shared_ptr<ZRMessageBody> &body)
{
    if (zrPushNamesSeries(body, {zrKlineTypeName(m_type)}, m_code))
        pollIncremental();
}

void ZRChartDataController::pollIncremental()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_code.isEmpty() || !service)
        return;
    const std::optional<ZRKlineData> cached = service->getKline(m_code, m_type, m_adjust);
    if (!cached || cached->list.isEmpty()) {
        // resetSeries clears the flag too, so each newly chosen series can announce its own lack
        // of bars once.
        if (!m_noBarsAnnounced) {
            m_noBarsAnnounced = true;
            ZRLOG_INFO(Quote, "[kdata] no bars code={} ktype={} adjust={} -> clear view", m_code, int(m_type),
                       int(m_adjust));
            Q_EMIT barsCleared();
        }
        return;
    }
    m_noBarsAnnounced = false;
    const std::optional<int> power = resolvePower(cached->power);
    // Without a power no bars are built and nothing is emitted; the next poll tries again.
    if (!power)
        return;
    const QList<ZRKlineItem> &items = cached->list;
    // Rebuilds when nothing is held, when the power changed, since the held bars were converted
    // with the old one, or when the cache is more than 5 bars longer. With 300 bars held, 305
    // cached ones are merged and 306 cause a rebuild. A cache shorter than the held list is normal
    // once older pages were put in front.
    if (m_bars.isEmpty() || *power != m_power || items.size() > m_bars.size() + 5) {
        const int wasPower = m_power;
        const qsizetype wasBars = m_bars.size();
        m_power = *power;
        m_bars = ZRIndicatorCalculator::toBars(items, m_power);
        if (wasBars == 0)
            ZRLOG_INFO(Quote, "[kdata] initial(push) code={} power={} bars={}", m_code, m_power, m_bars.size());
        else
            ZRLOG_INFO(Quote, "[kdata] realign(push) code={} power={} bars={} (was power={} bars={})", m_code,
                       m_power, m_bars.size(), wasPower, wasBars);
        Q_EMIT initialBars(m_bars, m_power);
        return;
    }
    // Every cached bar from the newest shown one on, in order: a run of
    // several new bars between two reads keeps them all.
    const qint64 newest = m_bars.constLast().time;
    // Walks back from the end to the first cached bar that is not older than the newest held one.
    // With 1000 as the newest held time and cached times 940, 1000 and 1060, from ends at 1: bar
    // 1000 is replaced and 1060 appended.
    qsizetype from = items.size();
    while (from > 0 && items.at(from - 1).time >= newest)
        --from;
    // Every cached bar is older than the newest held one, so there is nothing to merge.
    if (from == items.size())
        return;
    bool changed = false;
    for (const ZRQuoteBar &bar : ZRIndicatorCalculator::toBars(items.mid(from), m_power)) {
        // The newest bar is replaced even at an unchanged time, because its prices can still move
        // while its period runs.
        if (bar.time == m_bars.constLast().time) {
            m_bars.last() = bar;
            changed = true;
        } else if (bar.time > m_bars.constLast().time) {
            m_bars.append(bar);
            changed = true;
        }
    }
    if (changed)
        Q_EMIT updatedBars(m_bars, 0);
}

void ZRChartDataController::rebuild()
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const std::optional<ZRKlineData> cached =
        service && !m_code.isEmpty() ? service->getKline(m_code, m_type, m_adjust) : std::nullopt;
    if (!cached || cached->list.isEmpty())
        return;
    // With no bars held, the read builds the whole series.
    ZRLOG_INFO(Quote, "[kdata] rebuild(reconnect) code={} bars={}", m_code, cached->list.size());
    // m_generation stays as it is, so an older page still out can be put in front of the rebuilt
    // series.
    m_bars.clear();
    pollIncremental();
}

void ZRChartDataController::fetchOlder()
{
    if (m_olderInFlight || m_bars.isEmpty())
        return;
    const qint64 end = m_bars.constFirst().time;
    // The same end time is not asked for twice. At the start of the history a page brings nothing
    // older, the first bar stays, and paging stops here.
    if (end <= 0 || end == m_olderEnd)
        return;
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    // Both are set before the request, so that a reply delivered inside the call would find them
    // in place and its reset would not be overwritten.
    m_olderInFlight = true;
    m_olderEnd = end;
    // The reply can outlive the controller; the QPointer then reads null and the reply is ignored.
    const QPointer<ZRChartDataController> self(this);
    const quint64 generation = m_generation;
    service->requestKline(
        m_code, zrKlineTypeName(m_type), end, kOlderPageBars,
        [self, generation, end](bool ok, const ZRKlineData &data) {
            if (self)
                self->onOlderPage(generation, end, ok, data);
        },
        false, m_adjust);
}

void ZRChartDataController::onOlderPage(quint64 generation, qint64 endTime, bool ok, const ZRKlineData &data)
{
    // A switch has already cleared m_olderInFlight, and the new series may have a request of its
    // own out, so a late reply must leave the flag alone.
    if (generation != m_generation)
        return;
    m_olderInFlight = false;
    if (!ok) {
        // A passing failure must not end paging: the next range change asks again.
        m_olderEnd = 0;
        ZRLOG_WARN(Quote, "[kdata] older failed endTime={} code={}", endTime, m_code);
        return;
    }
    if (data.code != m_code)
        return;
    if (data.power > 0)
        m_power = data.power;
    const QList<ZRQuoteBar> page = ZRIndicatorCalculator::toBars(data.list, m_power);
    const int prepended = prependOlder(page);
    ZRLOG_INFO(Quote, "[kdata] older endTime={} got={} prepend={} bars={}", endTime, page.size(), prepended,
               m_bars.size());
    if (prepended > 0)
        Q_EMIT updatedBars(m_bars, prepended);
}

int ZRChartDataController::prependOlder(const QList<ZRQuoteBar> &page)
{
    const qint64 first = m_bars.isEmpty() ? -1 : m_bars.constFirst().time;
    qsizetype n = page.size();
    // Cuts off the page's end where it overlaps the held bars: page times 100, 200 and 300 against
    // a first held time of 200 leave one bar. With no bars held, first is -1 and the whole page
    // stays.
    while (n > 0 && first >= 0 && page.at(n - 1).time >= first)
        --n;
    if (n == 0)
        return 0;
    QList<ZRQuoteBar> bars = page.first(n);
    bars.append(m_bars);
    m_bars = std::move(bars);
    // The count goes out as headShift, by which the index of each bar held before has grown.
    return int(n);
}

void ZRChartDataController::resetSeries()
{
    m_bars.clear();
    m_power = 0;
    m_olderEnd = 0;
    m_olderInFlight = false;
    m_noBarsAnnounced = false;
    // Has to change on every reset: a page requested under generation 4 is dropped once a switch
    // has made it 5.
    ++m_generation;
}

void ZRChartDataController::subscribeCurrent()
{
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance())
        service->subscribeKline(m_subscriberId, m_code, {m_type}, m_adjust);
}

std::optional<int> ZRChartDataController::resolvePower(int seriesPower) const
{
    if (seriesPower >= 1)
        return seriesPower;
    if (m_power >= 1)
        return m_power;
    // Read only when needed: a poll with a powered series costs no quote copy.
    if (const int fromQuote = quotePower(); fromQuote >= 1)
        return fromQuote;
    if (const int fromMarket = zrMarketDefaultPower(m_code); fromMarket >= 1)
        return fromMarket;
    return std::nullopt;
}

int ZRChartDataController::quotePower() const
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const std::optional<ZRQuoteTick> quote = service ? service->getQuote(m_code) : std::nullopt;
    // 0 stands for no service, no quote or no power, and resolvePower passes over it to the
    // market's default.
    return quote ? quote->power : 0;
}
