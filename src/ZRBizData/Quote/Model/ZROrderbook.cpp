/*
 * Reads a security's order book and prints its heading fields followed by the first levels of both
 * sides. The levels and percentages come from the template shared with ZROptOrderBook.
 */
#include "ZRBizData/Quote/Model/ZROrderbook.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZROrderbookReader.h"

#include <QStringList>

namespace {

// Limit for each side on its own, so a full book prints up to twenty levels.
constexpr qsizetype kLevelsShown = 10;

void appendSide(QStringList &lines, const QString &header, const QList<ZROrderbookItem> &levels)
{
    // The heading takes the full level count, even when fewer are listed.
    lines << header.arg(levels.size());
    for (qsizetype i = 0; i < qMin(levels.size(), kLevelsShown); ++i)
        lines << levels.at(i).toDisplayString();
}

} // namespace

ZROrderbook ZROrderbook::fromJson(const QJsonObject &o, const QString &code)
{
    ZROrderbook v;
    // Supplied by the caller; the object is not searched for it.
    v.code = code;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    zrReadOrderbookSides(o, v);
    return v;
}

QString ZROrderbook::toDisplayString() const
{
    QStringList lines{QStringLiteral("=== ZROrderbook ==="), zrFieldLineText("code", code),
                      zrFieldLineInt("power", power), zrFieldLinePercent("buyPercent", buyPct),
                      zrFieldLinePercent("sellPercent", sellPct)};
    appendSide(lines, QStringLiteral("--- 买盘 (%1 档) ---"), buyOrders);
    appendSide(lines, QStringLiteral("--- 卖盘 (%1 档) ---"), sellOrders);
    return lines.join(QLatin1Char('\n'));
}
