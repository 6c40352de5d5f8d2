/*
 * Builds a bar series from a reply and prints a short dump of it. The caller supplies code and
 * type, and the bars keep their raw integers, so a reader needs power to get real prices.
 */
#include "ZRBizData/Quote/Kline/ZRKlineData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

namespace {
// Debug dumps show only the start of a long series.
constexpr qsizetype kShownBars = 5;
}

ZRKlineData ZRKlineData::fromJson(const QJsonObject &json, const QString &code, ZRKlineType type)
{
    ZRKlineData data;
    data.code = code;
    data.type = type;
    data.power = zrReadInteger(json, "power");
    data.total = zrReadInteger(json, "total");
    data.list = zrReadList<ZRKlineItem>(json, "list");
    return data;
}

QString ZRKlineData::toDisplayString() const
{
    QString text = QStringLiteral("=== ZRKlineData ===\n");
    text += zrFieldLineText("code", code);
    text += QLatin1Char('\n') + zrFieldLineInt("power", power);
    text += QLatin1Char('\n') + zrFieldLineInt("total", total);
    text += QStringLiteral("\n--- K线 (%1 根) ---").arg(list.size());
    // Twelve bars print five lines and then the closing line with the total of 12; five bars or
    // fewer print no closing line.
    for (qsizetype i = 0; i < qMin(list.size(), kShownBars); ++i)
        text += QLatin1Char('\n') + list[i].toDisplayString();
    if (list.size() > kShownBars)
        text += QStringLiteral("\n  ... 共 %1 根").arg(list.size());
    return text;
}
