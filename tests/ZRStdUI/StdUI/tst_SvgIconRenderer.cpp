/*
 * Draws tiny one-shape SVG icons in each widget state and compares single pixels with the colours
 * loaded for that state. The fixture writes the colour tables and the SVG files into its own
 * temporary folder; a test then adds a file to a renderer, sets tokens before or after that, and
 * draws. State indexes 0 to 3 mean normal, hover, active and disabled, in the colour arrays as
 * well as in the casts to the state enum. Where pixels can't show the difference, as with cached
 * rasters and shared parsed images, the peer struct reads the renderer's private slots.
 */
#include "ZRStdUITestSupport.h"

#include "../../common/ZRTestLogCapture.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

// Reads private slots of the renderer by state index, with no range check here. raster() returns a
// reference to the live slot, so a caller that wants to compare with an earlier raster has to copy
// the pixmap first. image() returns a pointer that the renderer's slot owns, good for identity
// checks while that renderer lives.
struct ZRSvgIconRendererPeer
{
    static const QPixmap &raster(const ZRSvgIconRenderer &r, int state) { return r.m_raster[size_t(state)].pixmap; }
    static const QSvgRenderer *image(const ZRSvgIconRenderer &r, int state) { return r.m_images[size_t(state)].get(); }
};

namespace {

// These four repeat the ct-icon-h1 entry loaded in SetUp, which a renderer without a token of its
// own draws with. Change both places together.
const QColor kNormal(0x11, 0x22, 0x33);
const QColor kHover(0x44, 0x55, 0x66);
const QColor kActive(0x77, 0x88, 0x99);
const QColor kDisabled(0xAA, 0xBB, 0xCC);

class SvgIconRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The first colour has eight digits, alpha first: #80102030 is alpha 128 over (16, 32,
        // 48). The entry ct-nonormal has a hover colour but no normal one, and no plain colour of
        // that name exists here, so it stands for an unusable entry.
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-block-qmainwindow\">#80102030</color>"
                           "<color name=\"ct-plain\">#336699</color><color name=\"ct-red\">#FF0000</color></m>",
                           "<s/>",
                           "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color>"
                           "<color name=\"hover\">#445566</color><color name=\"active\">#778899</color>"
                           "<color name=\"disabled\">#AABBCC</color></icon>"
                           "<icon name=\"ct-nonormal\"><color name=\"hover\">#FFFFFF</color></icon></m>");
    }
    // Writes a one-shape SVG and returns its path. Size and viewBox are equal, so at natural size
    // one SVG unit is one pixel and probe points can be read off the body. A name used twice
    // overwrites the first file, which the sharing test relies on.
    QString svg(const char *name, const QByteArray &body, int w = 16, int h = 16)
    {
        const QString path = dir.filePath(QLatin1String(name));
        zrtest::writeFile(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(w)
                                    + "\" height=\"" + QByteArray::number(h) + "\" viewBox=\"0 0 " + QByteArray::number(w)
                                    + " " + QByteArray::number(h) + "\">" + body + "</svg>");
        return path;
    }
    static QImage draw(const ZRSvgIconRenderer &r, FWidgetState state, QSize size = QSize(16, 16))
    {
        QImage image(size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Starting from transparent also lets the tests read
        // alpha 0 as "nothing was drawn here".
        image.fill(Qt::transparent);
        QPainter p(&image);
        r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)), state);
        return image;
    }

    QTemporaryDir dir;
};

// Shows which ways of writing a colour are replaced: double-quoted hex values in fill and stroke
// attributes are, while fill="none", a single-quoted value, a style declaration and gradient stops
// keep what the file says.
TEST_F(SvgIconRenderer, EachStatePaintsItsColourAndLeavesTheRestAlone)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        // Must lie on painted ink. The stroke case has its edge at x = 2 with width 4, so ink
        // covers x from 0 to 4 and (2, 8) hits it, while the centre would be empty. The
        // self-closing case draws a shape only 8 high, hence y = 4.
        QPoint probe;
        bool recoloured; // else the pixel keeps `kept`
        QColor kept;
    } cases[] = {
        {"fill.svg", "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>", {8, 8}, true, {}},
        {"stroke.svg", "<rect x=\"2\" y=\"2\" width=\"12\" height=\"12\" fill=\"none\" stroke=\"#000000\" stroke-width=\"4\"/>",
         {2, 8}, true, {}},
        {"none.svg", "<rect width=\"16\" height=\"16\" fill=\"none\"/>", {8, 8}, false, QColor(0, 0, 0, 0)},
        {"single.svg", "<rect width=\"16\" height=\"16\" fill='#00FF00'/>", {8, 8}, false, QColor(0, 255, 0)},
        {"style.svg", "<rect width=\"16\" height=\"16\" style=\"fill:#00FF00\"/>", {8, 8}, false, QColor(0, 255, 0)},
        {"gradient.svg",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00FF00\"/><stop offset=\"1\" "
         "stop-color=\"#00FF00\"/></linearGradient><radialGradient id=\"h\"><stop offset=\"0\" stop-color=\"#0000FF\"/>"
         "</radialGradient></defs><rect width=\"16\" height=\"16\" fill=\"url(#g)\"/>",
         {8, 8}, false, QColor(0, 255, 0)},
        // A self-closing gradient is a block of its own: the shape after it is still recoloured.
        {"selfclosing.svg",
         "<defs><linearGradient id=\"b\" href=\"#a\"/></defs><rect width=\"16\" height=\"8\" fill=\"#000000\"/>"
         "<defs><linearGradient id=\"a\"><stop offset=\"0\" stop-color=\"#00FF00\"/></linearGradient></defs>",
         {8, 4}, true, {}},
    };
    // Indexed by the same number that is cast to FWidgetState below, so the order has to follow
    // the enum.
    const QColor colors[] = {kNormal, kHover, kActive, kDisabled};
    for (const Case &c : cases) {
        ZRSvgIconRenderer r;
        r.add(svg(c.name, c.body), FSvgIconSize::Size16);
        // Stops the test at the first icon that fails to load, since pixels of an empty renderer
        // would only add misleading failures.
        ASSERT_TRUE(r.isValid()) << c.name;
        for (int state = 0; state < 4; ++state) {
            const QRgb pixel = draw(r, FWidgetState(state)).pixel(c.probe);
            EXPECT_TRUE(zrtest::near(pixel, c.recoloured ? colors[state] : c.kept))
                << c.name << " state " << state << " pixel " << std::hex << pixel;
        }
    }
}

// A shape filled with currentColor takes the backdrop token instead of the icon colour, and here
// the token's alpha reaches the image too.
TEST_F(SvgIconRenderer, CurrentColorTakesTheBackdropWithItsAlpha)
{
    ZRSvgIconRenderer r;
    r.add(svg("current.svg", "<rect width=\"16\" height=\"16\" fill=\"currentColor\"/>"), FSvgIconSize::Size16);
    ASSERT_TRUE(r.isValid());
    const QRgb pixel = draw(r, FWidgetState::Normal).pixel(8, 8);
    // The tolerance covers rounding through premultiplied pixels: red 16 at alpha 128 is stored as
    // about 8, and 8 * 255 / 128 gives 15.9 on the way back.
    EXPECT_NEAR(qAlpha(pixel), 128, 2);
    EXPECT_NEAR(qRed(pixel), 0x10, 2);
    EXPECT_NEAR(qBlue(pixel), 0x30, 2);

    // The capture has to exist before the setter that logs the fallback.
    ZRTestLogCapture log;
    // The icon is already loaded, so this also checks that a new token recolours it without
    // another add() or a refresh.
    r.setBackdropColorToken(QStringLiteral("ct-red"));
    EXPECT_TRUE(zrtest::near(draw(r, FWidgetState::Hover).pixel(8, 8), QColor(255, 0, 0)));
    r.setBackdropColorToken(QStringLiteral("ct-unknown"));
    EXPECT_TRUE(log.contains("unknown backdrop color token 'ct-unknown', fallback to ct-block-qmainwindow"));
}

TEST_F(SvgIconRenderer, WithoutAUsableEntryTheStatesComeFromTheBaseColour)
{
    const QColor base(0x33, 0x66, 0x99);
    // lighter(120) multiplies the HSV value by 1.2, so (51, 102, 153) becomes about (61, 122, 184)
    // for hover; lighter(140) gives about (71, 143, 214) for active. Disabled keeps the base
    // colour with alpha 100. The white hover colour in the entry must not appear: without a valid
    // normal colour the whole entry is passed over.
    const QColor expected[] = {base, base.lighter(120), base.lighter(140), QColor(0x33, 0x66, 0x99, 0x64)};
    for (const char *token : {"ct-nonormal"}) {
        // An entry whose normal colour is invalid; the token's own colour is the base.
        zrtest::loadTables(dir, "<m><color name=\"ct-nonormal\">#336699</color></m>", "<s/>",
                           "<m><icon name=\"ct-nonormal\"><color name=\"hover\">#FFFFFF</color></icon></m>");
        // Created after the tables are replaced. Under the fixture's own tables this token has no
        // plain colour, and the sharing test shows that it then draws black.
        ZRSvgIconRenderer r;
        r.setColorToken(QLatin1String(token));
        r.add(svg("fill.svg", "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>"), FSvgIconSize::Size16);
        for (int state = 0; state < 4; ++state)
            EXPECT_TRUE(zrtest::near(draw(r, FWidgetState(state)).pixel(8, 8), expected[state], 2))
                << state << " " << std::hex << draw(r, FWidgetState(state)).pixel(8, 8);
    }
}

TEST_F(SvgIconRenderer, UnknownTokenFallsBackAndMissingFileLoadsNothing)
{
    ZRTestLogCapture log;
    ZRSvgIconRenderer r;
    r.setColorToken(QStringLiteral("ct-icon-none"));
    r.add(svg("fill.svg", "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>"), FSvgIconSize::Size16);
    EXPECT_TRUE(log.contains("unknown icon color token 'ct-icon-none', fallback to ct-icon-h1"));
    // The fallback applies to drawing only; the renderer still reports the name it was given.
    EXPECT_EQ(r.colorToken(), QLatin1String("ct-icon-none"));
    EXPECT_TRUE(zrtest::near(draw(r, FWidgetState::Normal).pixel(8, 8), kNormal));

    // An out-of-range style behaves differently from an unknown token string: it replaces the
    // stored name with ct-icon-h1.
    r.setColorStyle(FIconColorStyle(9));
    EXPECT_EQ(r.colorToken(), QLatin1String("ct-icon-h1"));

    ZRSvgIconRenderer missing;
    missing.add(dir.filePath("absent.svg"), FSvgIconSize::Size16);
    EXPECT_FALSE(missing.isValid());
    EXPECT_TRUE(log.contains("svg not found"));
    // Refreshing a renderer that holds no image must neither crash nor make it valid.
    missing.refreshRenderer();
    EXPECT_FALSE(missing.isValid());
}

// Each state has one raster slot, filled when the target rectangle falls on whole device pixels
// and replaced when the device size changes.
TEST_F(SvgIconRenderer, RasterCacheServesPixelAlignedRectanglesOnly)
{
    ZRSvgIconRenderer r;
    r.add(svg("fill.svg", "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>"), FSvgIconSize::Size16);
    QImage one(40, 40, QImage::Format_ARGB32_Premultiplied);
    one.fill(Qt::transparent);
    {
        // At device pixel ratio 1, x = 10.5 lies between two pixels. The inner block ends the
        // painter before the slot is checked.
        QPainter p(&one);
        r.render(&p, QRectF(10.5, 0, 16, 16), FWidgetState::Normal);
    }
    EXPECT_TRUE(ZRSvgIconRendererPeer::raster(r, 0).isNull()) << "a fractional position draws the vector";

    QImage two(80, 80, QImage::Format_ARGB32_Premultiplied);
    // With ratio 2 the 80 device pixels are 40 logical ones, and a 16-pixel icon needs a raster of
    // 32 by 32.
    two.setDevicePixelRatio(2);
    two.fill(Qt::transparent);
    {
        QPainter p(&two);
        r.render(&p, QRectF(10, 0, 16, 16), FWidgetState::Normal);
    }
    // Copied on purpose: the copy keeps the first raster and its cache key, whatever the slot
    // holds later.
    const QPixmap first = ZRSvgIconRendererPeer::raster(r, 0);
    EXPECT_EQ(first.size(), QSize(32, 32));
    {
        QPainter p(&two);
        r.render(&p, QRectF(10, 0, 16, 16), FWidgetState::Normal);
    }
    // Equal cache keys mean the second paint took the same pixmap, not an equal one rendered
    // again.
    EXPECT_EQ(ZRSvgIconRendererPeer::raster(r, 0).cacheKey(), first.cacheKey()) << "reused";
    {
        QPainter p(&two);
        r.render(&p, QRectF(10, 0, 12, 12), FWidgetState::Normal);
    }
    // 12 logical pixels at ratio 2 are 24, so the 32-pixel raster no longer fits and is replaced.
    EXPECT_EQ(ZRSvgIconRendererPeer::raster(r, 0).size(), QSize(24, 24));
    r.setMirrored(true);
    // The stored raster shows the unmirrored icon, so changing the flag has to drop it.
    EXPECT_TRUE(ZRSvgIconRendererPeer::raster(r, 0).isNull());
}

// The 16 by 8 icon goes into a 24 by 24 square. Keeping the aspect gives 24 by 12, centred on rows
// 6 to 17, so (12, 2) stays empty and (12, 12) is painted; stretching covers (12, 2) as well.
TEST_F(SvgIconRenderer, ToPixmapStretchesWhereRenderKeepsTheAspect)
{
    ZRSvgIconRenderer r;
    r.add(svg("wide.svg", "<rect width=\"16\" height=\"8\" fill=\"#000000\"/>", 16, 8), FSvgIconSize::Size16);
    const QImage stretched = r.toPixmap(QSize(24, 24), FWidgetState::Hover).toImage();
    EXPECT_TRUE(zrtest::near(stretched.pixel(12, 2), kHover));
    const QImage fitted = draw(r, FWidgetState::Hover, QSize(24, 24));
    EXPECT_EQ(qAlpha(fitted.pixel(12, 2)), 0);
    EXPECT_TRUE(zrtest::near(fitted.pixel(12, 12), kHover));
    EXPECT_TRUE(r.toPixmap(QSize(), FWidgetState::Normal).isNull());

    const QIcon icon = r.toIcon(QSize(16, 16));
    // The icon modes don't map by name alone: Selected takes the hover colour and Active the
    // active one.
    EXPECT_TRUE(zrtest::near(icon.pixmap(QSize(16, 16), QIcon::Selected).toImage().pixel(8, 8), kHover));
    EXPECT_TRUE(zrtest::near(icon.pixmap(QSize(16, 16), QIcon::Active).toImage().pixel(8, 8), kActive));
}

TEST_F(SvgIconRenderer, PreservedColoursIgnoreTokens)
{
    // Without the constructor flag this double-quoted fill would be recoloured, as in the fill.svg
    // case, so green at the end proves that the flag holds against every setter and the refresh.
    const QString green = svg("green.svg", "<rect width=\"16\" height=\"16\" fill=\"#00FF00\"/>");
    ZRSvgIconRenderer r(true);
    r.add(green, green, green, green, FSvgIconSize::Size16);
    r.setColorToken(QStringLiteral("ct-red"));
    r.setBackdropColorToken(QStringLiteral("ct-red"));
    r.setColorStyle(FIconColorStyle::Warn);
    r.refreshRenderer();
    for (int state = 0; state < 4; ++state)
        EXPECT_TRUE(zrtest::near(draw(r, FWidgetState(state)).pixel(8, 8), QColor(0, 255, 0))) << state;
}

// Icons of one file and colours share their parsed images; a colour, a backdrop
// or a rewritten file makes images of their own.
TEST_F(SvgIconRenderer, RecolouredImagesAreSharedOnlyForTheSameFileAndColours)
{
    const QByteArray black = "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>";
    const QString path = svg("shared.svg", black);
    ZRSvgIconRenderer a;
    ZRSvgIconRenderer b;
    a.add(path, FSvgIconSize::Size16);
    b.add(path, FSvgIconSize::Size16);
    for (int state = 0; state < 4; ++state) {
        // Checked first, because two null pointers would also compare equal.
        ASSERT_NE(ZRSvgIconRendererPeer::image(a, state), nullptr);
        EXPECT_EQ(ZRSvgIconRendererPeer::image(a, state), ZRSvgIconRendererPeer::image(b, state)) << state;
    }

    // An entry without a normal colour and no colour of its own: drawn black.
    ZRSvgIconRenderer other;
    other.setColorToken(QStringLiteral("ct-nonormal"));
    other.add(path, FSvgIconSize::Size16);
    EXPECT_NE(ZRSvgIconRendererPeer::image(other, 0), ZRSvgIconRendererPeer::image(a, 0));
    EXPECT_TRUE(zrtest::near(draw(other, FWidgetState::Normal).pixel(8, 8), QColor(0, 0, 0)));
    EXPECT_TRUE(zrtest::near(draw(a, FWidgetState::Normal).pixel(8, 8), kNormal)) << "the shared one keeps its colour";

    ZRSvgIconRenderer backdrop;
    backdrop.setBackdropColorToken(QStringLiteral("ct-plain"));
    backdrop.add(path, FSvgIconSize::Size16);
    // The file has no currentColor, so both would draw the same pixels, yet the backdrop token
    // still counts as part of what must match for sharing.
    EXPECT_NE(ZRSvgIconRendererPeer::image(backdrop, 0), ZRSvgIconRendererPeer::image(a, 0));

    // A file rewritten with other content (and size) is read again.
    svg("shared.svg", "<rect x=\"8\" width=\"8\" height=\"16\" fill=\"#000000\"/>");
    ZRSvgIconRenderer rewritten;
    rewritten.add(path, FSvgIconSize::Size16);
    // The path is the same, so the path alone must not decide sharing. Renderer a is still alive,
    // so its image's address can't have been reused.
    EXPECT_NE(ZRSvgIconRendererPeer::image(rewritten, 0), ZRSvgIconRendererPeer::image(a, 0));
    // The new shape starts at x = 8. The old one would have painted (2, 8).
    EXPECT_EQ(draw(rewritten, FWidgetState::Normal).pixel(2, 8), QColor(Qt::transparent).rgba());
}

} // namespace
