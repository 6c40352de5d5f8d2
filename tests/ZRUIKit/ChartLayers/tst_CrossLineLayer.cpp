/*
 * Checks how numbers are shortened with unit words and how the cross line layer reports and draws
 * the bar under the pointer. Most layer tests build a pane whose candles and cross layer hold the
 * same bars, move or hide the cross, then read back the data row, the bar index or the change
 * signal. The last one renders the pane and finds the tags by their colour. Expected labels come
 * from the numbered test texts, so a label is compared by its id.
 */
#include "../Chart/ZRChartTestPane.h"
#include "ZRChartLayerTestSupport.h"

#include "ZRUIKit/Chart/ZRCompactNumber.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace zrcharttest;

namespace {

// High and low lie one beyond the body, so open 11 and close 10.5 give 12 and 9.5. Every bar
// carries the same date, which leaves its place in the list as the only thing telling equal bars
// apart.
ZRQuoteBar crossBar(double open, double close, double volume = 0)
{
    ZRQuoteBar b;
    b.time = 20240102;
    b.open = open;
    b.close = close;
    b.high = std::max(open, close) + 1;
    b.low = std::min(open, close) - 1;
    b.volume = volume;
    return b;
}

// A main pane with candles and a cross line layer over them.
struct CrossPane
{
    explicit CrossPane(const QList<ZRQuoteBar> &bars, const QSize &size = QSize(744, 300))
        : pane(size)
        , cross(new ZRCrossLineLayer(pane.view.get()))
    {
        // The layer is registered with both the view and the controller and has its rectangle
        // before any bars arrive. Pane and layer must be given the same list, or an index found on
        // the axis would name a different bar in the row.
        pane.view->addLayer(cross);
        pane.controller->addLayer(cross);
        cross->setLayerRect(pane.view->layerRect());
        pane.setBars(bars);
        cross->setBars(bars);
    }
    // Declared before the layer pointer because members are built in this order and the layer's
    // constructor needs the pane's view.
    ZRChartTestPane pane;
    ZRCrossLineLayer *cross;
};

QStringList values(const ZRChartDataRow &row)
{
    QStringList out;
    for (const ZRChartDataSeg &seg : row)
        out.append(seg.value);
    return out;
}

} // namespace

TEST(CompactNumber, UnitsFollowTheLanguage)
{
    struct Case
    {
        EnZRLanguage language;
        double value;
        QString text;
    };
    // The unit is chosen before rounding: 9999.6 is under ten thousand, so it stays unitless and
    // reads 10000. Halves round away from zero, so -0.5 gives -1. The same text id stands for
    // different sizes: 30199 divides by 1e4 in Chinese and by 1e6 in English.
    const Case cases[] = {
        {kZRLangZhCn, 123456789, QStringLiteral("1.23") + textOf(30198)},
        {kZRLangZhCn, 12345, QStringLiteral("1.2") + textOf(30199)},
        {kZRLangZhCn, 9999.6, QStringLiteral("10000")},
        {kZRLangZhCn, -20000, QStringLiteral("-2.0") + textOf(30199)},
        {kZRLangZhCn, -0.5, QStringLiteral("-1")},
        {kZRLangEn, 2500000, QStringLiteral("2.5") + textOf(30199)},
        {kZRLangEn, 999, QStringLiteral("999")},
        {kZRLangEn, 4.2e9, QStringLiteral("4.20") + textOf(30198)},
        {kZRLangZhCn, std::numeric_limits<double>::quiet_NaN(), QStringLiteral("--")},
        {kZRLangZhCn, std::numeric_limits<double>::infinity(), QStringLiteral("--")},
    };
    for (const Case &c : cases) {
        ScopedLanguage language(c.language);
        EXPECT_EQ(zrCompactNumber(c.value), c.text) << c.value;
    }
}

TEST(CompactNumber, GivenUnitAndUnitless)
{
    ScopedLanguage chinese(kZRLangZhCn);
    EXPECT_EQ(zrCompactUnitIndex(123456789), 0);
    EXPECT_EQ(zrCompactUnitIndex(9999), -1);
    // A given unit is kept however small the value: 5000 / 1e8 is 0.00005, shown as 0.00. In the
    // next check a negative decimal count acts as zero, so 4000 / 1e4 = 0.4 shows as 0.
    EXPECT_EQ(zrCompactNumberIn(5000, 0, 2), QStringLiteral("0.00") + textOf(30198));
    EXPECT_EQ(zrCompactNumberIn(4000, 1, -3), QStringLiteral("0") + textOf(30199));
    // Chinese has no third unit: the rounded integer.
    EXPECT_EQ(zrCompactNumberIn(2500.5, 2, 1), QStringLiteral("2501"));
    // Without a unit, values beyond 64 bits or not numbers read "--".
    EXPECT_EQ(zrCompactNumberIn(1e300, -1, 0), QStringLiteral("--"));
    EXPECT_EQ(zrCompactNumberIn(std::numeric_limits<double>::quiet_NaN(), -1, 0), QStringLiteral("--"));
    // Nested over the Chinese guard; the two unwind in reverse order, so the language from before
    // the test comes back last.
    ScopedLanguage english(kZRLangEn);
    EXPECT_EQ(zrCompactUnitIndex(1500), 2);
    EXPECT_EQ(zrCompactNumberIn(2500, 2, 1), QStringLiteral("2.5") + textOf(30200));
}

TEST(CrossLineLayer, KLineRowEntriesAndTurnoverRate)
{
    // The second bar opens at 11, exactly the first one's close, so the open's colour below also
    // shows that an unchanged price takes the rising colour.
    QList<ZRQuoteBar> bars{crossBar(10, 11, 1e6), crossBar(11, 10.5, 1e6)};
    bars[1].turnover = 123456789;
    CrossPane p(bars);
    const ZRChartDataRow row = p.cross->dataRow();
    ASSERT_EQ(row.size(), 8);
    const unsigned int ids[] = {30019, 30021, 30022, 30020, 30006, 30005, 30007, 30008};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row[i].label, textOf(ids[i]));
    // The change is 10.5 - 11 = -0.5, and -0.5 / 11 gives -4.55%. The volume, 1e6 / 1e4, reads
    // 100.0, so the current language must be one that counts in ten thousands.
    EXPECT_EQ(values(row), QStringList({"11.000", "12.000", "9.500", "10.500", "-0.500", "-4.55%",
                                        "100.0" + textOf(30199), "1.23" + textOf(30198)}));
    // Open above the previous close rises, the close below it falls.
    EXPECT_EQ(row[0].colorToken, upToken());
    EXPECT_EQ(row[3].colorToken, downToken());
    EXPECT_EQ(row[4].colorToken, downToken());
    EXPECT_EQ(row[6].colorToken, QStringLiteral("ct-text-h1"));

    // The ninth entry appears once a share count is known: 1e6 traded of 2e8 shares is 0.50%.
    p.cross->setShareCount(2e8);
    const ZRChartDataRow withRate = p.cross->dataRow();
    ASSERT_EQ(withRate.size(), 9);
    EXPECT_EQ(withRate[8].label, textOf(30009));
    EXPECT_EQ(withRate[8].value, QStringLiteral("0.50%"));
}

TEST(CrossLineLayer, FirstBarIsMeasuredFromItsOwnOpen)
{
    // With no previous close the open of 10 is the base: 9 - 10 = -1, or -10%. The open measured
    // against itself is unchanged and takes the rising colour.
    CrossPane p({crossBar(10, 9)});
    const ZRChartDataRow row = p.cross->dataRow();
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row[4].value, QStringLiteral("-1.000"));
    EXPECT_EQ(row[5].value, QStringLiteral("-10.00%"));
    EXPECT_EQ(row[0].colorToken, upToken());
    EXPECT_EQ(row[3].colorToken, downToken());
}

TEST(CrossLineLayer, PriceDecimalsFollowTheMarket)
{
    struct Case
    {
        ZRMarketPrefix market;
        double price;
        QString text;
    };
    const Case cases[] = {
        {kZRMarketUs, 0.5, QStringLiteral("0.5000")},
        {kZRMarketUs, 1.5, QStringLiteral("1.500")},
        {kZRMarketHk, 0.5, QStringLiteral("0.500")},
    };
    for (const Case &c : cases) {
        CrossPane p({crossBar(c.price, c.price)});
        p.cross->setPriceMarket(c.market);
        EXPECT_EQ(p.cross->dataRow()[0].value, c.text) << int(c.market) << " " << c.price;
    }
}

TEST(CrossLineLayer, IndexFollowsThePointerWithinThePlot)
{
    const QList<ZRQuoteBar> bars = dailyBars(500);
    CrossPane p(bars);
    // The first whole index above the axis minimum, so ten bars further on is clear of the plot's
    // left edge.
    const int first = int(std::floor(p.pane.x->min())) + 1;
    // Hidden: the newest bar.
    EXPECT_EQ(p.cross->crossIndex(), 499);
    p.cross->showCrossAt(QPointF(p.pane.x->pixelOf(first + 10), 100));
    EXPECT_EQ(p.cross->crossIndex(), first + 10);
    // Left of the plot: the bar at the plot's left edge.
    p.cross->showCrossAt(QPointF(3, 100));
    EXPECT_EQ(p.cross->crossIndex(), int(std::round(p.pane.x->valueAt(p.pane.y->rect().left()))));
    // Right of everything: the newest bar.
    p.cross->showVerticalAt(5000);
    EXPECT_EQ(p.cross->crossIndex(), 499);
    // Moving only the vertical keeps the height set by the previous call.
    EXPECT_EQ(p.cross->crossPos().y(), 100);
    // Outside input may stretch the pointer to anything.
    p.cross->showCrossAt(QPointF(std::numeric_limits<double>::quiet_NaN(), 1e300));
    // No particular bar is promised for a pointer that is not a number, only a valid lower bound
    // and a render that completes.
    EXPECT_GE(p.cross->crossIndex(), 0);
    p.pane.render();
}

TEST(CrossLineLayer, RowIsAnnouncedOnlyWhenItChanges)
{
    const QList<ZRQuoteBar> bars = dailyBars(50);
    CrossPane p(bars);
    // Attached after the pane is filled, so announcements made during setup are not counted.
    QSignalSpy spy(p.cross, &ZRCrossLineLayer::dataRowChanged);
    p.cross->setBars(bars);
    EXPECT_EQ(spy.count(), 0);
    // Showing and hiding over the newest bar leaves the row as it is.
    p.cross->showCrossAt(QPointF(p.pane.x->pixelOf(49), 100));
    p.cross->hideCross();
    EXPECT_EQ(spy.count(), 0);
    p.cross->showCrossAt(QPointF(p.pane.x->pixelOf(48), 100));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ZRChartDataRow>(), p.cross->dataRow());
    p.cross->hideCross();
    EXPECT_EQ(spy.count(), 2);
    // The first empty list clears the row and is announced; the second finds it already empty and
    // stays silent.
    p.cross->setBars({});
    p.cross->setBars({});
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy.at(2).at(0).value<ZRChartDataRow>().isEmpty());
    EXPECT_TRUE(p.cross->dataRow().isEmpty());
}

TEST(CrossLineLayer, TagsStayInsideThePlotAndThePane)
{
    const QColor tag = tokenColour(QStringLiteral("ct-block-reverse"));
    {
        CrossPane p(dailyBars(100));
        const QRectF plot = p.pane.y->rect();
        // One pixel above the plot's bottom, where a tag reaching below the pointer would leave
        // the plot unless it were moved up.
        p.cross->showCrossAt(QPointF(p.pane.x->pixelOf(60), plot.bottom() - 1));
        const QImage image = p.pane.render();
        const QRect left = colourBounds(image, tag, QRect(0, 0, int(plot.left()), image.height()));
        // The area is wider than what remains of the image; colourBounds clips it to the image.
        const QRect right = colourBounds(image, tag, QRect(int(plot.right()) + 1, 0, image.width(), image.height()));
        ASSERT_FALSE(left.isNull());
        ASSERT_FALSE(right.isNull());
        EXPECT_LE(left.bottom(), plot.bottom());
        EXPECT_GE(left.top(), plot.top());
        // QRect::right() is the last column inside, so the left tag ends directly against the
        // plot, while the right tag leaves a column free before it starts.
        EXPECT_EQ(left.right(), int(plot.left()) - 1);
        EXPECT_EQ(right.left(), int(plot.right()) + 2);
        EXPECT_EQ(left.top(), right.top());
        // The vertical only: no tags.
        p.cross->showVerticalAt(p.pane.x->pixelOf(50));
        EXPECT_TRUE(colourBounds(p.pane.render(), tag).isNull());
    }
    {
        // Prices too wide for the margin: the left tag starts at 0.
        QList<ZRQuoteBar> bars;
        // Opens run from 1e9 to 1.19e9, so each price has ten digits before the decimal point.
        for (int i = 0; i < 20; ++i)
            bars.append(crossBar(1e9 + i * 1e7, 1e9 + i * 1e7 + 5e6));
        CrossPane p(bars);
        // Pointing at the plot's very top also tests the upper limit: the tag has to move down to
        // stay inside.
        p.cross->showCrossAt(QPointF(p.pane.x->pixelOf(10), p.pane.y->rect().top()));
        const QImage image = p.pane.render();
        const QRect left = colourBounds(image, tag, QRect(0, 0, 72, image.height()));
        ASSERT_FALSE(left.isNull());
        EXPECT_EQ(left.left(), 0);
        EXPECT_GE(left.top(), int(p.pane.y->rect().top()));
    }
}
