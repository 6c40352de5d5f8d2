#pragma once

// Series primitives shared by the indicator calculations (library-internal),
// each a step: the value at bar i from the state after bar i - 1 and the input
// up to i. A copy of a step is its state, so the newest bar can be computed
// again from the state before it. A series holds a quiet NaN where it has no
// value. A period below 1 gives no values; a period longer than the input
// simply never fills a window, so no period, however large, costs more memory
// than the input itself.

#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorStepper.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

#include <QList>

#include <deque>
#include <limits>

class ZRIndicatorParam;

inline constexpr double kZRIndicatorNaN = std::numeric_limits<double>::quiet_NaN();

// Input k of a step: a field of the bars or a value written earlier.
class ZRIndicatorInput
{
public:
    ZRIndicatorInput(const QList<ZRQuoteBar> &bars, double ZRQuoteBar::*field)
        : m_bars(bars.constData())
        , m_field(field)
    {
    }
    explicit ZRIndicatorInput(const QList<double> &values)
        : m_values(values.constData())
    {
    }
    double at(qsizetype k) const { return m_values ? m_values[k] : m_bars[k].*m_field; }

private:
    const ZRQuoteBar *m_bars = nullptr;
    double ZRQuoteBar::*m_field = nullptr;
    const double *m_values = nullptr;
};

// Simple average of the last n values; NaN unless all n are numbers.
class ZRSmaStep
{
public:
    explicit ZRSmaStep(int n)
        : m_n(n)
    {
    }
    double next(qsizetype i, const ZRIndicatorInput &v);

private:
    int m_n;
    double m_sum = 0.0;
    qsizetype m_numbers = 0;
};

// Exponential average with alpha 2 / (n + 1), seeded by the first number; a
// NaN input gives NaN and leaves the average unchanged.
class ZREmaStep
{
public:
    explicit ZREmaStep(int n)
        : m_n(n)
    {
    }
    double next(qsizetype i, const ZRIndicatorInput &v);

private:
    int m_n;
    bool m_seeded = false;
    double m_average = 0.0;
};

// Highest (or lowest) number of the last n values from index n - 1 on, NaN
// ignored; a window of NaN only gives -inf (+inf). A monotonic queue of
// indexes: each value enters and leaves it once, so the cost is linear
// whatever the period.
class ZRExtremeStep
{
public:
    ZRExtremeStep(int n, bool highest)
        : m_n(n)
        , m_highest(highest)
    {
    }
    double next(qsizetype i, const ZRIndicatorInput &v);

private:
    int m_n;
    bool m_highest;
    std::deque<qsizetype> m_queue;
};

// Population standard deviation (divisor n) of the last n values from index
// n - 1 on; a window holding a NaN or an infinity gives NaN.
class ZRStdDevStep
{
public:
    explicit ZRStdDevStep(int n)
        : m_n(n)
        , m_sinceExact(n)
    {
    }
    double next(qsizetype i, const ZRIndicatorInput &v);

private:
    double exactWindow(qsizetype last, const ZRIndicatorInput &v);
    void account(double x, double sign);

    int m_n;
    double m_anchor = 0.0;
    double m_s1 = 0.0;
    double m_s2 = 0.0;
    qsizetype m_nonFinite = 0;
    qsizetype m_sinceExact;
};

// One line per period, named prefix followed by the period, holding the
// average (a step class above) of an input.
template<typename Average>
class ZRAverageLines
{
public:
    ZRAverageLines(const QList<int> &periods, const char *prefix)
        : m_periods(periods)
        , m_prefix(prefix)
    {
        for (int period : periods)
            m_steps.append(Average(period));
    }
    // Appends the lines' names and lines.
    void begin(ZRIndicatorSeries &series) const;
    // Bar i of the lines from line `first` of the series on.
    void step(ZRIndicatorSeries &series, qsizetype first, qsizetype i, const ZRIndicatorInput &v)
    {
        for (qsizetype j = 0; j < m_steps.size(); ++j)
            series.lines[first + j][i] = m_steps[j].next(i, v);
    }

private:
    QList<int> m_periods;
    const char *m_prefix;
    QList<Average> m_steps;
};

// An empty series carrying the parameter's type and name.
ZRIndicatorSeries zrSeriesFor(const ZRIndicatorParam &param);
// The names "prefix<period>".
QList<QString> zrPeriodNames(const QList<int> &periods, const char *prefix);

template<typename Average>
void ZRAverageLines<Average>::begin(ZRIndicatorSeries &series) const
{
    series.lineNames += zrPeriodNames(m_periods, m_prefix);
    for (qsizetype j = 0; j < m_periods.size(); ++j)
        series.lines.append(QList<double>());
}

// Each period's average of the closes, one line each (MA, EMA).
template<typename Average>
class ZRCloseAveragesStepper : public ZRIndicatorStepperOf<ZRCloseAveragesStepper<Average>>
{
public:
    ZRCloseAveragesStepper(const QList<int> &periods, const char *prefix)
        : m_lines(periods, prefix)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override { m_lines.begin(series); }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        m_lines.step(series, 0, i, ZRIndicatorInput(bars, &ZRQuoteBar::close));
    }

private:
    ZRAverageLines<Average> m_lines;
};
