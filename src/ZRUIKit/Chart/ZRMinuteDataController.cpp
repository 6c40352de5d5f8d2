/*
 * Keeps the minute data of one security subscribed and publishes it as ZRTimeShareData. subscribe
 * registers the topics and starts a fetch; replies, pushes and timers then lead to
 * reloadFromCache, which reads the service's cache, picks the days, builds the points and emits
 * timeShareDataChanged when the points differ from the last ones. Until the first reply or the
 * fallback timer, m_awaitingFirstFetch holds reloads back. m_generation marks each subscription,
 * so a late reply to an earlier one is dropped.
 */
#include "ZRUIKit/Chart/ZRMinuteDataController.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Chart/ZRChartPushMatch.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kPushDiagnosticMs = 30000;
// Single-day intraday asks for ten days, so the previous day is at hand.
constexpr int kIntradayFetchDays = 10;

// Takes minutes since midnight: 570 gives 570 / 60 = 9 and 570 % 60 = 30, so "09:30".
QString clockText(qint64 minute)
{
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// "date(preDate) n=.. sec=.. p=[low,high] vMax=..@t..(slot..) pwr=.." of one day.
QString dayStatsText(const ZRHistoryMinData &day, const zrtimeshare::MinuteRanges &ranges, bool isUs, int section,
                     const ZRTradingHours &hours)
{
    double low = 0;
    double high = 0;
    const ZRMinuteData *busiest = nullptr;
    for (const ZRMinuteData &m : day.data) {
        const double price = zrScalePrice(m.price, day.power);
        if (price > 0) {
            // A low of 0 means no price yet, so prices of 0 or less are passed over, and a day
            // without any price prints zeros for both bounds.
            low = low > 0 ? std::min(low, price) : price;
            high = std::max(high, price);
        }
        // Strictly greater, so the first of several minutes with equal volume is named. It stays
        // null for a day without minutes, which prints slot -1.
        if (!busiest || m.vol > busiest->vol)
            busiest = &m;
    }
    const int slot = busiest ? zrtimeshare::tradingSlot(zrtimeshare::minuteOfDay(busiest->time), hours) : -1;
    return QStringLiteral("%1(pre%2) n=%3 sec=%4 p=[%5,%6] vMax=%7@t%8(slot%9) pwr=%10")
        .arg(day.date)
        .arg(day.preDate)
        .arg(day.data.size())
        .arg(zrtimeshare::countSessionMinutes(day, ranges, isUs, section))
        .arg(low, 0, 'f', 4)
        .arg(high, 0, 'f', 4)
        .arg(busiest ? double(busiest->vol) : 0.0, 0, 'f', 1)
        .arg(busiest ? busiest->time : 0)
        .arg(slot)
        .arg(day.power);
}

} // namespace

ZRMinuteDataController::ZRMinuteDataController(QObject *parent)
    : QObject(parent)
    , m_repollTimer(new QTimer(this))
    , m_gateTimer(new QTimer(this))
    , m_firstFetchTimer(new QTimer(this))
    , m_newYorkClock([] { return zrtimeshare::newYorkNowAt(QDateTime::currentMSecsSinceEpoch()); })
{
    m_repollTimer->setObjectName(QStringLiteral("repoll"));
    m_repollTimer->setInterval(kRepollMs);
    connect(m_repollTimer, &QTimer::timeout, this, &ZRMinuteDataController::repoll);
    // The section start is met to the second, hours ahead.
    m_gateTimer->setObjectName(QStringLiteral("sectionGate"));
    // Fires once; the reload it starts sets it again if the section has still not begun.
    m_gateTimer->setSingleShot(true);
    m_gateTimer->setTimerType(Qt::PreciseTimer);
    connect(m_gateTimer, &QTimer::timeout, this, &ZRMinuteDataController::reloadFromCache);
    m_firstFetchTimer->setObjectName(QStringLiteral("firstFetch"));
    m_firstFetchTimer->setSingleShot(true);
    m_firstFetchTimer->setInterval(kFirstFetchFallbackMs);
    connect(m_firstFetchTimer, &QTimer::timeout, this, [this] {
        // No reply in time: shows what the cache holds already. The generation stays the same, so
        // a reply that comes later still reloads.
        if (!m_awaitingFirstFetch)
            return;
        m_awaitingFirstFetch = false;
        reloadFromCache();
    });
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePush(body); }, this);
    // The push channel back after an outage: the minutes it missed, now.
    IZRMessageDispatch::bind(kZRMsg_PushConnected, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { repoll(); }, this);
}

ZRMinuteDataController::~ZRMinuteDataController()
{
    // The bound handlers capture this, so they go before the rest is taken down.
    IZRMessageDispatch::unBind(this);
    unsubscribe();
}

// Counts from the next reload on. An empty function is accepted: reloadFromCache then uses a
// default NewYorkNow.
void ZRMinuteDataController::setNewYorkClock(NewYorkClock clock)
{
    m_newYorkClock = std::move(clock);
}

void ZRMinuteDataController::subscribe(const QString &code, int section, int dayCount)
{
    // Clamped before the comparison, so asking for 9 days while 5 are subscribed changes nothing;
    // 0 becomes 1.
    const int days = std::clamp(dayCount, 1, 5);
    // The test of the id lets the same request through again when an earlier one found no service.
    if (code.isEmpty() || (code == m_code && section == m_section && days == m_days && m_subscriberId != 0))
        return;
    // Must run before the members are replaced, as it takes the old topics and the old code off
    // the service.
    unsubscribe();
    m_code = code;
    m_section = section;
    m_days = days;
    m_topics = zrtimeshare::topicsFor(m_section, m_days);
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    // The code is kept but the id stays 0, so pushes and repolls do nothing until subscribe is
    // called again.
    if (!service)
        return;
    m_subscriberId = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriberId, QStringLiteral("ZRMinuteDataController:timeshare"));
    for (const QString &topic : std::as_const(m_topics))
        service->subscribeTopic(m_subscriberId, topic, {m_code});
    ZRLOG_INFO(Quote, "[tshare] subscribe code={} ts={} day={} topics={}", m_code, m_section, m_days,
               m_topics.join(QLatin1Char(',')));
    // The flag, the generation and the fallback timer are set before the fetch, because the
    // request captures the generation and its reply clears the flag and stops the timer.
    m_awaitingFirstFetch = true;
    m_pushHits = 0;
    m_pushClock.restart();
    ++m_generation;
    m_firstFetchTimer->start();
    fetchDayMinute();
    m_repollTimer->start(kRepollMs);
}

// Leaves the generation alone: a reply still under way then reaches reloadFromCache, which returns
// on the empty code. May be called without a subscription.
void ZRMinuteDataController::unsubscribe()
{
    m_repollTimer->stop();
    m_gateTimer->stop();
    m_firstFetchTimer->stop();
    if (m_subscriberId != 0) {
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
            for (const QString &topic : std::as_const(m_topics))
                service->unsubscribeTopic(m_subscriberId, topic, {m_code});
        }
        m_subscriberId = 0;
    }
    m_code.clear();
    m_topics.clear();
    m_awaitingFirstFetch = false;
    // Forgotten so that the next subscription emits its first data even when the points are the
    // same.
    m_lastEmitted = ZRTimeShareData();
}

void ZRMinuteDataController::fetchDayMinute()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_code.isEmpty())
        return;
    // The service has cached the answer before it replies: the reply only
    // says that the cache is ready, for this subscription alone.
    const QPointer<ZRMinuteDataController> self(this);
    const quint64 generation = m_generation;
    // The success flag and the data of the reply are not looked at: a failed request also ends the
    // wait and shows what is cached. A null self means the controller was deleted meanwhile.
    const auto ready = [self, generation] {
        if (!self || self->m_generation != generation)
            return;
        self->m_awaitingFirstFetch = false;
        self->m_firstFetchTimer->stop();
        self->reloadFromCache();
    };
    // Several days are always asked for as intraday, whatever m_section is. A single day asks for
    // ten days when intraday and for one in any other section.
    if (m_days >= 2) {
        service->requestDayMinutes(
            m_code, [ready](bool, const QList<ZRHistoryMinData> &) { ready(); }, m_days,
            zrSectionName(zrtimeshare::kIntraday));
    } else {
        service->requestDayMinute(
            m_code, [ready](bool, const ZRHistoryMinData &) { ready(); },
            m_section == zrtimeshare::kIntraday ? kIntradayFetchDays : 1, zrSectionName(m_section));
    }
}

// Serves both the timer and the restored push channel. It keeps the generation, so replies to
// earlier requests of this subscription still count.
void ZRMinuteDataController::repoll()
{
    if (m_code.isEmpty() || m_subscriberId == 0)
        return;
    ZRLOG_INFO(Quote, "[tshare] repoll code={} ts={} day={}", m_code, m_section, m_days);
    fetchDayMinute();
}

void ZRMinuteDataController::onQuotePush(const std::shared_ptr<ZRMessageBody> &body)
{
    if (m_code.isEmpty() || m_subscriberId == 0 || !zrPushNamesSeries(body, m_topics, m_code))
        return;
    ++m_pushHits;
    // Checked only when a push arrives, so the line is written by the first push at least 30
    // seconds after the last restart of the clock, and a quiet series writes none.
    if (m_pushClock.elapsed() >= kPushDiagnosticMs) {
        m_pushClock.restart();
        ZRLOG_INFO(Quote, "[tshare] push hits={} in {}s code={} ts={} topics={}", m_pushHits,
                   kPushDiagnosticMs / 1000, m_code, m_section, m_topics.join(QLatin1Char(',')));
        m_pushHits = 0;
    }
    // The push only says that something changed; the values are read from the cache.
    reloadFromCache();
}

void ZRMinuteDataController::reloadFromCache()
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (m_code.isEmpty() || m_awaitingFirstFetch || !service)
        return;
    const bool isUs = m_code.startsWith(QLatin1StringView("us"));
    const ZRTradingHours hours = zrtimeshare::tradingHours(m_code);
    // Which minutes and days count goes by effectiveSection(), while the axis template and the
    // series are built for m_section. Keep the two apart when changing a call below.
    const int section = effectiveSection();
    const zrtimeshare::MinuteRanges ranges = zrtimeshare::sessionRanges(isUs, section, hours);
    const QList<ZRHistoryMinData> cached = service->getDayMinutes(m_code, m_days >= 2 ? m_days : kIntradayFetchDays);
    const zrtimeshare::NewYorkNow now = m_newYorkClock ? m_newYorkClock() : zrtimeshare::NewYorkNow{};
    const QList<ZRHistoryMinData> picked = zrtimeshare::pickDays(cached, m_days, ranges, isUs, section, now);
    // Comes before the return for no days, so that the timer is set even when nothing can be drawn
    // yet.
    scheduleSectionStartReload(cached, isUs, section, now);
    if (picked.isEmpty())
        return;

    const ZRHistoryMinData &oldest = picked.constFirst();
    const ZRHistoryMinData &newest = picked.constLast();
    ZRTimeShareData data;
    data.code = m_code;
    data.days = m_days;
    // The previous close belongs to the newest day, the base price to the oldest. Over five days
    // the base is thus the close before the first day shown; for a single day both are the same.
    data.preClose = zrScalePrice(newest.pClose, newest.power);
    data.basePrice = zrScalePrice(oldest.pClose, oldest.power);
    data.power = newest.power;
    const ZRSectionSpec sectionTemplate = zrtimeshare::sectionSpec(m_code, m_section);
    zrtimeshare::Series series = zrtimeshare::buildSeries(picked, sectionTemplate, ranges, hours, isUs, m_section);
    if (series.points.isEmpty()) {
        ZRLOG_INFO(Quote, "[tshare] reload EMPTY code={} ts={} days={} firstDayN={}", m_code, m_section,
                   picked.size(), oldest.data.size());
        // Nothing is emitted, so receivers keep the data they had.
        return;
    }
    // Only the points are compared. Most of the remaining work, such as the slot times, is spared
    // when they are equal.
    if (!m_lastEmitted.points.isEmpty() && zrtimeshare::samePoints(m_lastEmitted.points, series.points))
        return;
    data.crossesMidnight = sectionTemplate.crossesMidnight;
    zrtimeshare::SlotTimes slots = zrtimeshare::buildSlotTimes(picked, sectionTemplate, hours);
    data.slotCount = slots.count;
    data.slotTimes = std::move(slots.times);
    // The points are moved out of series here, so the code below reads them from data.
    data.points = std::move(series.points);
    data.sections = std::move(series.sections);
    // Without a usable previous close the first point's price is the base; the list cannot be
    // empty here, as that case has returned above.
    if (data.basePrice <= 0)
        data.basePrice = data.points.constFirst().price;
    if (m_lastSection >= 0 && (oldest.date != m_lastFirstDay || m_section != m_lastSection)) {
        ZRLOG_INFO(Quote,
                   "[tshare] section switch code={} ts {}->{}({}) day {}->{} secPts={} pts={} slotCount={} axisFirst={}",
                   m_code, m_lastSection, m_section, zrSectionName(m_section), m_lastFirstDay, oldest.date,
                   zrtimeshare::countSessionMinutes(oldest, ranges, isUs, section), data.points.size(),
                   data.slotCount, data.slotTimes.isEmpty() ? 0 : data.slotTimes.constFirst());
    }
    m_lastFirstDay = oldest.date;
    m_lastSection = m_section;
    // Stored before the signal, so a receiver that causes another reload is compared with this
    // data. The signal carries the local copy, which an unsubscribe from a receiver does not
    // clear.
    m_lastEmitted = data;
    logReloadStats(picked, data);
    Q_EMIT timeShareDataChanged(data);
}

void ZRMinuteDataController::scheduleSectionStartReload(const QList<ZRHistoryMinData> &cached, bool isUs,
                                                        int section, zrtimeshare::NewYorkNow now)
{
    // Only a US code in a single section, with a known New York date, has a start to wait for; in
    // other cases a wait left from before is stopped.
    if (!isUs || now.date <= 0 || section == zrtimeshare::kAllDay) {
        m_gateTimer->stop();
        return;
    }
    // Searches from the end, as the days run from oldest to newest, and skips days that have no
    // minutes yet.
    const auto newest = std::find_if(cached.crbegin(), cached.crend(),
                                     [](const ZRHistoryMinData &day) { return !day.data.isEmpty(); });
    if (newest == cached.crend() || zrtimeshare::isDayStarted(newest->date, isUs, section, now)) {
        m_gateTimer->stop();
        return;
    }
    const qint64 waitMs = zrtimeshare::msUntilSessionStart(newest->date, isUs, section, now);
    const int interval = zrtimeshare::gateIntervalMs(waitMs);
    // Needed for the log line alone; without a boundary it prints 00:00.
    const std::optional<zrtimeshare::StartBoundary> start = zrtimeshare::sessionStartBoundary(isUs, section);
    // Every push while the market's clock runs ahead of ours holds again.
    ZRLOG_INFO_LIMITED(Quote, QString(m_code + QLatin1Char(' ') + QString::number(section)),
                       "[tshare] gate hold code={} ts={} newestDay={} nowEt={} startEt={} waitMs={} "
                       "(本时段起点未到：继续画上一交易日，到点立即重拉)",
                       m_code, section, newest->date, clockText(now.minute), clockText(start ? start->minute : 0),
                       interval);
    // Starting again replaces a wait that is running, so repeated pushes never queue up more than
    // one reload.
    m_gateTimer->start(interval);
}

void ZRMinuteDataController::logReloadStats(const QList<ZRHistoryMinData> &picked, const ZRTimeShareData &data) const
{
    // Works out hours and ranges again from the members instead of taking them from the caller, as
    // they serve only this text.
    const auto text = [&] {
        const bool isUs = m_code.startsWith(QLatin1StringView("us"));
        const ZRTradingHours hours = zrtimeshare::tradingHours(m_code);
        const zrtimeshare::MinuteRanges ranges = zrtimeshare::sessionRanges(isUs, effectiveSection(), hours);
        QStringList days;
        for (const ZRHistoryMinData &day : picked)
            days.append(dayStatsText(day, ranges, isUs, effectiveSection(), hours));
        return days.join(QStringLiteral(" | "));
    };
    // The texts are made only when the line is written.
    ZRLOG_INFO(Quote, "[tshare] reload days={} slotCount={} code={} | {}", picked.size(), data.slotCount, m_code,
               text());
}
