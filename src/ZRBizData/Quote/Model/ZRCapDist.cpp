/*
 * Reads the day's capital distribution, with a nested segment for each direction, and prints the
 * two segments in one common line format followed by the net amount.
 */
#include "ZRBizData/Quote/Model/ZRCapDist.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// Shows the amounts only; the percentage fields of the segment are left out.
QString segmentLine(const QString &title, const ZRCapFlowSegment &s)
{
    return QStringLiteral("%1: total=%2 big=%3 mid=%4 small=%5")
        .arg(title, QString::number(s.total), QString::number(s.big), QString::number(s.mid),
             QString::number(s.small));
}

} // namespace

ZRCapDist ZRCapDist::fromJson(const QJsonObject &o)
{
    ZRCapDist v;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    // Only stored: neither the reading nor the display scales an amount by it.
    v.power = zrReadInteger(o, "power");
    v.capIn = zrReadObject<ZRCapFlowSegment>(o, "capIn");
    v.capOut = zrReadObject<ZRCapFlowSegment>(o, "capOut");
    v.capNetIn = zrReadWhole(o, "capNetIn");
    v.delay = zrReadFlag(o, "delay");
    return v;
}

QString ZRCapDist::toDisplayString() const
{
    // The net line prints capNetIn itself, so it need not equal the inflow total minus the outflow
    // total.
    const QStringList lines{QStringLiteral("--- 市值分布 ---"), segmentLine(QStringLiteral("流入"), capIn),
                            segmentLine(QStringLiteral("流出"), capOut),
                            QStringLiteral("净流入: %1").arg(capNetIn)};
    return lines.join(QLatin1Char('\n'));
}
