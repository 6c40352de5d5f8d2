#include "ZRMenuFixture.h"

#include "ZRStdUI/StdUI/ZRWindowComposition.h"

#include <QImage>
#include <QPainter>

namespace {

using zrtest::MenuFixture;

QList<ZRMenuPopup::Item> threeItems()
{
    return {zrtest::item(QStringLiteral("One"), 1), zrtest::item(QStringLiteral("Two"), 2),
            zrtest::item(QStringLiteral("Three"), 3)};
}

// Sets the answer for one test and restores the platform's.
class ComposeOverride
{
public:
    explicit ComposeOverride(bool value) { zrcomposition::setComposeOverride(value); }
    ~ComposeOverride() { zrcomposition::setComposeOverride(std::nullopt); }
};

// What an X server without a compositor shows of the window: its pixels
// over black, alpha dropped.
QImage onUncomposedScreen(QWidget &window)
{
    QImage screen(window.size(), QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    window.render(&painter);
    return screen;
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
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

    const QImage shown = onUncomposedScreen(popup);
    for (int x = 0; x < shown.width(); ++x) {
        ASSERT_FALSE(isBlack(shown.pixel(x, 0))) << "top edge at " << x;
        ASSERT_FALSE(isBlack(shown.pixel(x, shown.height() - 1))) << "bottom edge at " << x;
    }
    for (int y = 0; y < shown.height(); ++y) {
        ASSERT_FALSE(isBlack(shown.pixel(0, y))) << "left edge at " << y;
        ASSERT_FALSE(isBlack(shown.pixel(shown.width() - 1, y))) << "right edge at " << y;
    }
    // A square panel: its fill right inside the border line at the corner.
    EXPECT_EQ(QColor(shown.pixel(2, 2)), zrtest::kProminent);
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
