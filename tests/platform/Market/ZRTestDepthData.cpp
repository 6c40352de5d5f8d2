#include "platform/Market/ZRTestDepthData.h"

#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestMinutePath.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 kDepthRoundMs = 500;
// Brokers with several seats (ids) each, every seat under its broker's name.
constexpr int kBrokerIdCount = 160;
constexpr int kFirstBrokerId = 1100;

// A small stable hash, so every number is a function of its inputs.
quint32 depthMix(quint32 a, quint32 b, quint32 c)
{
    quint32 h = 2166136261u;
    for (quint32 v : {a, b, c}) {
        h ^= v;
        h *= 16777619u;
        h ^= h >> 13;
    }
    return h;
}

// Not qHash: Qt seeds it per process, and a restarted platform would show
// other books for the same moment.
quint32 codeSeed(const QString &code)
{
    return depthMix(quint32(ZRTestMinutePath::hashOf(code, "depth")), 0, 0);
}

// A snapshot's stamp: the market's wall clock when it was taken, so every
// later round is newer (also outside the sessions, where a quote's stamp stays
// at the close).
void stamp(QJsonObject &record, const QString &code, qint64 msecsSinceEpoch)
{
    const QDateTime local = ZRTestMarketClock::marketTime(ZRTestMarketClock::marketOf(code), msecsSinceEpoch);
    const QTime t = local.time();
    record.insert(QStringLiteral("qtDate"), double(ZRTestMarketClock::packedDay(local.date())));
    record.insert(QStringLiteral("qtTime"), double(((t.hour() * 100 + t.minute()) * 100 + t.second()) * 1000 + t.msec()));
}

const char *const kVenues[] = {"NSDQ", "NYSE", "ARCA", "", "BATS", "EDGX", "IEX", "", "MEMX", "AMEX"};

} // namespace

ZRTestDepthData::Touch ZRTestDepthData::touch(const QString &code, qint64 priceThousandths)
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const qint64 bid = ZRTestTickGrid::snap(market, double(priceThousandths) / 1000);
    return {bid, bid + ZRTestTickGrid::stepAbove(market, bid)};
}

QJsonObject ZRTestDepthData::orderbook(const QString &code, qint64 priceThousandths, qint64 msecsSinceEpoch,
                                       int depth, bool night)
{
    depth = qBound(1, depth, 40);
    const QString market = ZRTestMarketClock::marketOf(code);
    const bool us = market == QLatin1String("us");
    const Touch best = touch(code, priceThousandths);
    qint64 bidPrice = best.bid;
    qint64 askPrice = best.ask;
    const quint32 seed = codeSeed(code);
    // Outside the sessions the levels stand as the last trade left them.
    const quint32 round = quint32(ZRTestLiveQuote::standingMoment(code, msecsSinceEpoch) / kDepthRoundMs);
    // Hong Kong and the mainland rest whole board lots; New York round lots of 100 shares.
    const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code));
    const qint64 unit = us ? 100 : lot;
    QJsonArray buy;
    QJsonArray sell;
    qint64 buyTotal = 0;
    qint64 sellTotal = 0;
    for (int i = 0; i < depth; ++i) {
        for (const bool bid : {true, false}) {
            // Each level keeps its volume for a few rounds, so some change each round and some do not.
            const quint32 period = 2 + quint32(i % 4);
            const quint32 h = depthMix(seed + (bid ? 1u : 2u), quint32(i), round / period);
            const qint64 units = (us ? 1 + h % 40 : 1 + h % 120) * (1 + i / 3);
            const qint64 volume = units * unit;
            // Every order rests at least a lot.
            const qint64 orders = 1 + qint64((h >> 16) % quint32(std::min<qint64>(37, volume / lot)));
            qint64 &price = bid ? bidPrice : askPrice;
            QJsonObject level{{QStringLiteral("p"), double(price)},
                              {QStringLiteral("v"), double(volume)},
                              {QStringLiteral("o"), int(orders)}};
            if (us)
                level.insert(QStringLiteral("ex"), night ? QString()
                                                         : QString::fromLatin1(kVenues[(i + (bid ? 0 : 3)) % 10]));
            (bid ? buy : sell).append(level);
            (bid ? buyTotal : sellTotal) += volume;
            // The next level one grid step further out; bids never reach zero.
            if (bid)
                price = std::max<qint64>(1, price - ZRTestTickGrid::stepBelow(market, price));
            else
                price += ZRTestTickGrid::stepAbove(market, price);
        }
    }
    // The shares of the levels sent, rounded once.
    const qint64 total = buyTotal + sellTotal;
    const qint64 buyPct = total > 0 ? zrTestRounded(buyTotal, 10000, total) : 5000;
    QJsonObject book{{QStringLiteral("power"), 3},
                     {QStringLiteral("buyPct"), double(buyPct)},
                     {QStringLiteral("sellPct"), double(10000 - buyPct)},
                     {QStringLiteral("buyOrders"), buy},
                     {QStringLiteral("sellOrders"), sell}};
    stamp(book, code, msecsSinceEpoch);
    return book;
}

QJsonObject ZRTestDepthData::quoteBook(const QString &code, qint64 msecsSinceEpoch)
{
    // New York's quote carries its best bid and ask only, but in the night session, whose venue shows levels.
    const bool us = ZRTestMarketClock::marketOf(code) == QLatin1String("us");
    const int depth = us && ZRTestMarketPhase::at(QStringLiteral("us"), msecsSinceEpoch) != ZRTestMarketPhase::Night ? 1 : 10;
    return orderbook(code, ZRTestLiveQuote::lastTrade(code, msecsSinceEpoch), msecsSinceEpoch, depth);
}

QJsonObject ZRTestDepthData::brokerQueue(const QString &code, qint64 msecsSinceEpoch)
{
    QJsonObject queue{{QStringLiteral("buyBrokers"), QJsonArray()}, {QStringLiteral("sellBrokers"), QJsonArray()}};
    stamp(queue, code, msecsSinceEpoch);
    if (ZRTestMarketClock::marketOf(code) != QLatin1String("hk"))
        return queue;
    const bool busy = code == QLatin1String("hk00700");
    const quint32 seed = codeSeed(code);
    const quint32 round = quint32(ZRTestLiveQuote::standingMoment(code, msecsSinceEpoch) / kDepthRoundMs);
    const auto side = [&](bool bid) {
        QJsonArray items;
        const int levels = busy ? 7 : 4;
        int next = int(depthMix(seed, bid ? 11u : 12u, round / 4) % kBrokerIdCount);
        for (int level = 0; level < levels; ++level) {
            const quint32 h = depthMix(seed + level, bid ? 21u : 22u, round / 3);
            // hk00700: 10 to 12 brokers a level; the others 0 to 5 (an empty level shows an empty slot).
            const int count = busy ? 10 + int(h % 3) : int(h % 6);
            QJsonArray ids;
            for (int n = 0; n < count; ++n, next = (next + 7) % kBrokerIdCount)
                ids.append(QString::number(kFirstBrokerId + next));
            items.append(QJsonObject{{QStringLiteral("num"), level}, {QStringLiteral("ids"), ids}});
        }
        return items;
    };
    queue.insert(QStringLiteral("buyBrokers"), side(true));
    queue.insert(QStringLiteral("sellBrokers"), side(false));
    return queue;
}

QJsonArray ZRTestDepthData::brokerNames()
{
    struct Name
    {
        const char *zhCn;
        const char *zhTc;
        const char *en;
    };
    static const Name kNames[] = {
        {"港岸证券", "港岸證券", "Harbourside Securities"},
        {"北岭资本", "北嶺資本", "Northridge Capital"},
        {"远帆证券（亚洲）有限公司", "遠帆證券（亞洲）有限公司", "Farsail Securities (Asia) Limited, Hong Kong Branch"},
        {"青石经纪", "青石經紀", "Bluestone Brokers"},
        {"金桥证券", "金橋證券", "Goldbridge Securities"},
        {"东湾国际证券有限公司", "東灣國際證券有限公司", "Eastbay International Securities Company Limited"},
        {"恒曜", "恒曜", "Everglow"},
        {"太平洋之星证券", "太平洋之星證券", "Pacific Star Securities"},
        {"南港资产管理", "南港資產管理", "South Harbour Asset Management"},
        {"云峰", "雲峰", "Cloudpeak"},
        {"海峡证券", "海峽證券", "Strait Securities"},
        {"白石投资", "白石投資", "Whitestone Investments"},
        {"龙门证券", "龍門證券", "Dragongate Securities"},
        {"银杉资本", "銀杉資本", "Silverfir Capital"},
        {"晨曦经纪", "晨曦經紀", "Daybreak Brokerage"},
        {"长岛证券", "長島證券", "Longisle Securities"},
        {"翠湖资产管理", "翠湖資產管理", "Jadelake Asset Management"},
        {"九龙湾证券", "九龍灣證券", "Kowloon Bay Securities"},
        {"朗峰证券", "朗峰證券", "Clearcrest Securities"},
        {"汇澜国际", "匯瀾國際", "Confluence International"},
    };
    constexpr int kBrokers = int(std::size(kNames));
    static_assert(kBrokerIdCount % kBrokers == 0, "every broker the same number of seats");
    QJsonArray names;
    for (int i = 0; i < kBrokerIdCount; ++i) {
        // Seat i of broker i % kBrokers: a queue stepping by 7 seats meets every broker in turn.
        const Name &name = kNames[i % kBrokers];
        names.append(QJsonObject{{QStringLiteral("id"), QString::number(kFirstBrokerId + i)},
                                 {QStringLiteral("zhCn"), QString::fromUtf8(name.zhCn)},
                                 {QStringLiteral("zhTc"), QString::fromUtf8(name.zhTc)},
                                 {QStringLiteral("en"), QString::fromUtf8(name.en)}});
    }
    return names;
}
