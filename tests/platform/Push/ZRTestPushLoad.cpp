/*
 * Pushes quotes for a large set of codes at a short interval, at a cost per round that stays
 * small. The constructor silences the codes in the push server's own generator and starts a timer;
 * each tick, generate() goes through the server's subscriptions, gets the cached day from walkOf()
 * and adds only what has traded since. There is no lock, so it has to run in the push server's
 * thread.
 */
#include "platform/Push/ZRTestPushLoad.h"

#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Push/ZRTestPushServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace {

// Keeps the platform's event loop answering while a thousand walks start.
constexpr int kPushLoadStartsPerRound = 50;

} // namespace

ZRTestPushLoad::ZRTestPushLoad(ZRTestPushServer &push, const QStringList &codes, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_push(push)
    , m_codes(codes.cbegin(), codes.cend())
    , m_timer(new QTimer(this))
{
    // With no codes or no positive interval the timer never starts, and the server's quiet codes
    // stay as they were.
    if (m_codes.isEmpty() || intervalMs <= 0)
        return;
    // setQuietCodes() replaces the whole set, so the codes already quiet are passed along again.
    push.setQuietCodes(push.quietCodes() + codes);
    // Precise: a coarse timer may drift by its slack on every round.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ZRTestPushLoad::generate);
    m_timer->start(intervalMs);
}

ZRTestPushLoad::Walk *ZRTestPushLoad::walkOf(const QString &code, const QDate &day, int &startsLeft)
{
    const auto it = m_walks.find(code);
    if (it != m_walks.end() && it->second.day == day)
        return &it->second;
    // The code is left out of this round and tried again in the next. A thousand new codes at 50 a
    // round need 20 rounds, two seconds at 100 ms.
    if (startsLeft <= 0)
        return nullptr;
    --startsLeft;
    const ZRTestPriceWalk walk(code);
    Walk w;
    w.day = day;
    w.minutes = walk.rawMinutes(day);
    w.preClose = walk.dayClose(ZRTestMarketClock::tradingDayBefore(walk.market(), day));
    // A new day overwrites the old entry, which also resets its summed volume. The pointer stays
    // good when other codes are added, as an unordered_map does not move its elements.
    return &(m_walks[code] = std::move(w));
}

void ZRTestPushLoad::generate()
{
    int startsLeft = kPushLoadStartsPerRound;
    // Where each market's day stands at this moment, read once a round.
    struct MarketNow
    {
        QDate day;
        int trades = 0;
        std::pair<qint64, qint64> stamp;
    };
    QHash<QString, MarketNow> markets;
    const auto marketNow = [&](const QString &market) -> const MarketNow & {
        auto it = markets.find(market);
        if (it == markets.end()) {
            MarketNow m;
            const qint64 now = m_push.clock().nowMs(market);
            m.day = ZRTestPriceWalk::currentDay(market, now);
            if (m.day.isValid()) {
                m.trades = ZRTestPriceWalk::tradesDone(market, m.day, now);
                m.stamp = ZRTestPriceWalk::quoteStamp(market, now);
            }
            it = markets.insert(market, m);
        }
        return *it;
    };
    const auto subscriptions = m_push.subscriptions();
    for (const auto &[topic, code] : subscriptions) {
        if ((topic != QLatin1StringView("qt") && topic != QLatin1StringView("mqt")) || !m_codes.contains(code))
            continue;
        const QString market = ZRTestMarketClock::marketOf(code);
        // Use this reference only until the next marketNow() call: an insert may move the entries
        // of a QHash.
        const MarketNow &at = marketNow(market);
        const QDate day = at.day;
        if (!day.isValid())
            continue;
        Walk *w = walkOf(code, day, startsLeft);
        if (!w)
            continue;
        // The figures the quotes API answers at this moment (ZRTestLiveQuote::regular).
        const int trades = at.trades;
        // Whole minutes done: with 2 * kTrades + 3 trades this is 2, and the 3 left over belong to
        // the running minute. The bound keeps the index inside the day.
        const int done = std::min(trades / ZRTestMinute::kTrades, int(w->minutes.size()));
        if (done < w->minutesSummed) { // a clock set back
            w->minutesSummed = 0;
            w->volume = 0;
        }
        // Adds just the minutes finished since the last round, so over a day each minute is summed
        // once unless the clock goes back.
        for (; w->minutesSummed < done; ++w->minutesSummed)
            w->volume += w->minutes.at(w->minutesSummed).volume;
        const int running = trades % ZRTestMinute::kTrades;
        // The running minute's part goes into the pushed figure but not into w->volume, or it
        // would be counted twice once the minute is done.
        const qint64 volume =
            w->volume + (running > 0 && done < w->minutes.size() ? w->minutes.at(done).volumeOf(running) : 0);
        const qint64 price = ZRTestPriceWalk::priceAfter(w->minutes, trades, market);
        const auto [date, time] = at.stamp;
        const qint64 change = price - w->preClose;
        const QJsonObject quote{{QStringLiteral("price"), double(price)},
                                {QStringLiteral("preClose"), double(w->preClose)},
                                {QStringLiteral("pClose"), double(w->preClose)},
                                {QStringLiteral("chg"), double(change)},
                                {QStringLiteral("chgVal"), double(change)},
                                {QStringLiteral("chgPct"), double(zrTestRounded(change, 10000, w->preClose))},
                                {QStringLiteral("power"), 3},
                                {QStringLiteral("vol"), double(volume)},
                                {QStringLiteral("qtDate"), double(date)},
                                {QStringLiteral("qtTime"), double(time)}};
        m_push.pushObject(topic, code, quote);
    }
}
