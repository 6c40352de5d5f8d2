/*
 * Covers the translation of style sheets with their colour, font, image and include references,
 * the font token table behind them, and the driver that marks a scroll bar under the mouse. The
 * fixture writes the skin sources to a temporary folder and loads the white skin straight from
 * those files, without rcc. Tests then either translate text against these tables or replace the
 * font table with XML of their own. Log captures are created before the calls whose messages they
 * check.
 */
#include "ZRThemeFixture.h"

#include "../../common/ZRTestLogCapture.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRQssTranslator.h"
#include "ZRStdUI/Theme/ZRScrollBarHoverDriver.h"

#include <QApplication>
#include <QEnterEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class QssAndFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zrtest::writeFixtureSkins(dir.path());
        ZRColorLoader &colors = ZRColorLoader::instance();
        colors.clearAll();
        colors.parsePalette(dir.filePath("common/color/color_palette.xml"));
        colors.parseColorMap(dir.filePath("white/color/color_map_skin.xml"));
        // The common styles come first so that the skin's block replaces them: the button
        // background goes from ck-black to ck-blue, the #1E6FFF expected in the translated sheet.
        colors.parseStyle(dir.filePath("common/color/style_comm.xml"));
        colors.parseStyle(dir.filePath("white/color/style_skin.xml"));
        ASSERT_TRUE(ZRFontTokenLoader::instance().load(dir.filePath("common/font/font_token.xml")));
    }
    // Each call overwrites the same tokens.xml, so the returned path must be loaded before the
    // next call. The content can be any XML; one test writes a colour map with it.
    QString fontFile(const QByteArray &xml)
    {
        const QString path = dir.filePath(QStringLiteral("tokens.xml"));
        zrtest::writeFile(path, xml);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(QssAndFonts, TranslatesTheFixtureStyleSheetOncePerReference)
{
    ZRTestLogCapture log;
    const QString qssDir = dir.filePath(QStringLiteral("common/qss"));
    // The sheet's own folder is the base for its images and includes, which is why the expected
    // text is built from qssDir.
    const std::optional<QString> css = ZRQssTranslator::translateFile(qssDir + QStringLiteral("/app.css"), QString());
    ASSERT_TRUE(css);
    EXPECT_EQ(*css, zrtest::expectedAppCss(qssDir, QStringLiteral("#111111"), QStringLiteral("#FFFFFF"),
                                           QStringLiteral("#1E6FFF")));
    EXPECT_TRUE(log.contains("token='missing'"));
    EXPECT_TRUE(log.contains("include cycle stopped"));
    // A missing top-level file gives no value at all, unlike a missing include, which becomes
    // empty text.
    EXPECT_FALSE(ZRQssTranslator::translateFile(dir.filePath(QStringLiteral("absent.css")), QString()));
}

TEST_F(QssAndFonts, DirectivesOneByOne)
{
    ZRTestLogCapture log;
    // An undefined colour becomes #000000 here, although the loader itself returns an empty string
    // for it. Weight names are case-sensitive. For images, whatever follows ".svg-" is cut and the
    // path is resolved against ":/qss", so "../image/arrow_12.svg-H2-Hover" gives
    // ":/image/arrow_12.svg"; "a.svgz" must not be cut. An unknown kind is put back together as it
    // was written.
    const struct
    {
        const char *kind;
        const char *argument;
        const char *expected;
    } cases[] = {
        {"color", "ct-text-h1", "#111111"},
        {"color", "ct-undefined", "#000000"},
        {"fontweight", "regular", "400"},
        {"fontweight", "semibold", "600"},
        {"fontweight", "Semibold", ""},
        {"image", "../image/arrow_12.svg-H2-Hover", ":/image/arrow_12.svg"},
        {"image", "../image/logo.png", ":/image/logo.png"},
        {"image", "a.svgz", ":/qss/a.svgz"},
        {"image", "a.svg", ":/qss/a.svg"},
        {"include", "absent.css", ""},
        {"other", "x", "@other:x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRQssTranslator::resolveRef(QLatin1String(c.kind), QLatin1String(c.argument), QStringLiteral(":/qss")),
                  QLatin1String(c.expected))
            << c.kind << ":" << c.argument;
    EXPECT_TRUE(log.contains("@fontweight 未知参数='Semibold'"));

    // A colour text holding an at sign is not scanned again.
    ZRColorLoader::instance().parseColorMap(fontFile("<m><color name=\"ct-at\">@color:ct-text-h1</color></m>"));
    EXPECT_EQ(ZRQssTranslator::translate(QStringLiteral("a:@color:ct-at;"), QString()), QLatin1String("a:@color:ct-text-h1;"));
}

TEST_F(QssAndFonts, FontTokenFilesAsTheTableReadsThem)
{
    ZRFontTokenLoader &fonts = ZRFontTokenLoader::instance();
    ASSERT_TRUE(fonts.load(fontFile("<x><font_token name=\"a\"><font_size>14</font_size></font_token></x>")));
    EXPECT_EQ(fonts.tokenCount(), 1);
    ASSERT_TRUE(fonts.token(QStringLiteral("a")));
    EXPECT_EQ(fonts.token(QStringLiteral("a"))->fontSize, 14);
    // No line height was given, so 16 is the default.
    EXPECT_EQ(fonts.token(QStringLiteral("a"))->lineHeight, 16);
    EXPECT_TRUE(fonts.token(QStringLiteral("a"))->weight.isEmpty());

    ZRTestLogCapture log;
    // The first size is trimmed to 15 and "abc" is then rejected. The token without a name is
    // dropped with a message, and "d" appears twice to show which definition remains.
    ASSERT_TRUE(fonts.load(fontFile(
        "<x><font_token name=\"s\"><font_size> 15 </font_size><font_size>abc</font_size><line_height>0</line_height>"
        "</font_token><font_token><font_size>9</font_size></font_token>"
        "<font_token name=\"d\"><font_size>10</font_size><weight>300</weight></font_token>"
        "<font_token name=\"d\"><font_size>11</font_size></font_token></x>")));
    EXPECT_EQ(fonts.token(QStringLiteral("s"))->fontSize, 15) << "a bad later value keeps the earlier one";
    // A line height of 0 is not accepted and leaves the default in place.
    EXPECT_EQ(fonts.token(QStringLiteral("s"))->lineHeight, 16);
    EXPECT_TRUE(log.contains("token='s' <font_size>='abc' 非法，保留默认值 15"));
    EXPECT_TRUE(log.contains("节点缺少 name 属性"));
    EXPECT_EQ(fonts.token(QStringLiteral("d"))->fontSize, 11);
    EXPECT_TRUE(fonts.token(QStringLiteral("d"))->weight.isEmpty()) << "a repeated name replaces the whole token";
    // A successful load replaces the whole table, so the token from the first load is gone.
    EXPECT_FALSE(fonts.token(QStringLiteral("a")));

    // Failed loads leave the table alone.
    QByteArray broken = "<x>";
    // Ten valid tokens come before the broken one. A loader that filled the live table while
    // reading would leave t0 behind, which the last check would catch.
    for (int i = 0; i < 10; ++i)
        broken += "<font_token name=\"t" + QByteArray::number(i) + "\"><font_size>12</font_size></font_token>";
    broken += "<font_token name=\"bad\"><font_size>1<b/></font_size></font_token></x>";
    EXPECT_FALSE(fonts.load(fontFile(broken)));
    // Well-formed XML without a single font token also counts as a failed load.
    EXPECT_FALSE(fonts.load(fontFile("<x><other/></x>")));
    EXPECT_TRUE(log.contains("解析失败"));
    EXPECT_FALSE(fonts.load(dir.filePath(QStringLiteral("absent.xml"))));
    // The two tokens are "s" and "d" from the last successful load.
    EXPECT_EQ(fonts.tokenCount(), 2);
    EXPECT_FALSE(fonts.token(QStringLiteral("t0")));
}

TEST_F(QssAndFonts, ExpandWritesSizeAndTheChosenWeight)
{
    ZRFontTokenLoader &fonts = ZRFontTokenLoader::instance();
    ASSERT_TRUE(fonts.load(fontFile(
        "<x><font_token name=\"both\"><font_size>14</font_size><weight>400</weight><bold_weight>600</bold_weight></font_token>"
        "<font_token name=\"plain\"><font_size>12</font_size><weight>400</weight></font_token>"
        "<font_token name=\"none\"><font_size>11</font_size></font_token></x>")));
    EXPECT_EQ(fonts.expand(QStringLiteral("both"), false), QLatin1String("font-size:14px; font-weight:400;"));
    EXPECT_EQ(fonts.expand(QStringLiteral("both"), true), QLatin1String("font-size:14px; font-weight:600;"));
    // The bold form falls back to the normal weight when the token has no bold one; with no weight
    // at all, the font-weight part is left out.
    EXPECT_EQ(fonts.expand(QStringLiteral("plain"), true), QLatin1String("font-size:12px; font-weight:400;"));
    EXPECT_EQ(fonts.expand(QStringLiteral("none"), false), QLatin1String("font-size:11px;"));
    EXPECT_EQ(fonts.expand(QStringLiteral("missing"), false), QString());
    EXPECT_EQ(zrNumericFontFamilies(), QStringList({QStringLiteral("MiNum"), QStringLiteral("Microsoft YaHei")}));
    const QFont number = zrNumberFont(14, 600);
    EXPECT_EQ(number.families(), zrNumericFontFamilies());
    // The size is in pixels, matching the px values that expand writes, and 600 is Qt's DemiBold.
    EXPECT_EQ(number.pixelSize(), 14);
    EXPECT_EQ(number.weight(), QFont::DemiBold);
}

TEST(ScrollBarHoverDriver, MarksTheBarUnderTheMouseOncePerChange)
{
    zrInstallScrollBarHoverDriver();
    // The second install must add nothing, as two drivers would react twice to the same event.
    zrInstallScrollBarHoverDriver();
    EXPECT_EQ(qApp->findChildren<ZRScrollBarHoverDriver *>().size(), 1);

    // Restyling a widget ends in a call to its style's polish, so counting these calls shows how
    // often the driver refreshed the bar.
    class CountingStyle : public QProxyStyle
    {
    public:
        int polished = 0;
        // Overriding one overload hides the others of the same name; the using declaration below
        // makes them visible again.
        void polish(QWidget *w) override
        {
            ++polished;
            QProxyStyle::polish(w);
        }
        using QProxyStyle::polish;
    };
    // setStyle does not take ownership. Declared before the bar, the style is destroyed after it.
    CountingStyle style;
    QScrollBar bar;
    bar.setStyle(&style);
    // Discards calls caused by setStyle itself, so that the count covers only the events below.
    style.polished = 0;
    QWidget other;
    const QPointF at(1, 1);
    QEnterEvent enter(at, at, at);
    QHoverEvent hoverEnter(QEvent::HoverEnter, at, at, at);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &enter);
    // Both kinds of enter event arrive for one mouse movement. The second changes nothing, so the
    // bar must be polished once and not twice.
    QCoreApplication::sendEvent(&bar, &hoverEnter);
    EXPECT_TRUE(bar.property("zrBarWide").toBool());
    EXPECT_EQ(style.polished, 1);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(bar.property("zrBarWide").toBool());
    EXPECT_EQ(style.polished, 2);
    QCoreApplication::sendEvent(&other, &enter);
    // The property must be absent rather than false, which shows that the driver left a widget
    // that is not a scroll bar alone.
    EXPECT_FALSE(other.property("zrBarWide").isValid());
}

} // namespace
