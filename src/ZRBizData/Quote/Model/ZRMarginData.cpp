/*
 * Reads three margin ratios from a flat JSON object and prints them under a heading, one line
 * each. Nothing is divided on the way in, unlike ZRMarginRankItem, which reads members of the same
 * name as hundredths: a marginRatio sent as 30 stays 30.0.
 */
#include "ZRBizData/Quote/Model/ZRMarginData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRMarginData ZRMarginData::fromJson(const QJsonObject &o)
{
    ZRMarginData v;
    v.marginRatio = zrReadDouble(o, "marginRatio");
    v.longInitialMargin = zrReadDouble(o, "longInitialMargin");
    v.stockLongInitialMargin = zrReadDouble(o, "stockLongInitialMargin");
    return v;
}

QString ZRMarginData::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 融资融券 ---"),
                            zrFieldLinePercent("marginRatio", marginRatio),
                            zrFieldLinePercent("longInitialMargin", longInitialMargin),
                            zrFieldLinePercent("stockLongInitialMargin", stockLongInitialMargin)};
    return lines.join(QLatin1Char('\n'));
}
