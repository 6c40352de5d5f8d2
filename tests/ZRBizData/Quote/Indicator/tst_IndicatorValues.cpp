// Indicator values against hand-computed cases and against short reference
// implementations that follow the textbook definitions window by window
// (no running sums), so that the library's incremental forms are checked
// against something independent.

#include "IndicatorTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorDMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMV.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorWR.h"

#include <algorithm>

namespace {

// Pulls one column out of the bars through a member pointer, so the same helper serves closes and
// volumes. It keeps one entry per bar, NaN included, so indices match those of the computed lines.
QList<double> field(const QList<ZRQuoteBar> &bars, double ZRQuoteBar::*member)
{
    QList<double> values;
    for (const ZRQuoteBar &bar : bars)
        values.append(bar.*member);
    return values;
}

// Mean of each full window of n numbers; NaN when the window holds a NaN.
QList<double> refSma(const QList<double> &values, int n)
{
    QList<double> out(values.size(), kNaN);
    // The first full window ends at index n - 1, and a list shorter than n leaves everything NaN.
    // Summing each window afresh means a NaN touches only the windows that hold it; in a running
    // sum it would stay for good unless handled.
    for (qsizetype i = n - 1; i < values.size(); ++i) {
        double sum = 0.0;
        bool numbers = true;
        for (qsizetype j = i - n + 1; j <= i; ++j) {
            numbers = numbers && !std::isnan(values[j]);
            sum += values[j];
        }
        if (numbers)
            out[i] = sum / n;
    }
    return out;
}

// Population standard deviation (divisor n) of each full window, two passes.
QList<double> refStdDev(const QList<double> &values, int n)
{
    // The mean is found first and the squares are taken from it, which avoids subtracting two
    // large, nearly equal sums at high price levels. There is no NaN test: a NaN in the window
    // passes through the arithmetic into the result.
    QList<double> out(values.size(), kNaN);
    for (qsizetype i = n - 1; i < values.size(); ++i) {
        double sum = 0.0;
        for (qsizetype j = i - n + 1; j <= i; ++j)
            sum += values[j];
        const double mean = sum / n;
        double squares = 0.0;
        for (qsizetype j = i - n + 1; j <= i; ++j)
            squares += (values[j] - mean) * (values[j] - mean);
        out[i] = std::sqrt(squares / n);
    }
    return out;
}

// Textbook exponential average with alpha 2 / (n + 1), seeded by the first close.
QList<double> refEma(const QList<double> &values, int n)
{
    QList<double> out(values.size(), kNaN);
    const double alpha = 2.0 / (n + 1);
    // Each entry builds on the one before it, so the input must hold no NaN: one would spread to
    // the rest of the line. The library's rule of skipping gaps is therefore tested with literal
    // values instead.
    for (qsizetype i = 0; i < values.size(); ++i)
        out[i] = i == 0 ? values[0] : alpha * values[i] + (1 - alpha) * out[i - 1];
    return out;
}

// Highest high and lowest low of the window ending at i, NaN ignored.
std::pair<double, double> refRange(const QList<ZRQuoteBar> &bars, qsizetype i, int n)
{
    // The infinities remain when the window has no usable high or low, and the Williams range test
    // uses that to recognise a window without a value. The caller must pass i of at least n - 1,
    // or the index turns negative.
    double hh = -INFINITY;
    double ll = INFINITY;
    for (qsizetype j = i - n + 1; j <= i; ++j) {
        if (!std::isnan(bars[j].high))
            hh = std::max(hh, bars[j].high);
        if (!std::isnan(bars[j].low))
            ll = std::min(ll, bars[j].low);
    }
    return {hh, ll};
}

// The tolerance is relative * |expected| + absolute; the second part keeps it above zero where the
// expected value is 0. NaN must match in both directions, because ASSERT_NEAR also fails on a NaN
// actual value. The ASSERT macros leave only this helper, so the calling test goes on with its
// next comparison.
void expectNear(const QList<double> &actual, const QList<double> &expected, double relative,
                double absolute, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i]))
            ASSERT_TRUE(std::isnan(actual[i])) << what << " index " << i << " holds " << actual[i];
        else
            ASSERT_NEAR(actual[i], expected[i], relative * std::abs(expected[i]) + absolute)
                << what << " index " << i;
    }
}

} // namespace

TEST(IndicatorValues, SimpleAverageNeedsAFullWindowOfNumbers)
{
    // With period 2 the NaN at index 2 spoils the windows ending at 2 and 3. The window 4, 5 then
    // gives 4.5, so the average must recover as soon as the gap has left.
    ZRIndicatorMA ma;
    ma.periods = {2};
    const auto series = ZRIndicatorMA::calculate(barsAt({1, 2, kNaN, 4, 5, 6}), ma);
    expectLine(series.lines[0], {kNaN, 1.5, kNaN, kNaN, 4.5, 5.5});

    // Longer series with scattered gaps and long windows.
    QList<ZRQuoteBar> bars = walkBars(3000, 50.0, 1.0, 11);
    // The spacing is matched to the periods: bars 1 to 96 lie between two gaps, so period 96 has
    // exactly one full window there, while a window of 400 always holds a gap and its line must be
    // NaN throughout.
    for (qsizetype i = 0; i < bars.size(); i += 97)
        bars[i].close = kNaN;
    // A run of 20 missing closes is longer than the period 5, so whole windows consist of gaps,
    // and any count of missing values has to climb and fall back correctly.
    for (qsizetype i = 1500; i < 1520; ++i)
        bars[i].close = kNaN;
    ma.periods = {1, 5, 60, 96, 400};
    const auto longSeries = ZRIndicatorMA::calculate(bars, ma);
    const QList<double> closes = field(bars, &ZRQuoteBar::close);
    for (qsizetype j = 0; j < ma.periods.size(); ++j)
        expectNear(longSeries.lines[j], refSma(closes, ma.periods[j]), 1e-11, 1e-9, "MA");
}

TEST(IndicatorValues, ExponentialAverageSkipsGaps)
{
    ZRIndicatorEMA ema;
    // Period 3 gives alpha 2 / 4 = 0.5 and period 1 gives alpha 1, which makes the line the close
    // itself. The average starts at the first number, here index 1, not at bar 0.
    ema.periods = {3, 1};
    const auto series = ZRIndicatorEMA::calculate(barsAt({kNaN, 10, 20}), ema);
    expectLine(series.lines[0], {kNaN, 10, 15});
    // alpha 0.5: 27.5 = 40 / 2 + 15 / 2; the gap keeps the average.
    const auto gapped = ZRIndicatorEMA::calculate(barsAt({kNaN, 10, 20, kNaN, 40}), ema);
    expectLine(gapped.lines[0], {kNaN, 10, 15, kNaN, 27.5});
    expectLine(gapped.lines[1], {kNaN, 10, 20, kNaN, 40});
    EXPECT_EQ(gapped.lineNames, (QList<QString>{"EMA3", "EMA1"}));
}

TEST(IndicatorValues, VolumeColumnsAndTheirAverages)
{
    const QList<ZRQuoteBar> bars = fixtureBars();
    // Stops here when the fixture gives no bars, because comparing empty lists would pass without
    // checking anything.
    ASSERT_FALSE(bars.isEmpty());
    const auto series = ZRIndicatorVOL::calculate(bars, ZRIndicatorVOL());
    const QList<double> volumes = field(bars, &ZRQuoteBar::volume);
    EXPECT_EQ(series.histogram, volumes);
    for (qsizetype j = 0; j < 3; ++j)
        expectNear(series.lines[j], refSma(volumes, QList<int>{5, 10, 20}[j]), 1e-12, 1e-6, "MAVOL");
}

TEST(IndicatorValues, BandsUsePopulationDeviation)
{
    ZRIndicatorBOLL boll;
    boll.period = 2;
    // With k = 1 the distance from the mid line is the deviation itself, so the bands of closes 1
    // and 3 are 2 + 1 and 2 - 1.
    boll.k = 1.0;
    // Closes 1 and 3: mean 2, population deviation 1 (the sample one would be 1.414).
    const auto pair = ZRIndicatorBOLL::calculate(barsAt({1, 3}), boll);
    EXPECT_EQ(pair.lineNames, (QList<QString>{"MID", "UPPER", "LOWER"}));
    expectLine(pair.lines[0], {kNaN, 2});
    expectLine(pair.lines[1], {kNaN, 3});
    expectLine(pair.lines[2], {kNaN, 1});

    // Flat closes: all three lines are the close itself from index n - 1.
    const auto flat = ZRIndicatorBOLL::calculate(barsAt(QList<double>(30, 10.0)), ZRIndicatorBOLL());
    // The default period 20 puts the first value at index 19. The comparison is exact on purpose:
    // a tiny rounding leftover in the variance would open the bands around a price that never
    // moved.
    for (const QList<double> &line : flat.lines) {
        EXPECT_EQ(firstNumber(line), 19);
        for (qsizetype i = 19; i < line.size(); ++i)
            EXPECT_EQ(line[i], 10.0);
    }

    // A NaN close makes every window that holds it NaN.
    QList<double> closes(10, 5.0);
    closes[4] = kNaN;
    boll.period = 3;
    // The NaN at index 4 lies in the windows ending at 4, 5 and 6. The window of indices 5 to 7 is
    // complete again, and as its closes are all equal the upper band is 5.
    const auto gapped = ZRIndicatorBOLL::calculate(barsAt(closes), boll);
    expectLine(gapped.lines[1], {kNaN, kNaN, 5, 5, kNaN, kNaN, kNaN, 5, 5, 5});
}

// Bands are compared by half width and mid line separately, so an error in the deviation cannot
// hide behind the much larger price level.
TEST(IndicatorValues, BandsMatchTheTwoPassDeviationOnLongSeries)
{
    struct Case
    {
        // Passed to walkBars, and also sets the height of the jump (1.5 times the level) and the
        // absolute tolerances.
        double level;
        double spread;
        int period;
    };
    // A high price level with tiny moves is the hard case for running sums.
    for (const Case &c : {Case{20.0, 0.5, 20}, Case{20.0, 0.5, 250}, Case{1.0e5, 0.01, 1000},
                          Case{3.0, 0.2, 7}}) {
        QList<ZRQuoteBar> bars = walkBars(4000, c.level, c.spread, 23);
        // A jump followed by a flat stretch: the windows inside it have no spread.
        for (qsizetype i = 2000; i < 2000 + 2 * c.period && i < bars.size(); ++i)
            bars[i].close = c.level * 1.5;
        ZRIndicatorBOLL boll;
        boll.period = c.period;
        const auto series = ZRIndicatorBOLL::calculate(bars, boll);
        const QList<double> closes = field(bars, &ZRQuoteBar::close);
        const QList<double> mid = refSma(closes, c.period);
        const QList<double> sd = refStdDev(closes, c.period);
        QList<double> halfWidth(closes.size(), kNaN);
        for (qsizetype i = 0; i < closes.size(); ++i) {
            // Half the distance between upper and lower is k times the deviation, with the mid
            // line cancelled out. Indices without bands stay NaN and must be NaN in the reference
            // too.
            if (!std::isnan(series.lines[1][i]))
                halfWidth[i] = (series.lines[1][i] - series.lines[2][i]) / 2.0;
        }
        const std::string what = "period " + std::to_string(c.period);
        // Both bands are k deviations from the mid line.
        expectNear(halfWidth, [&] {
            // The factor 2 is the default k, since the test sets only the period.
            QList<double> width = sd;
            for (double &w : width)
                w *= 2.0;
            return width;
        }(), 1e-8, 1e-9 * c.level, what.c_str());
        // The absolute tolerances grow with the price level, as rounding errors do: at level 1.0e5
        // that part is 1e-4 for the half width and 1e-7 for the mid line.
        expectNear(series.lines[0], mid, 1e-11, 1e-12 * c.level, what.c_str());
        // Inside the flat stretch the bands close on the mid line.
        const qsizetype flatEnd = 2000 + 2 * c.period - 1;
        EXPECT_EQ(series.lines[1][flatEnd], series.lines[0][flatEnd]) << what;
        EXPECT_EQ(series.lines[2][flatEnd], series.lines[0][flatEnd]) << what;
    }
}

TEST(IndicatorValues, ParabolicSarTurnsBothWays)
{
    ZRIndicatorSAR sar;
    // With period 2 the first value sits at bar 1. Both turns then check that the computed value
    // is held back by the range of neighbouring bars, that the next step starts from the held
    // value, and that the acceleration begins again at 0.02.
    sar.period = 2;
    const QList<ZRQuoteBar> bars = {
        makeBar(9.5, 10, 9, 9.8),    makeBar(9.8, 11, 9.5, 10.8), makeBar(10.8, 12, 10.5, 11.5),
        makeBar(11.5, 11, 9, 9.5),   makeBar(9.5, 10, 8, 8.5),    makeBar(8.5, 12, 9.5, 11.8),
        makeBar(11.8, 13, 11, 12.5),
    };
    const auto series = ZRIndicatorSAR::calculate(bars, sar);
    EXPECT_EQ(series.lineNames, QList<QString>{"BB"});
    EXPECT_TRUE(series.valid);
    // Warm-up: lowest low of bars 0 and 1, extreme point still high 0 = 10.
    // Bar 2: new high 12, af 0.04: 9 + 0.04 * (12 - 9).
    // Bar 3: low 9 under 9.12 turns short from the extreme point,
    //        12 + 0.02 * (9 - 12) = 11.94, held at the two-bar high 12.
    // Bar 4: new low 8, af 0.04: 12 + 0.04 * (8 - 12) = 11.84 (above 11).
    // Bar 5: high 12 over 11.84 turns long from the previous value,
    //        11.84 + 0.02 * (12 - 8) = 11.92, held at the two-bar low 8.
    // Bar 6: new high 13, af 0.04: 8 + 0.04 * (13 - 8).
    expectLine(series.lines[0], {kNaN, 9, 9 + 0.04 * 3, 12, 12 - 0.04 * 4, 8, 8 + 0.04 * 5}, 1e-12);
}

TEST(IndicatorValues, ParabolicSarWarmUpAndAccelerationLimit)
{
    const ZRIndicatorSAR defaults;
    QList<ZRQuoteBar> rising;
    for (int i = 0; i < 30; ++i)
        rising.append(makeBar(10.5 + i, 11 + i, 10 + i, 10.5 + i));

    // Four bars, equal to the default period, are not enough: the series is marked invalid, yet
    // its line keeps one NaN per bar. The fifth bar makes it valid, and index 3 then gets the
    // lowest low of bars 0 to 3, which is 10.
    const auto short4 = ZRIndicatorSAR::calculate(rising.mid(0, 4), defaults);
    EXPECT_FALSE(short4.valid);
    expectLine(short4.lines[0], QList<double>(4, kNaN));
    const auto five = ZRIndicatorSAR::calculate(rising.mid(0, 5), defaults);
    EXPECT_TRUE(five.valid);
    EXPECT_EQ(firstNumber(five.lines[0]), 3);
    EXPECT_EQ(five.lines[0][3], 10.0);

    // Every bar makes a new high: the series stays long, af grows by one
    // step per bar from 0.04 at bar n and stops at the limit 0.2.
    const auto series = ZRIndicatorSAR::calculate(rising, defaults);
    double previous = 10.0;
    for (qsizetype i = 4; i < rising.size(); ++i) {
        // Bar 4 gives 0.02 * 2 = 0.04, and the limit 0.2 is reached at bar 12, so the 30 bars
        // cover both the growth and the constant part.
        const double af = std::min(0.02 * double(i - 2), 0.2);
        // The hold at the previous low does not come into play on this series. The value is 4
        // below the high at bar 3, the high rises by 1 per bar and af is at most 0.2, so the
        // distance stays at least 0.8 * (4 + 1) = 4, while the previous low is only 2 below the
        // new high.
        const double expected = std::min(previous + af * (rising[i].high - previous), rising[i - 1].low);
        ASSERT_NEAR(series.lines[0][i], expected, 1e-9) << i;
        ASSERT_LE(series.lines[0][i], rising[i].low) << i;
        // Carries on from the computed value rather than the expected one, so each bar checks a
        // single step and small differences do not add up.
        previous = series.lines[0][i];
    }
}

// K and D start from 50, and a window without range is skipped: it yields NaN but leaves both as
// they were. At bar 3 the rsv of 100 gives K = 200 / 3 = 66.67, D = (100 + 66.67) / 3 = 55.56 and
// J = 3K - 2D = 88.89.
TEST(IndicatorValues, KdjSkipsWindowsWithoutRange)
{
    ZRIndicatorKDJ kdj;
    kdj.n = 3;
    const QList<ZRQuoteBar> bars = {
        makeBar(10, 10, 10, 10), makeBar(10, 10, 10, 10), makeBar(10, 10, 10, 10),
        makeBar(10, 12, 10, 12), makeBar(12, 12, 12, 12), makeBar(12, 12, 12, 12),
        makeBar(12, 12, 12, 12), makeBar(12, 13, 11, 11),
    };
    // rsv 100 at bars 3 to 5 (range 10..12), none at bar 6 (flat window), 0 at bar 7.
    const double k3 = (50.0 * 2 + 100) / 3, d3 = (50.0 * 2 + k3) / 3;
    const double k4 = (k3 * 2 + 100) / 3, d4 = (d3 * 2 + k4) / 3;
    const double k5 = (k4 * 2 + 100) / 3, d5 = (d4 * 2 + k5) / 3;
    // Continues from k5 and d5, because bar 6 produced no new values. Feeding a substitute rsv in
    // at bar 6 would change this result.
    const double k7 = (k5 * 2 + 0) / 3, d7 = (d5 * 2 + k7) / 3;
    const auto series = ZRIndicatorKDJ::calculate(bars, kdj);
    EXPECT_EQ(series.lineNames, (QList<QString>{"K", "D", "J"}));
    expectLine(series.lines[0], {kNaN, kNaN, kNaN, k3, k4, k5, kNaN, k7}, 1e-12, "K");
    expectLine(series.lines[1], {kNaN, kNaN, kNaN, d3, d4, d5, kNaN, d7}, 1e-12, "D");
    expectLine(series.lines[2],
               {kNaN, kNaN, kNaN, 3 * k3 - 2 * d3, 3 * k4 - 2 * d4, 3 * k5 - 2 * d5, kNaN, 3 * k7 - 2 * d7},
               1e-12, "J");

    // Flat bars throughout: no value anywhere, still valid.
    const auto flat = ZRIndicatorKDJ::calculate(barsAt(QList<double>(20, 7.0)), ZRIndicatorKDJ());
    EXPECT_TRUE(flat.valid);
    // firstNumber gives the length of the line when it holds no number, so 20 here means that all
    // 20 entries are NaN.
    for (const QList<double> &line : flat.lines)
        EXPECT_EQ(firstNumber(line), 20);

    // Defaults: nothing over 8 bars, the first value at bar 8 from K = D = 50.
    const QList<ZRQuoteBar> walk = walkBars(9, 10.0, 1.0, 5);
    const auto eight = ZRIndicatorKDJ::calculate(walk.mid(0, 8), ZRIndicatorKDJ());
    EXPECT_EQ(firstNumber(eight.lines[0]), 8);
    const auto nine = ZRIndicatorKDJ::calculate(walk, ZRIndicatorKDJ());
    // The window of 9 ending at bar 8 is the whole walk, so this first value depends only on the
    // starting 50s and one rsv.
    const auto [hh, ll] = refRange(walk, 8, 9);
    const double rsv = (walk[8].close - ll) / (hh - ll) * 100;
    const double k = (50.0 * 2 + rsv) / 3, d = (50.0 * 2 + k) / 3;
    expectLine(nine.lines[0], QList<double>(8, kNaN) << k, 1e-12, "K");
    expectLine(nine.lines[2], QList<double>(8, kNaN) << 3 * k - 2 * d, 1e-12, "J");
}

TEST(IndicatorValues, RsiSmoothsGainsAndLosses)
{
    ZRIndicatorRSI rsi;
    rsi.periods = {2};
    // Changes +1, -1, +2. Bar 2: gain 0.5, loss 0.5 give 50.
    // Bar 3: gain (0.5 + 2) / 2 = 1.25, loss (0.5 + 0) / 2 = 0.25.
    const auto series = ZRIndicatorRSI::calculate(barsAt({1, 2, 1, 3}), rsi);
    // The name counts the line's position, not its period: a period of 2 still gives "RSI1",
    // unlike "EMA3" in the exponential average.
    EXPECT_EQ(series.lineNames, QList<QString>{"RSI1"});
    expectLine(series.lines[0], {kNaN, kNaN, 50, 100 * 1.25 / 1.5}, 1e-12);

    // Six changes need seven closes, so six bars give nothing and the seventh gives the first
    // value at index 6. Gains without any loss read 100, and no change at all reads 50 instead of
    // dividing zero by zero.
    rsi.periods = {6};
    expectLine(ZRIndicatorRSI::calculate(barsAt({1, 2, 3, 4, 5, 6}), rsi).lines[0], QList<double>(6, kNaN));
    const auto seven = ZRIndicatorRSI::calculate(barsAt({1, 2, 3, 4, 5, 6, 7}), rsi);
    expectLine(seven.lines[0], QList<double>(6, kNaN) << 100.0);
    const auto flat = ZRIndicatorRSI::calculate(barsAt(QList<double>(10, 3.0)), rsi);
    expectLine(flat.lines[0], QList<double>(6, kNaN) << 50 << 50 << 50 << 50);

    // Against Wilder's smoothing written out on the fixture.
    const QList<ZRQuoteBar> bars = fixtureBars();
    ASSERT_FALSE(bars.isEmpty());
    const auto full = ZRIndicatorRSI::calculate(bars, ZRIndicatorRSI());
    // The longest period reads bar 24 and writes expected[24], so the fixture must have more than
    // 24 bars.
    const QList<int> periods = {6, 12, 24};
    for (qsizetype j = 0; j < periods.size(); ++j) {
        const int n = periods[j];
        QList<double> expected(bars.size(), kNaN);
        double up = 0, down = 0;
        for (int t = 1; t <= n; ++t) {
            // The first n changes are averaged plainly to seed both sides. The conditional picks
            // the variable to add to; a change of 0 goes to the losses, where it adds nothing.
            const double c = bars[t].close - bars[t - 1].close;
            (c > 0 ? up : down) += std::abs(c) / n;
        }
        expected[n] = 100 * up / (up + down);
        for (qsizetype t = n + 1; t < bars.size(); ++t) {
            const double c = bars[t].close - bars[t - 1].close;
            // Wilder's step: the old average weighs n - 1 parts and the new change one part. A bar
            // with a gain still shrinks the loss average, so both sides are updated on each bar.
            up = (up * (n - 1) + (c > 0 ? c : 0)) / n;
            down = (down * (n - 1) + (c < 0 ? -c : 0)) / n;
            expected[t] = 100 * up / (up + down);
        }
        expectLine(full.lines[j], expected, 1e-9, "RSI");
    }
}

TEST(IndicatorValues, WilliamsRangeAndLongWindows)
{
    ZRIndicatorWR wr;
    wr.period1 = 3;
    wr.period2 = 2;
    const QList<ZRQuoteBar> bars = {makeBar(5, 6, 4, 5), makeBar(5, 8, 5, 8), makeBar(8, 8, 2, 2),
                                    makeBar(2, 3, 2, 3)};
    // At bar 3 the window of three and the window of two both include bar 2, with high 8 and low
    // 2, so a close of 3 gives 83.33 on both lines.
    const auto series = ZRIndicatorWR::calculate(bars, wr);
    EXPECT_EQ(series.lineNames, (QList<QString>{"WR1", "WR2"}));
    // Close at the highest high gives 0, at the lowest low 100.
    expectLine(series.lines[0], {kNaN, kNaN, 100, (8 - 3) / 6.0 * 100});
    expectLine(series.lines[1], {kNaN, 0, 100, (8 - 3) / 6.0 * 100});

    // Rolling extremes against a window scan, with highs and lows missing here and there.
    QList<ZRQuoteBar> walk = walkBars(2000, 30.0, 1.0, 3);
    for (qsizetype i = 0; i < walk.size(); i += 13)
        walk[i].high = kNaN;
    for (qsizetype i = 5; i < walk.size(); i += 17)
        walk[i].low = kNaN;
    // Period 1 meets windows whose only high or low is missing, which must give NaN. From period 2
    // on, a window always has at least one of each, so a missing value is merely passed over.
    // Period 700 makes an extreme stay in the window for a long time.
    for (int period : {1, 2, 10, 64, 700}) {
        wr.period1 = period;
        const QList<double> line = ZRIndicatorWR::calculate(walk, wr).lines[0];
        QList<double> expected(walk.size(), kNaN);
        for (qsizetype i = period - 1; i < walk.size(); ++i) {
            const auto [hh, ll] = refRange(walk, i, period);
            // No value when the highs or the lows are all missing, or when the range is zero and
            // the division has no meaning.
            if (std::isfinite(hh) && std::isfinite(ll) && hh != ll)
                expected[i] = (hh - walk[i].close) / (hh - ll) * 100;
        }
        expectLine(line, expected, 1e-9, "WR");
    }
}

TEST(IndicatorValues, MacdAndDma)
{
    // Both averages are seeded by the same first close, so their difference is 0 from the first
    // bar, and there is no warm-up of NaN.
    const auto one = ZRIndicatorMACD::calculate(barsAt({12.5}), ZRIndicatorMACD());
    expectLine(one.lines[0], {0});
    expectLine(one.lines[1], {0});
    expectLine(one.histogram, {0});

    const QList<ZRQuoteBar> bars = fixtureBars();
    ASSERT_FALSE(bars.isEmpty());
    const QList<double> closes = field(bars, &ZRQuoteBar::close);
    const auto macd = ZRIndicatorMACD::calculate(bars, ZRIndicatorMACD());
    const QList<double> fast = refEma(closes, 12), slow = refEma(closes, 26);
    QList<double> dif(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i)
        dif[i] = fast[i] - slow[i];
    // The signal line is the same average taken over dif from index 0. The histogram built below
    // is twice the distance between the two lines.
    const QList<double> dea = refEma(dif, 9);
    QList<double> bar(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i)
        bar[i] = 2 * (dif[i] - dea[i]);
    expectLine(macd.lines[0], dif, 1e-12, "DIF");
    expectLine(macd.lines[1], dea, 1e-12, "DEA");
    expectLine(macd.histogram, bar, 1e-12, "MACD");

    ZRIndicatorDMA same;
    // Equal periods must cancel exactly, hence the tolerance of 0.0. Period 7 puts the first
    // difference at index 6, and the average of three such values begins two bars later, at index
    // 8.
    same.shortPeriod = same.longPeriod = 7;
    same.amaPeriod = 3;
    const auto zero = ZRIndicatorDMA::calculate(bars, same);
    QList<double> zeros(bars.size(), 0.0);
    for (qsizetype i = 0; i < 6; ++i)
        zeros[i] = kNaN;
    expectLine(zero.lines[0], zeros, 0.0, "DMA");
    for (qsizetype i = 6; i < 8; ++i)
        zeros[i] = kNaN;
    expectLine(zero.lines[1], zeros, 0.0, "AMA");

    const auto dma = ZRIndicatorDMA::calculate(bars, ZRIndicatorDMA());
    const QList<double> s10 = refSma(closes, 10), s50 = refSma(closes, 50);
    QList<double> expected(closes.size(), kNaN);
    for (qsizetype i = 49; i < closes.size(); ++i)
        expected[i] = s10[i] - s50[i];
    expectLine(dma.lines[0], expected, 1e-12, "DMA");
    // The leading NaN of expected carries over into the reference average: the difference starts
    // at index 49, so a window of 10 is complete from index 58.
    expectLine(dma.lines[1], refSma(expected, 10), 1e-12, "AMA");
}

TEST(IndicatorValues, ArbrWindows)
{
    ZRIndicatorARBR arbr;
    arbr.period = 3;
    const QList<ZRQuoteBar> three = {makeBar(10, 11, 9, 10), makeBar(10, 12, 9, 11), makeBar(11, 12, 10, 11)};
    const auto series = ZRIndicatorARBR::calculate(three, arbr);
    // AR: (1 + 2 + 1) / (1 + 1 + 1); BR needs a window of bars that all have a previous close.
    expectLine(series.lines[0], {kNaN, kNaN, 100 * 4 / 3.0}, 1e-12);
    expectLine(series.lines[1], {kNaN, kNaN, kNaN});

    // Opens at the low throughout: no AR denominator.
    QList<ZRQuoteBar> openAtLow;
    for (int i = 0; i < 6; ++i)
        openAtLow.append(makeBar(10 + i, 12 + i, 10 + i, 11 + i));
    // The sum of open minus low is 0, so AR has no value at any bar, and firstNumber returns the
    // length 6.
    EXPECT_EQ(firstNumber(ZRIndicatorARBR::calculate(openAtLow, arbr).lines[0]), 6);

    // Direct window sums over the fixture.
    const QList<ZRQuoteBar> bars = fixtureBars();
    ASSERT_FALSE(bars.isEmpty());
    const int n = 26;
    const auto full = ZRIndicatorARBR::calculate(bars, ZRIndicatorARBR());
    QList<double> ar(bars.size(), kNaN), br(bars.size(), kNaN);
    for (qsizetype i = n - 1; i < bars.size(); ++i) {
        double arUp = 0, arDown = 0, brUp = 0, brDown = 0;
        for (qsizetype t = i - n + 1; t <= i; ++t) {
            arUp += bars[t].high - bars[t].open;
            arDown += bars[t].open - bars[t].low;
            // Bar 0 has no previous close. Only the window ending at n - 1 includes it, and BR is
            // not stored there, so the first BR is at index n, one bar after the first AR.
            if (t > 0) {
                // A negative distance counts as 0: a bar lying wholly below the previous close
                // must not reduce the upward sum, nor one wholly above it the downward sum.
                brUp += std::max(0.0, bars[t].high - bars[t - 1].close);
                brDown += std::max(0.0, bars[t - 1].close - bars[t].low);
            }
        }
        ar[i] = 100 * arUp / arDown;
        if (i >= n)
            br[i] = 100 * brUp / brDown;
    }
    expectLine(full.lines[0], ar, 1e-9, "AR");
    expectLine(full.lines[1], br, 1e-9, "BR");
}

TEST(IndicatorValues, EmvWeightsAndEdgeRules)
{
    ZRIndicatorEMV emv;
    emv.period = 2;
    emv.maPeriod = 2;
    const QList<ZRQuoteBar> bars = {makeBar(9, 10, 8, 9, 100), makeBar(11, 12, 10, 11, 200),
                                    makeBar(10, 11, 9, 10, 0), makeBar(12, 13, 11, 12, 100)};
    // w1: ratio (300 / 2) / 200, move 100 * (22 - 18) / 22, range 2 over average 2.
    // w2: zero volume gives w = 0.  w3: ratio (100 / 2) / 100, move 100 * 4 / 24.
    const double w1 = 100.0 * 4 / 22 * 0.75, w2 = 0.0, w3 = 100.0 * 4 / 24 * 0.5;
    // In numbers, w1 is 13.64 and w3 is 8.33, so the two values are 6.82 and 4.17 and their
    // average is 5.49. The bar without volume counts as a zero in the windows; it does not make
    // them NaN.
    const double emv2 = (w1 + w2) / 2, emv3 = (w2 + w3) / 2;
    const auto series = ZRIndicatorEMV::calculate(bars, emv);
    EXPECT_EQ(series.lineNames, (QList<QString>{"EMV", "MAEMV"}));
    expectLine(series.lines[0], {kNaN, kNaN, emv2, emv3}, 1e-12, "EMV");
    expectLine(series.lines[1], {kNaN, kNaN, kNaN, (emv2 + emv3) / 2}, 1e-12, "MAEMV");

    // A period of 1 computes nothing but the series stays valid.
    emv.period = 1;
    const auto none = ZRIndicatorEMV::calculate(bars, emv);
    EXPECT_TRUE(none.valid);
    for (const QList<double> &line : none.lines)
        expectLine(line, QList<double>(4, kNaN));

    // Direct window sums over the fixture with the defaults (14, 9).
    const QList<ZRQuoteBar> day = fixtureBars();
    ASSERT_FALSE(day.isEmpty());
    const int n = 14, m = 9;
    QList<double> w(day.size(), kNaN), line(day.size(), kNaN), average(day.size(), kNaN);
    // Three warm-ups follow one another: w starts at n - 1 = 13, line needs n of those and starts
    // at 2n - 2 = 26, and average needs m of these and starts at 2n + m - 3 = 34.
    for (qsizetype i = n - 1; i < day.size(); ++i) {
        double volume = 0, range = 0;
        for (qsizetype t = i - n + 1; t <= i; ++t) {
            volume += day[t].volume;
            range += day[t].high - day[t].low;
        }
        const double middle = day[i].high + day[i].low;
        const double move = 100 * (middle - (day[i - 1].high + day[i - 1].low)) / middle;
        // The zero-volume rule is not written out here, so this reference relies on fixture bars
        // that have volume and windows that have range.
        w[i] = move * (volume / n / day[i].volume) * (day[i].high - day[i].low) / (range / n);
    }
    for (qsizetype i = 2 * n - 2; i < day.size(); ++i) {
        double sum = 0;
        for (qsizetype t = i - n + 1; t <= i; ++t)
            sum += w[t];
        line[i] = sum / n;
    }
    for (qsizetype i = 2 * n + m - 3; i < day.size(); ++i) {
        double sum = 0;
        for (qsizetype t = i - m + 1; t <= i; ++t)
            sum += line[t];
        average[i] = sum / m;
    }
    const auto full = ZRIndicatorEMV::calculate(day, ZRIndicatorEMV());
    expectLine(full.lines[0], line, 1e-9, "EMV");
    expectLine(full.lines[1], average, 1e-9, "MAEMV");
}

TEST(IndicatorValues, CrWindowsAndShiftedAverages)
{
    // Bar 0 has no predecessor and is measured against its own middle: (11 + 9) / 2 = 10 lies 1
    // below the high and 1 above the low, which gives 100.
    const auto one = ZRIndicatorCR::calculate({makeBar(10, 11, 9, 10)}, ZRIndicatorCR());
    EXPECT_TRUE(one.valid);
    EXPECT_EQ(one.lineNames, (QList<QString>{"CR", "MA1", "MA2", "MA3", "MA4"}));
    expectLine(one.lines[0], {100});
    for (qsizetype j = 1; j < one.lines.size(); ++j)
        expectLine(one.lines[j], {kNaN});

    // No range and no move: CR has no value, its averages read 0.
    const auto flat = ZRIndicatorCR::calculate(barsAt(QList<double>(100, 4.0)), ZRIndicatorCR());
    EXPECT_EQ(firstNumber(flat.lines[0]), 100);
    for (qsizetype j = 1; j < flat.lines.size(); ++j) {
        for (double value : flat.lines[j])
            EXPECT_TRUE(std::isnan(value) || value == 0.0);
    }

    // A single average of 5 over 8 bars: shift 3, one value at bar 7.
    const QList<ZRQuoteBar> eight = walkBars(8, 10.0, 1.0, 9);
    ZRIndicatorCR five;
    five.maPeriods = {5};
    const auto single = ZRIndicatorCR::calculate(eight, five);
    EXPECT_EQ(single.lineNames, (QList<QString>{"CR", "MA1"}));
    // The value at bar 7 is the average of CR over bars 0 to 4, because the average of 5 is moved
    // three bars later.
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += single.lines[0][i];
    expectLine(single.lines[1], QList<double>(7, kNaN) << sum / 5, 1e-12);

    // Direct window sums over the fixture, windows shorter at the start.
    const QList<ZRQuoteBar> bars = fixtureBars();
    ASSERT_FALSE(bars.isEmpty());
    const int n = 26;
    // Two versions of CR are kept: cr stays NaN where the downward sum is 0, while carried repeats
    // the last value there, or 0 before any exists. The averages are taken from carried, so a bar
    // without CR leaves no gap in them.
    QList<double> cr(bars.size(), kNaN), carried(bars.size(), 0.0);
    double last = 0;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        double up = 0, down = 0;
        for (qsizetype t = std::max<qsizetype>(0, i - n + 1); t <= i; ++t) {
            const ZRQuoteBar &previous = bars[t == 0 ? 0 : t - 1];
            const double middle = (previous.high + previous.low) / 2;
            up += std::max(0.0, bars[t].high - middle);
            down += std::max(0.0, middle - bars[t].low);
        }
        if (down != 0)
            last = cr[i] = 100 * up / down;
        carried[i] = last;
    }
    const auto full = ZRIndicatorCR::calculate(bars, ZRIndicatorCR());
    expectLine(full.lines[0], cr, 1e-9, "CR");
    const QList<int> periods = {5, 10, 20, 60};
    for (qsizetype j = 0; j < periods.size(); ++j) {
        const int m = periods[j];
        // Integer division: 5, 10, 20 and 60 give shifts of 3, 5, 9 and 25. The first values are
        // therefore at indices 7, 14, 28 and 84.
        const int shift = 2 * m / 5 + 1;
        QList<double> expected(bars.size(), kNaN);
        for (qsizetype i = m - 1 + shift; i < bars.size(); ++i) {
            double total = 0;
            for (qsizetype t = i - shift - m + 1; t <= i - shift; ++t)
                total += carried[t];
            expected[i] = total / m;
        }
        expectLine(full.lines[j + 1], expected, 1e-9, "CR MA");
    }
}
