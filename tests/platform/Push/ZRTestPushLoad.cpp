#include "platform/Push/ZRTestPushLoad.h"

#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Push/ZRTestPushServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimer>

#include <cmath>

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
    if (m_codes.isEmpty() || intervalMs <= 0)
        return;
    push.setQuietCodes(push.quietCodes() + codes);
    // Precise: a coarse timer may drift by its slack on every round.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ZRTestPushLoad::generate);
    m_timer->start(intervalMs);
}

ZRTestPushLoad::Walk *ZRTestPushLoad::walkOf(const QString &code, int &startsLeft)
{
    if (const auto it = m_walks.find(code); it != m_walks.end())
        return &it->second;
    if (startsLeft <= 0)
        return nullptr;
    --startsLeft;
    return &m_walks.emplace(code, Walk{ZRTestPriceWalk(code), {}, 0}).first->second;
}

void ZRTestPushLoad::generate()
{
    const qint64 now = m_push.clock().nowMs();
    int startsLeft = kPushLoadStartsPerRound;
    const auto subscriptions = m_push.subscriptions();
    for (const auto &[topic, code] : subscriptions) {
        if ((topic != QLatin1StringView("qt") && topic != QLatin1StringView("mqt")) || !m_codes.contains(code))
            continue;
        Walk *w = walkOf(code, startsLeft);
        if (!w)
            continue;
        const QDate day = w->walk.currentDay(now);
        if (!day.isValid())
            continue;
        if (day != w->day) {
            w->day = day;
            w->preClose = w->walk.dayClose(ZRTestMarketClock::tradingDayBefore(w->walk.market(), day));
        }
        // The figures the quotes API answers at this moment (ZRTestLiveQuote::regular).
        const qint64 price = std::llround(w->walk.livePrice(now) * 1000);
        const std::optional<ZRTestBar> bar = w->walk.dayBar(day, now, ZRTestAdjust::None);
        const auto [date, time] = w->walk.quoteStamp(now);
        const qint64 change = price - w->preClose;
        const QJsonObject quote{{QStringLiteral("price"), double(price)},
                                {QStringLiteral("preClose"), double(w->preClose)},
                                {QStringLiteral("pClose"), double(w->preClose)},
                                {QStringLiteral("chg"), double(change)},
                                {QStringLiteral("chgVal"), double(change)},
                                {QStringLiteral("chgPct"), double(zrTestRounded(change, 10000, w->preClose))},
                                {QStringLiteral("power"), 3},
                                {QStringLiteral("vol"), bar ? double(bar->volume) : 0.0},
                                {QStringLiteral("qtDate"), double(date)},
                                {QStringLiteral("qtTime"), double(time)}};
        m_push.pushObject(topic, code, quote);
    }
}
