/*
 * Reads the flow series from JSON and prints its first points, with a closing count when the list
 * is cut.
 */
#include "ZRBizData/Quote/Model/ZRCapitalFlow.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRCapitalFlow ZRCapitalFlow::fromJson(const QJsonObject &o)
{
    ZRCapitalFlow v;
    v.date = zrReadWhole(o, "date");
    v.power = zrReadInteger(o, "power");
    v.list = zrReadList<ZRCapitalFlowItem>(o, "list");
    v.delay = zrReadFlag(o, "delay");
    return v;
}

QString ZRCapitalFlow::toDisplayString() const
{
    // Typed qsizetype so that qMin sees the same type as list.size().
    constexpr qsizetype kShown = 10;
    QStringList lines{QStringLiteral("--- 资金流向 (%1 条) ---").arg(list.size())};
    for (qsizetype i = 0; i < qMin(list.size(), kShown); ++i) {
        const ZRCapitalFlowItem &p = list.at(i);
        lines << QStringLiteral("  time=%1 total=%2 big=%3 mid=%4 small=%5")
                     .arg(QString::number(p.time), QString::number(p.total), QString::number(p.big),
                          QString::number(p.mid), QString::number(p.small));
    }
    // With 12 points, ten are listed and this line gives 12; with exactly 10, nothing was left out
    // and it is not added.
    if (list.size() > kShown)
        lines << QStringLiteral("  ... 共 %1 条").arg(list.size());
    return lines.join(QLatin1Char('\n'));
}
