/*
 * Parses the "list" array into ranking rows and prints a heading followed by the leading rows.
 */
#include "ZRBizData/Quote/Model/ZRMarginRank.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRMarginRank ZRMarginRank::fromJson(const QJsonObject &o)
{
    ZRMarginRank v;
    v.list = zrReadList<ZRMarginRankItem>(o, "list");
    return v;
}

QString ZRMarginRank::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== 融资排行 (%1 条) ===").arg(list.size())};
    // The heading counts every row but at most ten follow: 25 rows give "25" and ten lines.
    for (qsizetype i = 0; i < qMin<qsizetype>(list.size(), 10); ++i)
        lines << list.at(i).toDisplayString();
    return lines.join(QLatin1Char('\n'));
}
