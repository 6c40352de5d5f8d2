#include "ZRChromeFixture.h"

#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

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
    for (const NormalCase &c : {NormalCase{screen, QSize(1200, 700), QRect(192, 104, 1536, 832)},
                                NormalCase{screen, QSize(1800, 1000), QRect(60, 20, 1800, 1000)},
                                NormalCase{screen, QSize(2500, 2000), screen},
                                NormalCase{QRect(1920, 40, 1000, 500), QSize(0, 0), QRect(2020, 90, 800, 400)},
                                NormalCase{QRect(), QSize(10, 10), QRect()}}) {
        SCOPED_TRACE(testing::Message() << c.available.x() << "," << c.available.width());
        EXPECT_EQ(zrNormalWindowRect(c.available, c.minimum), c.expected);
    }
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1919, 1039), screen, QSize(1200, 700)), QRect(192, 104, 1536, 832));
    EXPECT_EQ(zrRestoreTargetRect(QRect(5, 5, 1900, 1000), screen, QSize(1200, 700)), QRect(5, 5, 1900, 1000));
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1918, 1039), screen, QSize(1200, 700)), QRect(0, 0, 1918, 1039));
    EXPECT_EQ(zrRestoreTargetRect(QRect(0, 0, 1920, 1040), QRect(), QSize(1200, 700)), QRect(0, 0, 1920, 1040));
}

TEST_F(ChromeFixture, BackdropLayerSamplingAndCapture)
{
    ZRWindowBackdrop backdrop;
    EXPECT_TRUE(backdrop.testAttribute(Qt::WA_TransparentForMouseEvents));
    backdrop.resize(0, 0);
    EXPECT_FALSE(backdrop.colorAt(QPoint(0, 0)).isValid()) << "empty widget";
    backdrop.resize(300, 200);
    EXPECT_FALSE(backdrop.colorAt(QPoint(300, 10)).isValid());
    EXPECT_FALSE(backdrop.colorAt(QPoint(-1, 10)).isValid());
    EXPECT_TRUE(backdrop.captureBackdrop(QRect(400, 0, 50, 50)).isNull());

    // The light sheen: greys between 234 and white everywhere.
    ASSERT_EQ(ZRThemeManager::instance().currentTheme(), kZRThemeWhite);
    EXPECT_EQ(ZRWindowBackdrop::baseColorToken(), QStringLiteral("ct-block-frame"));
    for (const QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199), QPoint(299, 0)}) {
        const QColor c = backdrop.colorAt(p);
        ASSERT_TRUE(c.isValid());
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.green(), c.blue());
        EXPECT_GE(c.red(), 233);
    }
    const QImage part = backdrop.captureBackdrop(QRect(250, 150, 100, 100));
    ASSERT_EQ(part.size(), QSize(50, 50)) << "clipped to the widget";
    EXPECT_EQ(part.pixelColor(49, 49), backdrop.colorAt(QPoint(299, 199)));

    // The painted widget shows the same layer.
    const QImage shown = zrtest::grab(backdrop);
    EXPECT_EQ(QColor(shown.pixel(150, 100)), backdrop.colorAt(QPoint(150, 100)));
}

// The first frame is painted without the cached layer; it shows the same
// backdrop (within a level of rounding), and later frames show the layer.
TEST_F(ChromeFixture, BackdropFirstFrameMatchesTheLayer)
{
    ZRWindowBackdrop backdrop;
    backdrop.resize(300, 200);
    const QImage first = zrtest::grab(backdrop);
    const QImage later = zrtest::grab(backdrop);
    for (const QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199), QPoint(299, 0), QPoint(17, 181)}) {
        const QColor layer = backdrop.colorAt(p);
        const QColor shown(first.pixel(p));
        EXPECT_LE(std::abs(shown.red() - layer.red()), 1) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(shown.green() - layer.green()), 1) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(shown.blue() - layer.blue()), 1) << p.x() << "," << p.y();
        EXPECT_EQ(QColor(later.pixel(p)), layer) << p.x() << "," << p.y();
    }
}

// Run by the next test in a process of its own at a scale factor of 1.5.
TEST_F(ChromeFixture, DISABLED_BackdropAtRatioOnePointFive)
{
    ZRWindowBackdrop backdrop;
    backdrop.resize(101, 61);
    ASSERT_DOUBLE_EQ(backdrop.devicePixelRatioF(), 1.5);
    const QImage layer = backdrop.captureBackdrop(backdrop.rect());
    EXPECT_EQ(layer.size(), QSize(152, 92));
    EXPECT_DOUBLE_EQ(layer.devicePixelRatio(), 1.5);
    // The right and bottom edges sample inside the layer.
    EXPECT_EQ(backdrop.colorAt(QPoint(100, 60)), layer.pixelColor(150, 90));
    EXPECT_EQ(backdrop.colorAt(QPoint(100, 0)), layer.pixelColor(150, 0));
    EXPECT_EQ(backdrop.colorAt(QPoint(0, 60)), layer.pixelColor(0, 90));
    const QImage part = backdrop.captureBackdrop(QRect(10, 10, 20, 20));
    EXPECT_EQ(part.size(), QSize(30, 30));
    EXPECT_EQ(part.pixelColor(0, 0), layer.pixelColor(15, 15));
}

TEST(WindowBackdrop, HighDpiLayerInAProcessOfItsOwn)
{
    QString output;
    const int code = zrtest::runChildTest(QStringLiteral("ChromeFixture.DISABLED_BackdropAtRatioOnePointFive"),
                                          {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5")}}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
