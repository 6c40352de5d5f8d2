/*
 * Turns the "list" array of a reply into day items and prints a short text of them.
 */
#include "ZRBizData/Quote/Model/ZRChipDist.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRChipDist ZRChipDist::fromJson(const QJsonObject &o)
{
    ZRChipDist v;
    v.list = zrReadList<ZRChipDistItem>(o, "list");
    return v;
}

QString ZRChipDist::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== 筹码分布 (%1 条) ===").arg(list.size())};
    // The heading carries the full count even though the loop stops after three; an empty list
    // prints the heading alone.
    for (qsizetype i = 0; i < qMin<qsizetype>(list.size(), 3); ++i) {
        const ZRChipDistItem &d = list.at(i);
        // Each item scales prices by its own power; profRatio 6534 prints as 65.34%.
        lines << QStringLiteral("date=%1 close=%2 avg=%3 resist=%4 support=%5 profRatio=%6% dist=%7点")
                     .arg(QString::number(d.date), zrFormatScaled(d.close, d.power),
                          zrFormatScaled(d.avgPrice, d.power), zrFormatScaled(d.resist, d.power),
                          zrFormatScaled(d.support, d.power), QString::number(d.profRatio / 100.0, 'f', 2),
                          QString::number(d.dist.size()));
    }
    return lines.join(QLatin1Char('\n'));
}
