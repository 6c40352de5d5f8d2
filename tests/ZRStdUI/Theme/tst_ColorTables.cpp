/*
 * Checks how colour names from palette, colour map, style and SVG XML files turn into colours, and
 * how the resource provider shares the results. Each test writes its XML into a temporary folder
 * through the fixture and feeds it to the loader, then reads values back by token. The loader, the
 * provider and the URL translator are single instances that keep their state between tests, so a
 * test must clear or set what it depends on before it looks anything up.
 */
#include "ZRThemeFixture.h"

#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ColorTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tables filled by an earlier test would otherwise still answer lookups here.
        ZRColorLoader::instance().clearAll();
        ASSERT_TRUE(dir.isValid());
        // The tests refer to ck-blue without defining it. A fatal failure in SetUp keeps the test
        // body from running against an empty palette.
        ASSERT_TRUE(palette("<p><color name=\"ck-blue\">#1E6FFF</color></p>"));
    }
    // A repeated name overwrites the earlier file, so every palette() call reuses palette.xml and
    // every colorMap() call reuses map.xml.
    QString file(const char *name, const QByteArray &xml)
    {
        const QString path = dir.filePath(QLatin1String(name));
        zrtest::writeFile(path, xml);
        return path;
    }
    bool palette(const QByteArray &xml) { return loader().parsePalette(file("palette.xml", xml)); }
    bool colorMap(const QByteArray &xml) { return loader().parseColorMap(file("map.xml", xml)); }
    static ZRColorLoader &loader() { return ZRColorLoader::instance(); }
    static QString color(const char *token) { return loader().getColor(QString::fromUtf8(token)); }

    QTemporaryDir dir;
};

// In the three-step case, reading leaves a as "ct-b", b as "ct-c" and c as #1E6FFF, because a and
// b point at entries not read yet. The second pass goes in key order: a takes b's current value
// "ct-c", and then b takes c's colour. In the cycle, b is read when a already holds "ct-b", so
// both end as "ct-b".
TEST_F(ColorTables, ColourMapResolvesOneLevelWhileReadingAndOnceMoreInKeyOrder)
{
    struct Case
    {
        const char *xml;
        const char *a;
        const char *b;
    } cases[] = {
        {"<m><color name=\"ct-a\">ck-blue</color></m>", "#1E6FFF", ""},
        {"<m><color name=\"ct-a\">ct-b</color><color name=\"ct-b\">ck-blue</color></m>", "#1E6FFF", "#1E6FFF"},
        // Three steps: a keeps the name of c, which is what a lookup returns.
        {"<m><color name=\"ct-a\">ct-b</color><color name=\"ct-b\">ct-c</color><color name=\"ct-c\">ck-blue</color></m>",
         "ct-c", "#1E6FFF"},
        // A cycle ends: each step follows one reference.
        {"<m><color name=\"ct-a\">ct-b</color><color name=\"ct-b\">ct-a</color></m>", "ct-b", "ct-b"},
    };
    for (const Case &c : cases) {
        // Drops the tokens of the previous case but keeps the palette, which ck-blue still needs.
        // Without it, ct-b from one case could resolve a reference in the next.
        loader().clearThemeData();
        EXPECT_TRUE(colorMap(c.xml)) << c.xml;
        EXPECT_EQ(color("ct-a"), QLatin1String(c.a)) << c.xml;
        EXPECT_EQ(color("ct-b"), QLatin1String(c.b)) << c.xml;
    }
}

TEST_F(ColorTables, LookupsOfEveryTokenKind)
{
    // The nameless entry must not become the answer for an empty token, and a value of blanks must
    // read back as empty.
    ASSERT_TRUE(colorMap("<m><color name=\"ct-c\">ck-blue</color><color name=\"\">#123456</color>"
                         "<color name=\"ct-empty\"> </color></m>"));
    ASSERT_TRUE(loader().parseStyle(file("style.xml",
        "<s><style name=\"style_skin_stdui_btn_primary\"><item name=\"background\">ct-c</item>"
        "<item name=\"radius\">4</item></style></s>")));
    // Unknown names fall into two groups: an undefined ct- token gives an empty string, while a
    // style path that cannot be resolved comes back as it was asked for. Blanks around a token are
    // ignored, and a literal colour is returned unchanged.
    const struct
    {
        const char *token;
        const char *expected;
    } cases[] = {
        {"ct-c", "#1E6FFF"},
        {"  ct-c  ", "#1E6FFF"},
        {"ct-undefined", ""},
        {"ct-empty", ""},
        {"style_skin_stdui_btn_primary/background", "#1E6FFF"},
        {"style_skin_stdui_btn_primary/radius", "4"},
        {"style_skin_stdui_btn_primary/missing", "style_skin_stdui_btn_primary/missing"},
        {"no_style/background", "no_style/background"},
        {"/background", "/background"},
        {"#000000", "#000000"},
        {"", ""},
        {"ck-blue", "#1E6FFF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(color(c.token), QLatin1String(c.expected)) << c.token;

    loader().clearThemeData();
    EXPECT_EQ(color("ck-blue"), QLatin1String("#1E6FFF")) << "the palette survives a skin clear";
    // An empty result shows that the skin's map is gone, since ct-c resolved to #1E6FFF earlier in
    // this test.
    EXPECT_EQ(color("ct-c"), QString());
}

TEST_F(ColorTables, StyleFilesReplaceBlocksFollowIncludesOnceAndKeepWhatPrecededAnError)
{
    // The two files include each other, so parsing ends only if a file already visited is not
    // entered again. The stray item outside a style and the nameless style in skin.xml must not
    // make the parse fail.
    file("comm.xml", "<s><style name=\"btn\"><item name=\"background\">#111111</item><item name=\"text\">#222222</item>"
                     "</style><include file=\"skin.xml\"/><item name=\"stray\">#333333</item></s>");
    file("skin.xml", "<s><include file=\"comm.xml\"/><style name=\"btn\"><item name=\"background\">#444444</item>"
                     "</style><style><item name=\"x\">#555555</item></style><style name=\"empty\"></style></s>");
    EXPECT_TRUE(loader().parseStyle(dir.filePath("comm.xml")));
    const QMap<QString, QString> btn = loader().getStyle(QStringLiteral("btn"));
    // The first btn has background and text, the one from skin.xml only background. A merge would
    // leave two entries; replacement leaves one and drops #222222.
    EXPECT_EQ(btn.size(), 1) << "the later block replaces the whole style";
    EXPECT_EQ(btn.value(QStringLiteral("background")), QLatin1String("#444444"));
    EXPECT_TRUE(loader().getStyle(QStringLiteral("empty")).isEmpty());

    // The child element inside the text of item b is the error. The style "ok" is complete before
    // that point, so it stays available although the call reports failure.
    file("broken.xml", "<s><style name=\"ok\"><item name=\"a\">#010101</item></style>"
                       "<style name=\"bad\"><item name=\"b\">#020202<x/></item></style></s>");
    EXPECT_FALSE(loader().parseStyle(dir.filePath("broken.xml")));
    EXPECT_EQ(loader().getStyle(QStringLiteral("ok")).value(QStringLiteral("a")), QLatin1String("#010101"));
    EXPECT_FALSE(loader().parseStyle(dir.filePath("absent.xml")));
}

TEST_F(ColorTables, SvgColourSetsAreSharedAndPartialStatesStayInvalid)
{
    ASSERT_TRUE(colorMap("<m><color name=\"ct-icon\">ck-blue</color></m>"));
    // "glow" is not one of the states read back below, and the nameless icon must not be reachable
    // through an empty name.
    ASSERT_TRUE(loader().loadSvgColorMap(file("svg.xml",
        "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">ct-icon</color><color name=\"hover\">#80FF0000</color>"
        "<color name=\"glow\">#00FF00</color></icon><icon name=\"\"><color name=\"normal\">#000000</color></icon></m>")));
    const auto colors = loader().getSvgColors(QStringLiteral("ct-icon-h1"));
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->normal, QColor(0x1E, 0x6F, 0xFF));
    // Qt reads eight hex digits as alpha, red, green, blue, so #80FF0000 is red with alpha 0x80,
    // whereas this constructor takes alpha last.
    EXPECT_EQ(colors->hover, QColor(0xFF, 0, 0, 0x80));
    // States the file leaves out stay invalid instead of borrowing the normal colour, so a caller
    // can tell that they were not given.
    EXPECT_FALSE(colors->active.isValid());
    EXPECT_FALSE(colors->disabled.isValid());
    // This compares pointers, not colours: a second lookup must hand out the same set.
    EXPECT_EQ(loader().getSvgColors(QStringLiteral("ct-icon-h1")), colors);
    EXPECT_FALSE(loader().getSvgColors(QString()));

    ZRUiResProvider &provider = ZRUiResProvider::instance();
    EXPECT_EQ(provider.svgColors(QStringLiteral("ct-icon-h1")), colors);
    EXPECT_FALSE(provider.svgColors(QStringLiteral("ct-icon-none")));
}

TEST_F(ColorTables, ProviderHandsOutOneObjectPerTokenAndRewritesItInPlace)
{
    ZRUiResProvider &provider = ZRUiResProvider::instance();
    // The provider outlives each test, so colour objects made earlier must go before identities
    // are compared.
    provider.clear();
    ASSERT_TRUE(colorMap("<m><color name=\"ct-text\">#111111</color></m>"));
    const auto first = provider.color(QStringLiteral("ct-text"));
    EXPECT_EQ(provider.color(QStringLiteral("ct-text")), first);
    // The provider keys its objects by the exact text. The padded token gets an object of its own,
    // though it resolves to the same colour.
    const auto spaced = provider.color(QStringLiteral(" ct-text "));
    EXPECT_NE(spaced, first);
    EXPECT_EQ(*spaced, *first);
    // An unknown token still yields an object, black for now. It is kept so that the reload below
    // can give it a real colour.
    const auto unknown = provider.color(QStringLiteral("ct-later"));
    EXPECT_EQ(*unknown, QColor(Qt::black));

    ZRTokenColor held(QStringLiteral("ct-text"));
    EXPECT_EQ(held.get(), first.get());

    loader().clearThemeData();
    ASSERT_TRUE(colorMap("<m><color name=\"ct-text\">#EEEEEE</color><color name=\"ct-later\">#00FF00</color></m>"));
    // The reload must write into the existing objects, because holders such as held and unknown
    // keep their pointers and do not ask again. New objects would leave them on the old skin's
    // colours.
    provider.reloadAll();
    EXPECT_EQ(held.value(), QColor(0xEE, 0xEE, 0xEE)) << "resolved before the reload, sees the new colour";
    EXPECT_EQ(*unknown, QColor(0, 0xFF, 0));

    loader().clearThemeData();
    provider.reloadAll();
    EXPECT_EQ(held.value(), QColor(0xEE, 0xEE, 0xEE)) << "a token the new tables lack keeps its colour";

    // The tables no longer know ct-text, yet setting the token again finds the same shared object,
    // because the reload kept it.
    held.setToken(QStringLiteral("ct-text"));
    EXPECT_EQ(held.get(), first.get());
    // Without a token there is no object behind it: get() is null and value() gives an invalid
    // colour rather than black.
    ZRTokenColor empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty.value().isValid());
}

TEST_F(ColorTables, ResourceUrlsFillTheirTemplatesAndPassPathsThrough)
{
    ZRUiResUrlTranslator &urls = ZRUiResUrlTranslator::instance();
    // An empty template leaves names unchanged. Setting it explicitly matters, as another test may
    // have left a template in this shared instance.
    urls.setColorTemplate(QString());
    EXPECT_EQ(urls.colorUrl(QStringLiteral("a.xml")), QLatin1String("a.xml"));
    urls.setColorTemplate(QStringLiteral(":/color/%1"));
    urls.setQssTemplate(QStringLiteral(":/qss/%1"));
    urls.setFontTemplate(QStringLiteral(":/font/%1"));
    EXPECT_EQ(urls.colorUrl(QStringLiteral("color_palette.xml")), QLatin1String(":/color/color_palette.xml"));
    // Only bare file names go into the template. A name with a slash or a backslash already counts
    // as a path and is returned untouched.
    EXPECT_EQ(urls.colorUrl(QStringLiteral("sub/x.xml")), QLatin1String("sub/x.xml"));
    EXPECT_EQ(urls.qssUrl(QStringLiteral("a\\b.css")), QLatin1String("a\\b.css"));
    EXPECT_EQ(urls.fontUrl(QStringLiteral("font_token.xml")), QLatin1String(":/font/font_token.xml"));
}

} // namespace
