/*
 * Paints single table cells into transparent images and measures the result by colour and bounding
 * box. The paint() helper builds a model of one cell and calls the renderer directly, without a
 * view, so the expected positions follow from a cell 200 pixels wide and usually 24 high. The
 * inkOf helpers then find the pixels of one colour, or all that aren't transparent. The colours
 * come from the table fixture, which SetUp loads before anything is painted. The padding test adds
 * a real view, and the thumbnail test compares whole images.
 */
#include "ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRCellButtonRenderer.h"
#include "ZRStdUI/StdUI/ZRCellIconTextRenderer.h"
#include "ZRStdUI/StdUI/ZRCellLinkRenderer.h"
#include "ZRStdUI/StdUI/ZRCellNumberRenderer.h"
#include "ZRStdUI/StdUI/ZRCellPercentRenderer.h"
#include "ZRStdUI/StdUI/ZRCellPriceRenderer.h"
#include "ZRStdUI/StdUI/ZRCellProgressRenderer.h"
#include "ZRStdUI/StdUI/ZRCellTagRenderer.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRenderers.h"
#include "ZRStdUI/TableDemo/ZRPerfDemoRowGenerator.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <limits>

namespace {

constexpr int kWidth = 200;

class CellRenderers : public zrtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // A fixed pixel size, used both for painting and in advance(), so that measured ink and
        // expected text width can be compared.
        font.setPixelSize(12);
    }

    // Paints one cell holding value into a transparent image.
    QImage paint(const ZRTableCellRenderer &renderer, const QVariant &value, bool selected = false,
                 int height = 24) const
    {
        ZRTableModel model;
        auto adapter = std::make_unique<VectorTableAdapter>();
        // Filled before the move below, which leaves this pointer null.
        adapter->addRow(ZRTableRow{value});
        model.setAdapter(std::move(adapter));
        QImage image(kWidth, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        // The selected flag is what makes the renderers switch to the kCellAnti text colour.
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QPainter painter(&image);
        renderer.paint(&painter, option, model.index(0, 0));
        return image;
    }

    int advance(const QString &text) const { return QFontMetrics(font).horizontalAdvance(text); }

    QFont font;
};

} // namespace

// Right-aligned texts: the ink ends at the cell's right edge and is as wide as the expected text.
TEST_F(CellRenderers, PaintedTextCells)
{
    ZRCellPercentRenderer percent;
    ZRCellNumberRenderer number(3);
    ZRCellPriceRenderer price;
    // NaN compares false with zero both ways, so it is neither a rise nor a fall and must come out
    // flat. Its expected text is built with QString::number to match Qt's spelling.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        const ZRTableCellRenderer *renderer;
        QVariant value;
        bool selected;
        QString text;
        QColor color;
    };
    const Case cases[] = {
        {"percent 0", &percent, 0.0, false, "0.00%", zrtest::kFlat},
        {"percent 1.5", &percent, 1.5, false, "+1.50%", zrtest::kRise},
        {"percent -0.25", &percent, -0.25, false, "-0.25%", zrtest::kFall},
        {"percent selected", &percent, 1.5, true, "+1.50%", zrtest::kCellAnti},
        {"percent text", &percent, QStringLiteral("n/a"), false, "n/a", zrtest::kFlat},
        {"percent NaN is flat", &percent, nan, false, QString::number(nan, 'f', 2) + "%", zrtest::kFlat},
        {"number 12.5", &number, 12.5, false, "12.500", zrtest::kCellText},
        {"number text", &number, QStringLiteral("abc"), false, "abc", zrtest::kCellText},
        {"number selected", &number, 12.5, true, "12.500", zrtest::kCellAnti},
        {"price rise", &price, 3.25, false, "3.25", ZRTrendColor::colorOf(kZRTrendUp)},
        {"price fall", &price, -3.25, false, "-3.25", ZRTrendColor::colorOf(kZRTrendDown)},
    };
    for (const Case &c : cases) {
        const QImage image = paint(*c.renderer, c.value, c.selected);
        const QRect ink = zrtest::inkOf(image, c.color);
        // Looks for the expected colour first; the box taken afterwards ignores colour, so that
        // the faint edge pixels of the glyphs count towards the width.
        ASSERT_FALSE(ink.isNull()) << c.name;
        const QRect all = zrtest::inkOf(image);
        // right() is the last column inside the box, so a perfect fit would be 199. The slack of 2
        // here, and of 3 for the width, leaves room for the space around glyphs.
        EXPECT_GE(all.right(), kWidth - 3) << c.name;
        EXPECT_NEAR(all.width(), advance(c.text), 3) << c.name;
    }
    EXPECT_TRUE(zrtest::inkOf(paint(price, QVariant())).isNull()) << "an empty price draws nothing";
    // If both trends had the same colour, the two price cases would prove nothing about direction.
    EXPECT_NE(ZRTrendColor::colorOf(kZRTrendUp), ZRTrendColor::colorOf(kZRTrendDown));
}

TEST_F(CellRenderers, PaintedShapes)
{
    ZRCellProgressRenderer progress;
    struct Bar
    {
        QVariant value;
        int fill; // pixels of the 200-pixel track
        bool track;
    };
    // A fraction and a percentage give the same bar: 0.4 and 40 both fill 80 of 200 pixels. 400 is
    // held at the full 200 and -5 at 0, with the track still drawn; text that isn't a number draws
    // neither.
    const Bar bars[] = {{0.4, 80, true}, {40, 80, true}, {400, 200, true},
                        {-5, 0, true},   {0.0, 0, true}, {QStringLiteral("abc"), 0, false}};
    for (const Bar &b : bars) {
        const QImage image = paint(progress, b.value);
        // Row 11 of 24, which runs through the bar.
        const int y = image.height() / 2 - 1;
        int filled = 0;
        int tracked = 0;
        for (int x = 0; x < kWidth; ++x) {
            filled += zrtest::near(image.pixel(x, y), zrtest::kAccent, 24) ? 1 : 0;
            tracked += zrtest::near(image.pixel(x, y), zrtest::kTrack, 24) ? 1 : 0;
        }
        EXPECT_NEAR(filled, b.fill, 3) << b.value.toString().toStdString();
        // A full bar hides its track, so either colour counts as a sign that the bar was drawn.
        EXPECT_EQ(tracked > 0 || filled > 0, b.track) << b.value.toString().toStdString();
        const QRect ink = zrtest::inkOf(image);
        if (b.track) {
            EXPECT_EQ(ink.height(), 6) << "the bar is 6 pixels high";
        }
    }

    ZRCellTagRenderer tag;
    const QImage pill = paint(tag, QStringLiteral("HK"), false, 20);
    const QRect pillInk = zrtest::inkOf(pill);
    EXPECT_EQ(pillInk.height(), 12) << "20 - 8";
    // The middle row of a 20-pixel cell is 9 in whole numbers, so a 12-pixel pill starts at 3 and
    // leaves 5 rows below it.
    EXPECT_EQ(pillInk.top(), 9 - 6);
    // The pill is as wide as its text plus 16.
    EXPECT_NEAR(pillInk.width(), advance("HK") + 16, 1);
    EXPECT_TRUE(zrtest::near(pill.pixel(pillInk.left() + 6, pillInk.center().y()), zrtest::kAccent, 24));
    EXPECT_FALSE(zrtest::near(pill.pixel(pillInk.left(), pillInk.top()), zrtest::kAccent, 24))
        << "the corners are rounded with radius 6";
    EXPECT_TRUE(zrtest::inkOf(paint(tag, QString())).isNull());

    ZRCellButtonRenderer button;
    const QImage shape = paint(button, QVariant());
    const QRect shapeInk = zrtest::inkOf(shape);
    EXPECT_EQ(shapeInk, QRect(0, 6, kWidth, 24 - 12)) << "inset 6 at top and bottom";
    // kCellAnti is the button's text colour, so its absence means that only the shape was painted.
    EXPECT_TRUE(zrtest::inkOf(shape, zrtest::kCellAnti).isNull()) << "no text for an empty value";
    EXPECT_FALSE(zrtest::inkOf(paint(button, QStringLiteral("Go")), zrtest::kCellAnti).isNull());
}

TEST_F(CellRenderers, IconTextLinkAndPlainText)
{
    ZRCellIconTextRenderer iconText;
    const int plainLeft = zrtest::inkOf(paint(iconText, QStringLiteral("Hello")), zrtest::kCellText).left();
    QPixmap square(16, 16);
    square.fill(zrtest::kButton);
    iconText.setIcon(QIcon(square));
    const QImage withIcon = paint(iconText, QStringLiteral("Hello"));
    // The text moves right by the 16-pixel icon and a gap of 4.
    EXPECT_EQ(zrtest::inkOf(withIcon, zrtest::kCellText).left() - plainLeft, 20);
    // The top is 3, not (24 - 16) / 2 = 4: the middle row of the cell rounds down to 11, and 11 -
    // 8 is 3.
    EXPECT_EQ(zrtest::inkOf(withIcon, zrtest::kButton), QRect(0, 3, 16, 16));

    ZRCellLinkRenderer link;
    EXPECT_FALSE(zrtest::inkOf(paint(link, QStringLiteral("open")), zrtest::kLink).isNull());
    EXPECT_FALSE(zrtest::inkOf(paint(link, QStringLiteral("open"), true), zrtest::kCellAnti).isNull());
    ZRCellTextRenderer text;
    EXPECT_LE(zrtest::inkOf(paint(text, QStringLiteral("left")), zrtest::kCellText).left(), 2);
    EXPECT_TRUE(zrtest::inkOf(paint(text, QString())).isNull());
}

// A renderer pads its cells by its table's column padding, and paints unpadded once the table is gone.
TEST_F(CellRenderers, PaddingFollowsTheTable)
{
    ZRCellTextRenderer renderer;
    // On the heap so that the test can delete it while the renderer, which is on the stack, lives
    // on.
    auto *view = new ZRTableView;
    ZRTableColumn column;
    column.delegate = &renderer;
    column.cellPadding = QMargins(30, 0, 0, 0);
    view->setColumns({column});
    EXPECT_EQ(renderer.tableView(), view);
    EXPECT_EQ(view->cellPadding(0), QMargins(30, 0, 0, 0));
    // Only column 0 was set, so column 1 shows the default padding.
    EXPECT_EQ(view->cellPadding(1), QMargins(8, 0, 8, 0));
    const int padded = zrtest::inkOf(paint(renderer, QStringLiteral("Text")), zrtest::kCellText).left();
    delete view;
    // The renderer must forget the deleted view, because the next paint would otherwise ask it for
    // padding.
    EXPECT_EQ(renderer.tableView(), nullptr);
    const int unpadded = zrtest::inkOf(paint(renderer, QStringLiteral("Text")), zrtest::kCellText).left();
    EXPECT_EQ(padded - unpadded, 30);
}

// The demo's thumbnail column: the picture smooth-scaled to the cell height
// minus 8, 8 pixels from the left and centred; one renderer serves pictures of
// both kinds at several row heights alike.
TEST_F(CellRenderers, ThumbnailsScaledToEachRowHeight)
{
    // Shared by all cases below. The order changes height and picture and then returns to the
    // first pair, so a scaled picture kept from an earlier paint and wrongly reused would show up.
    ZRPerfDemoThumbnailRenderer renderer;
    const QImage picture = ZRPerfDemoRowGenerator::thumbnails().at(3);
    const QPixmap pixmap = QPixmap::fromImage(ZRPerfDemoRowGenerator::thumbnails().at(5));
    struct Case
    {
        const char *name;
        QVariant value;
        QImage source;
        int height;
    };
    const Case cases[] = {
        {"image 48", picture, picture, 48},         {"image 30", picture, picture, 30},
        {"pixmap 48", pixmap, pixmap.toImage(), 48}, {"image 48 again", picture, picture, 48},
        {"pixmap 30", pixmap, pixmap.toImage(), 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A 48-pixel row gives a picture 40 high, drawn from y = 4; a 30-pixel row gives 22, also
        // from y = 4.
        const QImage scaled = c.source.scaledToHeight(c.height - 8, Qt::SmoothTransformation);
        QImage expected(kWidth, c.height, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.drawImage(QPoint(8, (c.height - scaled.height()) / 2), scaled);
        // Ends the painter so that the image is finished before it is compared.
        painter.end();
        // Compares every pixel, so the expected image uses the same size and format as the one
        // from paint().
        EXPECT_EQ(paint(renderer, c.value, false, c.height), expected);
    }
    EXPECT_TRUE(zrtest::inkOf(paint(renderer, QStringLiteral("not a picture"), false, 48)).isNull());
    // A row of 8 leaves 8 - 8 = 0 pixels for the picture, so nothing may be drawn.
    EXPECT_TRUE(zrtest::inkOf(paint(renderer, picture, false, 8)).isNull());
}
