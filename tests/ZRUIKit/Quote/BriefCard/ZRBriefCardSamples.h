/*
 * Builds the data that the brief card tests feed to the card, and looks up the card's children by
 * object name. Small builders make one metric, column, session or watch-list group, and
 * stockSnapshot() joins some of them into a whole snapshot. Each returns by value, so a test can
 * change its own copy before handing it to setSnapshot().
 */
#pragma once

// Snapshots written by hand for the brief card tests, and finders for the
// card's named parts.
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QPushButton>

#include <initializer_list>

namespace zrbriefcard {

inline ZRQuoteBriefMetric metric(const QString &label, const QString &value, int trend = 0,
                                 EnZRBriefHint hint = kZRBriefHintNone)
{
    ZRQuoteBriefMetric m;
    m.label = label;
    m.valueText = value;
    m.trend = trend;
    m.hintKind = hint;
    // Follows from the kind: a metric built without a hint has the hint disabled as well.
    m.hintEnabled = hint != kZRBriefHintNone;
    return m;
}

// A column whose groups hold the given numbers of metrics, named "c<g>.<k>".
inline ZRQuoteBriefMetricColumn column(std::initializer_list<int> groupSizes)
{
    ZRQuoteBriefMetricColumn c;
    int g = 0;
    // column({3, 5}) gives c0.0 to c0.2 and c1.0 to c1.4, each valued with its own k. A size of 0
    // still appends an empty group, so later groups keep their index.
    for (const int size : groupSizes) {
        ZRQuoteBriefMetricGroup group;
        for (int k = 0; k < size; ++k)
            group.metrics.append(metric(QStringLiteral("c%1.%2").arg(g).arg(k), QStringLiteral("%1").arg(k)));
        c.groups.append(group);
        ++g;
    }
    return c;
}

inline ZRQuoteBriefSessionSnapshot session(const QString &title, bool placeholder = false)
{
    ZRQuoteBriefSessionSnapshot s;
    s.visible = true;
    s.title = title;
    // A placeholder session carries a title and a text only; price, times and trend keep their
    // defaults.
    if (placeholder) {
        s.placeholderText = QStringLiteral("No trades yet");
        return s;
    }
    s.timeText = QStringLiteral("16:30 ET");
    s.priceText = QStringLiteral("190.500");
    s.changeText = QStringLiteral("+0.500");
    s.changePercentText = QStringLiteral("+0.26%");
    s.highText = QStringLiteral("191.000");
    s.lowText = QStringLiteral("189.900");
    s.turnoverText = QStringLiteral("1.20M");
    s.volumeText = QStringLiteral("6.30K");
    s.trend = 1;
    return s;
}

inline ZRQuoteBriefGroup group(int id, const QString &name, bool checked)
{
    ZRQuoteBriefGroup g;
    g.id = id;
    g.name = name;
    g.checked = checked;
    return g;
}

// A Hong Kong stock: price, status, a badge, two columns with a market-value
// hint, the ADR row and three watch-list groups.
inline ZRQuoteBriefSnapshot stockSnapshot()
{
    ZRQuoteBriefSnapshot s;
    s.title = QStringLiteral("Tencent (00700)");
    s.priceText = QStringLiteral("385.000");
    s.changeText = QStringLiteral("+5.000");
    s.changePercentText = QStringLiteral("+1.32%");
    s.trend = 1;
    s.statusText = QStringLiteral("Trading");
    s.statusDate = QStringLiteral("12/17");
    s.statusTime = QStringLiteral("10:30:15 HKT");
    ZRQuoteBriefAttributeSnapshot badge;
    badge.text = QStringLiteral("HKEX");
    s.attributes.append(badge);
    ZRQuoteBriefMetricColumn first = column({3, 5});
    // Metrics 2 and 0 are replaced in place, so the column still holds 3 + 5 metrics and the
    // counts in the tests stand.
    first.groups[0].metrics[2] = metric(QStringLiteral("Market Cap"), QStringLiteral("3.57T"), 0,
                                        kZRBriefHintMarketCap);
    first.groups[0].metrics[0] = metric(QStringLiteral("High"), QStringLiteral("390.000"), 1);
    s.metricColumns = {first, column({3, 2})};
    s.marketCapRows = {{1, QStringLiteral("3.57T"), QString()},
                       {2, QStringLiteral("457.70B"), QStringLiteral("1 HKD = 0.1282 USD")},
                       {3, QStringLiteral("3.28T"), QStringLiteral("1 HKD = 0.9200 CNY")}};
    s.adr.title = QStringLiteral("ADR");
    s.adr.priceText = QStringLiteral("39.00");
    s.adr.hasPrice = true;
    s.adr.diffTitle = QStringLiteral("vs HK");
    s.adr.diffText = QStringLiteral("+0.52");
    s.adr.diffPercentText = QStringLiteral("+0.13%");
    s.adr.hasDiff = true;
    s.adr.trend = 2;
    s.groups = {group(1, QStringLiteral("HK"), true), group(9, QStringLiteral("AI"), false),
                group(10, QStringLiteral("ETF"), true)};
    s.inWatchList = true;
    s.watchListEnabled = true;
    return s;
}

template <typename T = ZRLabel>
T *part(const QWidget &card, const char *name)
{
    // The search is recursive and gives null when no child has both this name and type T. The
    // child comes back non-const even from a const card, so a test can click it.
    return card.findChild<T *>(QString::fromLatin1(name));
}

} // namespace zrbriefcard
