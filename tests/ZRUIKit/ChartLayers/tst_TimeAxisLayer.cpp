/*
 * Checks the labels and the cross tag of a time-axis strip that shares its x axis with a main
 * pane. The main pane's bars set up that axis, while the strip's layer takes its times from its
 * own bars or from a list of slot times, and accepting new slot times drops the bars. Cross
 * positions are given in pixels, mostly through pixelOf() of a bar index, and the result is read
 * as text or as the bounds of a colour.
 */
#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

// The main pane and a 24 px time-axis strip under it on the same horizontal axis.
struct AxisStrip
{
    // The strip gets its final size before its layer rect is read. Both panes receive the same
    // bars, so an index means the same time in both.
    explicit AxisStrip(const QList<ZRQuoteBar> &bars)
        : strip(std::make_unique<ZRChartView>(ZRChartView::kTimeAxisPane))
        , stripY(new ZRAxis(1, strip.get()))
        , axis(new ZRTimeAxisLayer(strip.get()))
    {
        strip->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{pane.x, stripY}));
        strip->addLayer(axis);
        strip->setAttribute(Qt::WA_DontShowOnScreen);
        strip->resize(pane.view->width(), 24);
        strip->show();
        axis->setLayerRect(strip->layerRect());
        pane.setBars(bars);
        axis->setBars(bars);
    }
    QImage render() const
    {
        QImage image(strip->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        strip->viewport()->render(&image);
        return image;
    }
    ZRChartTestPane pane;
    std::unique_ptr<ZRChartView> strip;
    ZRAxis *stripY;
    ZRTimeAxisLayer *axis;
};

// Minute i of 2024-01-02 counted from 09:30, packed yyyyMMddHHmm.
qint64 axisMinute(int i)
{
    // Hours and minutes are split before packing: i = 119 gives m = 689, which is 11 * 60 + 29, so
    // 202401021129. Valid for i from 0 to 869, as m must stay below 1440.
    const int m = 9 * 60 + 30 + i;
    return 202401020000LL + (m / 60) * 100 + m % 60;
}

QList<ZRQuoteBar> minuteBars(int count)
{
    QList<ZRQuoteBar> bars = dailyBars(count);
    for (int i = 0; i < count; ++i)
        bars[i].time = axisMinute(i);
    return bars;
}

} // namespace

TEST(TimeAxisLayer, LabelsStayInsideTheMarginsAndRunPastTheData)
{
    AxisStrip s(dailyBars(300));
    // Show 60 bars past the newest one.
    s.pane.x->setRange({250, 360});
    const QImage image = s.render();
    const QRect text = colourBounds(image, tokenColour(QStringLiteral("ct-text-h2")));
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.left(), ZRChartView::kPlotMargin);
    EXPECT_LE(text.right(), image.width() - ZRChartView::kPlotMargin);
    // Labels right of the newest bar's x.
    EXPECT_GT(text.right(), s.pane.x->pixelOf(299) + 20);
}

TEST(TimeAxisLayer, CrossTagTextAndPlace)
{
    {
        AxisStrip s(dailyBars(300));
        s.axis->setCrossX(s.pane.x->pixelOf(299));
        EXPECT_EQ(s.axis->crossText(), zrcharttime::toDateTime(dailyBars(300).last().time).toString("yyyy/MM/dd"));
        // Far out, the tag stays centred on the margin's edge, inside the strip.
        s.axis->setCrossX(-50);
        const QImage image = s.render();
        const QRect tag = colourBounds(image, tokenColour(QStringLiteral("ct-block-reverse")));
        ASSERT_FALSE(tag.isNull());
        EXPECT_GE(tag.left(), 1);
        EXPECT_NEAR(tag.center().x(), ZRChartView::kPlotMargin, 1);
        s.axis->setCrossX(1e9);
        const QRect right = colourBounds(s.render(), tokenColour(QStringLiteral("ct-block-reverse")));
        EXPECT_LE(right.right(), s.strip->width() - 2);
        EXPECT_NEAR(right.center().x(), s.strip->width() - ZRChartView::kPlotMargin, 1);
        s.axis->clearCross();
        EXPECT_TRUE(colourBounds(s.render(), tokenColour(QStringLiteral("ct-block-reverse"))).isNull());
    }
    {
        AxisStrip s(minuteBars(120));
        s.axis->setCrossX(s.pane.x->pixelOf(119));
        // Intraday times switch the text from a full date to month, day and minute. Index 119 is
        // 09:30 plus 119 minutes.
        EXPECT_EQ(s.axis->crossText(), QStringLiteral("01/02 11:29"));
    }
}

TEST(TimeAxisLayer, SlotTimesReplaceTheBarsOnceAndSameTimesChangeNothing)
{
    AxisStrip s(dailyBars(100));
    QList<qint64> slots;
    for (int i = 0; i < 240; ++i)
        slots.append(axisMinute(i));
    s.axis->setSlotTimes(slots, true);
    EXPECT_EQ(s.axis->barCount(), 0);
    // The axis was set up for 100 daily bars; 240 slots need the range 0 to 239.
    s.pane.x->setRange({0, 239});
    s.axis->setCrossX(s.pane.x->pixelOf(61));
    // Slot 61 is 09:30 plus 61 minutes. A date alone would mean that the old daily bars still
    // supplied the text.
    EXPECT_EQ(s.axis->crossText(), QStringLiteral("01/02 10:31"));
    EXPECT_FALSE(colourBounds(s.render(), tokenColour(QStringLiteral("ct-text-h2"))).isNull());
    // The same slots keep whatever bars came since; other slots drop them.
    s.axis->setBars(dailyBars(10));
    s.axis->setSlotTimes(slots, true);
    EXPECT_EQ(s.axis->barCount(), 10);
    // The times are the same, but the changed flag is enough to count as other slots, so the ten
    // bars go.
    s.axis->setSlotTimes(slots, false);
    EXPECT_EQ(s.axis->barCount(), 0);
}
