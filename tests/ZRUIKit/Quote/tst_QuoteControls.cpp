/*
 * Renders the row, chip and badge widgets into images without a window and compares chosen pixels
 * with token or trend colours, so the tests pin down what is painted and where. The row's style
 * table is also checked as plain data through resolveRowStyle, before any painting. Animation and
 * repaint tests drive the widgets through their own timer, the event loop or a dispatched message.
 * The helpers in the unnamed namespace are shared: controlImage makes the picture, imageIsPlain
 * proves that nothing was drawn, and tokenColour gives the expected colour.
 */
#include "ZRUIKit/Quote/ZRChangeChip.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRQuotePreferences.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Passes DrawChildren without DrawWindowBackground, so Qt does not fill in the widget's own window
// background. A pixel the widget leaves alone therefore keeps the given background colour, which
// is what the "nothing painted" checks rely on.
QImage controlImage(QWidget &widget, QColor background = Qt::white)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The match is exact, with no tolerance, so even a faint blend counts as painted. An image without
// pixels counts as plain.
bool imageIsPlain(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

QColor tokenColour(const char *token)
{
    return zrtest::fixedTokenColour(QString::fromLatin1(token));
}

// Turns the price flash preference on at both ends of a test. The destructor also runs when an
// ASSERT leaves the test early, so a test that switched the preference off does not change the
// tests after it. It sets true rather than restoring an earlier value.
struct RowFlashPreference
{
    RowFlashPreference() { ZRQuotePreferences::setPriceFlashEnabled(true); }
    ~RowFlashPreference() { ZRQuotePreferences::setPriceFlashEnabled(true); }
};

} // namespace

// Covers ten state and pin pairs in two modes, twenty styles in all. State 7 stands for an unknown
// state and must give the same style as state 0, pinned or not.
TEST(WatchListRow, StyleForEveryStateAndPin)
{
    const struct
    {
        int state;
        bool pinned;
        const char *base;
        // Just one row, state 2 unpinned, expects an alpha of its own (0.05); the others expect
        // -1.0.
        double alpha;
        const char *border;
    } cases[] = {
        {0, false, "", -1.0, ""},
        {0, true, "ct-block-card", -1.0, ""},
        {1, false, "ct-block-hover", -1.0, ""},
        {1, true, "ct-block-tertiary", -1.0, ""},
        {2, false, "ct-special-list-trade-bg-orange2", 0.05, "ct-gradient-trends-orange30"},
        {2, true, "ct-gradient-trends-orange5", -1.0, "ct-gradient-trends-orange30"},
        {3, false, "ct-gradient-trends-orange10", -1.0, "ct-gradient-trends-orange30"},
        {3, true, "ct-gradient-trends-orange20", -1.0, "ct-gradient-trends-orange30"},
        {7, false, "", -1.0, ""},
        {7, true, "ct-block-card", -1.0, ""},
    };
    for (const auto &c : cases) {
        // The mode may change nothing but insetY: 2 in mode 0 and 0 in mode 1, where neighbouring
        // rows touch.
        for (const int mode : {0, 1}) {
            const ZRWatchListRowStyle style = ZRWatchListRow::resolveRowStyle(mode, c.state, c.pinned, false, 1.0);
            // An empty base token in the table means no base layer at all, so the kind must be
            // kNone and not a solid layer with an empty colour.
            const bool solid = *c.base != 0;
            SCOPED_TRACE(testing::Message() << "state " << c.state << " pinned " << c.pinned << " mode " << mode);
            EXPECT_EQ(style.base.kind, solid ? ZRWatchListRowLayer::kSolid : ZRWatchListRowLayer::kNone);
            EXPECT_EQ(style.base.colorToken, QString::fromLatin1(c.base));
            EXPECT_EQ(style.base.alpha, c.alpha);
            EXPECT_EQ(style.borderToken, QString::fromLatin1(c.border));
            EXPECT_EQ(style.borderAlpha, -1.0);
            EXPECT_EQ(style.overlay.kind, ZRWatchListRowLayer::kNone);
            EXPECT_EQ(style.insetX, 8);
            EXPECT_EQ(style.insetY, mode == 1 ? 0 : 2);
            EXPECT_EQ(style.radius, 2);
        }
    }
    // The last argument is the flash's progress, and opacity is one minus it: 0.25 gives 0.75.
    // Progress is clamped to 0..1 first, so 7.0 gives opacity 0 and -3.0 gives 1.
    const ZRWatchListRowStyle flash = ZRWatchListRow::resolveRowStyle(0, 0, false, true, 0.25);
    EXPECT_EQ(flash.overlay.kind, ZRWatchListRowLayer::kGradient);
    EXPECT_EQ(flash.overlay.gradientFromToken, QStringLiteral("ct-gradient-trends-green0"));
    EXPECT_EQ(flash.overlay.gradientToToken, QStringLiteral("ct-gradient-trends-green10"));
    EXPECT_DOUBLE_EQ(flash.overlay.opacity, 0.75);
    EXPECT_DOUBLE_EQ(ZRWatchListRow::resolveRowStyle(0, 0, false, true, 7.0).overlay.opacity, 0.0);
    EXPECT_DOUBLE_EQ(ZRWatchListRow::resolveRowStyle(0, 0, false, true, -3.0).overlay.opacity, 1.0);
    EXPECT_EQ(ZRWatchListRow::heightForMode(1), 32);
    EXPECT_EQ(ZRWatchListRow::heightForMode(0), 48);
    // An unknown mode falls back to the standard height.
    EXPECT_EQ(ZRWatchListRow::heightForMode(5), 48);
}

// One row goes through several states in turn, so each block depends on the setters called before
// it.
TEST(WatchListRow, PaintsLayersSeparatorAndBorder)
{
    // With insets of 8 and 2, the card of a 200 by 48 row covers x 8 to 191 and y 2 to 45. Hence
    // (100, 2) lies on the top border, (100, 1) just above it and (4, 24) left of the card.
    ZRWatchListRow row;
    row.resize(200, 48);
    row.setState(2);
    QImage image = controlImage(row);
    EXPECT_EQ(image.pixelColor(100, 2), tokenColour("ct-gradient-trends-orange30")) << "border, inside inset 2";
    EXPECT_EQ(image.pixelColor(100, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 24), QColor(Qt::white)) << "inset 8";
    // The selection fill is a 5 % tint blended with white, so the test asks for "not white"
    // instead of the token's own colour.
    EXPECT_NE(image.pixelColor(100, 24), QColor(Qt::white)) << "selection fill";

    // A host that paints the fills under its own text leaves them all out;
    // the selection border stays.
    row.setHostPaintsRowBackground(true);
    image = controlImage(row);
    EXPECT_EQ(image.pixelColor(100, 24), QColor(Qt::white)) << "no selection fill";
    EXPECT_EQ(image.pixelColor(100, 2), tokenColour("ct-gradient-trends-orange30")) << "border";
    // State 1 has a fill but no border, so with the host painting the fills nothing at all may
    // remain.
    row.setState(1);
    row.setPinned(true);
    EXPECT_TRUE(imageIsPlain(controlImage(row), Qt::white));
    row.setHostPaintsRowBackground(false);
    EXPECT_EQ(controlImage(row).pixelColor(100, 24), tokenColour("ct-block-tertiary"));
    // The same fill through paintFill, as a host paints it on its own surface.
    QImage host(200, 48, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has undefined pixels, so it must be filled before painting and
    // comparing.
    host.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&host);
        ZRWatchListRow::paintFill(painter, host.rect(), ZRWatchListRow::resolveRowStyle(0, 1, true, false, 1.0));
    }
    EXPECT_EQ(host.pixelColor(100, 24), tokenColour("ct-block-tertiary"));
    EXPECT_EQ(host.pixelColor(4, 24), QColor(Qt::white)) << "inset 8";

    // The separator: compact mode only, never on a selected line.
    row.setPinned(false);
    // State 0 unpinned has neither fill nor border, so any pixel drawn from here on comes from the
    // separator.
    row.setState(0);
    row.setRowSeparatorVisible(true);
    EXPECT_TRUE(imageIsPlain(controlImage(row), Qt::white)) << "standard mode";
    row.setMode(1);
    // Matches heightForMode(1), which puts the separator on the last line, y = 31. It keeps the
    // horizontal inset, so x = 4 stays white.
    row.resize(200, 32);
    image = controlImage(row);
    EXPECT_EQ(image.pixelColor(100, 31), tokenColour("ct-line-list"));
    EXPECT_EQ(image.pixelColor(4, 31), QColor(Qt::white));
    row.setState(3);
    EXPECT_NE(controlImage(row).pixelColor(100, 31), tokenColour("ct-line-list"));

    row.setState(3);
    // A width of 16 is used up by the two insets of 8. State 3 would otherwise paint both a fill
    // and a border, so a plain image shows that both are skipped.
    row.resize(16, 32);
    EXPECT_TRUE(imageIsPlain(controlImage(row), Qt::white)) << "no room inside the insets";
}

// At 16 ms a tick, thirteen ticks make a flash of about 208 ms. The ticks are driven by hand, so
// the test does not wait for them.
TEST(WatchListRow, FlashLastsThirteenTicksUnlessThePreferenceIsOff)
{
    RowFlashPreference preference;
    ZRWatchListRow row;
    row.resize(200, 48);
    row.startFlash();
    ASSERT_TRUE(row.flashing());
    // Looked up while the flash runs, and used again at the end of the test, so the row must keep
    // this timer object between flashes.
    QTimer *timer = zrtest::runningChildTimer(&row);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 16);
    const QImage first = controlImage(row);
    // x = 190 is still inside the card, whose last column is 191.
    EXPECT_NE(first.pixelColor(190, 24), QColor(Qt::white)) << "fully visible at first";
    zrtest::tickTimer(timer);
    row.startFlash(); // does not restart a running flash
    // One tick is already spent, so 12 are left of 13. A restart by the second startFlash would
    // give 13 here.
    EXPECT_EQ(zrtest::ticksUntilStopped(timer), 12);
    EXPECT_FALSE(row.flashing());
    EXPECT_TRUE(imageIsPlain(controlImage(row), Qt::white));

    ZRQuotePreferences::setPriceFlashEnabled(false);
    row.startFlash();
    EXPECT_FALSE(row.flashing());

    // The preference turning off ends a running flash (message 16).
    ZRQuotePreferences::setPriceFlashEnabled(true);
    row.startFlash();
    ASSERT_TRUE(row.flashing());
    ZRQuotePreferences::setPriceFlashEnabled(false);
    // sendSync runs the handlers before it returns, so the row's state can be checked on the next
    // line.
    IZRMessageDispatch::sendSync(kZRMsg_PriceFlashPrefChanged, nullptr);
    EXPECT_FALSE(row.flashing());
    EXPECT_FALSE(timer->isActive());
}

TEST(ChangeChip, PaintsTheTrendColourOnlyWithText)
{
    ZRChangeChip chip;
    EXPECT_EQ(chip.sizeHint(), QSize(62, 18));
    chip.resize(chip.sizeHint());
    EXPECT_TRUE(imageIsPlain(controlImage(chip), Qt::white)) << "empty text: nothing, not even the background";

    chip.setChange(QStringLiteral("+1.23%"), kZRTrendUp);
    // A black ground this time, so the translucent fill gives a different result from the white
    // images above.
    const QImage image = controlImage(chip, Qt::black);
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    QColor fill = up;
    // 30 % of 255 is 76.5, rounded up to 77.
    fill.setAlpha(77);
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    // Blends the expected colour in the same image format, so rounding matches the chip's. The
    // temporary painter ends with this statement, before the pixel is read.
    QPainter(&expected).fillRect(0, 0, 1, 1, fill);
    EXPECT_EQ(image.pixelColor(2, 9), expected.pixelColor(0, 0)) << "30 % of the trend colour";
    bool inked = false;
    // Looks for a single pixel of the pure colour, as antialiased glyph edges are blends. The
    // search keeps to the inside of the 62 by 18 chip, and the fill was sampled at x = 2, left of
    // it.
    for (int x = 4; x < 58 && !inked; ++x)
        for (int y = 1; y < 17 && !inked; ++y)
            inked = image.pixelColor(x, y) == up;
    EXPECT_TRUE(inked) << "text in the full trend colour";

    // A trend value outside the enum must be stored as flat.
    chip.setChange(QStringLiteral("x"), EnZRTrend(7));
    EXPECT_EQ(chip.trend(), kZRTrendFlat);
}

TEST(ChangeChip, SameChangeDoesNotRepaint)
{
    ZRChangeChip chip;
    chip.resize(chip.sizeHint());
    // A hidden widget gets no paint events, so the chip has to be shown for the count to mean
    // anything.
    chip.show();
    chip.setChange(QStringLiteral("+1.00%"), kZRTrendUp);
    // Lets the first paints happen before the counter is installed, so they are not counted.
    QCoreApplication::processEvents();
    int paints = 0;
    struct PaintCounter : QObject
    {
        int *count;
        explicit PaintCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            // Returning false passes the event on, so the chip still paints as usual.
            return false;
        }
    } counter(&paints);
    chip.installEventFilter(&counter);
    chip.setChange(QStringLiteral("+1.00%"), kZRTrendUp);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    // The text is the same and just the trend differs, which must be enough for one repaint.
    chip.setChange(QStringLiteral("+1.00%"), kZRTrendDown);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
}

// Statuses 1 to 9 map to icons[status - 1]; 0, 10 and -1 lie outside the range and must clear the
// name and hide the icon.
TEST(StockStatusBadge, IconsOfTheNineStatuses)
{
    ZRStockStatusBadge badge;
    EXPECT_EQ(badge.size(), QSize(12, 12));
    const char *const icons[] = {"icon_watchlist_hold_12.svg",    "icon_watchlist_delay_12.svg",
                                 "icon_watchlist_delist_12.svg",  "icon_watchlist_earnings_12.svg",
                                 "icon_watchlist_exrights_12.svg", "icon_watchlist_coderev_12.svg",
                                 "icon_watchlist_note_12.svg",    "icon_watchlist_star_12.svg",
                                 "icon_watchlist_alert_12.svg"};
    // Fetched once, so the badge must reuse the same child for every status.
    const ZRSvgWidget *icon = badge.findChild<ZRSvgWidget *>();
    ASSERT_NE(icon, nullptr);
    for (int status = 1; status <= 9; ++status) {
        badge.setStatus(ZRStockStatusBadge::Status(status));
        EXPECT_EQ(badge.svgName(), QString::fromLatin1(icons[status - 1]));
        // The badge itself is never shown, so isVisible() would be false throughout; isHidden()
        // reports the icon's own flag.
        EXPECT_FALSE(icon->isHidden());
        // Also checks that the icon is present in the built skin folder, so a misspelt or
        // undeployed file fails here.
        EXPECT_TRUE(QFile::exists(QStringLiteral(ZR_BIN_DIR "/skins/common/image/") + badge.svgName()))
            << icons[status - 1];
    }
    for (const int status : {0, 10, -1}) {
        badge.setStatus(ZRStockStatusBadge::Status(status));
        EXPECT_TRUE(badge.svgName().isEmpty());
        EXPECT_TRUE(icon->isHidden()) << status;
    }
}
