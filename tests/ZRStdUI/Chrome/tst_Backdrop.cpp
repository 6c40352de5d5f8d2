/*
 * Checks the window rectangle helpers and the light that ZRWindowBackdrop paints behind a window.
 * The backdrop is read in three ways, by grabbing the widget, capturing a rectangle and sampling a
 * point, and these have to agree with each other and with a reference that paints the same light
 * in one pass. Tests that switch the theme reload the fixture's colour tables after each switch
 * and go back to the white theme at the end, because the theme manager is shared. A scale factor
 * of 1.5 is tested in a child process.
 */
#include "ZRChromeFixture.h"

#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QPainter>
#include <QRadialGradient>

#include <cstdlib>

namespace {

using zrtest::ChromeFixture;

TEST(WindowRects, NormalAndRestoreTargetRectangles)
{
    const QRect screen(0, 0, 1920, 1040);
    struct NormalCase
    {
        QRect available;
        QSize minimum;
        QRect expected;
    };
    // The normal size is 80 percent of the available area, raised to the minimum, cut to the area
    // and centred. For 1920x1040 that is 1536x832 with margins of 192 and 104; a minimum of
    // 1800x1000 leaves margins of 60 and 20. The offset of a second screen is kept: 1920 + 100
    // gives 2020. An empty area gives an empty rectangle.
    for (const NormalCase &c : {NormalCase{screen, QSize(1200, 700), QRect(192, 104, 1536, 832)},
                                NormalCase{screen, QSize(1800, 1000), QRect(60, 20, 1800, 1000)},
                                NormalCase{screen, QSize(2500, 2000), screen},
                                NormalCase{QRect(1920, 40, 1000, 500), QSize(0, 0), QRect(2020, 90, 800, 400)},
                                NormalCase{QRect(), QSize(10, 10), QRect()}}) {
        SCOPED_TRACE(testing::Message() << c.available.x() << "," << c.available.width());
        EXPECT_EQ(zrNormalWindowRect(c.available, c.minimum), c.expected);
    }
    // A rectangle only 1 px short of the available area in both directions counts as filling it
    // and is replaced by the normal one.
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1919, 1039), screen, QSize(1200, 700)), QRect(192, 104, 1536, 832));
    EXPECT_EQ(zrRestoreTargetRect(QRect(5, 5, 1900, 1000), screen, QSize(1200, 700)), QRect(5, 5, 1900, 1000));
    // Two pixels short in width is enough to be kept as it is.
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1918, 1039), screen, QSize(1200, 700)), QRect(0, 0, 1918, 1039));
    // With no available area there is nothing to compare with, so the rectangle comes back
    // unchanged.
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1920, 1040), QRect(), QSize(1200, 700)), QRect(0, 0, 1920, 1040));
}

TEST_F(ChromeFixture, BackdropLayerSamplingAndCapture)
{
    ZRWindowBackdrop backdrop;
    EXPECT_TRUE(backdrop.testAttribute(Qt::WA_TransparentForMouseEvents));
    backdrop.resize(0, 0);
    EXPECT_FALSE(backdrop.colorAt(QPoint(0, 0)).isValid()) << "empty widget";
    backdrop.resize(300, 200);
    // The last column of a 300 px wide widget is 299, so 300 is already outside and gives an
    // invalid colour.
    EXPECT_FALSE(backdrop.colorAt(QPoint(300, 10)).isValid());
    EXPECT_FALSE(backdrop.colorAt(QPoint(-1, 10)).isValid());
    // A rectangle that misses the widget completely gives a null image, unlike one that overlaps
    // it, which is clipped further down.
    EXPECT_TRUE(backdrop.captureBackdrop(QRect(400, 0, 50, 50)).isNull());

    // The light sheen: greys between 234 and white everywhere.
    ASSERT_EQ(ZRThemeManager::instance().currentTheme(), kZRThemeWhite);
    EXPECT_EQ(ZRWindowBackdrop::baseColorToken(), QStringLiteral("ct-block-frame"));
    for (const QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199), QPoint(299, 0)}) {
        const QColor c = backdrop.colorAt(p);
        ASSERT_TRUE(c.isValid());
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.green(), c.blue());
        // The darkest grey is 234, the EA of the frame colour; 233 leaves one step for rounding.
        EXPECT_GE(c.red(), 233);
    }
    // Reaches from 250 to 349 and from 150 to 249, of which 50 columns and 50 rows lie in the
    // widget. Pixel 49, 49 of the part is therefore point 299, 199 of the widget.
    const QImage part = backdrop.captureBackdrop(QRect(250, 150, 100, 100));
    ASSERT_EQ(part.size(), QSize(50, 50)) << "clipped to the widget";
    EXPECT_EQ(part.pixelColor(49, 49), backdrop.colorAt(QPoint(299, 199)));

    // The painted widget shows the same layer.
    const QImage shown = zrtest::grab(backdrop);
    EXPECT_EQ(QColor(shown.pixel(150, 100)), backdrop.colorAt(QPoint(150, 100)));
}

// The light lies in the top band; what is painted, captured and sampled
// agree everywhere, below the band too, in both skins.
TEST_F(ChromeFixture, BackdropPaintCaptureAndSamplesAgree)
{
    const auto useTheme = [this](EnZRTheme theme) {
        ZRThemeManager::instance().switchTheme(theme);
        // The switch reloads the theme tables; the fixture's stay in force.
        zrtest::loadTables(dir, zrtest::chromeColors(), "<s/>", "<m/>");
    };
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        SCOPED_TRACE(int(theme));
        useTheme(theme);
        ZRWindowBackdrop backdrop;
        backdrop.resize(400, 700);
        // Both images go to the same format first, since QImage treats images of different formats
        // as unequal whatever their pixels.
        const QImage shown = zrtest::grab(backdrop).convertToFormat(QImage::Format_RGB32);
        const QImage captured = backdrop.captureBackdrop(backdrop.rect()).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(captured.size(), QSize(400, 700));
        EXPECT_EQ(shown, captured);
        for (const QPoint p : {QPoint(200, 0), QPoint(200, 60), QPoint(0, 300), QPoint(399, 699)})
            EXPECT_EQ(backdrop.colorAt(p), captured.pixelColor(p));
        EXPECT_NE(captured.pixel(200, 0), captured.pixel(200, 699)) << "the light shows at the top";
        // Lies far below the light, so it checks that a capture starting there gives the same
        // pixels as cutting them out of the full one.
        const QImage lower = backdrop.captureBackdrop(QRect(100, 500, 50, 50));
        EXPECT_EQ(lower, captured.copy(100, 500, 50, 50));
    }
    // The theme manager outlives the fixture, and other tests here expect to start in the white
    // theme.
    useTheme(kZRThemeWhite);
}

// The light of each skin painted in one go over the whole window, as the
// backdrop's layer must show it.
QImage lightPaintedAtOnce(const QSize &size, const QColor &base, EnZRTheme theme)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // A circle of radius 1 around the origin; the transform set below stretches it into the
    // ellipse of light for the given size.
    QRadialGradient gradient(0, 0, 1);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    QTransform t;
    if (theme == kZRThemeBlack) {
        gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.32f));
        gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        // The dark light scales with the width alone. At 1600 px k is about 1.0095, so the ellipse
        // has its centre near row -95 and a vertical radius near 278, and ends around row 183.
        // Below that the gradient is fully transparent and the base shows.
        const qreal k = (w / 2) / 792.4362586649171;
        t = QTransform(w / 2, 0, 0, k * 275.83335215154875, w / 2, k * -94.16665971539506);
    } else {
        gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
        // This is 234 of 255, the same grey as kFrame. The light ends in the base colour, so no
        // edge shows where it stops.
        const float grey = 0.9176470637321472f;
        gradient.setColorAt(1, QColor::fromRgbF(grey, grey, grey, 1));
        // The white light is a slanted ellipse that scales with width and height. At 1600x900 its
        // centre is near 770, 57.
        t = QTransform(w * -0.0028713055555555558, h * -0.15849555555555553, w * 0.3200340277777778,
                       h * -0.008958111111111111, w * 0.48146597222222226, h * 0.06295844444444444);
    }
    QBrush light(gradient);
    light.setTransform(t);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base goes first because the dark theme's light is translucent and has to blend over it.
    painter.fillRect(QRectF(QPointF(0, 0), size), base);
    painter.fillRect(QRectF(QPointF(0, 0), size), light);
    return image;
}

// The layer keeps the light's band and one colour below it: its pixels are
// those of the light painted over the whole window, in both skins, at window
// sizes and at sizes of a few rows.
TEST_F(ChromeFixture, BackdropLayerIsTheLightPaintedAtOnce)
{
    for (const EnZRTheme theme : {kZRThemeWhite, kZRThemeBlack}) {
        ZRThemeManager::instance().switchTheme(theme);
        zrtest::loadTables(dir, zrtest::chromeColors(), "<s/>", "<m/>");
        const QColor base = theme == kZRThemeBlack ? zrtest::kPage : zrtest::kFrame;
        // Odd sizes bring out rounding differences. At 301x7 the dark light would reach about 34
        // rows down, so it is cut off by the window before it ends.
        for (const QSize size : {QSize(1600, 900), QSize(1583, 887), QSize(1920, 1040), QSize(301, 7), QSize(5, 3)}) {
            SCOPED_TRACE(testing::Message() << int(theme) << " " << size.width() << "x" << size.height());
            ZRWindowBackdrop backdrop;
            backdrop.resize(size);
            const QImage layer = backdrop.captureBackdrop(backdrop.rect()).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(layer, lightPaintedAtOnce(size, base, theme));
        }
    }
    ZRThemeManager::instance().switchTheme(kZRThemeWhite);
    zrtest::loadTables(dir, zrtest::chromeColors(), "<s/>", "<m/>");
}

// Shown, the backdrop paints its layer ahead on a pool thread; a skin switch
// or a resize before the first paint is what the paint shows.
TEST_F(ChromeFixture, BackdropShownShowsTheSkinAndSizeItHasWhenPainted)
{
    const auto useTheme = [this](EnZRTheme theme) {
        ZRThemeManager::instance().switchTheme(theme);
        zrtest::loadTables(dir, zrtest::chromeColors(), "<s/>", "<m/>");
    };
    // What the backdrop looks like when shown, and what it has become by the time it is painted;
    // the expected image follows from the second pair alone.
    struct Case
    {
        EnZRTheme shownIn;
        QSize shownAt;
        EnZRTheme paintedIn;
        QSize paintedAt;
    };
    // The first two cases change nothing between show and paint. The others switch the theme,
    // alter the size by one pixel or do both, so a layer prepared at show no longer fits.
    const Case cases[] = {{kZRThemeWhite, {800, 500}, kZRThemeWhite, {800, 500}},
                          {kZRThemeBlack, {800, 500}, kZRThemeBlack, {800, 500}},
                          {kZRThemeWhite, {800, 500}, kZRThemeBlack, {800, 500}},
                          {kZRThemeBlack, {1600, 900}, kZRThemeBlack, {1601, 899}},
                          {kZRThemeBlack, {640, 400}, kZRThemeWhite, {320, 200}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.shownIn) << " " << c.shownAt.width() << " -> " << int(c.paintedIn)
                                        << " " << c.paintedAt.width());
        useTheme(c.shownIn);
        ZRWindowBackdrop backdrop;
        backdrop.resize(c.shownAt);
        backdrop.show();
        useTheme(c.paintedIn);
        // The style change a skin's style sheet brings (the fixture has none).
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(&backdrop, &styleChange);
        backdrop.resize(c.paintedAt);
        // Delivers the events queued so far for this thread, so whatever was posted since show
        // arrives before the grab.
        QCoreApplication::sendPostedEvents();
        const QColor base = c.paintedIn == kZRThemeBlack ? zrtest::kPage : zrtest::kFrame;
        const QImage expected = lightPaintedAtOnce(c.paintedAt, base, c.paintedIn);
        EXPECT_EQ(zrtest::grab(backdrop).convertToFormat(QImage::Format_RGB32), expected);
        // Captured after the grab, to check that painting has left the right layer behind.
        EXPECT_EQ(backdrop.captureBackdrop(backdrop.rect()).convertToFormat(QImage::Format_RGB32), expected);
    }
    useTheme(kZRThemeWhite);
}

// Run by the next test in a process of its own at a scale factor of 1.5.
TEST_F(ChromeFixture, DISABLED_BackdropAtRatioOnePointFive)
{
    ZRWindowBackdrop backdrop;
    backdrop.resize(101, 61);
    // Stops the test when it is run without the scale factor, as the sizes below hold for 1.5
    // only.
    ASSERT_DOUBLE_EQ(backdrop.devicePixelRatioF(), 1.5);
    const QImage layer = backdrop.captureBackdrop(backdrop.rect());
    // Partial pixels are rounded up: 101 x 1.5 = 151.5 gives 152, and 61 x 1.5 = 91.5 gives 92.
    EXPECT_EQ(layer.size(), QSize(152, 92));
    EXPECT_DOUBLE_EQ(layer.devicePixelRatio(), 1.5);
    // The right and bottom edges sample inside the layer.
    EXPECT_EQ(backdrop.colorAt(QPoint(100, 60)), layer.pixelColor(150, 90));
    EXPECT_EQ(backdrop.colorAt(QPoint(100, 0)), layer.pixelColor(150, 0));
    EXPECT_EQ(backdrop.colorAt(QPoint(0, 60)), layer.pixelColor(0, 90));
    const QImage part = backdrop.captureBackdrop(QRect(10, 10, 20, 20));
    // The rectangle is in widget coordinates and the image in device pixels: 20 x 1.5 = 30, and
    // its corner at 10 is pixel 15 of the layer.
    EXPECT_EQ(part.size(), QSize(30, 30));
    EXPECT_EQ(part.pixelColor(0, 0), layer.pixelColor(15, 15));
}

TEST(WindowBackdrop, HighDpiLayerInAProcessOfItsOwn)
{
    QString output;
    // Qt reads the scale factor when the application starts, so it has to be in the child's
    // environment and cannot be changed in this process.
    const int code = zrtest::runChildTest(QStringLiteral("ChromeFixture.DISABLED_BackdropAtRatioOnePointFive"),
                                          {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5")}}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    // The exit code alone is not enough, since a run whose filter matches no test can end with 0
    // too.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
