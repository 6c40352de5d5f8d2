/*
 * Feeds hand-made minute series to the cross-line, latest-price, sub-indicator and time-share
 * layers and checks their rows, ranges and pixels. A point carries a slot, its place on the x
 * axis, which need not equal its index; sections are inclusive index ranges within the points. The
 * fixtures connect layers to axes, and a value range is read after the x range is set, because
 * points out of view do not count towards the time-share layer's range. The last test paints that
 * layer directly, to compare partial repaints with a full one.
 */
#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrcharttest;

namespace {

// Stands for a price or average the minute does not have.
constexpr double kShareNaN = std::numeric_limits<double>::quiet_NaN();

// Points at the given slots, one section, prices from `prices`.
ZRTimeShareData shareData(const QList<int> &slots, const QList<double> &prices, double preClose, double base = 0)
{
    ZRTimeShareData data;
    data.code = QStringLiteral("hk00700");
    data.preClose = preClose;
    data.basePrice = base;
    for (int i = 0; i < slots.size(); ++i) {
        ZRTimeSharePoint p;
        p.time = 202401020930LL + i;
        p.slot = slots[i];
        // A short price list repeats its last value: {50} prices three points at 50. The list must
        // not be empty, since last() is evaluated for each point.
        p.price = prices.value(i, prices.last());
        p.avgPrice = p.price;
        // Counts by index, not by slot, so each point has a volume of its own by which a legend
        // can be recognised.
        p.volume = 1000 + i;
        p.amount = p.price * p.volume;
        data.points.append(p);
    }
    ZRTimeShareSection section;
    section.first = 0;
    // Inclusive: four points give the section 0 to 3.
    section.last = int(slots.size()) - 1;
    section.preClose = preClose;
    section.valid = true;
    data.sections.append(section);
    // Taken from the last slot alone: {3, 4, 7, 8} gives 9 slot times, gaps included, while a last
    // slot of -1 gives none.
    const int slotCount = slots.isEmpty() ? 0 : std::max(slots.last() + 1, 0);
    for (int s = 0; s < slotCount; ++s)
        data.slotTimes.append(202401020930LL + s);
    data.slotCount = slotCount;
    return data;
}

// A main pane with a hidden candle layer and a time-share layer, its axes fitted to the series.
struct SharePane
{
    SharePane()
        : layer(new ZRTimeShareLayer(pane.view.get()))
    {
        pane.view->addLayer(layer);
        pane.controller->addLayer(layer);
        // The candles would otherwise add trend colours of their own to the picture.
        pane.layer->hide();
        layer->setLayerRect(pane.view->layerRect());
        layer->setNowPriceTagsEnabled(true);
    }
    void set(const ZRTimeShareData &data, double slots)
    {
        // Data first, then the x range, then the y range: valueRange() looks at the points in
        // view, so asking earlier would fit y to the old view.
        layer->setTimeShareData(data);
        pane.x->setBarWidth(pane.x->rect().width() / slots);
        // Half a slot of room at either end centres the first and last slot in their columns; 240
        // slots span -0.5 to 239.5.
        pane.x->setRange({-0.5, slots - 0.5});
        double range[2] = {0, 0};
        if (layer->valueRange(range))
            pane.y->setRange({range[0], range[1]});
    }
    ZRChartTestPane pane;
    ZRTimeShareLayer *layer;
};

// A shown sub pane under a main pane's x axis, with one indicator layer.
struct ShareSubPane
{
    // Leaves indicator type, data and axis ranges to the test.
    ShareSubPane()
        : view(std::make_unique<ZRChartView>(ZRChartView::kSubPane))
        , y(new ZRAxis(2, view.get()))
        , layer(new ZRSubIndicatorLayer(view.get()))
    {
        view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{pane.x, y}));
        view->addLayer(layer);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(744, 150);
        view->show();
        layer->setLayerRect(view->layerRect());
    }
    ZRChartTestPane pane;
    std::unique_ptr<ZRChartView> view;
    ZRAxis *y;
    ZRSubIndicatorLayer *layer;
};

} // namespace

TEST(TimeShareCross, RowOfTheMinuteUnderTheCross)
{
    ZRChartTestPane pane;
    auto *cross = new ZRCrossLineLayer(pane.view.get());
    pane.view->addLayer(cross);
    pane.x->setBarWidth(10);
    pane.x->setRange({0, 60});
    ZRTimeShareData data = shareData({3, 4, 7, 8}, {10, 10.5, 9.5, 11}, 10);
    // A minute with a price but no average, for the row checked further down.
    data.points[2].avgPrice = kShareNaN;
    cross->setTimeShareData(data);
    // Hidden: the newest minute.
    ZRChartDataRow row = cross->dataRow();
    ASSERT_EQ(row.size(), 6);
    const unsigned int ids[] = {31036, 31019, 30006, 30005, 30007, 30008};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(row[i].label, textOf(ids[i]));
    EXPECT_EQ(row[0].value, QStringLiteral("11.000"));
    EXPECT_EQ(row[3].value, QStringLiteral("+10.00%"));
    // Between minutes: the last point whose slot is not beyond the pointer's.
    cross->showCrossAt(QPointF(pane.x->pixelOf(6), 100));
    EXPECT_EQ(cross->crossIndex(), 1);
    cross->showCrossAt(QPointF(pane.x->pixelOf(7), 100));
    EXPECT_EQ(cross->crossIndex(), 2);
    row = cross->dataRow();
    // The missing average reads as dashes in a neutral colour, while the price of 9.5 in the same
    // row keeps the down colour against 10.
    EXPECT_EQ(row[1].value, QStringLiteral("--"));
    EXPECT_EQ(row[1].colorToken, QStringLiteral("ct-text-h1"));
    EXPECT_EQ(row[0].colorToken, downToken());
    // Left of the first point's slot: point 0.
    cross->showCrossAt(QPointF(pane.x->pixelOf(1), 100));
    EXPECT_EQ(cross->crossIndex(), 0);
    // Leaving time share: back to the bars.
    cross->setTimeShareData(ZRTimeShareData());
    EXPECT_TRUE(cross->dataRow().isEmpty());
}

TEST(TimeShareNowPrice, NewestPositivePointAgainstThePreviousClose)
{
    ZRChartTestPane pane;
    auto *now = new ZRNowPriceLineLayer(pane.view.get());
    pane.view->addLayer(now);
    now->setLayerRect(pane.view->layerRect());
    pane.x->setRange({0, 10});
    pane.y->setRange({8, 12});
    // The zero and the NaN at the end are not prices: the newest usable one is 9.5, which is below
    // the previous close of 10 and so down.
    ZRTimeShareData data = shareData({0, 1, 2, 3}, {9, 9.5, 0, kShareNaN}, 10);
    now->setTimeShareData(data);
    const QImage image = pane.render();
    const QRectF plot = pane.y->rect();
    const QRect margin(int(plot.right()) + 1, 0, 100, image.height());
    const QRect down = colourBounds(image, ZRTrendColor::colorOf(kZRTrendDown), margin);
    ASSERT_FALSE(down.isNull());
    // The tag's middle may be 2 px off the row of 9.5.
    EXPECT_NEAR(down.center().y(), pane.y->pixelOf(9.5), 2);
    EXPECT_TRUE(colourBounds(image, ZRTrendColor::colorOf(kZRTrendUp), margin).isNull());
}

TEST(TimeShareVolume, FirstBarRisesOnlyFromAPositivePreviousClose)
{
    ShareSubPane subPane;
    ZRChartTestPane &pane = subPane.pane;
    ZRChartView *sub = subPane.view.get();
    ZRAxis *subY = subPane.y;
    ZRSubIndicatorLayer *layer = subPane.layer;
    // Chosen before the time-share data, which replaces the indicator by volume bars; the end of
    // the test checks that the indicator returns.
    layer->setIndicatorType(EnZRIndicatorType::MACD);
    pane.x->setBarWidth(10);
    pane.x->setRange({-0.5, 59.5});
    const auto firstBarColour = [&](double preClose) {
        layer->setTimeShareData(shareData({0}, {10}, preClose));
        double range[2] = {0, 0};
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // lambda has to return a trend.
        EXPECT_TRUE(layer->valueRange(range));
        subY->setRange({range[0], range[1]});
        QImage image(sub->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        sub->viewport()->render(&image);
        // A small box around the bar's centre, from mid-plot down. The only bar is also the
        // highest, so its body should cover this box.
        const QRect bar(int(pane.x->pixelOf(0)) - 2, int(subY->rect().center().y()), 4, 10);
        if (!colourBounds(image, ZRTrendColor::colorOf(kZRTrendUp), bar).isNull())
            return kZRTrendUp;
        // Flat stands for no bar found, which makes each of the three expectations fail instead of
        // passing by chance.
        return colourBounds(image, ZRTrendColor::colorOf(kZRTrendDown), bar).isNull() ? kZRTrendFlat : kZRTrendDown;
    };
    // The first bar has no minute before it, so its price of 10 is held against the previous
    // close: equal counts as up, 10.5 makes it down. A previous close of 0 is no reference, so the
    // bar is down although 10 is above 0.
    EXPECT_EQ(firstBarColour(10), kZRTrendUp);
    EXPECT_EQ(firstBarColour(10.5), kZRTrendDown);
    EXPECT_EQ(firstBarColour(0), kZRTrendDown);
    // Bars again: back to the indicator.
    layer->setBars(dailyBars(60));
    EXPECT_FALSE(layer->series().lines.isEmpty());
}

// The volume legend reads the minute under the cross line: between minutes
// the last one before it, without a cross the newest with a volume.
TEST(TimeShareVolume, LegendReadsTheMinuteUnderTheCrossLine)
{
    ShareSubPane subPane;
    ZRChartTestPane &pane = subPane.pane;
    ZRChartView *sub = subPane.view.get();
    ZRAxis *subY = subPane.y;
    ZRSubIndicatorLayer *layer = subPane.layer;
    pane.x->setBarWidth(10);
    pane.x->setRange({-0.5, 59.5});
    // Volumes 1000, 1001, 1002, 1003 at slots 3, 4, 7, 8.
    layer->setTimeShareData(shareData({3, 4, 7, 8}, {10, 10.5, 9.5, 11}, 10));
    double range[2] = {0, 0};
    ASSERT_TRUE(layer->valueRange(range));
    subY->setRange({range[0], range[1]});
    const auto legend = [&] {
        zrtest::TextRecorder recorder(sub->viewport()->size());
        sub->viewport()->render(&recorder);
        // The first text above the plot is taken as the volume entry. Without one the string is
        // empty and the endsWith checks fail.
        for (const zrtest::RecordedText &t : recorder.texts()) {
            if (t.box.bottom() <= subY->rect().top())
                return t.text.trimmed();
        }
        return QString();
    };
    EXPECT_TRUE(legend().endsWith(QStringLiteral("1003")));
    // Slot 6 is empty and falls back to slot 4, the second point, with volume 1001.
    layer->setCrossX(pane.x->pixelOf(6));
    EXPECT_TRUE(legend().endsWith(QStringLiteral("1001")));
    layer->setCrossX(pane.x->pixelOf(7));
    EXPECT_TRUE(legend().endsWith(QStringLiteral("1002")));
}

TEST(TimeShareLayer, FlatSeriesRangeAndSlotMinusOne)
{
    SharePane p;
    // All prices equal: 50 opens to 49 and 51. That 49 is padding and not the previous close, as
    // the next case shows: 5000 gets 5 to either side and leaves its previous close of 4900 out.
    p.set(shareData({0, 1, 2}, {50}, 49), 240);
    double range[2] = {0, 0};
    ASSERT_TRUE(p.layer->valueRange(range));
    EXPECT_DOUBLE_EQ(range[0], 49);
    EXPECT_DOUBLE_EQ(range[1], 51);
    p.set(shareData({0, 1, 2}, {5000}, 4900), 240);
    ASSERT_TRUE(p.layer->valueRange(range));
    EXPECT_DOUBLE_EQ(range[0], 4995);
    EXPECT_DOUBLE_EQ(range[1], 5005);
    // A point without slot stands at its index: in view at x range [4.6, 5.4] only as index 5.
    ZRTimeShareData data = shareData({0, 1, 2, 3, 4, -1}, {10, 10, 10, 10, 10, 20}, 10);
    // Set on the layer directly, because set() would refit the x range. Slot 4 lies left of 4.6,
    // so a maximum above 20 can come from the last point alone.
    p.layer->setTimeShareData(data);
    p.pane.x->setRange({4.6, 5.4});
    ASSERT_TRUE(p.layer->valueRange(range));
    EXPECT_GT(range[1], 20);
    p.layer->hide();
    EXPECT_FALSE(p.layer->valueRange(range));
}

TEST(TimeShareLayer, SectionsAreNeverJoined)
{
    SharePane p;
    // Slots jump from 5 to 20 between index 5 and index 6, which is where the two sections meet.
    ZRTimeShareData data = shareData({0, 1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 25}, {10, 10.2, 10.4, 10.3, 10.5, 10.6, 11, 11.2, 11.1, 11.3, 11.2, 11.4}, 10);
    data.sections[0].last = 5;
    // Copied from the first section to take over its previous close and valid flag.
    ZRTimeShareSection second = data.sections[0];
    second.first = 6;
    second.last = 11;
    data.sections.append(second);
    // The latest-price line crosses everything: out of this picture.
    p.layer->setNowPriceTagsEnabled(false);
    p.set(data, 30);
    const QRectF plot = p.pane.y->rect();
    // Slots 7 to 18 stay clear of the points at 5 and 20, so line ends and their smoothing do not
    // reach into the box.
    const int gapLeft = int(p.pane.x->pixelOf(7));
    const int gapRight = int(p.pane.x->pixelOf(18));
    const QRect gap(gapLeft, int(plot.top()) + 1, gapRight - gapLeft, int(plot.height()) - 2);
    // Inked pixels of the gap: anything but the background and the grid.
    const auto inked = [&] {
        // Counting what is neither background nor grid catches both line and fill without naming
        // their colours.
        const QImage image = p.pane.render();
        const int all = gap.width() * gap.height();
        return all - colourCount(image, tokenColour(QStringLiteral("ct-block-primary")), gap)
               - colourCount(image, tokenColour(QStringLiteral("ct-line-h4")), gap);
    };
    EXPECT_EQ(inked(), 0);
    // Joined into one section, the line and the fill would cross the gap.
    data.sections.removeLast();
    data.sections[0].last = 11;
    // The axes stay as they were, so the same box is measured again. Ink found here proves that
    // the zero above was not due to a box that misses the series.
    p.layer->setTimeShareData(data);
    EXPECT_GT(inked(), 50);
}

TEST(TimeShareLayer, PercentLabelsFromTheBaseAndItsGridLine)
{
    SharePane p;
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const QColor label = tokenColour(QStringLiteral("ct-text-h2"));
    // The base is left at 0, so the previous close of 10 serves as base: levels above it are
    // labelled in the up colour, levels below in the down colour.
    p.set(shareData({0, 1, 2, 3}, {9.6, 10.4, 9.8, 10.2}, 10), 240);
    // Puts the base of 10 in the middle, with levels on both sides of it.
    p.pane.y->setRange({9.5, 10.5});
    QImage image = p.pane.render();
    const QRectF plot = p.pane.y->rect();
    const QRect right(int(plot.right()) + 1, 0, 72, image.height());
    EXPECT_FALSE(colourBounds(image, up, right).isNull());
    EXPECT_FALSE(colourBounds(image, down, right).isNull());
    // The base's line reads +0.00% in the label colour.
    const int baseRow = int(p.pane.y->pixelOf(10));
    // Ten rows around the base's grid line, few enough to leave out the labels of other lines.
    const QRect baseLabel(int(plot.right()) + 1, baseRow - 8, 72, 10);
    EXPECT_FALSE(colourBounds(image, label, baseLabel).isNull());
    // Base 0 falls back to the previous close; both 0: no percent labels, no latest line.
    p.layer->setTimeShareData(shareData({0, 1, 2, 3}, {9.6, 10.4, 9.8, 10.2}, 0, 0));
    image = p.pane.render();
    EXPECT_TRUE(colourBounds(image, up, right).isNull());
    EXPECT_TRUE(colourBounds(image, down, right).isNull());
    EXPECT_TRUE(colourBounds(image, label, right).isNull());
}

namespace {

// The layer painted as the view paints one area of it: clipped to the area,
// told it is exposed.
QImage paintedArea(const SharePane &p, const QRect &area)
{
    QImage image(p.pane.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x20, 0x24, 0x30));
    QPainter painter(&image);
    // The clip is set before the layer's transform, so it is read in viewport pixels; after it,
    // the area would be moved along with the layer.
    painter.setClipRect(area);
    QStyleOptionGraphicsItem option;
    option.rect = p.layer->boundingRect().toAlignedRect();
    // The exposed part is given in the layer's own coordinates. The area is used as a scene rect
    // here and as a viewport rect for the clip, so the two systems have to coincide.
    option.exposedRect = p.layer->mapRectFromScene(QRectF(area)) & p.layer->boundingRect();
    painter.setTransform(p.layer->sceneTransform(), true);
    p.layer->paint(&painter, &option, p.pane.view->viewport());
    return image;
}

} // namespace

// A repaint of a part (columns, a band of rows, a small box) draws there what
// a repaint of the whole pane draws, though it strokes only the lines that
// reach the part: a jagged day of minutes in two sections with a gap.
TEST(TimeShareLayer, APartRepaintedDrawsWhatTheWholeDraws)
{
    SharePane p;
    QList<int> slots;
    QList<double> prices;
    for (int i = 0; i < 331; ++i) {
        // Two sines of different pace make neighbouring lines steep and uneven, and the two NaN
        // minutes break the line inside the first section.
        slots.append(i);
        prices.append(i == 140 || i == 141 ? kShareNaN : 300 + 4 * std::sin(i * 0.37) + 2.5 * std::sin(i * 2.9) + i * 0.01);
    }
    ZRTimeShareData data = shareData(slots, prices, 301);
    data.sections[0].last = 165;
    ZRTimeShareSection second = data.sections[0];
    second.first = 166;
    second.last = 330;
    data.sections.append(second);
    // Pulls the average towards 300, so that 305 becomes 302: a second line apart from the price,
    // with the same two minutes missing.
    for (ZRTimeSharePoint &point : data.points)
        point.avgPrice = std::isfinite(point.price) ? 300 + (point.price - 300) * 0.4 : kShareNaN;
    p.set(data, 331);
    const QRect whole = p.pane.view->viewport()->rect();
    const QImage all = paintedArea(p, whole);
    const QRectF plot = p.pane.y->rect();
    const int top = int(plot.top());
    const int mid = int(plot.center().y());
    QList<QRect> parts;
    // Besides arbitrary columns, the strips cover the missing minutes at 140, the change of
    // section at 166 and the right edge.
    for (const int x : {0, 37, 101, int(p.pane.x->pixelOf(140)), int(p.pane.x->pixelOf(166)) - 1, whole.width() - 5})
        parts << QRect(x, 0, 3, whole.height()) << QRect(x, mid - 6, 9, 12);
    // Bands of 2 and of 20 rows, from the plot's top to its bottom edge.
    for (const int y : {top, top + 7, mid, mid + 3, int(plot.bottom()) - 2})
        parts << QRect(0, y, whole.width(), 2) << QRect(0, y, whole.width(), 20);
    int inked = 0;
    for (const QRect &part : parts) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height()).toStdString());
        const QImage image = paintedArea(p, part);
        int differ = 0;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                // Parts at the right or bottom edge can reach past the image, where there is no
                // pixel to read.
                if (!whole.contains(x, y))
                    continue;
                differ += image.pixel(x, y) != all.pixel(x, y);
                // Counted in the full picture, and again for each part that covers the pixel.
                // Without this check, two blank pictures would also agree.
                inked += all.pixel(x, y) != QColor(0x20, 0x24, 0x30).rgba();
            }
        }
        EXPECT_EQ(differ, 0);
    }
    EXPECT_GT(inked, 1000) << "the parts hold the lines";
}
