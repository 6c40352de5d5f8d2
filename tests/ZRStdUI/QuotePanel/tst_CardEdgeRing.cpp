#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include "../Theme/ZRShippedSkinFixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The card's edge ring drawn piece by piece against the whole ring drawn at
// once and cut, in the shipped skins (their accent stroke included).
class CardEdgeRing : public zrtest::ShippedSkin
{
};

QColor accentColor()
{
    return zrColorOf(QStringLiteral("ct-line-card-edge-left"));
}

QImage wholeRing(const QSize &size, qreal dpr, const QColor &edge)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    zrPaintEdgeRing(&painter, QRectF(QPointF(0, 0), size), ZRCardFrame::kCornerRadius, edge, accentColor(), 0,
                    QSizeF());
    return image;
}

// The largest difference of one channel between the two at the same pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    }
    return largest;
}

bool anyPainted(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

QRect devicePixels(const QRect &rect, qreal dpr)
{
    return QRect(qRound(rect.x() * dpr), qRound(rect.y() * dpr), qRound(rect.width() * dpr),
                 qRound(rect.height() * dpr));
}

// The card keeps its ring as the strips along its edges, each painted by
// itself: they are the pixels of the whole ring painted at once and cut.
TEST_P(CardEdgeRing, StripsAreThePixelsOfTheWholeRing)
{
    const QColor edge = zrColorOf(QStringLiteral("ct-line-card-edge"));
    ASSERT_TRUE(edge.isValid());
    ASSERT_GT(accentColor().alpha(), 0) << "the accent is drawn too";
    struct Case
    {
        QSize size;
        qreal dpr;
    };
    // Fractional ratios round the strips' edges; at 333 wide and 1.25 the
    // right strip reaches a pixel past the rounded painting.
    const Case cases[] = {{{200, 120}, 1}, {{1583, 887}, 1}, {{13, 9}, 1},      {{640, 361}, 2},
                          {{201, 121}, 1.5}, {{333, 97}, 1.25}, {{30, 400}, 3}, {{12, 12}, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(c.size.width()).arg(c.size.height()).arg(c.dpr).toStdString());
        const QImage whole = wholeRing(c.size, c.dpr, edge);
        const int w = c.size.width();
        const int h = c.size.height();
        const int e = qMin(ZRCardFrame::kCornerRadius + 2, qMin(w, h) / 2);
        const QRect edges[] = {QRect(0, 0, w, e), QRect(0, h - e, w, e), QRect(0, e, e, h - 2 * e),
                                QRect(w - e, e, e, h - 2 * e)};
        QList<QRect> pieces;
        for (const QRect &strip : edges)
            pieces.append(devicePixels(strip, c.dpr));
        const QList<QImage> parts =
            zrPaintEdgeRingPieces(c.size, ZRCardFrame::kCornerRadius, edge, accentColor(), pieces, c.dpr);
        ASSERT_EQ(parts.size(), pieces.size());
        int strips = 0;
        int stroked = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QRect piece = pieces.at(i);
            const QImage &part = parts.at(i);
            SCOPED_TRACE(QStringLiteral("piece %1,%2 %3x%4").arg(piece.x()).arg(piece.y()).arg(piece.width()).arg(piece.height()).toStdString());
            if (piece.isEmpty()) {
                EXPECT_TRUE(part.isNull());
                continue;
            }
            ++strips;
            ASSERT_EQ(part.size(), piece.size());
            EXPECT_EQ(part.devicePixelRatio(), c.dpr);
            EXPECT_EQ(largestDifference(part, whole.copy(piece)), 0);
            stroked += anyPainted(part);
        }
        EXPECT_EQ(stroked, strips) << "every strip holds some of the ring";
    }
}

// Asked from a pool thread, the pieces are painted by that thread, band
// after band: the same pixels.
TEST_P(CardEdgeRing, PiecesFromAPoolThread)
{
    const QColor edge = zrColorOf(QStringLiteral("ct-line-card-edge"));
    const QColor accent = accentColor();
    const QSize size(300, 400);
    const QList<QRect> pieces = {QRect(0, 0, 300, 6), QRect(0, 6, 6, 388), QRect(), QRect(294, 6, 6, 388)};
    const QList<QImage> here = zrPaintEdgeRingPieces(size, ZRCardFrame::kCornerRadius, edge, accent, pieces, 1);
    ASSERT_EQ(here.size(), pieces.size());
    EXPECT_TRUE(here.at(2).isNull());

    QThreadPool *pool = QThreadPool::globalInstance();
    QList<QImage> there;
    pool->start([&] { there = zrPaintEdgeRingPieces(size, ZRCardFrame::kCornerRadius, edge, accent, pieces, 1); });
    ASSERT_TRUE(pool->waitForDone(10000));
    EXPECT_EQ(there, here);
}

// The card's ring as it shows: its strips hold all of the ring.
TEST_P(CardEdgeRing, CardShowsTheWholeRing)
{
    const QColor edge = zrColorOf(QStringLiteral("ct-line-card-edge"));
    ZRCardFrame card(nullptr, QStringLiteral("test.ring"), QStringLiteral("Ring"), 0);
    auto *ring = card.findChild<QWidget *>(QStringLiteral("zrCardEdgeRing"));
    ASSERT_NE(ring, nullptr);
    card.resize(150, 90);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // A size the layouts pass through, then the settled one.
    for (const QSize size : {QSize(150, 90), QSize(420, 260)}) {
        card.resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        ring->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        const QImage expected = wholeRing(size, 1, edge);
        EXPECT_EQ(largestDifference(shown, expected), 0) << size.width() << "x" << size.height();
    }
}

// The ring of a card's widget as it shows.
QImage ringShown(QWidget *ring, const QSize &size)
{
    QImage shown(size, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    ring->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    return shown;
}

// A shown card paints its ring ahead, for the size it has then: the pixels
// of the ring its paint would paint; resized before its first paint, it
// shows the ring of its new size. Painted on another thread, a pixel of the
// antialiased edge can come out a level apart (seen with two threads in the
// pool); a ring of another size or colour is many levels off.
TEST_P(CardEdgeRing, ShownCardShowsTheRingItsPaintWouldPaint)
{
    for (const QSize painted : {QSize(300, 500), QSize(301, 499), QSize(150, 90)}) {
        SCOPED_TRACE(painted.width());
        // Never shown: painted by its paint.
        ZRCardFrame hidden(nullptr, QStringLiteral("test.ring"), QStringLiteral("Ring"), 0);
        hidden.resize(painted);
        const QImage expected = ringShown(hidden.findChild<QWidget *>(QStringLiteral("zrCardEdgeRing")), painted);

        ZRCardFrame card(nullptr, QStringLiteral("test.ring"), QStringLiteral("Ring"), 0);
        auto *ring = card.findChild<QWidget *>(QStringLiteral("zrCardEdgeRing"));
        ASSERT_NE(ring, nullptr);
        card.resize(300, 500);
        card.show();
        card.resize(painted);
        EXPECT_LE(largestDifference(ringShown(ring, painted), expected), 1);
        EXPECT_TRUE(anyPainted(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(BothSkins, CardEdgeRing, ::testing::Values(kZRThemeWhite, kZRThemeBlack),
                         [](const auto &info) { return std::string(zrThemeName(info.param)); });

} // namespace
