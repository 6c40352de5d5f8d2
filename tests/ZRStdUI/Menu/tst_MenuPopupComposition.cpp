#include "ZRMenuFixture.h"

#include "../../common/ZRComposeTestKit.h"

#include <QImage>

namespace {

using zrtest::ComposeOverride;
using zrtest::MenuFixture;

QList<ZRMenuPopup::Item> threeItems()
{
    return {zrtest::item(QStringLiteral("One"), 1), zrtest::item(QStringLiteral("Two"), 2),
            zrtest::item(QStringLiteral("Three"), 3)};
}

TEST(WindowComposition, OffscreenComposesAndTheOverrideWins)
{
    EXPECT_TRUE(zrcomposition::canCompose(nullptr)) << "the offscreen platform's windows are images with alpha";
    {
        ComposeOverride off(false);
        EXPECT_FALSE(zrcomposition::canCompose(nullptr));
        EXPECT_FALSE(zrcomposition::canComposeFor(nullptr));
    }
    EXPECT_TRUE(zrcomposition::canCompose(nullptr));
}

// Without a compositor the menu is an opaque window exactly as large as its
// panel: no margin, so no black frame round the rows.
TEST_F(MenuFixture, WithoutCompositorNoPixelOfTheWindowIsBlack)
{
    ComposeOverride off(false);
    ZRMenuPopup popup;
    popup.prepare(threeItems());
    EXPECT_FALSE(popup.isTranslucent());
    EXPECT_FALSE(popup.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(popup.size(), popup.panelSize());

    const QImage shown = zrtest::onUncomposedScreen(popup);
    EXPECT_EQ(zrtest::firstBlackEdgePixel(shown), QPoint(-1, -1));
    // A square panel: its fill right inside the border line at the corner.
    EXPECT_EQ(QColor(shown.pixel(2, 2)), zrtest::kProminent);
}

// The opaque window's square outline is in whole pixels, but the scroll
// thumb drawn after it keeps its smoothed rounded ends.
TEST_F(MenuFixture, WithoutCompositorTheScrollThumbStaysSmooth)
{
    ComposeOverride off(false);
    ZRMenuPopup popup;
    ZRMenuPopup::ZRMenuPopupStyle style;
    style.maxVisibleRows = 5;
    popup.setPopupStyle(style);
    QList<ZRMenuPopup::Item> items;
    for (int i = 0; i < 12; ++i)
        items.append(zrtest::item(QString::number(i), i));
    popup.prepare(items);
    ASSERT_EQ(popup.size(), popup.panelSize());
    const QRect track = ZRMenuPopupPeer::thumbTrack(popup);
    ASSERT_FALSE(track.isEmpty());
    const int top = ZRMenuPopupPeer::thumbTop(popup);
    const QImage shown = zrtest::onUncomposedScreen(popup);
    const QColor thumb(0x80, 0x80, 0x80);
    int blended = 0;
    for (int y = top; y < top + 3; ++y)
        for (int x = track.left(); x <= track.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            blended += c != thumb && c != zrtest::kProminent ? 1 : 0;
        }
    EXPECT_GT(blended, 0) << "the thumb's rounded top is smoothed";
}

// With a compositor the soft shadow keeps its margin, transparent where no
// shadow falls.
TEST_F(MenuFixture, WithCompositorTheMarginStaysTranslucent)
{
    ComposeOverride on(true);
    ZRMenuPopup popup;
    popup.prepare(threeItems());
    EXPECT_TRUE(popup.isTranslucent());
    EXPECT_EQ(popup.size(), popup.panelSize() + QSize(80, 48));
    QImage image(popup.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    popup.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

} // namespace
