/*
 * Exercises an indicator layer in a sub pane that shares the x axis of a main test pane. The
 * fixture sets type, bars and layer rect, then copies the layer's value range to the sub pane's
 * own y axis; a test that changes the bars has to call rescale() again. Results are read back in
 * three ways: direct getters, colours in a rendered image, and strings caught by a recording paint
 * device. Labels, tags and legend entries are checked against the plot rectangle that the y axis
 * reports.
 */
#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRCompactNumber.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

using SubType = EnZRIndicatorType;

// A sub pane under the test's main pane, sharing its horizontal axis.
struct SubPane
{
    // The view is resized and shown before its layer rect is read, and WA_DontShowOnScreen lets
    // show() run without a window on the screen. The rescale comes last, when type, bars, rect and
    // the shared x axis are all set.
    explicit SubPane(const QList<ZRQuoteBar> &bars, SubType type = SubType::VOL, int width = 744)
        : pane(QSize(width, 300))
        , sub(std::make_unique<ZRChartView>(ZRChartView::kSubPane))
        , subY(new ZRAxis(2, sub.get()))
        , layer(new ZRSubIndicatorLayer(sub.get()))
    {
        sub->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{pane.x, subY}));
        sub->addLayer(layer);
        sub->setAttribute(Qt::WA_DontShowOnScreen);
        sub->resize(pane.view->width(), 150);
        sub->show();
        layer->setIndicatorType(type);
        layer->setBars(bars);
        layer->setLayerRect(sub->layerRect());
        pane.setBars(bars);
        rescale();
    }
    // The frame's rescale after a range change.
    bool rescale()
    {
        double range[2] = {0, 0};
        // Without a value range the y axis keeps the range it had.
        if (!layer->valueRange(range))
            return false;
        subY->setRange({range[0], range[1]});
        return true;
    }
    // The texts of the pane's picture.
    QList<zrtest::RecordedText> texts() const
    {
        zrtest::TextRecorder recorder(sub->viewport()->size());
        sub->viewport()->render(&recorder);
        return recorder.texts();
    }
    // The legend entry that starts with name and a colon; empty when none.
    QString legendEntry(const QString &name) const
    {
        const QRectF plot = subY->rect();
        for (const zrtest::RecordedText &t : texts()) {
            // Legend texts are those that end at or above the plot's top. The colon keeps the name
            // MACD from matching a text that merely begins with these letters.
            if (t.box.bottom() <= plot.top() && t.text.startsWith(name + QLatin1Char(':')))
                return t.text.trimmed();
        }
        return {};
    }
    QImage render() const
    {
        QImage image(sub->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; the fill keeps them from passing for a colour a
        // test looks for.
        image.fill(Qt::transparent);
        sub->viewport()->render(&image);
        return image;
    }
    ZRChartTestPane pane;
    // Declared after pane and before subY and layer: both are built from sub.get(), and the view
    // is destroyed before the pane whose x axis it uses.
    std::unique_ptr<ZRChartView> sub;
    ZRAxis *subY;
    ZRSubIndicatorLayer *layer;
};

// Keeps the times of dailyBars but gives all bars one price, so that no bar moves against another.
QList<ZRQuoteBar> flatBars(int count, double close)
{
    QList<ZRQuoteBar> bars = dailyBars(count);
    for (ZRQuoteBar &b : bars) {
        b.open = b.close = b.high = b.low = close;
        b.volume = 1000;
    }
    return bars;
}

// The decimals a volume label of max keeps within room px.
int fittingDecimals(double max, int unit, int start, double room)
{
    const QFontMetricsF metrics(zrChartFont(12));
    int n = start;
    // At 0 decimals the loop ends without measuring, so 0 is also the answer when even that text
    // is too wide. From a start of 2 it measures 2, then 1.
    while (n >= 1 && metrics.horizontalAdvance(zrCompactNumberIn(max, unit, n)) > room)
        --n;
    return n;
}

} // namespace

TEST(SubIndicatorLayer, VolumeLabelsShareOneUnit)
{
    SubPane p(dailyBars(100));
    // The top of the range sets unit and decimals for all labels: 5e7 is written with the decimals
    // that 123456789 has room for, not with those it could fit itself.
    p.subY->setRange({0, 123456789});
    const double room = ZRChartView::kPlotMargin - 2;
    {
        ScopedLanguage chinese(kZRLangZhCn);
        const int n = fittingDecimals(123456789, 0, 2, room);
        EXPECT_EQ(p.layer->valueLabel(5e7), zrCompactNumberIn(5e7, 0, n));
        EXPECT_TRUE(p.layer->valueLabel(5e7).endsWith(textOf(30198)));
        // A narrow right margin takes decimals away.
        const QRectF plot = p.subY->rect();
        // Only 14 px are left beside the plot, which brings the label down to 0 decimals. The full
        // rect is put back afterwards because the English block measures against the normal
        // margin.
        p.layer->setLayerRect(QRectF(0, 0, plot.right() + 14, 150));
        EXPECT_EQ(p.layer->valueLabel(5e7), zrCompactNumberIn(5e7, 0, 0));
        p.layer->setLayerRect(p.sub->layerRect());
    }
    {
        ScopedLanguage english(kZRLangEn);
        const int n = fittingDecimals(123456789, 1, 1, room);
        EXPECT_EQ(p.layer->valueLabel(5e7), zrCompactNumberIn(5e7, 1, n));
        EXPECT_TRUE(p.layer->valueLabel(5e7).startsWith(n == 1 ? QStringLiteral("50.0") : QStringLiteral("50")));
        p.subY->setRange({0, 999});
        // With a top of 999 the figure is a plain rounded integer, 499.6 becoming 500.
        EXPECT_EQ(p.layer->valueLabel(499.6), QStringLiteral("500"));
    }
    ScopedLanguage chinese(kZRLangZhCn);
    p.subY->setRange({0, 9999});
    EXPECT_EQ(p.layer->valueLabel(4321.2), QStringLiteral("4321"));
    EXPECT_FALSE(colourBounds(p.render(), tokenColour(QStringLiteral("ct-text-h2"))).isNull());
}

TEST(SubIndicatorLayer, RangesOfFlatIndicatorsAndLabelDecimals)
{
    {
        SubPane p(flatBars(80, 10), SubType::MACD);
        double range[2] = {0, 0};
        // Equal closes give a MACD of zero throughout; the range opens to -1 and 1 instead of
        // collapsing to a single value.
        ASSERT_TRUE(p.layer->valueRange(range));
        EXPECT_DOUBLE_EQ(range[0], -1);
        EXPECT_DOUBLE_EQ(range[1], 1);
    }
    {
        SubPane p(flatBars(80, 10), SubType::RSI);
        double range[2] = {0, 0};
        // The flat RSI is centred on 50 with 2.5 to either side.
        ASSERT_TRUE(p.layer->valueRange(range));
        EXPECT_DOUBLE_EQ(range[0], 47.5);
        EXPECT_DOUBLE_EQ(range[1], 52.5);
        // The decimals follow the axis range: none up to 100, four up to 0.004, one up to 20,
        // where 5 reads 5.0.
        p.subY->setRange({0, 100});
        EXPECT_EQ(p.layer->valueLabel(50), QStringLiteral("50"));
        p.subY->setRange({0, 0.004});
        EXPECT_EQ(p.layer->valueLabel(0.002), QStringLiteral("0.0020"));
        p.subY->setRange({0, 20});
        EXPECT_EQ(p.layer->valueLabel(5), QStringLiteral("5.0"));
    }
}

TEST(SubIndicatorLayer, MacdZeroBarsAndZeroLine)
{
    SubPane p(flatBars(80, 10), SubType::MACD);
    const QRectF plot = p.subY->rect();
    // Two pixels off each side keep the plot's edges out of the colour search.
    const QRect inner = plot.adjusted(2, 2, -2, -2).toRect();
    const QImage image = p.render();
    EXPECT_TRUE(colourBounds(image, ZRTrendColor::colorOf(kZRTrendUp), inner).isNull());
    EXPECT_TRUE(colourBounds(image, ZRTrendColor::colorOf(kZRTrendDown), inner).isNull());
    EXPECT_FALSE(colourBounds(image, tokenColour(QStringLiteral("ct-text-h2")), inner).isNull());
    // Zero is outside 1 to 2, so the zero line has to vanish.
    p.subY->setRange({1, 2});
    EXPECT_TRUE(colourBounds(p.render(), tokenColour(QStringLiteral("ct-text-h2")), inner).isNull());
    // A real MACD draws bars of both colours.
    p.layer->setBars(dailyBars(200));
    // The main pane needs the new bars too, as its x axis is the shared one. The rescale then
    // replaces the range 1 to 2 left from above.
    p.pane.setBars(dailyBars(200));
    ASSERT_TRUE(p.rescale());
    const QImage moving = p.render();
    EXPECT_FALSE(colourBounds(moving, ZRTrendColor::colorOf(kZRTrendUp), inner).isNull());
    EXPECT_FALSE(colourBounds(moving, ZRTrendColor::colorOf(kZRTrendDown), inner).isNull());
}

TEST(SubIndicatorLayer, OverlayTypesAreIgnored)
{
    SubPane p(dailyBars(60), SubType::KDJ);
    // A copy, so that the comparison below still holds the KDJ names if the layer rebuilds its
    // series.
    const QList<QString> names = p.layer->series().lineNames;
    p.layer->setIndicatorType(SubType::MA);
    EXPECT_EQ(p.layer->indicatorType(), SubType::KDJ);
    EXPECT_EQ(p.layer->series().lineNames, names);
    p.layer->setIndicatorType(SubType(7));
    EXPECT_EQ(p.layer->indicatorType(), SubType::KDJ);
    // An accepted type after two refused ones shows that the setter still works.
    p.layer->setIndicatorType(SubType::VOL);
    EXPECT_EQ(p.layer->indicatorType(), SubType::VOL);
}

TEST(SubIndicatorLayer, CrossTagsStayInsideThePane)
{
    SubPane p(dailyBars(100), SubType::RSI);
    const QRectF plot = p.subY->rect();
    const QColor tag = tokenColour(QStringLiteral("ct-block-reverse"));
    // The pointer is 40 px below the plot, so the value tag has to be held back at the plot's
    // bottom.
    p.layer->setCrossPoint(QPointF(p.pane.x->pixelOf(90), plot.bottom() + 40));
    QImage image = p.render();
    const QRect right = colourBounds(image, tag, QRect(int(plot.right()) + 1, 0, 200, image.height()));
    ASSERT_FALSE(right.isNull());
    EXPECT_EQ(right.left(), int(plot.right()) + 4);
    EXPECT_LE(right.bottom(), plot.bottom());
    // A narrow margin: the right tag ends at the pane's right edge.
    p.layer->setLayerRect(QRectF(0, 0, plot.right() + 20, 150));
    image = p.render();
    // The layer now ends 20 px right of the plot, so its last column is plot.right() + 19. The tag
    // may be pushed back over the plot, hence a search that starts 60 px further left.
    const QRect pushed = colourBounds(image, tag, QRect(int(plot.right()) - 60, 0, 200, image.height()));
    ASSERT_FALSE(pushed.isNull());
    EXPECT_EQ(pushed.right(), int(plot.right()) + 19);
    // setCrossX carries no height, so there is no value to tag in this pane.
    p.layer->setCrossX(p.pane.x->pixelOf(50));
    EXPECT_TRUE(colourBounds(p.render(), tag).isNull());
}

TEST(SubIndicatorLayer, LegendReadsTheBarUnderTheCrossLine)
{
    SubPane macd(dailyBars(200), SubType::MACD);
    const ZRIndicatorSeries &series = macd.layer->series();
    ASSERT_FALSE(series.lineNames.isEmpty());
    const QString dif = series.lineNames.constFirst();
    // The expected text is built from the layer's own series, which ties the legend to the bar
    // index and to three decimals.
    const auto entry = [&](int bar) {
        return QStringLiteral("%1:%2").arg(dif, QString::number(series.lines.constFirst().at(bar), 'f', 3));
    };
    EXPECT_EQ(macd.legendEntry(dif), entry(199));
    macd.layer->setCrossX(macd.pane.x->pixelOf(170));
    EXPECT_EQ(macd.legendEntry(dif), entry(170));
    EXPECT_EQ(macd.legendEntry(QStringLiteral("MACD")),
              QStringLiteral("MACD:%1").arg(QString::number(series.histogram.at(170), 'f', 3)));
    // Between two bars the nearer one; with the pointer in this pane too.
    macd.layer->setCrossPoint(QPointF(macd.pane.x->pixelOf(150.4), macd.subY->rect().center().y()));
    EXPECT_EQ(macd.legendEntry(dif), entry(150));
    macd.layer->clearCross();
    EXPECT_EQ(macd.legendEntry(dif), entry(199));

    // Volumes 1000 + bar.
    SubPane volume(dailyBars(200), SubType::VOL);
    EXPECT_TRUE(volume.legendEntry(QStringLiteral("VOL")).endsWith(QStringLiteral("1199")));
    volume.layer->setCrossX(volume.pane.x->pixelOf(170));
    EXPECT_TRUE(volume.legendEntry(QStringLiteral("VOL")).endsWith(QStringLiteral("1170")));
}

// A figure cut at the strip's end reads as another: after the title, an entry
// the strip cannot show whole is left out, with the entries after it.
TEST(SubIndicatorLayer, ALegendEntryTheStripCannotShowWholeIsLeftOut)
{
    const QFontMetricsF metrics(zrChartFont(12));
    // The counts include the title: MACD shows it with three entries at 744 px, but with a single
    // one at 330 px.
    const struct
    {
        SubType type;
        int width;
        int entries; // title included
    } cases[] = {
        {SubType::MACD, 744, 4}, {SubType::MACD, 330, 2}, {SubType::VOL, 744, 5},
        {SubType::VOL, 330, 2},  {SubType::KDJ, 300, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " at " << c.width);
        SubPane p(dailyBars(200), c.type, c.width);
        const QRectF plot = p.subY->rect();
        QStringList shown;
        for (const zrtest::RecordedText &t : p.texts()) {
            if (t.box.bottom() > plot.top())
                continue;
            shown << t.text;
            // Measured from the text's left edge with the 12 px chart font, since the recorded box
            // alone need not tell how far the glyphs reach.
            EXPECT_LE(t.box.left() + metrics.horizontalAdvance(t.text.trimmed()), plot.right())
                << t.text.toStdString();
        }
        // The exact count catches an entry dropped too early as well as one too many.
        EXPECT_EQ(shown.size(), c.entries) << shown.join(QLatin1Char('|')).toStdString();
    }
}
