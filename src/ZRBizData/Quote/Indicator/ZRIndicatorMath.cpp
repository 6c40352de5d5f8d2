#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"

#include <QLatin1StringView>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Rolling extreme over a monotonic queue of indices: each value enters and
// leaves the queue once, so the cost is linear whatever the period. `keeps`
// tells whether the queued value a stays ahead of a newer value b. The queue
// never holds more than the n indices of one window, so it lives in a ring of
// n slots (n is at most the input's length here).
template <typename Keeps>
QList<double> rollingExtreme(const QList<double> &values, int n, double empty, Keeps keeps)
{
    const qsizetype count = values.size();
    QList<double> out = zrNaNList(count);
    if (n < 1 || n > count)
        return out;
    const double *v = values.constData();
    double *o = out.data();
    std::vector<qsizetype> ring(static_cast<size_t>(n));
    qsizetype head = 0;
    qsizetype size = 0;
    const auto slot = [&](qsizetype k) -> qsizetype & {
        const qsizetype at = head + k;
        return ring[static_cast<size_t>(at < n ? at : at - n)];
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (size > 0 && ring[static_cast<size_t>(head)] <= i - n) {
            head = head + 1 < n ? head + 1 : 0;
            --size;
        }
        const double x = v[i];
        if (!std::isnan(x)) {
            while (size > 0 && !keeps(v[slot(size - 1)], x))
                --size;
            slot(size) = i;
            ++size;
        }
        if (i >= n - 1)
            o[i] = size > 0 ? v[ring[static_cast<size_t>(head)]] : empty;
    }
    return out;
}

} // namespace

QList<double> zrNaNList(qsizetype count)
{
    return QList<double>(count, kNaN);
}

QList<double> zrBarValues(const QList<ZRQuoteBar> &bars, double ZRQuoteBar::*field)
{
    QList<double> values;
    values.reserve(bars.size());
    for (const ZRQuoteBar &bar : bars)
        values.append(bar.*field);
    return values;
}

QList<double> zrCloses(const QList<ZRQuoteBar> &bars)
{
    return zrBarValues(bars, &ZRQuoteBar::close);
}

QList<double> zrSma(const QList<double> &values, int n)
{
    const qsizetype count = values.size();
    QList<double> out = zrNaNList(count);
    if (n < 1)
        return out;
    const double *v = values.constData();
    double *o = out.data();
    double sum = 0.0;
    qsizetype numbers = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!std::isnan(v[i])) {
            sum += v[i];
            ++numbers;
        }
        if (i >= n && !std::isnan(v[i - n])) {
            sum -= v[i - n];
            --numbers;
        }
        if (numbers == n)
            o[i] = sum / n;
    }
    return out;
}

QList<double> zrEma(const QList<double> &values, int n)
{
    const qsizetype count = values.size();
    QList<double> out = zrNaNList(count);
    if (n < 1)
        return out;
    const double alpha = 2.0 / (static_cast<double>(n) + 1.0);
    const double *v = values.constData();
    double *o = out.data();
    bool seeded = false;
    double average = 0.0;
    for (qsizetype i = 0; i < count; ++i) {
        const double x = v[i];
        if (std::isnan(x))
            continue;
        average = seeded ? x * alpha + (1.0 - alpha) * average : x;
        seeded = true;
        o[i] = average;
    }
    return out;
}

QList<double> zrHighest(const QList<double> &values, int n)
{
    return rollingExtreme(values, n, -kInf, [](double queued, double x) { return queued > x; });
}

QList<double> zrLowest(const QList<double> &values, int n)
{
    return rollingExtreme(values, n, kInf, [](double queued, double x) { return queued < x; });
}

QList<double> zrStdDev(const QList<double> &values, int n)
{
    const qsizetype count = values.size();
    QList<double> out = zrNaNList(count);
    if (n < 1 || count < n)
        return out;
    const double *v = values.constData();
    double *o = out.data();
    const double dn = n;

    // Rolling sums of the deviations from an anchor near the window's mean
    // (s1 of d, s2 of d squared) give the variance as s2/n - (s1/n)^2 without
    // the cancellation of raw sums. The anchor is renewed by an exact
    // two-pass window at least once every n bars and whenever the rolling
    // estimate has lost too many digits, so the cost stays linear in the bar
    // count while the result keeps the precision of the two-pass formula.
    // A window of equal values is anchored on that value: its deviations are
    // then exactly zero and flat stretches (common for thin trading) stay on
    // the rolling path with a deviation of exactly 0.
    constexpr double kMaxSpreadRatio = 1e3;
    double anchor = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    qsizetype nonFinite = 0;
    qsizetype sinceExact = n;

    const auto exactWindow = [&](qsizetype last) {
        const qsizetype first = last - n + 1;
        double sum = 0.0;
        bool flat = true;
        for (qsizetype j = first; j <= last; ++j) {
            sum += v[j];
            flat = flat && v[j] == v[last];
        }
        sinceExact = 0;
        if (flat) {
            anchor = v[last];
            s1 = 0.0;
            s2 = 0.0;
            return 0.0;
        }
        const double mean = sum / dn;
        double deviations = 0.0;
        double squares = 0.0;
        for (qsizetype j = first; j <= last; ++j) {
            const double d = v[j] - mean;
            deviations += d;
            squares += d * d;
        }
        anchor = mean;
        s1 = deviations;
        s2 = squares;
        return std::sqrt(squares / dn);
    };
    const auto account = [&](double x, double sign) {
        if (std::isfinite(x)) {
            const double d = x - anchor;
            s1 += sign * d;
            s2 += sign * d * d;
        } else {
            nonFinite += sign > 0 ? 1 : -1;
        }
    };

    for (qsizetype i = 0; i < count; ++i) {
        account(v[i], 1.0);
        if (i >= n)
            account(v[i - n], -1.0);
        if (i < n - 1)
            continue;
        ++sinceExact;
        if (nonFinite > 0)
            continue;
        if (sinceExact >= n) {
            o[i] = exactWindow(i);
            continue;
        }
        if (s1 == 0.0 && s2 == 0.0) {
            o[i] = 0.0;
            continue;
        }
        const double mean = s1 / dn;
        const double meanSquare = s2 / dn;
        const double variance = meanSquare - mean * mean;
        o[i] = variance * kMaxSpreadRatio >= meanSquare ? std::sqrt(variance) : exactWindow(i);
    }
    return out;
}

void zrAppendAverageLines(ZRIndicatorSeries &series, const QList<double> &values,
                          const QList<int> &periods, const char *prefix,
                          QList<double> (*average)(const QList<double> &, int))
{
    for (int period : periods) {
        series.lineNames.append(QLatin1StringView(prefix) + QString::number(period));
        series.lines.append(average(values, period));
    }
}

ZRIndicatorSeries zrSeriesFor(const ZRIndicatorParam &param)
{
    ZRIndicatorSeries series;
    series.type = param.type();
    series.name = param.name();
    return series;
}
