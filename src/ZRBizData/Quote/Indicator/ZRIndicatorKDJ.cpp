#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

ZRIndicatorKDJ::ZRIndicatorKDJ()
    : ZRIndicatorParam(EnZRIndicatorType::KDJ, tagOf(EnZRIndicatorType::KDJ))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorKDJ::clone() const
{
    return std::make_unique<ZRIndicatorKDJ>(*this);
}

QJsonObject ZRIndicatorKDJ::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("n"), n);
    json.insert(QStringLiteral("k"), k);
    json.insert(QStringLiteral("d"), d);
    return json;
}

void ZRIndicatorKDJ::fromJson(const QJsonObject &json)
{
    readInt(json, "n", n);
    readInt(json, "k", k);
    readInt(json, "d", d);
    n = std::max(n, 1);
    k = std::max(k, 1);
    d = std::max(d, 1);
}

ZRIndicatorSeries ZRIndicatorKDJ::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorKDJ &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const qsizetype count = bars.size();
    const QList<double> highest = zrHighest(zrBarValues(bars, &ZRQuoteBar::high), param.n);
    const QList<double> lowest = zrLowest(zrBarValues(bars, &ZRQuoteBar::low), param.n);
    QList<double> kLine = zrNaNList(count);
    QList<double> dLine = zrNaNList(count);
    QList<double> jLine = zrNaNList(count);
    if (count > 0 && param.n >= 1 && param.k >= 1 && param.d >= 1) {
        const double kSmooth = param.k;
        const double dSmooth = param.d;
        double kValue = 50.0;
        double dValue = 50.0;
        for (qsizetype i = 0; i < count; ++i) {
            const double hh = highest[i];
            const double ll = lowest[i];
            // A window without range (or without a single number) has no
            // stochastic value; K and D carry over it.
            if (!std::isfinite(hh) || !std::isfinite(ll) || hh == ll)
                continue;
            const double rsv = (bars[i].close - ll) / (hh - ll) * 100.0;
            kValue = (kValue * (kSmooth - 1.0) + rsv) / kSmooth;
            dValue = (dValue * (dSmooth - 1.0) + kValue) / dSmooth;
            kLine[i] = kValue;
            dLine[i] = dValue;
            jLine[i] = 3.0 * kValue - 2.0 * dValue;
        }
    }
    series.lineNames = {QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("J")};
    series.lines = {kLine, dLine, jLine};
    series.valid = count > 0;
    return series;
}
