/*
 * Checks an axis's two-way mapping between values and pixels and the signal it sends when its
 * state changes. The mapping test runs a table: an axis of the row's kind takes a rectangle, a bar
 * width if horizontal, then a range, and is asked in both directions. The announcement test keeps
 * a single axis and one signal spy throughout, so its counts build on each other until the spy is
 * cleared.
 */
#include "ZRUIKit/Chart/ZRAxis.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kAxisNaN = std::numeric_limits<double>::quiet_NaN();

struct MappingCase
{
    const char *name;
    int kind;
    QPair<double, double> range;
    QRectF rect;
    double pad;
    double value;
    double pixel;      // pixelOf(value)
    double backPixel;  // valueAt(backPixel) gives backValue
    double backValue;
};

} // namespace

TEST(ChartAxis, MapsValuesAndPixelsInBothDirections)
{
    const QRectF plot(72, 0, 500, 110);
    const MappingCase cases[] = {
        {"a new horizontal axis puts bar 0 at the left edge", 0, {0, 1}, QRectF(72, 0, 600, 300), 0, 0, 72, 72, 0},
        {"horizontal bar 3 at 8 px", 0, {2, 80}, QRectF(72, 0, 600, 300), 0, 3, 80, 88, 4},
        {"horizontal min >= max: every value at the left edge", 0, {5, 5}, QRectF(72, 0, 600, 300), 0, 40, 72, 400, 5},
        {"vertical (0, 0): every value at the bottom", 1, {0, 0}, plot, 0.05, 1234, 110, 3, 0},
        {"vertical (10, 20): the top of the data", 1, {10, 20}, plot, 0.05, 20, 5, 5, 20},
        {"vertical (10, 20): the bottom of the data", 1, {10, 20}, plot, 0.05, 10, 105, 105, 10},
        {"vertical rect of height 0: one pixel per unit", 1, {10, 20}, QRectF(72, 50, 500, 0), 0.05, 15, 50 - 5.5, 50 - 5.5, 15},
        {"vertical (5, 5) falls back to span 0", 1, {5, 5}, plot, 0.05, 7, 110, 30, 5},
        {"vertical NaN range shows nothing", 1, {kAxisNaN, 20}, plot, 0.05, 7, 110, 30, kAxisNaN},
    };
    for (const MappingCase &c : cases) {
        SCOPED_TRACE(c.name);
        ZRAxis axis(c.kind);
        axis.setRect(c.rect, c.pad);
        if (c.kind == 0)
            axis.setBarWidth(8);
        axis.setRange(c.range);
        EXPECT_DOUBLE_EQ(axis.pixelOf(c.value), c.pixel);
        // NaN equals nothing, itself included, so this row needs its own check.
        if (std::isnan(c.backValue))
            EXPECT_TRUE(std::isnan(axis.valueAt(c.backPixel)));
        else
            EXPECT_DOUBLE_EQ(axis.valueAt(c.backPixel), c.backValue);
    }
}

TEST(ChartAxis, AnnouncesOnlyRealChanges)
{
    ZRAxis axis(1);
    QSignalSpy changed(&axis, &ZRAxis::rangeChanged);

    axis.setRange({0, 1}); // the current values
    EXPECT_EQ(changed.count(), 0);
    axis.setRange({0, 2}); // only max
    EXPECT_EQ(changed.count(), 1);
    axis.setRange({5, 5}); // stored though empty
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(axis.min(), 5);
    EXPECT_EQ(axis.max(), 5);
    axis.setRange({kAxisNaN, 5}); // a NaN never equals
    axis.setRange({kAxisNaN, 5});
    EXPECT_EQ(changed.count(), 4);

    axis.setRect(QRectF(0, 0, 10, 10), -0.3);
    EXPECT_EQ(axis.padRatio(), 0);
    EXPECT_EQ(axis.rect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(changed.count(), 4) << "a rectangle is never announced";

    changed.clear();
    axis.setBarWidth(8.0); // as new
    EXPECT_EQ(changed.count(), 0);
    axis.setBarWidth(8.0 * (1 + 1e-14)); // equal in the relative sense
    EXPECT_EQ(changed.count(), 0);
    // rangeChanged also reports a new bar width; 0.01 is raised to the 0.02 floor.
    axis.setBarWidth(0.01);
    EXPECT_EQ(axis.barWidth(), 0.02);
    EXPECT_EQ(changed.count(), 1);
    axis.setBarWidth(0.01); // compared with the request, not the stored floor
    EXPECT_EQ(changed.count(), 2);
}
