/*
 * Checks how the candlestick layer picks trends, paints candles, grid and price labels, and
 * reports its value range. Bars go into a pane, the x window is set, and then either the layer's
 * items are read or the pane is rendered and pixels are probed at positions asked from the axes.
 * Setting bars fits the price axis, so a test that needs its own price range sets it afterwards.
 * The theme is created before the pane wherever pixels are checked, and the trend scheme is shared
 * state that has to be put back after a switch.
 */
#include "ZRChartTestPane.h"
#include "ZRChartTestTheme.h"

#include "ZRUIKit/Chart/ZRChartKLineItem.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zrcharttest;

namespace {

constexpr double kLayerInf = std::numeric_limits<double>::infinity();
constexpr double kLayerNaN = std::numeric_limits<double>::quiet_NaN();

// The close comes second, before high and low. All four prices are doubles, so arguments given in
// the usual open, high, low, close order would compile and build a wrong bar.
ZRQuoteBar bar(qint64 time, double open, double close, double high, double low)
{
    ZRQuoteBar b;
    b.time = time;
    b.open = open;
    b.close = close;
    b.high = high;
    b.low = low;
    return b;
}

// Ten daily bars: 3 rises, 4 falls, 5 and 6 stay flat (keeping the fall), 7
// rises, 8 stays flat (keeping the rise), 9 falls.
QList<ZRQuoteBar> trendBars()
{
    // Pairs of open and close. Every bar gets the same high and low, so the fitted price range is
    // 9.5 to 12.5 whichever bars are in view and a price keeps its pixel row.
    const double oc[10][2] = {{10, 10.5}, {10, 10.5}, {10, 10.5}, {10, 12}, {12, 10},
                              {11, 11},   {11, 11},   {10, 12},   {11, 11}, {12, 10}};
    QList<ZRQuoteBar> bars;
    for (int i = 0; i < 10; ++i)
        bars.append(bar(20240101 + i, oc[i][0], oc[i][1], 12.5, 9.5));
    return bars;
}

// The packed date `days` after 2024-01-01.
qint64 dayTime(int days)
{
    // Goes through QDate so that long series cross month ends: 39 days give 20240209 and 99 days
    // give 20240409, where adding to the packed number would give days that do not exist.
    const QDate d = QDate(2024, 1, 1).addDays(days);
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

// Pixels of a row whose colour is near the given one.
int inRow(const QImage &image, int y, const QColor &color, int from = 0, int to = -1)
{
    // A negative end stands for the last column.
    if (to < 0)
        to = image.width() - 1;
    // Both ends are inclusive, hence the + 1 in the width.
    return zrtest::countNear(image, color, QRect(from, y, to - from + 1, 1), 40);
}

// Columns of a row that carry any ink other than the background.
int inkedColumns(const QImage &image, int y, int from, int to)
{
    int n = 0;
    for (int x = from; x <= to; ++x)
        n += zrtest::near(image.pixel(x, y), kBackground, 24) ? 0 : 1;
    return n;
}

// Text pixels within an area: grey and darker than the grid, unlike every
// other colour of the fixture.
QRect textBounds(const QImage &image, const QRect &area)
{
    QRect bounds;
    // The area is cut to the image, so callers may pass one that sticks out without reading pixels
    // that do not exist.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool grey = std::abs(qRed(p) - qGreen(p)) < 10 && std::abs(qGreen(p) - qBlue(p)) < 10;
            // The result grows by one pixel at a time and stays an empty rectangle when nothing
            // matches, which is what the isEmpty() checks below rely on.
            if (grey && qGray(p) < 180)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST(ChartKLineLayer, ColoursCandlesByTrendAndScheme)
{
    ZRChartTestTheme theme;
    ZRChartTestPane pane;
    const QList<ZRQuoteBar> bars = trendBars();
    pane.setBars(bars);
    // The plot is 600 px wide, so bars of 20 px need a span of 30. The window 2 to 32 ends far
    // beyond bar 9, the last one loaded.
    pane.controller->applyRange(pane.x, 20, 2, 2 + 600 / 20.0);

    // A reference, not a copy: it follows the layer through the window changes below, and items[1]
    // further down is read through it.
    const QList<ZRChartKLineItem *> &items = pane.layer->visibleItems();
    ASSERT_EQ(items.size(), 8); // bars 2..9
    const bool rising[] = {true, true, false, false, false, true, true, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(items[i]->isRising(), rising[i]) << "bar " << i + 2;

    // A flat first bar takes the trend of the bar before it.
    pane.controller->applyRange(pane.x, 20, 5, 35);
    // Bar 5 opens and closes at 11. Its trend comes from bar 4, which fell from 12 to 10 and is
    // now outside the window, so the layer has to look back beyond the visible bars.
    EXPECT_FALSE(pane.layer->visibleItems().first()->isRising());
    pane.controller->applyRange(pane.x, 20, 8, 38);
    // Bar 8 is flat as well, but bar 7 before it rose from 10 to 12.
    EXPECT_TRUE(pane.layer->visibleItems().first()->isRising());
    // Back to the first window, so that bars 3 and 4 are in view for the pixel checks and items[1]
    // is bar 3 again.
    pane.controller->applyRange(pane.x, 20, 2, 32);

    // Between the price grid lines of 10, 11 and 12.
    const int mid = qRound(pane.y->pixelOf(10.6));
    // Bar 3 runs from 10 to 12 and bar 4 from 12 to 10, so the row of 10.6 cuts through both
    // bodies.
    const int rise = qRound(pane.x->pixelOf(3));
    const int fall = qRound(pane.x->pixelOf(4));
    struct Case
    {
        EnZRTrendColorScheme scheme;
        QColor up;
        QColor down;
    } cases[] = {
        {kZRSchemeRedUp, kRed, kGreen},
        {kZRSchemeGreenUp, kGreen, kRed},
        {kZRSchemeOrangeUp, kOrange, kGreen},
        {kZRSchemeOrangeDown, kGreen, kOrange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.scheme));
        ZRTrendColor::switchScheme(c.scheme);
        // The bars are not set again after the switch: the new scheme has to show on the candles
        // that already exist.
        const QImage image = pane.render();
        EXPECT_TRUE(zrtest::near(image.pixel(rise, mid), c.up, 8));
        // Three pixels beside the centre is off the wick, so this tells a filled body from a bare
        // line.
        EXPECT_TRUE(zrtest::near(image.pixel(rise - 3, mid), c.up, 8));
        EXPECT_TRUE(zrtest::near(image.pixel(fall, mid), c.down, 8));
    }
    // The remaining checks expect red for a rise, and the scheme would otherwise outlast this
    // test.
    ZRTrendColor::switchScheme(kZRSchemeRedUp);

    // Hollow rising bodies keep their outline; falling ones stay filled.
    pane.layer->setHollowCandle(true);
    // The switch reaches candles already in view, without a new window or new bars.
    EXPECT_TRUE(items[1]->isHollow());
    QImage image = pane.render();
    EXPECT_TRUE(zrtest::near(image.pixel(rise, mid), kBackground, 8));
    // Still within the outline 6 px from the centre, so the emptiness is that of the body and not
    // of the gap beside it.
    EXPECT_TRUE(zrtest::near(image.pixel(rise - 4, mid), kBackground, 8));
    // The body's edges sit on whole pixels, 6 px either side of the wick's.
    EXPECT_TRUE(zrtest::near(image.pixel(rise - 6, mid), kRed, 8)) << "the outline";
    EXPECT_TRUE(zrtest::near(image.pixel(rise + 6, mid), kRed, 8)) << "the outline";
    EXPECT_TRUE(zrtest::near(image.pixel(fall, mid), kGreen, 8));
    pane.layer->setHollowCandle(false);
    image = pane.render();
    EXPECT_TRUE(zrtest::near(image.pixel(rise, mid), kRed, 8));
}

TEST(ChartKLineLayer, DrawsOnlyTheHighLowLineBelowThreeAndAHalfPixels)
{
    ZRChartTestTheme theme;
    ZRChartTestPane pane;
    pane.setBars(trendBars());
    // One width on each side of the limit; 3.5 itself already gets a body.
    for (const double width : {3.4, 3.5}) {
        SCOPED_TRACE(width);
        // Bar 7's centre on the middle of column 82.
        pane.controller->applyRange(pane.x, width, 7 - 10.5 / width, 7 - 10.5 / width + 600 / width);
        // The plot starts at 72 and the window 10.5 px before bar 7, so its centre is 72 + 10.5 =
        // 82.5. A one-pixel line centred there fills column 82 alone; at any other fraction it
        // could spread over two columns and spoil the count of 1.
        ASSERT_NEAR(pane.x->pixelOf(7), 82.5, 1e-9);
        const QImage image = pane.render();
        // The row of 10.6 is free of grid lines, so the ink counted belongs to candles. The
        // neighbours' centres lie outside columns 81 to 84: at 3.4 px they are at 79.1 and 85.9.
        const int row = qRound(pane.y->pixelOf(10.6));
        if (width < 3.5)
            EXPECT_EQ(inkedColumns(image, row, 81, 84), 1) << "the high-low line alone";
        else
            EXPECT_GE(inkedColumns(image, row, 81, 84), 3) << "a body";
    }
}

TEST(ChartKLineLayer, GridsPricesAndLabelsThemInBothMargins)
{
    ZRChartTestTheme theme;
    // The width splits into 72 px of margin, 600 px of plot and 72 px of margin.
    ZRChartTestPane pane(QSize(744, 110));
    QList<ZRQuoteBar> bars;
    for (int i = 0; i < 40; ++i)
        bars.append(bar(dayTime(i), 12, 13, 14, 11));
    pane.setBars(bars);
    // Replaces the range fitted to the bars. Ten units then span 100 px, with 5 px left above and
    // below, which gives the round rows asserted next.
    pane.y->setRange({10, 20});
    ASSERT_DOUBLE_EQ(pane.y->pixelOf(20), 5);
    ASSERT_DOUBLE_EQ(pane.y->pixelOf(15), 55);
    ASSERT_DOUBLE_EQ(pane.y->pixelOf(10), 105);
    const QImage image = pane.render();
    for (const int row : {5, 55, 105}) {
        // A line centred on a whole y may be drawn in the row at it or the one above, so both are
        // counted. The candles span 11 to 14, rows 95 to 65, and reach none of the rows probed.
        const int grid = inRow(image, row, kGridLine, 400, 660) + inRow(image, row - 1, kGridLine, 400, 660);
        EXPECT_GE(grid, 200) << "a grid line at " << row;
    }
    // Row 30 is the price 17.5, halfway between two grid lines.
    EXPECT_LT(inRow(image, 30, kGridLine, 400, 660), 5) << "no line between steps";
    EXPECT_FALSE(textBounds(image, QRect(0, 45, 72, 20)).isEmpty()) << "the label of 15 on the left";
    EXPECT_FALSE(textBounds(image, QRect(672, 45, 72, 20)).isEmpty()) << "and on the right";
    EXPECT_TRUE(textBounds(image, QRect(0, 0, 72, 14)).isEmpty()) << "20 would leave the plot";
    EXPECT_TRUE(textBounds(image, QRect(0, 98, 72, 12)).isEmpty()) << "10 would leave the plot";
    EXPECT_GT(textBounds(image, QRect(0, 45, 72, 20)).left(), 0);
    EXPECT_LE(textBounds(image, QRect(0, 45, 72, 20)).right(), 72 - 6) << "6 px from the plot";

    // Prices below 1: four decimals in a US security, three elsewhere.
    QList<ZRQuoteBar> small;
    for (int i = 0; i < 40; ++i)
        small.append(bar(dayTime(i), 0.1234, 0.1240, 0.1300, 0.1200));
    pane.setBars(small);
    // Has to follow setBars(), which fits the axis to the data. The price 0.15 lands at 105 - 0.05
    // / 0.06 * 100, about row 22, far enough from both edges to keep its label.
    pane.y->setRange({0.10, 0.16}); // a labelled grid line at 0.15
    pane.layer->setPriceMarket(kZRMarketHk);
    // Labels in the left margin end at a fixed distance from the plot, so a longer text shows as a
    // smaller left edge: 0.150 here against 0.1500 for the US market.
    const int hkLeft = textBounds(pane.render(), QRect(0, 0, 72, 110)).left();
    pane.layer->setPriceMarket(kZRMarketUs);
    const int usLeft = textBounds(pane.render(), QRect(0, 0, 72, 110)).left();
    EXPECT_LT(usLeft, hkLeft - 4) << "one digit more";
}

TEST(ChartKLineLayer, LabelsTheHighAndTheLowInsideThePlot)
{
    ZRChartTestTheme theme;
    ZRChartTestPane pane;
    QList<ZRQuoteBar> bars;
    // Bar 60 alone reaches 140 and bar 80 alone 60, so each extreme belongs to one candle. Both
    // are within the window of the newest bars.
    for (int i = 0; i < 100; ++i)
        bars.append(bar(dayTime(i), 100, 101, i == 60 ? 140 : 102, i == 80 ? 60 : 99));
    pane.setBars(bars);
    const QRectF plot = pane.y->rect();
    QImage image = pane.render();
    const int yHigh = qRound(pane.y->pixelOf(140));
    const int yLow = qRound(pane.y->pixelOf(60));
    const int xHigh = qRound(pane.x->pixelOf(60));
    // Starting at 72 keeps the price labels of the left margin out, and stopping short of the
    // high's row keeps the candle out.
    const QRect above = textBounds(image, QRect(72, 0, 600, yHigh - 1));
    ASSERT_FALSE(above.isEmpty()) << "the high's label above it";
    EXPECT_GE(above.top(), 0);
    EXPECT_LT(std::abs(above.center().x() - xHigh), 6) << "centred on the candle";
    const QRect below = textBounds(image, QRect(72, yLow + 2, 600, 300 - yLow - 2));
    ASSERT_FALSE(below.isEmpty()) << "the low's label below it";
    EXPECT_LE(below.bottom(), int(plot.bottom()));

    // A high on the last visible bar is pushed back inside the plot.
    bars[99].high = 150;
    // Bar 99 is centred 16 px from the right edge of the plot, at 656. A label centred on it and
    // wider than about 22 px would pass the limit of 667 checked below, so it has to move left.
    pane.setBars(bars);
    image = pane.render();
    const QRect pushed = textBounds(image, QRect(72, 0, 600, qRound(pane.y->pixelOf(150)) - 1));
    ASSERT_FALSE(pushed.isEmpty());
    EXPECT_LE(pushed.right(), int(plot.right()) - 5);

    // High and low on one pixel row: no labels.
    QList<ZRQuoteBar> flat;
    for (int i = 0; i < 100; ++i)
        flat.append(bar(dayTime(i), 100, 100, 100.0001, 100));
    pane.setBars(flat);
    // Without this the fitted range would stretch the tiny difference over the whole plot. Over
    // 200 units, 0.0001 is far less than a pixel.
    pane.y->setRange({0, 200});
    // The search stays inside the plot because the margins still carry the labels of the price
    // axis.
    EXPECT_TRUE(textBounds(pane.render(), plot.toRect().adjusted(1, 1, -1, -1)).isEmpty());
}

TEST(ChartKLineLayer, KeepsItsCandlesForALiveUpdateOutOfView)
{
    ZRChartTestPane pane;
    QList<ZRQuoteBar> bars = dailyBars(500);
    pane.setBars(bars);
    pane.controller->drag(pane.view.get(), 80); // bars 416..491: the newest is out of view
    // Items are in bar order from the first visible bar, so bar 450 is item 34. The pointer is
    // kept for the whole test, since the candle's own copy of its bar tells whether a rebuild took
    // place.
    const ZRChartKLineItem *item = pane.layer->visibleItems().at(450 - 416);
    const double shown = item->bar().close;

    // A visible bar is changed on purpose: it makes a rebuild noticeable, while the live change
    // itself concerns bar 499, which is not shown.
    bars[450].close = shown + 5;
    bars[499].close += 1;
    pane.layer->setBars(bars);
    EXPECT_EQ(pane.layer->bars().at(450).close, shown + 5) << "the list is taken";
    EXPECT_EQ(item->bar().close, shown) << "the candles are not rebuilt";
    // Nor may an explicit notification rebuild while the newest bar is out of view.
    pane.layer->onDataChanged();
    EXPECT_EQ(item->bar().close, shown);

    bars.append(bars.last());
    bars.last().time += 1;
    // The count goes up before the longer list arrives, so controller and layer agree on the
    // number of bars when the layer rebuilds.
    pane.controller->setBarCount(int(bars.size()));
    pane.layer->setBars(bars);
    EXPECT_EQ(item->bar().close, shown + 5) << "one more bar always rebuilds";

    // With the newest bar in view a same-length list rebuilds too.
    pane.controller->scrollToLatest();
    bars.last().close += 2;
    pane.layer->setBars(bars);
    EXPECT_EQ(pane.layer->visibleItems().last()->bar().close, bars.last().close);
}

TEST(ChartKLineLayer, ShowsASingleBarAndNothingWithoutARange)
{
    ZRChartTestPane pane;
    pane.controller->setBarCount(1);
    pane.layer->setBars({bar(20240102, 1, 2, 3, 0.5)});
    // The end of the range is a bar index too, so 0 to 1 reaches index 1; with one bar loaded the
    // last index is held at 0.
    pane.x->setRange({0, 1});
    int first = -1;
    int last = -1;
    ASSERT_TRUE(pane.layer->visibleIndexRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(pane.layer->itemsInUseCount(), 1);

    // A failed visible range empties the series and hides the candles.
    pane.x->setRange({3, 3});
    EXPECT_TRUE(pane.layer->bars().isEmpty());
    EXPECT_EQ(pane.layer->itemsInUseCount(), 0);
    // The candle went back to the pool for later use and was not deleted.
    EXPECT_EQ(pane.layer->freeItemCount(), 1);
    double range[2] = {0, 0};
    EXPECT_FALSE(pane.layer->valueRange(range));
}

TEST(ChartKLineLayer, ServerBarsOfAnyValueNeverBreakIt)
{
    ZRChartTestTheme theme;
    struct Case
    {
        const char *name;
        QList<ZRQuoteBar> bars;
        bool hasRange;
        double lo;
        double hi;
    };
    const QList<ZRQuoteBar> normal = dailyBars(60);
    // Copies the normal series and swaps one bar, so the cases cannot affect each other.
    auto with = [&](int index, const ZRQuoteBar &b) {
        QList<ZRQuoteBar> bars = normal;
        bars[index] = b;
        return bars;
    };
    // The range of the series without bar 50, which the first cases spoil.
    double lo = kLayerInf;
    // Starting from the opposite infinities lets the first bar set both bounds.
    double hi = -kLayerInf;
    for (int i = 0; i < normal.size(); ++i) {
        if (i == 50)
            continue;
        lo = std::min(lo, normal[i].low);
        hi = std::max(hi, normal[i].high);
    }
    // The expected range is the smallest low and the largest high of the finite bars, and the two
    // are not swapped within a bar: lows 9 and 4 with highs 1 and 7 give 4 to 7. A range needs a
    // finite span above zero. From -1e300 to 1e300 the span is 2e300 and fits a double, but from
    // -1.7e308 to 1.7e308 it overflows to infinity, so that series gets no answer, like one whose
    // prices are equal.
    const Case cases[] = {
        {"a NaN bar", with(50, bar(20240101, kLayerNaN, kLayerNaN, kLayerNaN, kLayerNaN)), true, lo, hi},
        {"infinite prices", with(50, bar(20240101, kLayerInf, -kLayerInf, kLayerInf, -kLayerInf)), true, lo, hi},
        {"times of zero and below", {bar(0, 1, 2, 3, 0.5), bar(-5, 1, 2, 3, 0.5)}, true, 0.5, 3},
        {"a high below its low", {bar(20240101, 5, 6, 1, 9), bar(20240102, 5, 6, 7, 4)}, true, 4, 7},
        {"1e300", {bar(20240101, 1e300, 1e300, 1e300, -1e300), bar(20240102, 1, 2, 3, 1)}, true, -1e300, 1e300},
        {"beyond any span", {bar(20240101, 1, 1, 1.7e308, -1.7e308)}, false, 0, 0},
        {"all equal", {bar(20240101, 5, 5, 5, 5), bar(20240102, 5, 5, 5, 5)}, false, 0, 0},
        {"nothing finite", {bar(20240101, kLayerNaN, kLayerNaN, kLayerNaN, kLayerNaN)}, false, 0, 0},
        {"garbage times", {bar(99999999, 1, 2, 3, 0.5), bar(999999999999, 1, 2, 3, 0.5), bar(std::numeric_limits<qint64>::max(), 1, 2, 3, 0.5)}, true, 0.5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRChartTestPane pane;
        pane.setBars(c.bars);
        double range[2] = {0, 0};
        const bool answered = pane.layer->valueRange(range);
        EXPECT_EQ(answered, c.hasRange);
        if (answered && c.hasRange) {
            // Compared exactly, because the bounds are prices handed through without arithmetic.
            EXPECT_EQ(range[0], c.lo);
            EXPECT_EQ(range[1], c.hi);
        }
        // Holds for the series without a range too: a refused fit must not leave NaN or infinity
        // on the axis.
        EXPECT_TRUE(std::isfinite(pane.y->min()) && std::isfinite(pane.y->max()));
        pane.render();
        pane.controller->zoom(pane.view.get(), false, QPointF(300, 50), 1.15);
        pane.controller->drag(pane.view.get(), 13);
        // An extreme axis on top of the extreme bars. From here on nothing is compared; drawing
        // only has to come to an end, first with filled and then with hollow bodies.
        pane.y->setRange({-1e300, 1e300});
        pane.render();
        pane.layer->setHollowCandle(true);
        pane.render();
    }
}
