/*
 * Turns a layout number, a metric id or a settings string into the values the table builds its
 * columns from. A metric id is two ahead of its index in the array below, and isMetricId guards
 * that subtraction. A saved list passes through visibleList first and visibilityOf second.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"

namespace zrwatchlistcolumns {

namespace {

struct MetricInfo
{
    const char *key;
    unsigned textId;
};

// Position carries the meaning: id 2 reads entry 0 and id 17 entry 15, so moving an entry moves
// its column as well.
constexpr MetricInfo kMetrics[kMetricColumnCount] = {
    {"changeValue", 30006},    {"volume", 30007},     {"turnover", 30008},         {"changeYtd", 30099},
    {"amplitude", 30121},      {"turnoverRate", 30009}, {"marketCap", 30122},       {"floatMarketCap", 30123},
    {"peStatic", 30124},       {"peTTM", 30125},      {"pb", 30126},               {"dividendYieldTTM", 30127},
    {"change5d", 30128},       {"change20d", 30129},  {"volumeRatio", 30130},      {"bidAskRatio", 30131},
};

bool isMetricId(int metricId)
{
    return metricId >= kFirstMetricId && metricId < kMetricIdCount;
}

} // namespace

Layout layoutFor(int columnLayout)
{
    if (columnLayout != 1)
        return {};
    Layout split;
    split.symbol = 0;
    split.name = 1;
    split.sparkline = 2;
    split.price = 3;
    split.change = 4;
    split.firstMetric = 5;
    split.frozen = 2;
    // Room for the market badge and a six-digit index code such as 800000.
    split.symbolWidth = 112;
    split.nameWidth = 168;
    split.sparklineWidth = 100;
    split.priceWidth = 100;
    split.changeWidth = 100;
    split.metricWidth = 100;
    return split;
}

QString metricKey(int metricId)
{
    return isMetricId(metricId) ? QString::fromLatin1(kMetrics[metricId - kFirstMetricId].key) : QString();
}

unsigned metricTextId(int metricId)
{
    return isMetricId(metricId) ? kMetrics[metricId - kFirstMetricId].textId : 0u;
}

QStringList splitList(const QString &value)
{
    return value.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QByteArray visibilityOf(const QStringList &keys)
{
    QByteArray flags(kMetricIdCount, 0);
    for (int id = kFirstMetricId; id < kMetricIdCount; ++id) {
        if (keys.contains(QLatin1String(kMetrics[id - kFirstMetricId].key)))
            flags[id] = 1;
    }
    return flags;
}

QStringList visibleList(const ListSources &sources)
{
    QStringList list = splitList(sources.ownValue);
    if (!list.isEmpty())
        return list;
    // With both a config key and a default, the general list is passed over and the default wins.
    // Otherwise a non-empty general list comes first, and an empty one gives way to the default if
    // there is one.
    if (!sources.hasConfigKey || !sources.hasDefault) {
        list = splitList(sources.generalValue);
        if (!list.isEmpty() || !sources.hasDefault)
            return list;
    }
    return sources.defaultList;
}

} // namespace zrwatchlistcolumns
