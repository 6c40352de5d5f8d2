/*
 * Checks the bulletin bar by itself: its parts and signals, its painted shape, its text colours
 * and their contrast. Shape and colour are read from pixels, by rendering the bar or grabbing its
 * label into an image and comparing with the theme's colour tokens. The theme is shared by the
 * whole process, so tests switch the skin before they read a token, and the fixture puts the white
 * skin back afterwards. The Chinese texts come from the numbered-text environment, which turns an
 * id such as 31096 into a text holding that number.
 */
#include "ZRDetailTestSupport.h"

#include "ZRQuote/Detail/ZRQuoteBulletinBar.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Allows each channel to be off by 2 for rounding, but the pixel must be fully opaque. A red of 74
// accepts 72 to 76; the same colour at half alpha is refused.
bool closeTo(QRgb pixel, const QColor &colour)
{
    const QColor c = QColor::fromRgba(pixel);
    return qAlpha(pixel) == 255 && std::abs(c.red() - colour.red()) <= 2 && std::abs(c.green() - colour.green()) <= 2
           && std::abs(c.blue() - colour.blue()) <= 2;
}

// The bar alone on a transparent image: what it paints itself.
QImage paintedBar(ZRQuoteBulletinBar &bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the children and the window background that render() would draw
    // by default. What stays transparent was therefore not painted by the bar, which is how the
    // cut corners are told from filled ones.
    bar.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright the eye finds it. Black gives 0 and white gives 1.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour is always the dividend, so the order of the arguments does not matter. Equal
// colours give 1, and white on black gives 1.05 / 0.05 = 21.
double contrastOf(const char *a, const char *b)
{
    const double la = luminance(zrColorOf(QLatin1String(a)));
    const double lb = luminance(zrColorOf(QLatin1String(b)));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class BulletinBarTest : public ::testing::Test
{
protected:
    // The skin loops end on the black skin; without this the next test would start in it.
    void TearDown() override { zrdetailtest::useSkin(false); }
};

TEST_F(BulletinBarTest, PartsTextsStyleAndSignals)
{
    ZRQuoteBulletinBar bar;
    EXPECT_EQ(bar.objectName(), QLatin1String("quoteBulletinBar"));
    EXPECT_EQ(bar.minimumHeight(), 32);
    EXPECT_EQ(bar.maximumHeight(), 32);
    EXPECT_EQ(bar.label()->objectName(), QLatin1String("quoteBulletinText"));
    EXPECT_EQ(bar.linkButton()->objectName(), QLatin1String("quoteBulletinLink"));
    EXPECT_EQ(bar.closeButton()->objectName(), QLatin1String("quoteBulletinClose"));
    EXPECT_EQ(bar.closeButton()->size(), QSize(12, 12));
    EXPECT_EQ(bar.linkButton()->focusPolicy(), Qt::NoFocus);
    auto *icon = bar.closeButton()->findChild<ZRSvgWidget *>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->svgName(), QLatin1String("icon_bulletin_close_12.svg"));
    EXPECT_EQ(icon->iconColorToken(), QLatin1String("ct-icon-h2"));
    EXPECT_TRUE(icon->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The semantic property by kind; unknown kinds read "info".
    EXPECT_EQ(bar.property("zrSemantic").toString(), QLatin1String("info"));
    // The unknown kinds come after "red" on purpose of the check: 9 has to bring the property back
    // to "info", not leave the previous value standing.
    const std::pair<int, const char *> styles[] = {{1, "blue"}, {2, "orange"}, {3, "red"}, {9, "info"}, {-1, "info"},
                                                   {0, "info"}};
    for (const auto &[kind, name] : styles) {
        bar.setKind(kind);
        EXPECT_EQ(bar.property("zrSemantic").toString(), QLatin1String(name)) << kind;
    }

    // Texts by id; the link only with a link text.
    bar.setTextId(31096);
    bar.setLinkTextId(31097);
    EXPECT_EQ(bar.label()->text(), QStringLiteral("文31096"));
    EXPECT_EQ(bar.linkButton()->text(), QStringLiteral("文31097"));
    // The bar is not shown yet, so isVisible() would be false either way. isHidden() tells whether
    // the button itself was hidden.
    EXPECT_FALSE(bar.linkButton()->isHidden());
    bar.setLinkTextId(0);
    EXPECT_TRUE(bar.linkButton()->text().isEmpty());
    EXPECT_TRUE(bar.linkButton()->isHidden());
    bar.setTextId(0);
    EXPECT_TRUE(bar.label()->text().isEmpty());

    // The link was hidden by id 0 above; it needs a text and a shown, sized bar before it can be
    // clicked.
    bar.setLinkTextId(31088);
    bar.resize(390, 32);
    bar.show();
    QSignalSpy link(&bar, &ZRQuoteBulletinBar::linkClicked);
    QSignalSpy closed(&bar, &ZRQuoteBulletinBar::closed);
    QTest::mouseClick(bar.linkButton(), Qt::LeftButton);
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_EQ(link.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(BulletinBarTest, RoundedOnTopAtTheCardsTopEdgeInTheTokenColourOfBothSkins)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "black" : "white");
        // Switched before any token is read, since zrColorOf() answers for the current skin.
        zrdetailtest::useSkin(dark);
        const QColor orange = zrColorOf(QStringLiteral("ct-bulletin-orange"));
        const QColor info = zrColorOf(QStringLiteral("ct-bulletin-info"));
        EXPECT_EQ(orange, QColor(dark ? "#4A2A0A" : "#FFF3E6")) << "the shipped skin's colour";
        EXPECT_EQ(info, QColor(dark ? "#1A2B4A" : "#E8F0FF"));

        // At a card's top edge: top corners cut, bottom corners square.
        std::unique_ptr<ZRCardFrame> card(zrCreateEmbeddedCard(QStringLiteral("quote.tick")));
        card->resize(390, 200);
        // The card owns the bar and deletes it at the end of each pass, so the raw pointer is
        // valid only within the loop body.
        auto *bar = new ZRQuoteBulletinBar(card.get());
        bar->setGeometry(0, 0, 390, 32);
        bar->setKind(ZRQuoteBulletinBar::kOrange);
        QImage image = paintedBar(*bar);
        // On a 390 x 32 bar the corners are x 0 and 389, y 0 and 31. The middle of the top row and
        // both bottom corners must be filled, so only the top corners are cut.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(389, 0)), 0);
        EXPECT_TRUE(closeTo(image.pixel(195, 0), orange));
        EXPECT_TRUE(closeTo(image.pixel(0, 31), orange));
        EXPECT_TRUE(closeTo(image.pixel(389, 31), orange));
        EXPECT_TRUE(closeTo(image.pixel(0, 16), orange));

        // Up to 4 px below the top still counts as the top edge.
        bar->move(0, 4);
        // Moves 4 and 5 test both sides of the limit: at y = 4 the corner is still transparent, at
        // y = 5 it is painted.
        EXPECT_EQ(qAlpha(paintedBar(*bar).pixel(0, 0)), 0);

        // Lower in the card, or outside any card: square everywhere.
        bar->move(0, 5);
        image = paintedBar(*bar);
        EXPECT_TRUE(closeTo(image.pixel(0, 0), orange));
        EXPECT_TRUE(closeTo(image.pixel(389, 0), orange));
        ZRQuoteBulletinBar loose;
        loose.resize(390, 32);
        image = paintedBar(loose);
        // This bar has no parent card and no kind was set, so it is square and in the default info
        // colour.
        EXPECT_TRUE(closeTo(image.pixel(0, 0), info));
        EXPECT_TRUE(closeTo(image.pixel(200, 20), info));
    }
}

// Pixels of the image close to the colour (anti-aliased text included).
int pixelsNear(const QImage &image, const QColor &colour)
{
    // Counts with the tolerance of closeTo(), so a glyph edge blended with the background counts
    // only when it stays within 2 of the colour. The callers therefore ask for some pixels or
    // none, not for an exact number.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += closeTo(image.pixel(x, y), colour) ? 1 : 0;
    return n;
}

TEST_F(BulletinBarTest, TextTakesTheColourOfItsSemanticOnEachChange)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "black" : "white");
        zrdetailtest::useSkin(dark);
        const QColor orangeText = zrColorOf(QStringLiteral("ct-bulletin-orange-text"));
        const QColor mainText = zrColorOf(QStringLiteral("ct-text-h1"));
        ZRQuoteBulletinBar bar;
        bar.setTextId(31096);
        bar.resize(390, 32);
        bar.show();
        // Lets the show and style events run, so the first grab sees the label as it is finally
        // styled.
        QApplication::processEvents();
        // Only the label: the link keeps its own colour.
        const auto label = [&bar] { return bar.label()->grab().toImage(); };
        // Checks both presence and absence. Presence alone would miss a label that mixes the two
        // colours, and absence alone would pass for a label with no text.
        EXPECT_GT(pixelsNear(label(), mainText), 0);
        EXPECT_EQ(pixelsNear(label(), orangeText), 0);
        bar.setKind(ZRQuoteBulletinBar::kOrange);
        EXPECT_GT(pixelsNear(label(), orangeText), 0) << "the label follows the bar's property";
        EXPECT_EQ(pixelsNear(label(), mainText), 0);
        // Goes back to the first kind, so the colour must also be dropped again, not just taken
        // on.
        bar.setKind(ZRQuoteBulletinBar::kInfo);
        EXPECT_EQ(pixelsNear(label(), orangeText), 0);
    }
}

TEST_F(BulletinBarTest, TextsReadableOnEveryBulletinInBothSkins)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "black" : "white");
        zrdetailtest::useSkin(dark);
        for (const char *fill : {"ct-bulletin-info", "ct-bulletin-blue", "ct-bulletin-red"}) {
            // 4.5 is the WCAG AA minimum for normal text; the link is held to the lower ratio of
            // 3.
            EXPECT_GE(contrastOf("ct-text-h1", fill), 4.5) << fill;
            EXPECT_GE(contrastOf("ct-text-link", fill), 3.0) << fill;
        }
        // The orange bulletin is paired with its own text token, the one the label takes when the
        // kind is orange.
        EXPECT_GE(contrastOf("ct-bulletin-orange-text", "ct-bulletin-orange"), 4.5);
    }
}

} // namespace
