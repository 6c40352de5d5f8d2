/*
 * Reads one watch-list group with its securities from JSON and prints it as a heading line
 * followed by one line for each security shown.
 */
#include "ZRBizData/WatchList/ZRSecuGroup.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRSecuGroup ZRSecuGroup::fromJson(const QJsonObject &o)
{
    ZRSecuGroup v;
    v.group_name = zrReadText(o, "group_name");
    v.group_id = zrReadInteger(o, "group_id");
    v.group_hidden = zrReadFlag(o, "group_hidden");
    v.stocks = zrReadList<ZRSecuId>(o, "stocks");
    return v;
}

QString ZRSecuGroup::toDisplayString() const
{
    constexpr qsizetype kShown = 30;
    // All four texts go into a single arg call, so a group name containing "%2" is not substituted
    // a second time.
    QStringList lines{QStringLiteral("  [%1] id=%2 hidden=%3 股票数=%4")
                          .arg(group_name.isEmpty() ? QStringLiteral("(未命名)") : group_name,
                               QString::number(group_id),
                               group_hidden ? QStringLiteral("Y") : QStringLiteral("N"),
                               QString::number(stocks.size()))};
    for (qsizetype i = 0; i < qMin(stocks.size(), kShown); ++i)
        lines << stocks.at(i).toDisplayString();
    // With 31 stocks, 30 lines are followed by this total; with exactly 30 there is no closing
    // line.
    if (stocks.size() > kShown)
        lines << QStringLiteral("    ... 共 %1 只").arg(stocks.size());
    return lines.join(QLatin1Char('\n'));
}
