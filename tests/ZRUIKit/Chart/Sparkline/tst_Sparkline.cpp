/*
 * Checks the sparkline on two levels: the geometry worked out from values, reference and size
 * without a widget, and the widget itself through its size hints, paint events and rendered
 * pixels. The geometry cases pin down exact points first and then the inputs that give no line, no
 * fill or an overflow. The widget cases put a series in and look either at how often it repaints
 * or at which colours reach an image. They need a running QApplication, as any QWidget does.
 */
#include "ZRUIKit/Chart/ZRSparkline.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts the paint events of the widget it is installed on, as an event filter that sees them
// before the widget does.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; true would swallow it and the widget would not
        // paint.
        return false;
    }
};

// Pixels whose colour is near the given one, ignoring alpha blending against white.
int pixelsNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance of 40 per channel accepts slightly blended line pixels but not a faint
            // fill. A channel of 32 at alpha 0.3 on white becomes about 188, far outside the
            // range.
            if (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                && std::abs(c.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

QImage renderSpark(ZRSparkline &spark)
{
    QImage image(spark.rect().size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled before the widget draws over it.
    image.fill(Qt::white);
    spark.render(&image);
    return image;
}

} // namespace

TEST(Sparkline, ThreePointsAroundTheReference)
{
    // The three points share the run from x = 9 to 55, so they are (55 - 9) / 2 = 23 apart. The
    // reference lies in the middle at 22, and one unit of value is 16 pixels: 1 lands on 22 + 16 =
    // 38 and 3 on 22 - 16 = 6.
    const auto g = ZRSparkline::geometryFor({1, 2, 3}, 2, QSize(56, 44));
    ASSERT_TRUE(g.hasLine);
    ASSERT_EQ(g.points.size(), 3);
    EXPECT_EQ(g.points.at(0), QPointF(9, 38));
    EXPECT_EQ(g.points.at(1), QPointF(32, 22));
    EXPECT_EQ(g.points.at(2), QPointF(55, 6));
    EXPECT_DOUBLE_EQ(g.baselineY, 22);
    EXPECT_DOUBLE_EQ(g.top, 6);
    EXPECT_DOUBLE_EQ(g.bottom, 38);
    // The last segment ends on the lowest point but starts above it: two quads.
    EXPECT_FALSE(g.fill.isEmpty());
}

TEST(Sparkline, SeriesWithoutALine)
{
    struct Case
    {
        const char *name;
        QList<double> values;
        QSize size;
        bool line;
    };
    // A line needs at least two finite values and some room. Infinities count as missing, so {inf,
    // 1, -inf} is a single value, whereas a NaN between two values still leaves a line.
    const Case cases[] = {
        {"empty", {}, {56, 44}, false},
        {"single", {3}, {56, 44}, false},
        {"all NaN", {kNaN, kNaN, kNaN}, {56, 44}, false},
        {"infinities and one value", {kInf, 1, -kInf}, {56, 44}, false},
        {"ten pixels wide", {1, 2, 3}, {10, 44}, false},
        {"no height", {1, 2, 3}, {56, 0}, false},
        {"NaN between two values", {1, kNaN, 3}, {56, 44}, true},
    };
    for (const Case &c : cases) {
        const auto g = ZRSparkline::geometryFor(c.values, 2, c.size);
        EXPECT_EQ(g.hasLine, c.line) << c.name;
        if (!c.line) {
            EXPECT_TRUE(g.fill.isEmpty()) << c.name;
        }
    }
}

TEST(Sparkline, FlatAtTheReferenceHasNoFill)
{
    const auto g = ZRSparkline::geometryFor({5, 5, 5, 5}, 5, QSize(56, 44));
    ASSERT_TRUE(g.hasLine);
    // No value differs from the reference, so there is no distance to divide by; the scale is 0
    // and the points stay on the middle line.
    EXPECT_DOUBLE_EQ(g.scale, 0);
    for (const QPointF &p : g.points)
        EXPECT_DOUBLE_EQ(p.y(), 22);
    EXPECT_TRUE(g.fill.isEmpty());
}

TEST(Sparkline, SegmentOnTheLowestPointAddsNoQuad)
{
    // 1, 1 lie on the bottom; only the segment to 3 adds a quad.
    const auto g = ZRSparkline::geometryFor({1, 1, 3}, 2, QSize(56, 44));
    ASSERT_TRUE(g.hasLine);
    int quads = 0;
    // Each quad starts its own subpath, so counting the moveTo elements counts the quads.
    for (int i = 0; i < g.fill.elementCount(); ++i)
        quads += g.fill.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(quads, 1);
}

TEST(Sparkline, HugeValuesStayFinite)
{
    // The span from -1e308 to 1e308 is 2e308, more than a double can hold, so a plain max - min
    // would be infinite and spoil the coordinates.
    const auto g = ZRSparkline::geometryFor({1e308, -1e308, 0, kNaN}, 0, QSize(56, 44));
    ASSERT_TRUE(g.hasLine);
    for (const QPointF &p : g.points) {
        EXPECT_TRUE(std::isfinite(p.x()));
        EXPECT_TRUE(std::isfinite(p.y()));
    }
}

TEST(Sparkline, SizesAndHints)
{
    ZRSparkline spark;
    EXPECT_EQ(spark.sizeHint(), QSize(56, 44));
    EXPECT_EQ(spark.minimumSizeHint(), QSize(56, 44));
    spark.setSize(ZRSparkline::kGrid);
    EXPECT_EQ(spark.sizeHint(), QSize(56, 32));
    EXPECT_EQ(spark.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST(Sparkline, FadePerSchemeAndTrend)
{
    struct Case
    {
        ZRSparkline::Trend trend;
        int scheme;
        double alpha;
    };
    // The same trend fades differently by scheme: up has 0.3 with red-up and 0.1 with green-up,
    // and down has the reverse. Flat has 0.3 in both.
    const Case cases[] = {
        {ZRSparkline::kUp, kZRSchemeRedUp, 0.3},     {ZRSparkline::kDown, kZRSchemeRedUp, 0.1},
        {ZRSparkline::kUp, kZRSchemeGreenUp, 0.1},   {ZRSparkline::kDown, kZRSchemeGreenUp, 0.3},
        {ZRSparkline::kUp, kZRSchemeOrangeUp, 0.3},  {ZRSparkline::kDown, kZRSchemeOrangeDown, 0.1},
        {ZRSparkline::kFlat, kZRSchemeGreenUp, 0.3}, {ZRSparkline::kFlat, kZRSchemeRedUp, 0.3},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ZRSparkline::fadeAlpha(c.trend, c.scheme), c.alpha) << c.trend << " " << c.scheme;
}

TEST(Sparkline, RepaintsOnlyOnChange)
{
    ZRSparkline spark;
    spark.resize(56, 44);
    spark.show();
    PaintCounter counter;
    spark.installEventFilter(&counter);
    // Lets the paints caused by showing the widget happen first; the counter is then reset so that
    // they are not counted below.
    QCoreApplication::processEvents();
    counter.paints = 0;

    spark.clear(); // nothing to clear
    spark.setSize(ZRSparkline::kList);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    spark.setSeries({1, 2, 3}, 2, ZRSparkline::kUp);
    // Qt merges pending updates, so one change leads to one paint once the events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    spark.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
    EXPECT_TRUE(spark.values().isEmpty());
    // Clearing drops the values but keeps the trend and the reference of the last series.
    EXPECT_EQ(spark.trend(), ZRSparkline::kUp);
    EXPECT_DOUBLE_EQ(spark.reference(), 2);
}

TEST(Sparkline, PaintsTheLineInTheTrendColour)
{
    ZRSparkline spark;
    spark.resize(56, 44);
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    spark.setSeries({kNaN, kNaN}, 0, ZRSparkline::kUp);
    // With no finite value there is no line, and the count of zero shows that the pixels found
    // below come from the drawn series and not from the background.
    EXPECT_EQ(pixelsNear(renderSpark(spark), up), 0);
    spark.setSeries({1, 2, 3, 2, 4}, 2, ZRSparkline::kUp);
    EXPECT_GT(pixelsNear(renderSpark(spark), up), 3);
}
