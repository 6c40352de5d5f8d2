/*
 * Reads a ranking with its rows and prints a heading plus the leading rows.
 */
#include "ZRBizData/Quote/Model/ZRTradeCountRank.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRTradeCountRank ZRTradeCountRank::fromJson(const QJsonObject &o)
{
    ZRTradeCountRank v;
    v.category = zrReadText(o, "category");
    v.date = zrReadWhole(o, "date");
    v.tradingSession = zrReadText(o, "tradingSession");
    v.list = zrReadList<ZRTradeCountRankItem>(o, "list");
    return v;
}

QString ZRTradeCountRank::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== 热门交易排行 (%1, %2 条) ===").arg(category, QString::number(list.size()))};
    // The heading gives the full count while the loop stops at ten: 25 rows print "25" and ten
    // lines, an empty list the heading alone.
    for (qsizetype i = 0; i < qMin<qsizetype>(list.size(), 10); ++i)
        lines << list.at(i).toDisplayString();
    return lines.join(QLatin1Char('\n'));
}
