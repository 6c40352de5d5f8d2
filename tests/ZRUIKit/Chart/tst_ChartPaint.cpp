#include "ZRUIKit/Chart/ZRChartPaint.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;

// Steep and shallow segments 8 px apart, as the indicator panes draw them,
// with a gap that splits them into two runs and a lone point after it.
QList<QPointF> zigzag()
{
    QList<QPointF> points;
    for (int i = 0; i < 26; ++i) {
        const double x = 4 + 8.0 * i + 0.37 * (i % 3);
        points.append(i == 17 || i == 19 ? QPointF(qQNaN(), qQNaN())
                                         : QPointF(x, 60 + 45 * std::sin(i * 1.7) + 0.29 * i));
    }
    return points;
}

QImage strokedInto(const QPen &pen, const QList<QPointF> &points, const QRect &clip)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x20, 0x24, 0x30));
    QPainter painter(&image);
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    zrchart::strokePolyline(&painter, points, QRectF(clip));
    return image;
}

} // namespace

// A repaint of a few columns draws there what a drawing of the whole line
// draws: thin pens (the stroker's one-pixel path, whose caps move a whole
// segment) and wide ones with round caps, at every offset of the columns.
TEST(ChartPaint, APolylineCutToTheExposedColumnsDrawsThereWhatTheWholeLineDraws)
{
    struct Case
    {
        const char *name;
        QPen pen;
    };
    const Case cases[] = {
        {"width 1, square caps", QPen(QColor(0xe0, 0x40, 0xa0), 1, Qt::SolidLine)},
        {"width 1, round caps", QPen(QColor(0x40, 0xa0, 0xe0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
        {"width 1.2, round caps", QPen(QColor(0xf0, 0xc0, 0x30), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)},
    };
    const QList<QPointF> points = zigzag();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = strokedInto(c.pen, points, QRect(0, 0, kWidth, kHeight));
        for (const int columns : {1, 6}) {
            for (int left = 0; left + columns <= kWidth; ++left) {
                const QRect clip(left, 0, columns, kHeight);
                const QImage cut = strokedInto(c.pen, points, clip);
                int differing = 0;
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = clip.left(); x <= clip.right(); ++x)
                        differing += cut.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
                }
                EXPECT_EQ(differing, 0) << columns << " columns from " << left;
            }
        }
    }
}
