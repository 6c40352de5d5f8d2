#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zrcharttest;

namespace {

using Type = EnZRIndicatorType;

// Closes rising by 0.5 a bar: the visible lines run from the bottom left to
// the top right, leaving the legend corner to the legend.
QList<ZRQuoteBar> risingBars(int count)
{
    QList<ZRQuoteBar> bars;
    for (int i = 0; i < count; ++i) {
        ZRQuoteBar b;
        b.time = 20240101 + i;
        b.open = 100 + i * 0.5;
        b.close = b.open + 0.3;
        b.high = b.close + 0.2;
        b.low = b.open - 0.2;
        b.volume = 1000;
        bars.append(b);
    }
    return bars;
}

struct OverlayPane
{
    explicit OverlayPane(const QList<ZRQuoteBar> &bars, const QSize &size = QSize(744, 300))
        : pane(size)
        , overlays(new ZRMainIndicatorLayer(pane.view.get()))
    {
        pane.view->addLayer(overlays);
        pane.controller->addLayer(overlays);
        overlays->setLayerRect(pane.view->layerRect());
        pane.setBars(bars);
        overlays->setBars(bars);
    }
    int pixelsOf(int line, const QRect &area = QRect()) const
    {
        return colourCount(pane.render(), tokenColour(zrchart::indicatorLineToken(line)), area);
    }
    QRect legendArea() const
    {
        const QRectF plot = pane.y->rect();
        return QRect(int(plot.left()), int(plot.top()), 260, 24);
    }
    ZRChartTestPane pane;
    ZRMainIndicatorLayer *overlays;
};

} // namespace

TEST(MainIndicatorLayer, KeepsOverlaysOnceAndRecomputesOnChangeOnly)
{
    OverlayPane p(risingBars(60));
    p.overlays->setIndicators({Type::BOLL, Type::VOL, Type::MA, Type::BOLL, Type::SAR});
    EXPECT_EQ(p.overlays->indicators(), QList<Type>({Type::BOLL, Type::MA, Type::SAR}));
    ASSERT_EQ(p.overlays->series().size(), 3);
    EXPECT_EQ(p.overlays->series()[0].type, Type::BOLL);
    const int computed = p.overlays->recomputeCount();
    p.overlays->setIndicators({Type::BOLL, Type::MA, Type::SAR, Type::MACD});
    EXPECT_EQ(p.overlays->recomputeCount(), computed);
    // The overlays never take part in the price fit.
    double range[2] = {0, 0};
    EXPECT_FALSE(p.overlays->valueRange(range));
}

TEST(MainIndicatorLayer, ProviderBeforeBarsAndNullAnswers)
{
    ZRChartTestPane pane;
    auto *overlays = new ZRMainIndicatorLayer(pane.view.get());
    pane.view->addLayer(overlays);
    overlays->setIndicators({Type::MA, Type::EMA});
    auto ma = std::make_shared<ZRIndicatorMA>();
    ma->periods = {3};
    overlays->setParamProvider([ma](Type t) -> std::shared_ptr<const ZRIndicatorParam> {
        return t == Type::MA ? ma : nullptr;
    });
    EXPECT_EQ(overlays->recomputeCount(), 0);
    overlays->setBars(risingBars(40));
    ASSERT_EQ(overlays->series().size(), 2);
    EXPECT_EQ(overlays->series()[0].lines.size(), 1);
    EXPECT_EQ(overlays->series()[1].paramText,
              ZRIndicatorCalculator::paramText(*ZRIndicatorCalculator::defaultParam(Type::EMA)));
    // The layer holds its own copy: a later edit of the provider's object changes nothing until asked.
    ma->periods = {3, 6};
    EXPECT_EQ(overlays->series()[0].lines.size(), 1);
    overlays->onDataChanged();
    EXPECT_EQ(overlays->series()[0].lines.size(), 2);
    overlays->setBars({});
    EXPECT_TRUE(overlays->series().isEmpty());
    pane.render();
}

TEST(MainIndicatorLayer, LinesTakeThePaletteInOrderAndSarDotsStartAgain)
{
    OverlayPane p(risingBars(120));
    p.overlays->setIndicators({Type::MA});
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(p.pixelsOf(k), 20) << k;
    EXPECT_EQ(p.pixelsOf(4), 0);
    const int blueWithMa = p.pixelsOf(0);
    p.overlays->setIndicators({Type::MA, Type::SAR});
    EXPECT_GT(p.pixelsOf(0), blueWithMa + 50);
}

TEST(MainIndicatorLayer, LegendLeavesOutValuesThatAreNotNumbers)
{
    QList<ZRQuoteBar> bars = risingBars(120);
    OverlayPane p(bars);
    p.overlays->setIndicators({Type::MA});
    EXPECT_GT(p.pixelsOf(0, p.legendArea()), 0);
    bars.last().close = std::numeric_limits<double>::quiet_NaN();
    p.overlays->setBars(bars);
    // Every MA's newest value is now not a number: no legend row, the lines still drawn.
    EXPECT_EQ(p.pixelsOf(0, p.legendArea()), 0);
    EXPECT_EQ(p.pixelsOf(1, p.legendArea()), 0);
    EXPECT_GT(p.pixelsOf(0), 20);
}

// The label of the highest price in view never stands under the legend.
TEST(MainIndicatorLayer, TheHighsLabelKeepsClearOfTheLegend)
{
    // Falling closes: the highest candle in view is the leftmost, under the legend's corner.
    QList<ZRQuoteBar> bars = risingBars(120);
    std::reverse(bars.begin(), bars.end());
    for (int i = 0; i < bars.size(); ++i)
        bars[i].time = 20240101 + i;
    OverlayPane p(bars);
    p.overlays->setIndicators({Type::MA, Type::EMA});
    int first = 0;
    int last = 0;
    ASSERT_TRUE(p.pane.layer->visibleIndexRange(first, last));
    const QString high = QString::number(bars.at(first).high, 'f', 3);
    zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
    p.pane.view->viewport()->render(&recorder);
    QRectF legend;
    QRectF label;
    for (const zrtest::RecordedText &t : recorder.texts()) {
        if (t.text.startsWith(QStringLiteral("MA")) || t.text.startsWith(QStringLiteral("EMA")))
            legend |= t.box;
        else if (t.text == high && t.box.left() > p.pane.y->rect().left())
            label = t.box;
    }
    ASSERT_FALSE(legend.isNull());
    ASSERT_FALSE(label.isNull());
    EXPECT_FALSE(label.intersects(legend.adjusted(-4, -2, 4, 2)));
}

// A value cut at the plot's edge reads as another: an entry the plot cannot
// show whole is left out, with the entries after it.
TEST(MainIndicatorLayer, ALegendEntryThePlotCannotShowWholeIsLeftOut)
{
    const QFontMetricsF metrics(zrChartFont(12));
    for (const int width : {744, 330, 260}) {
        SCOPED_TRACE(width);
        OverlayPane p(risingBars(120), QSize(width, 300));
        p.overlays->setIndicators({Type::MA, Type::BOLL});
        const QRectF plot = p.pane.y->rect();
        zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
        p.pane.view->viewport()->render(&recorder);
        QStringList shown;
        for (const zrtest::RecordedText &t : recorder.texts()) {
            if (!t.text.contains(QLatin1Char(':')) || t.box.top() > plot.top() + 2 * 24)
                continue;
            shown << t.text;
            EXPECT_LE(t.box.left() + metrics.horizontalAdvance(t.text), plot.right()) << t.text.toStdString();
        }
        // Four averages and three bands on the wide pane; fewer, whole, on the narrow ones.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.size() == 7, width == 744) << shown.join(QLatin1Char('|')).toStdString();
    }
}

// The legend reads the bar under the cross line; where its row widens over
// the high's label, the label moves clear of it, and the pane shows what a
// whole repaint draws (the legend and the label are repainted, not the rest).
TEST(MainIndicatorLayer, UnderTheCrossTheLegendWidensAndTheHighsLabelKeepsClear)
{
    // Closes falling through 100: the averages have three digits before the
    // point on the left, two on the right.
    QList<ZRQuoteBar> bars = risingBars(120);
    for (int i = 0; i < bars.size(); ++i) {
        bars[i].open = 106 - 0.1 * i;
        bars[i].close = bars[i].open - 0.05;
        bars[i].high = bars[i].open + 0.2;
        bars[i].low = bars[i].close - 0.2;
    }
    OverlayPane p(bars);
    p.overlays->setIndicators({Type::MA});
    const QRectF plot = p.pane.y->rect();
    const auto legendBox = [&] {
        zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
        p.pane.view->viewport()->render(&recorder);
        QRectF box;
        for (const zrtest::RecordedText &t : recorder.texts()) {
            if (t.text.startsWith(QStringLiteral("MA")) && t.box.top() < plot.top() + 24)
                box |= t.box;
        }
        return box;
    };
    const int narrowBar = 115;
    const int wideBar = 30;
    p.overlays->setCrossX(p.pane.x->pixelOf(narrowBar));
    const QRectF narrow = legendBox();
    p.overlays->setCrossX(p.pane.x->pixelOf(wideBar));
    const QRectF wide = legendBox();
    ASSERT_GT(wide.right(), narrow.right() + 24);
    p.overlays->clearCross();
    // The highest candle where the wide row reaches but the narrow one does not.
    const QString highText = QStringLiteral("140.000");
    const double labelWidth = QFontMetricsF(zrChartFont(12)).horizontalAdvance(highText);
    const int spike = int(std::round(p.pane.x->valueAt(narrow.right() + 12 + labelWidth / 2)));
    bars[spike].high = 140;
    p.pane.setBars(bars);
    p.overlays->setBars(bars);

    for (const int bar : {narrowBar, wideBar}) {
        SCOPED_TRACE(bar);
        // As the screen shows it: a render of all but one pixel repaints only
        // what is stale and serves the rest from the kept picture.
        const auto shown = [&] {
            QImage image(p.pane.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            p.pane.view->viewport()->render(&image, QPoint(),
                                            QRegion(p.pane.view->viewport()->rect()) - QRegion(0, 0, 1, 1));
            return image;
        };
        (void)shown();
        p.overlays->setCrossX(p.pane.x->pixelOf(bar));
        const QImage partial = shown();
        const QImage whole = p.pane.render();
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                differing += (x > 0 || y > 0) && partial.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
        p.pane.view->viewport()->render(&recorder);
        QRectF label;
        for (const zrtest::RecordedText &t : recorder.texts()) {
            if (t.text == highText && t.box.left() > plot.left())
                label = t.box;
        }
        ASSERT_FALSE(label.isNull());
        EXPECT_FALSE(label.intersects(legendBox()));
    }
}

// The latest price crossing the legend: its line stops at the legend's block
// and goes on beside it, never through the legend's texts.
TEST(MainIndicatorLayer, TheLatestPriceLineGivesWayToTheLegend)
{
    QList<ZRQuoteBar> bars = risingBars(120);
    // A long wick over the newest close: the close stands in the legend's rows.
    bars.last().high = bars.last().close + 3;
    OverlayPane p(bars);
    p.overlays->setIndicators({Type::MA, Type::EMA, Type::BOLL, Type::SAR});
    auto *now = new ZRNowPriceLineLayer(p.pane.view.get());
    p.pane.view->addLayer(now);
    now->setLayerRect(p.pane.view->layerRect());
    now->setBars(bars);
    QRectF legend;
    for (const QRectF &area : p.overlays->clearAreas())
        legend |= area;
    const QRectF plot = p.pane.y->rect();
    const double y = p.pane.y->pixelOf(bars.last().close);
    ASSERT_TRUE(y > legend.top() + 2 && y < legend.bottom() - 2) << "the line crosses the legend";
    const QImage image = p.pane.render();
    const QColor line = tokenColour(QLatin1String(ZRTrendColor::iconTokenOf(kZRTrendUp)));
    const QRect row(int(plot.left()), int(y) - 2, int(plot.width()), 5);
    const QRect block = legend.toAlignedRect();
    EXPECT_EQ(colourCount(image, line, row & block), 0) << "nothing of the line over the legend";
    EXPECT_GT(colourCount(image, line, row & QRect(block.right() + 1, 0, image.width(), image.height())), 0)
        << "the line beside it";
}

// Beside a short legend row the high's label would read as that row's value:
// it keeps clear of the legend's whole block, the rows' widest reach.
TEST(MainIndicatorLayer, TheHighsLabelKeepsClearOfTheLegendsBlock)
{
    QList<ZRQuoteBar> bars = risingBars(120);
    for (int i = 0; i < bars.size(); ++i) {
        bars[i].open = 100 + (i % 2) * 0.1;
        bars[i].close = bars[i].open + 0.05;
        bars[i].high = bars[i].close + 0.2;
        bars[i].low = bars[i].open - 0.2;
    }
    OverlayPane p(bars);
    p.overlays->setIndicators({Type::MA, Type::SAR});
    const QRectF plot = p.pane.y->rect();
    // The texts in the plot: the legend's in its two rows, and the labels.
    const auto plotTexts = [&p, &plot] {
        zrtest::TextRecorder recorder(p.pane.view->viewport()->size());
        p.pane.view->viewport()->render(&recorder);
        QList<zrtest::RecordedText> texts;
        for (const zrtest::RecordedText &t : recorder.texts())
            if (t.box.left() > plot.left())
                texts.append(t);
        return texts;
    };
    const QString highText = QStringLiteral("140.000");
    const auto inRow = [&plot](const zrtest::RecordedText &t, int row) {
        return t.box.top() >= plot.top() + row * 24 && t.box.top() < plot.top() + (row + 1) * 24;
    };
    double maRight = 0;
    double sarRight = 0;
    for (const zrtest::RecordedText &t : plotTexts()) {
        if (inRow(t, 0))
            maRight = std::max(maRight, t.box.right());
        else if (inRow(t, 1))
            sarRight = std::max(sarRight, t.box.right());
    }
    ASSERT_GT(maRight, sarRight + 120) << "the averages' row reaches far past the SAR row";
    // The highest candle right of the SAR row, under the averages' row.
    const int spike = int(std::round(p.pane.x->valueAt((sarRight + maRight) / 2)));
    bars[spike].high = 140;
    p.pane.setBars(bars);
    p.overlays->setBars(bars);

    QRectF legend;
    QRectF label;
    for (const zrtest::RecordedText &t : plotTexts()) {
        if (t.text == highText)
            label = t.box;
        else if (inRow(t, 0) || inRow(t, 1))
            legend |= t.box;
    }
    ASSERT_FALSE(label.isNull());
    EXPECT_FALSE(label.intersects(legend.adjusted(-4, -2, 4, 2)));
}
