#include "platform/Push/ZRTestPushLoad.h"

#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Push/ZRTestPushServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace {

// Keeps the platform's event loop answering while a thousand walks start.
constexpr int kPushLoadStartsPerRound = 50;
constexpr qint64 kPushLoadTick = 10; // 0.010 in thousandths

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

ZRTestPushLoad::Walk *ZRTestPushLoad::walkOf(const QString &code, qint64 now, int &startsLeft)
{
    auto it = m_walks.find(code);
    if (it != m_walks.end())
        return &*it;
    if (startsLeft <= 0)
        return nullptr;
    --startsLeft;
    const QJsonObject quote = ZRTestPushServer::quoteAt(code, now);
    Walk walk;
    walk.price = quote.value(QLatin1StringView("price")).toInteger();
    walk.preClose = quote.value(QLatin1StringView("preClose")).toInteger();
    walk.volume = quote.value(QLatin1StringView("vol")).toInteger();
    walk.seed = quint32(qHash(code));
    return &*m_walks.insert(code, walk);
}

void ZRTestPushLoad::generate()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int startsLeft = kPushLoadStartsPerRound;
    // One stamp a round: the generated codes share their market's clock.
    std::pair<qint64, qint64> stamp{0, 0};
    bool stamped = false;
    const auto subscriptions = m_push.subscriptions();
    for (const auto &[topic, code] : subscriptions) {
        if ((topic != QLatin1StringView("qt") && topic != QLatin1StringView("mqt")) || !m_codes.contains(code))
            continue;
        Walk *walk = walkOf(code, now, startsLeft);
        if (!walk)
            continue;
        if (!stamped) {
            stamp = ZRTestPriceWalk(code).quoteStamp(now);
            stamped = true;
        }
        // A step of -1, 0 or +1 tick from a per-code linear congruential sequence.
        walk->seed = walk->seed * 1664525u + 1013904223u;
        walk->price = std::max<qint64>(kPushLoadTick, walk->price + (qint64(walk->seed >> 30) % 3 - 1) * kPushLoadTick);
        walk->volume += 100 * qint64((walk->seed >> 8) % 50);
        const qint64 change = walk->price - walk->preClose;
        const QJsonObject quote{{QStringLiteral("price"), double(walk->price)},
                                {QStringLiteral("preClose"), double(walk->preClose)},
                                {QStringLiteral("pClose"), double(walk->preClose)},
                                {QStringLiteral("chg"), double(change)},
                                {QStringLiteral("chgVal"), double(change)},
                                {QStringLiteral("chgPct"), walk->preClose > 0 ? double(change * 10000 / walk->preClose) : 0.0},
                                {QStringLiteral("power"), 3},
                                {QStringLiteral("vol"), double(walk->volume)},
                                {QStringLiteral("qtDate"), double(stamp.first)},
                                {QStringLiteral("qtTime"), double(stamp.second)}};
        m_push.pushObject(topic, code, quote);
    }
}
