#include "ZRChartTestTheme.h"

#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

// 50 px: 19 on, 19 off, 12 on. Rendered at twice the size and cut at 38 px
// (76 device pixels), a line repeats 38 on, 38 off; uncut it would not.
const QByteArray kDashSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="1" viewBox="0 0 50 1">)"
                            R"(<path d="M0 0h19v1H0zM38 0h12v1H38z" fill="#000000"/></svg>)";
// 69 px: 10 on, 59 off, kept whole.
const QByteArray kPriceSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="69" height="1" viewBox="0 0 69 1">)"
                             R"(<path d="M0 0h10v1H0z" fill="#000000"/></svg>)";

QImage canvas(const QSize &logical, qreal ratio)
{
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The device pixels [from, to) of a row or column that are (un)painted in the colour.
QList<int> runStarts(const QImage &image, bool vertical, int at, const QColor &color)
{
    QList<int> starts;
    bool previous = false;
    const int length = vertical ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
        const QRgb p = vertical ? image.pixel(at, i) : image.pixel(i, at);
        const bool on = zrtest::near(p, color, 6);
        if (on != previous)
            starts << i;
        previous = on;
    }
    return starts;
}

} // namespace

TEST(ChartLinePattern, TilesTheCutPatternAtTheDeviceScale)
{
    ZRChartTestTheme theme;
    theme.writePattern(QStringLiteral("Line.svg"), kDashSvg);

    QImage image = canvas(QSize(120, 20), 2);
    {
        QPainter painter(&image);
        zrDrawDashLine(&painter, QPointF(0, 5), QPointF(100, 5));
    }
    // Rows 9 and 10 (device) hold the 1 px line centred on y 5.
    EXPECT_EQ(runStarts(image, false, 9, kDash), QList<int>({0, 38, 76, 114, 152, 190}));
    EXPECT_EQ(runStarts(image, false, 10, kDash), QList<int>({0, 38, 76, 114, 152, 190}));
    EXPECT_TRUE(runStarts(image, false, 8, kDash).isEmpty());
    EXPECT_TRUE(runStarts(image, false, 11, kDash).isEmpty());

    image = canvas(QSize(20, 120), 2);
    {
        QPainter painter(&image);
        zrDrawDashLine(&painter, QPointF(5, 100), QPointF(5, 0)); // from the bottom: drawn from the top
    }
    EXPECT_EQ(runStarts(image, true, 9, kDash), QList<int>({0, 38, 76, 114, 152, 190}));
    EXPECT_EQ(runStarts(image, true, 10, kDash), QList<int>({0, 38, 76, 114, 152, 190}));
    EXPECT_TRUE(runStarts(image, true, 11, kDash).isEmpty());

    // A theme switch gives "ct-icon-h1" another colour: the next draw renders again.
    theme.load(kDashDark);
    image = canvas(QSize(120, 20), 2);
    {
        QPainter painter(&image);
        zrDrawDashLine(&painter, QPointF(0, 5), QPointF(100, 5));
    }
    EXPECT_EQ(runStarts(image, false, 9, kDashDark), QList<int>({0, 38, 76, 114, 152, 190}));
    theme.load(kDash);
}

TEST(ChartLinePattern, DrawsOnlyStraightLinesOfAtLeastAPixel)
{
    ZRChartTestTheme theme;
    theme.writePattern(QStringLiteral("Line.svg"), kDashSvg);
    theme.writePattern(QStringLiteral("price_line.svg"), kPriceSvg);

    QImage image = canvas(QSize(220, 40), 1);
    {
        QPainter painter(&image);
        zrDrawDashLine(&painter, QPointF(10, 5), QPointF(110, 25)); // along its longer, horizontal extent
        zrDrawDashLine(&painter, QPointF(10, 30), QPointF(10.6, 30.3));
        zrDrawPatternLine(&painter, QPointF(0, 35), QPointF(200, 35), kZRPriceLinePattern,
                          QStringLiteral("ct-chart-primary"));
        zrDrawPatternLine(&painter, QPointF(0, 38), QPointF(200, 38), kZRPriceLinePattern,
                          QStringLiteral("ct-no-such-token"));
        zrDrawPatternLine(nullptr, QPointF(0, 0), QPointF(5, 0), kZRPriceLinePattern, QStringLiteral("ct-icon-h1"));
    }
    EXPECT_EQ(runStarts(image, false, 5, kDash), QList<int>({10, 29, 48, 67, 86, 105}));
    for (int y = 6; y < 35; ++y)
        EXPECT_TRUE(runStarts(image, false, y, kDash).isEmpty()) << y;
    EXPECT_EQ(runStarts(image, false, 35, kOrange), QList<int>({0, 10, 69, 79, 138, 148})) << "the whole 69 px kept";
    EXPECT_EQ(zrtest::countNear(image, Qt::transparent, QRect(0, 38, 220, 1)), 220) << "no SVG colour, no line";
}
