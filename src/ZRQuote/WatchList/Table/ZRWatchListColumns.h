#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The table's column layouts and its sixteen optional metric columns.
// Metric ids: 0 price, 1 change, 2 to 17 the metrics in table order.
namespace zrwatchlistcolumns {

inline constexpr int kMetricColumnCount = 16;
inline constexpr int kFirstMetricId = 2;
inline constexpr int kMetricIdCount = 18;

struct Layout
{
    int symbol = 0;
    int name = -1;
    int sparkline = 1;
    int price = 2;
    int change = 3;
    int firstMetric = 4;
    int frozen = 1;
    int symbolWidth = 128;
    int nameWidth = 0;
    int sparklineWidth = 56;
    int priceWidth = 72;
    int changeWidth = 80;
    int metricWidth = 104;
};

// 0 compact (the default for any other value), 1 split.
ZRQUOTE_EXPORT Layout layoutFor(int columnLayout);
// The setting's word and header text id of metric ids 2 to 17; empty / 0 otherwise.
ZRQUOTE_EXPORT QString metricKey(int metricId);
ZRQUOTE_EXPORT unsigned metricTextId(int metricId);
// Split at commas, empty parts dropped.
ZRQUOTE_EXPORT QStringList splitList(const QString &value);
// Eighteen flags by metric id: 1 where the list names the metric exactly;
// unknown words are ignored, entries 0 and 1 stay 0.
ZRQUOTE_EXPORT QByteArray visibilityOf(const QStringList &keys);

// The visible-column list from the settings: the table's own key first, then
// the general one, then the default list given by the page.
struct ListSources
{
    QString ownValue;     // "watchlist"/"<configKey>.visible_columns" (the general key when no config key)
    QString generalValue; // "watchlist"/"visible_columns"
    bool hasConfigKey = false;
    bool hasDefault = false;
    QStringList defaultList;
};
ZRQUOTE_EXPORT QStringList visibleList(const ListSources &sources);

} // namespace zrwatchlistcolumns
