/*
 * Paints trade list cells into an off-screen image and judges the renderer by the ink it leaves:
 * its colour, place and width. The tests hand a map of cell values to paint(), which wraps it in a
 * one-row model, and then measure the returned image by colour. The expected colours come from the
 * table that SetUp loads, so it has to be in place before a cell is painted. The click test holds
 * the painted links against the rectangles of actionRects, which gets the same font and cell
 * rectangle as the painting.
 */
#include "../../ZRStdUI/Table/ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"

#include <QPainter>

#include <memory>

namespace {

constexpr int kCellWidth = 240;
constexpr int kCellHeight = 48;

// These repeat the h1, h2, link and brand values of the table loaded in SetUp; change both
// together.
const QColor kH1(0x10, 0x20, 0x30);
const QColor kH2(0x40, 0x50, 0x60);
const QColor kLinkColor(0x00, 0x00, 0xFF);
const QColor kBrand(0xAA, 0x00, 0xAA);

class TradeListCellRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zrtest::useImageFolder(dir);
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-text-h1\">#102030</color><color name=\"ct-text-h2\">#405060</color>"
                           "<color name=\"ct-text-link\">#0000FF</color><color name=\"ct-text-brand\">#AA00AA</color>"
                           "<color name=\"ct-text-trends-red\">#FF0000</color>"
                           "<color name=\"ct-text-trends-green\">#00C000</color>"
                           "<color name=\"ct-text-trends-stable\">#808080</color>"
                           "<color name=\"ct-text-highlight\">#FFA500</color></m>",
                           "<s/>", "<m/>");
        font.setPixelSize(14); // the renderer sets its own sizes
    }

    QImage paint(const QVariantMap &cell) const
    {
        ZRTableModel model;
        auto adapter = std::make_unique<VectorTableAdapter>();
        adapter->addRow(ZRTableRow{cell});
        model.setAdapter(std::move(adapter));
        QImage image(kCellWidth, kCellHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without the fill, leftovers would count as ink.
        image.fill(Qt::transparent);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = font;
        option.state = QStyle::State_Enabled;
        QPainter painter(&image);
        renderer.paint(&painter, option, model.index(0, 0));
        return image;
    }

    QTemporaryDir dir;
    QFont font;
    ZRTradeListCellRenderer renderer;
};

// Runs of columns holding ink of the colour, left to right.
QList<QPair<int, int>> inkRuns(const QImage &image, const QColor &color)
{
    // A column counts once a single pixel matches, and faint antialiased edges (alpha below 160)
    // do not. Steps of up to 6 columns are bridged so that the letters of one link stay one run:
    // after ink at column 20, column 26 extends the run and column 27 starts a new one.
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            inked = zrtest::near(image.pixel(x, y), color, 40) && qAlpha(image.pixel(x, y)) >= 160;
        if (!inked)
            continue;
        if (!runs.isEmpty() && x - runs.last().second <= 6)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

} // namespace

TEST_F(TradeListCellRenderer, LinesTakeTheirColoursAndPlaces)
{
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    // With equal trend colours the tone and direction cases below would pass without proving
    // anything.
    ASSERT_NE(up, down);

    // "color" paints line one only; the tone paints line two.
    const QImage twoLines = paint({{"p", "Tencent"}, {"s", "00700"}, {"color", "ct-text-brand"}, {"tone", "down"}});
    const QRect first = zrtest::inkOf(twoLines, kBrand);
    const QRect second = zrtest::inkOf(twoLines, down);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Line one has a 16 pixel band from y 8, so its ink lies in rows 8 to 23. Line two starts 18
    // below that with a 14 pixel band, rows 26 to 39, which leaves 8 rows free at the bottom of
    // the 48 pixel cell.
    EXPECT_GE(first.top(), 8);
    EXPECT_LT(first.bottom(), 8 + 16);
    EXPECT_GE(second.top(), 8 + 18);
    EXPECT_LT(second.bottom(), 8 + 18 + 14);
    EXPECT_LT(second.height(), first.height()) << "line two is the smaller font";

    struct Case
    {
        const char *name;
        QVariantMap cell;
        QColor color;
        bool right;
    };
    // The pairs fix the precedence: tone beats direction, and the link colour beats "color". An
    // action with an empty or absent "a" paints "p" as its link.
    const Case cases[] = {
        {"plain text", {{"p", "Limit"}}, kH1, false},
        {"direction without tone", {{"p", "Sell"}, {"direction", "sell"}}, down, false},
        {"tone before direction", {{"p", "Buy"}, {"direction", "sell"}, {"tone", "up"}}, up, false},
        {"right aligned", {{"p", "1,234.50"}, {"align", "right"}}, kH1, true},
        {"action without links is a link", {{"kind", "action"}, {"a", QStringList()}, {"p", "Detail"}}, kLinkColor,
         false},
        {"the link colour before color",
         {{"kind", "action"}, {"p", "Detail"}, {"color", "ct-text-brand"}}, kLinkColor, false},
    };
    for (const Case &c : cases) {
        const QImage image = paint(c.cell);
        const QRect ink = zrtest::inkOf(image, c.color);
        ASSERT_FALSE(ink.isNull()) << c.name;
        const QRect all = zrtest::inkOf(image);
        // Ink of the expected colour must span as much as all ink together, so no part of the text
        // may be in another colour.
        EXPECT_NEAR(ink.width(), all.width(), 2) << c.name << ": the text is in that colour";
        if (c.right)
            EXPECT_GE(all.right(), kCellWidth - 3) << c.name;
        else
            EXPECT_LE(all.left(), 2) << c.name;
    }

    const QImage secondDefault = paint({{"p", "Tencent"}, {"s", "00700"}});
    EXPECT_FALSE(zrtest::inkOf(secondDefault, kH2).isNull()) << "line two without a tone";
    EXPECT_TRUE(zrtest::inkOf(paint({})).isNull());
    EXPECT_TRUE(zrtest::inkOf(paint({{"p", ""}, {"color", "ct-text-brand"}})).isNull());
}

// Painting and hit-testing share one layout: the centre of the second link
// as painted is inside the second rectangle.
TEST_F(TradeListCellRenderer, AClickMapsToThePaintedLink)
{
    const QStringList actions = {QStringLiteral("Modify"), QStringLiteral("Cancel")};
    const QImage image = paint({{"kind", "action"}, {"a", actions}, {"p", "ignored"}});
    const QList<QPair<int, int>> runs = inkRuns(image, kLinkColor);
    // Two runs mean that the letter gaps were bridged and the gap between the links was not.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_GE(runs.at(1).first - runs.at(0).second, 12) << "18 pixels between the links, less side bearings";
    const QPoint click((runs.at(1).first + runs.at(1).second) / 2, kCellHeight / 2);

    const QList<ZRTradeListSupport::ActionRect> rects =
        ZRTradeListSupport::actionRects(font, image.rect(), actions);
    ASSERT_EQ(rects.size(), 2);
    int hit = -1;
    for (const ZRTradeListSupport::ActionRect &r : rects)
        if (r.rect.contains(click))
            hit = r.index;
    EXPECT_EQ(hit, 1);
    // QRect::right() is the last column inside, hence the + 1 before the 18 pixel gap: a first
    // link ending at column 39 puts the second at 58.
    EXPECT_EQ(rects.at(1).rect.left(), rects.at(0).rect.right() + 1 + 18);

    // Links past the cell's edge are clipped away, not painted outside it.
    const QList<ZRTradeListSupport::ActionRect> narrow =
        ZRTradeListSupport::actionRects(font, QRect(10, 0, 30, 20), actions);
    // The cell covers columns 10 to 39. The second link starts past that and comes back empty, yet
    // it keeps its entry in the list.
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_EQ(narrow.at(0).rect.right(), 39);
    EXPECT_TRUE(narrow.at(1).rect.isEmpty());
}
