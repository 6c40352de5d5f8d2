/*
 * Reads a fund's values and returns from a quote object and prints a selection. Returns and the
 * drawdown become percent while reading; the ratio and the amounts are not divided.
 */
#include "ZRBizData/Quote/Model/ZRFundData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRFundData ZRFundData::fromJson(const QJsonObject &o)
{
    ZRFundData v;
    // Read as a whole number, so any fraction is dropped: 1.25 would give 1. latestNav below is
    // read as a double and keeps its fraction.
    v.nav = zrReadWhole(o, "nav");
    v.assetSize = zrReadWhole(o, "assetSize");
    v.fundAssetType = zrReadText(o, "fundAssetType");
    v.ISIN = zrReadText(o, "ISIN");
    // From here to drawDownY1 the values arrive as 100 times the percentage: 1234 becomes 12.34.
    v.returnD1 = zrReadHundredth(o, "returnD1");
    v.returnWeek = zrReadHundredth(o, "returnWeek");
    v.returnM1 = zrReadHundredth(o, "returnM1");
    v.returnM3 = zrReadHundredth(o, "returnM3");
    v.returnM6 = zrReadHundredth(o, "returnM6");
    v.returnY1 = zrReadHundredth(o, "returnY1");
    v.returnY3 = zrReadHundredth(o, "returnY3");
    v.returnY5 = zrReadHundredth(o, "returnY5");
    v.returnFounded = zrReadHundredth(o, "returnFounded");
    v.drawDownY1 = zrReadHundredth(o, "drawDownY1");
    v.sharpeRatioY1 = zrReadDouble(o, "sharpeRatioY1");
    v.minInitial = zrReadDouble(o, "minInitial");
    v.latestNav = zrReadDouble(o, "latestNav");
    return v;
}

QString ZRFundData::toDisplayString() const
{
    // An empty fundAssetType prints as a placeholder, and latestNav gets four decimals where the
    // ratio gets two.
    const QStringList lines{QStringLiteral("--- 基金 ---"),
                            zrFieldLineInt("nav", nav),
                            zrFieldLineInt("assetSize", assetSize),
                            zrFieldLineText("fundAssetType", fundAssetType),
                            zrFieldLinePercent("returnD1", returnD1),
                            zrFieldLinePercent("returnM1", returnM1),
                            zrFieldLinePercent("returnY1", returnY1),
                            zrFieldLinePercent("drawDownY1", drawDownY1),
                            zrFieldLineDouble("sharpeRatioY1", sharpeRatioY1, 2),
                            zrFieldLineDouble("latestNav", latestNav, 4)};
    return lines.join(QLatin1Char('\n'));
}
