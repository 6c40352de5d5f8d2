#include "platform/Market/ZRTestTickData.h"

#include <QJsonArray>

#include <algorithm>

namespace ZRTestTickData {

namespace {

constexpr qint64 kTickSpacingMs = 2000;
constexpr qint64 kLastClockMs = (23 * 3600 + 59 * 60 + 59) * 1000 + 999;

// Milliseconds after midnight at which the session opens.
qint64 sessionStartMs(const QString &code, int period)
{
    const bool us = code.startsWith(QLatin1String("us"), Qt::CaseInsensitive);
    if (us && period == 1)
        return 4 * 3600 * 1000;
    if (us && period == 2)
        return 16 * 3600 * 1000;
    if (us && period == 3)
        return 20 * 3600 * 1000;
    return (9 * 3600 + 30 * 60) * 1000;
}

qint64 clockOf(qint64 ms)
{
    ms = std::clamp<qint64>(ms, 0, kLastClockMs);
    const qint64 seconds = ms / 1000;
    return (seconds / 3600) * 10000000 + (seconds / 60 % 60) * 100000 + (seconds % 60) * 1000 + ms % 1000;
}

// A small deterministic spread of numbers from a seed.
quint32 mix(quint64 seed)
{
    seed ^= seed >> 33;
    seed *= 0xff51afd7ed558ccdULL;
    seed ^= seed >> 33;
    return quint32(seed);
}

QJsonObject tickAt(const QString &code, int period, qint64 id, qint64 basePrice)
{
    const quint32 r = mix(quint64(id) * 31 + quint64(period) + quint64(qHash(code)));
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("time"), tickTime(code, period, id)},
                       {QStringLiteral("p"), basePrice + qint64(r % 41) - 20},
                       {QStringLiteral("v"), 100 * qint64(1 + r % 50) * (r % 97 == 0 ? 1000 : 1)},
                       {QStringLiteral("dir"), int(r % 3)},
                       {QStringLiteral("flg"), QString()},
                       {QStringLiteral("period"), period}};
}

} // namespace

int periodOfTs(const QString &ts)
{
    if (ts == QLatin1String("pre"))
        return 1;
    if (ts == QLatin1String("post"))
        return 2;
    if (ts == QLatin1String("nt"))
        return 3;
    return 0;
}

int tickCount(const QString &code, int period)
{
    if (code == QLatin1String("sz000001"))
        return 320;
    return 2400 + int(mix(quint64(qHash(code)) + quint64(period)) % 1200);
}

qint64 tickTime(const QString &code, int period, qint64 id)
{
    return clockOf(sessionStartMs(code, period) + id * kTickSpacingMs);
}

QJsonObject page(const QString &code, const QString &ts, qint64 beforeId, int count, qint64 basePrice, int power)
{
    const int period = periodOfTs(ts);
    const qint64 total = tickCount(code, period);
    qint64 id = beforeId < 0 ? total : std::min(beforeId - 1, total);
    QJsonArray data;
    for (int i = 0; i < count && id >= 1; ++i, --id)
        data.append(tickAt(code, period, id, basePrice));
    return QJsonObject{{QStringLiteral("power"), power}, {QStringLiteral("data"), data}};
}

QJsonObject pushedTick(const QString &code, int period, qint64 step, qint64 price)
{
    const qint64 id = tickCount(code, period) + step + 1;
    // Around the live price, as the page's ticks are around the base price.
    return tickAt(code, period, id, price);
}

QJsonObject tradestats(const QString &code, qint64 basePrice, int power)
{
    const int levels = code == QLatin1String("hk00700") ? 320 : 40;
    struct Level { qint64 price, buy, sell, neutral; };
    QList<Level> list;
    qint64 total = 0;
    for (int i = 0; i < levels; ++i) {
        const quint32 r = mix(quint64(qHash(code)) * 7 + quint64(i));
        Level level{basePrice + (levels / 2 - i) * 5, qint64(r % 90000), qint64((r >> 8) % 90000),
                    qint64((r >> 16) % 9000)};
        if (i == levels / 3)
            level = {level.price, 0, 0, 0}; // a price with no volume
        list.append(level);
        if (i == levels / 2)
            list.append(Level{level.price, 1200, 800, 0}); // a second row at one price
        total += level.buy + level.sell + level.neutral;
    }
    total += 2000;
    QJsonArray rows;
    for (const Level &level : std::as_const(list)) {
        const qint64 vol = level.buy + level.sell + level.neutral;
        rows.append(QJsonObject{{QStringLiteral("price"), level.price},
                                {QStringLiteral("buy"), level.buy},
                                {QStringLiteral("sell"), level.sell},
                                {QStringLiteral("neutral"), level.neutral},
                                {QStringLiteral("vol"), vol},
                                {QStringLiteral("rate"), total > 0 ? vol * 10000 / total : 0}});
    }
    return QJsonObject{{QStringLiteral("items"), QJsonObject{{QStringLiteral("power"), power},
                                                             {QStringLiteral("pClose"), basePrice},
                                                             {QStringLiteral("list"), rows}}}};
}

} // namespace ZRTestTickData
