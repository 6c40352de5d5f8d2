#include "ZRBizData/Quote/Indicator/ZRIndicatorRun.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorStepper.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

ZRIndicatorRun::ZRIndicatorRun(const ZRIndicatorParam &param)
    : m_param(param.clone())
{
}

ZRIndicatorRun::~ZRIndicatorRun() = default;

void ZRIndicatorRun::restart(qsizetype count)
{
    m_stable = zrStepperFor(*m_param);
    m_stableCount = 0;
    m_series = ZRIndicatorSeries();
    if (!m_stable)
        return;
    m_series = zrSeriesFor(*m_param);
    m_stable->begin(m_series, count);
}

void ZRIndicatorRun::update(const QList<ZRQuoteBar> &bars, qsizetype unchanged)
{
    const qsizetype count = bars.size();
    // The shape of some series depends on whether there are bars at all.
    if (!m_stable || m_count <= 0 || count < m_count || unchanged < m_stableCount)
        restart(count);
    m_count = count;
    m_firstComputed = m_stableCount;
    if (!m_stable)
        return;
    for (QList<double> &line : m_series.lines)
        line.resize(count, kZRIndicatorNaN);
    if (m_stable->hasHistogram())
        m_series.histogram.resize(count, kZRIndicatorNaN);
    for (qsizetype i = m_stableCount; i + 1 < count; ++i)
        m_stable->step(bars, i, m_series);
    m_stableCount = std::max<qsizetype>(count - 1, 0);
    if (count > 0)
        m_stable->clone()->step(bars, count - 1, m_series);
    m_series.valid = m_stable->valid(count);
}

qsizetype ZRIndicatorRun::samePrefix(const QList<ZRQuoteBar> &a, const QList<ZRQuoteBar> &b)
{
    static_assert(std::is_trivially_copyable_v<ZRQuoteBar> && sizeof(ZRQuoteBar) == 7 * sizeof(double),
                  "bars compare as bytes");
    const qsizetype n = std::min(a.size(), b.size());
    const auto same = [&a, &b](qsizetype from, qsizetype bars) {
        return std::memcmp(a.constData() + from, b.constData() + from, size_t(bars) * sizeof(ZRQuoteBar)) == 0;
    };
    if (a.constData() == b.constData() || n == 0)
        return n;
    // A push changes the newest bar: one pass over the others.
    if (same(0, n - 1))
        return same(n - 1, 1) ? n : n - 1;
    qsizetype i = 0;
    while (i < n && same(i, 1))
        ++i;
    return i;
}

ZRIndicatorSeries zrSeriesOver(const QList<ZRQuoteBar> &bars, const ZRIndicatorParam &param)
{
    ZRIndicatorRun run(param);
    run.update(bars, 0);
    return run.series();
}
