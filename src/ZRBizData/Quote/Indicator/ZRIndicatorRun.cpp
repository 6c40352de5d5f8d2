/*
 * Drives a stepper over a bar list and works out which bars got new values. An update either
 * restarts from bar 0 or goes on from the kept stepper, advances that one up to the newest bar,
 * and lets a throwaway clone compute the newest. It then compares the result with the values held
 * before. m_stableCount ties these parts together: the kept stepper has consumed exactly that many
 * bars, so an `unchanged` below it forces a restart.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorRun.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorStepper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

ZRIndicatorRun::ZRIndicatorRun(const ZRIndicatorParam &param)
    : m_param(param.clone())
{
}

// Defined here because the header merely forward-declares the stepper, and unique_ptr needs the
// complete type to delete it.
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
    ZRIndicatorSeries before;
    qsizetype from = 0;
    // The shape of some series depends on whether there are bars at all.
    if (!m_stable || m_count <= 0 || count < m_count || unchanged < m_stableCount) {
        // Moved out before restart clears the series, so that all old values can be compared from
        // bar 0.
        before = std::move(m_series);
        restart(count);
    } else {
        // Only the values from the stable state on can change: a copy of them.
        from = m_stableCount;
        for (const QList<double> &line : std::as_const(m_series.lines))
            before.lines.append(line.mid(from));
        before.histogram = m_series.histogram.mid(from);
    }
    m_count = count;
    m_firstComputed = m_stableCount;
    if (m_stable) {
        for (QList<double> &line : m_series.lines)
            line.resize(count, kZRIndicatorNaN);
        if (m_stable->hasHistogram())
            m_series.histogram.resize(count, kZRIndicatorNaN);
        // With 100 bars held, m_stableCount is 99. A replaced newest bar skips this loop and the
        // clone redoes bar 99; an added bar makes the loop step bar 99 and the clone bar 100.
        for (qsizetype i = m_stableCount; i + 1 < count; ++i)
            m_stable->step(bars, i, m_series);
        m_stableCount = std::max<qsizetype>(count - 1, 0);
        // Stepping a clone keeps the newest bar, which may still change, out of the kept state.
        if (count > 0)
            m_stable->clone()->step(bars, count - 1, m_series);
        m_series.valid = m_stable->valid(count);
    }
    m_firstChanged = firstChangeFrom(before, from);
}

// Entry k of `before` belongs to bar from + k. With from 99, one old value and 101 new ones, k
// covers bars 99 and 100, and bar 100 has no old value, so it counts as changed.
qsizetype ZRIndicatorRun::firstChangeFrom(const ZRIndicatorSeries &before, qsizetype from) const
{
    if (before.lines.size() != m_series.lines.size())
        return 0;
    qsizetype first = -1;
    const auto compare = [&](const QList<double> &now, const QList<double> &was) {
        if (now.isEmpty() && was.isEmpty())
            return;
        // Fewer bars: what they left must go too.
        if (now.size() < from + was.size()) {
            first = 0;
            return;
        }
        const qsizetype n = std::max(now.size() - from, was.size());
        // Stopping at a change already found gives the earliest one over the lines and the
        // histogram.
        for (qsizetype k = 0; k < n && (first < 0 || from + k < first); ++k) {
            const bool same = k < was.size() && from + k < now.size()
                              && (now.at(from + k) == was.at(k) || (std::isnan(now.at(from + k)) && std::isnan(was.at(k))));
            if (!same)
                first = from + k;
        }
    };
    for (qsizetype j = 0; j < m_series.lines.size(); ++j)
        compare(m_series.lines.at(j), before.lines.at(j));
    compare(m_series.histogram, before.histogram);
    return first;
}

// Compares the settings as JSON, so a setting that toJson leaves out would go unnoticed here.
bool ZRIndicatorRun::computes(const ZRIndicatorParam &param) const
{
    return param.type() == m_param->type() && param.toJson() == m_param->toJson();
}

qsizetype ZRIndicatorRun::samePrefix(const QList<ZRQuoteBar> &a, const QList<ZRQuoteBar> &b)
{
    // Padding bytes could make memcmp tell equal bars apart; the size check rules them out.
    static_assert(std::is_trivially_copyable_v<ZRQuoteBar> && sizeof(ZRQuoteBar) == 7 * sizeof(double),
                  "bars compare as bytes");
    const qsizetype n = std::min(a.size(), b.size());
    const auto same = [&a, &b](qsizetype from, qsizetype bars) {
        return std::memcmp(a.constData() + from, b.constData() + from, size_t(bars) * sizeof(ZRQuoteBar)) == 0;
    };
    // Lists sharing one buffer need no reading. An empty list must leave here, as n - 1 below
    // would be negative.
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
