/*
 * Renders a chart pane carrying a latest-price layer and checks the tags by colour or by recorded
 * text. The fixture gives the same bars to the pane and the layer; tag() then looks for one trend
 * colour in a side margin, and a null rectangle means no tag of that trend there. A y range set by
 * hand decides where the newest close falls.
 */
#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

// High and low lie 0.5 beyond the body: nowBar(9, 10) spans 8.5 to 10.5.
ZRQuoteBar nowBar(double open, double close)
{
    ZRQuoteBar b;
    b.time = 20240102;
    b.open = open;
    b.close = close;
    b.high = std::max(open, close) + 0.5;
    b.low = std::min(open, close) - 0.5;
    return b;
}

struct NowPricePane
{
    explicit NowPricePane(const QList<ZRQuoteBar> &bars)
        : now(new ZRNowPriceLineLayer(pane.view.get()))
    {
        pane.view->addLayer(now);
        now->setLayerRect(pane.view->layerRect());
        pane.setBars(bars);
        now->setBars(bars);
    }
    // Tag pixels of a trend colour in the left and the right margin.
    QRect tag(EnZRTrend trend, bool left) const
    {
        const QImage image = pane.render();
        const QRectF plot = pane.y->rect();
        const QRect area = left ? QRect(0, 0, int(plot.left()), image.height())
                                : QRect(int(plot.right()) + 1, 0, image.width(), image.height());
        return colourBounds(image, ZRTrendColor::colorOf(trend), area);
    }
    ZRChartTestPane pane;
    ZRNowPriceLineLayer *now;
};

} // namespace

TEST(NowPriceLineLayer, TrendOfTheLatestMove)
{
    {
        // One bar: measured from its own open.
        NowPricePane p({nowBar(11, 10)});
        EXPECT_FALSE(p.tag(kZRTrendDown, true).isNull());
        EXPECT_FALSE(p.tag(kZRTrendDown, false).isNull());
        EXPECT_TRUE(p.tag(kZRTrendUp, false).isNull());
    }
    {
        // No change counts as up.
        NowPricePane p({nowBar(9, 10), nowBar(11, 10)});
        // The newest bar fell from 11 to 10 within itself, yet up is expected: with a bar before
        // it, the previous close of 10 is the reference, not its own open.
        EXPECT_FALSE(p.tag(kZRTrendUp, false).isNull());
        EXPECT_TRUE(p.tag(kZRTrendDown, false).isNull());
    }
}

TEST(NowPriceLineLayer, TagsStayInsideAndOutOfRangeDrawsNothing)
{
    NowPricePane p({nowBar(9, 10), nowBar(11, 10)});
    const QRectF plot = p.pane.y->rect();
    // The newest close at the very bottom of the range.
    p.pane.y->setRange({10, 20});
    // A close of 10 on the range 10 to 20 sits on the plot's bottom edge, so a tag centred on it
    // would reach below the plot.
    const QRect right = p.tag(kZRTrendUp, false);
    ASSERT_FALSE(right.isNull());
    EXPECT_LE(right.bottom(), plot.bottom());
    EXPECT_EQ(right.left(), int(plot.right()) + 2);
    EXPECT_EQ(p.tag(kZRTrendUp, true).right(), int(plot.left()) - 1);
    // The close of 10 is now below the range: both tags go, and so does the line in the plot.
    p.pane.y->setRange({10.5, 20});
    EXPECT_TRUE(p.tag(kZRTrendUp, false).isNull());
    EXPECT_TRUE(p.tag(kZRTrendUp, true).isNull());
    EXPECT_TRUE(colourBounds(p.pane.render(), tokenColour(QLatin1String(ZRTrendColor::iconTokenOf(kZRTrendUp))),
                             plot.toRect())
                    .isNull());
}

// A price label of the grid and the latest price's tag never share a row:
// the label of the tag's row gives way, the others stay.
TEST(NowPriceLineLayer, PriceLabelsGiveWayToTheTags)
{
    NowPricePane p({nowBar(99, 100)});
    p.pane.y->setRange({90, 110});
    zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
    p.pane.view->viewport()->render(&recorder);
    const QRectF plot = p.pane.y->rect();
    QList<QRectF> tags;
    QList<zrtest::RecordedText> labels;
    for (const zrtest::RecordedText &t : recorder.texts()) {
        if (t.box.right() > plot.left() && t.box.left() < plot.right())
            continue;
        // A third 100.000 lands among the labels and fails the row check below, whatever the
        // drawing order.
        if (t.text == QStringLiteral("100.000") && tags.size() < 2)
            tags.append(t.box);
        else
            labels.append(t);
    }
    ASSERT_EQ(tags.size(), 2);
    ASSERT_FALSE(labels.isEmpty()) << "the other rows keep their labels";
    for (const zrtest::RecordedText &label : labels) {
        // The label's box is widened to all columns, so a label in one margin is also checked
        // against the tag in the other.
        for (const QRectF &tag : tags)
            EXPECT_FALSE(QRectF(0, label.box.top(), 10000, label.box.height()).intersects(tag)) << qPrintable(label.text);
    }
}
