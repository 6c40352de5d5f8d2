#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"

#include <QLatin1StringView>

#include <cmath>

double ZRSmaStep::next(qsizetype i, const ZRIndicatorInput &v)
{
    if (m_n < 1)
        return kZRIndicatorNaN;
    const double x = v.at(i);
    if (!std::isnan(x)) {
        m_sum += x;
        ++m_numbers;
    }
    if (i >= m_n) {
        const double out = v.at(i - m_n);
        if (!std::isnan(out)) {
            m_sum -= out;
            --m_numbers;
        }
    }
    return m_numbers == m_n ? m_sum / m_n : kZRIndicatorNaN;
}

double ZREmaStep::next(qsizetype i, const ZRIndicatorInput &v)
{
    const double x = v.at(i);
    if (m_n < 1 || std::isnan(x))
        return kZRIndicatorNaN;
    const double alpha = 2.0 / (static_cast<double>(m_n) + 1.0);
    m_average = m_seeded ? x * alpha + (1.0 - alpha) * m_average : x;
    m_seeded = true;
    return m_average;
}

double ZRExtremeStep::next(qsizetype i, const ZRIndicatorInput &v)
{
    if (m_n < 1)
        return kZRIndicatorNaN;
    if (!m_queue.empty() && m_queue.front() <= i - m_n)
        m_queue.pop_front();
    const double x = v.at(i);
    if (!std::isnan(x)) {
        // A queued value stays ahead of a newer one only while it is the more extreme.
        while (!m_queue.empty()
               && !(m_highest ? v.at(m_queue.back()) > x : v.at(m_queue.back()) < x))
            m_queue.pop_back();
        m_queue.push_back(i);
    }
    if (i < m_n - 1)
        return kZRIndicatorNaN;
    if (m_queue.empty())
        return m_highest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return v.at(m_queue.front());
}

// Rolling sums of the deviations from an anchor near the window's mean (s1 of
// d, s2 of d squared) give the variance as s2/n - (s1/n)^2 without the
// cancellation of raw sums. The anchor is renewed by an exact two-pass window
// at least once every n bars and whenever the rolling estimate has lost too
// many digits, so the cost stays linear in the bar count while the result
// keeps the precision of the two-pass formula. A window of equal values is
// anchored on that value: its deviations are then exactly zero and flat
// stretches (common for thin trading) stay on the rolling path with a
// deviation of exactly 0.
double ZRStdDevStep::next(qsizetype i, const ZRIndicatorInput &v)
{
    constexpr double kMaxSpreadRatio = 1e3;
    if (m_n < 1)
        return kZRIndicatorNaN;
    account(v.at(i), 1.0);
    if (i >= m_n)
        account(v.at(i - m_n), -1.0);
    if (i < m_n - 1)
        return kZRIndicatorNaN;
    ++m_sinceExact;
    if (m_nonFinite > 0)
        return kZRIndicatorNaN;
    if (m_sinceExact >= m_n)
        return exactWindow(i, v);
    if (m_s1 == 0.0 && m_s2 == 0.0)
        return 0.0;
    const double dn = m_n;
    const double mean = m_s1 / dn;
    const double meanSquare = m_s2 / dn;
    const double variance = meanSquare - mean * mean;
    return variance * kMaxSpreadRatio >= meanSquare ? std::sqrt(variance) : exactWindow(i, v);
}

double ZRStdDevStep::exactWindow(qsizetype last, const ZRIndicatorInput &v)
{
    const double dn = m_n;
    const qsizetype first = last - m_n + 1;
    const double newest = v.at(last);
    double sum = 0.0;
    bool flat = true;
    for (qsizetype j = first; j <= last; ++j) {
        const double x = v.at(j);
        sum += x;
        flat = flat && x == newest;
    }
    m_sinceExact = 0;
    if (flat) {
        m_anchor = newest;
        m_s1 = 0.0;
        m_s2 = 0.0;
        return 0.0;
    }
    const double mean = sum / dn;
    double deviations = 0.0;
    double squares = 0.0;
    for (qsizetype j = first; j <= last; ++j) {
        const double d = v.at(j) - mean;
        deviations += d;
        squares += d * d;
    }
    m_anchor = mean;
    m_s1 = deviations;
    m_s2 = squares;
    return std::sqrt(squares / dn);
}

void ZRStdDevStep::account(double x, double sign)
{
    if (std::isfinite(x)) {
        const double d = x - m_anchor;
        m_s1 += sign * d;
        m_s2 += sign * d * d;
    } else {
        m_nonFinite += sign > 0 ? 1 : -1;
    }
}

ZRIndicatorSeries zrSeriesFor(const ZRIndicatorParam &param)
{
    ZRIndicatorSeries series;
    series.type = param.type();
    series.name = param.name();
    return series;
}

QList<QString> zrPeriodNames(const QList<int> &periods, const char *prefix)
{
    QList<QString> names;
    for (int period : periods)
        names.append(QLatin1StringView(prefix) + QString::number(period));
    return names;
}
