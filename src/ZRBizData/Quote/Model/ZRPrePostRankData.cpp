/*
 * Reads four members of the flat quote object and prints three of them, leaving out pChgVal.
 * ZRQuoteTick rereads the whole part when a merge brings one of the four.
 */
#include "ZRBizData/Quote/Model/ZRPrePostRankData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRPrePostRankData ZRPrePostRankData::fromJson(const QJsonObject &o)
{
    ZRPrePostRankData v;
    v.pPrice = zrReadWhole(o, "pPrice");
    v.pChgVal = zrReadWhole(o, "pChgVal");
    // Hundredths of a percent: 150 is stored as 1.5.
    v.pChgPct = zrReadHundredth(o, "pChgPct");
    v.pVol = zrReadWhole(o, "pVol");
    return v;
}

QString ZRPrePostRankData::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 盘前盘后榜 ---"), zrFieldLineInt("pPrice", pPrice),
                            zrFieldLinePercent("pChgPct", pChgPct), zrFieldLineInt("pVol", pVol)};
    return lines.join(QLatin1Char('\n'));
}
