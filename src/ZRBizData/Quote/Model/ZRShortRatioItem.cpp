/*
 * Reads one day's short-selling figures and prints them as an indented line without a header.
 */
#include "ZRBizData/Quote/Model/ZRShortRatioItem.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRShortRatioItem ZRShortRatioItem::fromJson(const QJsonObject &o)
{
    ZRShortRatioItem v;
    v.date = zrReadWhole(o, "date");
    v.shortRatio = zrReadDouble(o, "shortRatio");
    v.shortShares = zrReadWhole(o, "shortShares");
    v.shortAmt = zrReadWhole(o, "shortAmt");
    v.closePrice = zrReadDouble(o, "closePrice");
    return v;
}

QString ZRShortRatioItem::toDisplayString() const
{
    // The "%" after "%2" has no digit behind it, so arg() leaves it as a percent sign: a
    // shortRatio of 12.5 prints as 12.50%.
    return QStringLiteral("  date=%1 ratio=%2% shares=%3 amt=%4 close=%5")
        .arg(date)
        .arg(shortRatio, 0, 'f', 2)
        .arg(shortShares)
        .arg(shortAmt)
        .arg(closePrice, 0, 'f', 2);
}
