/*
 * Checks the icon widget, label, button and check box by rendering them off screen and reading
 * pixels, fonts, palettes and size hints. The fixture writes small colour, style, icon and font
 * tables plus one black square image into a temporary folder before each test, so the expected
 * numbers in the tests come from those tables. A change to a table value has to be matched in the
 * tests that quote it. Hover and press are driven by events sent straight to the widget, with no
 * real pointer involved.
 */
#include "ZRStdUITestSupport.h"

#include "../../common/ZRTestLogCapture.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// Reads the state row number directly, so the check box cases can compare indexes without
// painting.
struct ZRCheckBoxPeer
{
    static int state(const ZRCheckBox &box) { return box.stateIndex(); }
};

namespace {

// Equals the #204060 that the fixture gives to ct-text-h1 and ct-text-h2; the two must change
// together.
const QColor kText(0x20, 0x40, 0x60);

class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its tables.
        ASSERT_TRUE(dir.isValid());
        zrtest::useImageFolder(dir);
        // Eight-digit colours put alpha first: #80FF0000 is red at 128/255, and #00000000 is fully
        // transparent. The hover and pressed checks of the button rest on these two values.
        zrtest::loadTables(dir,
                           "<m><color name=\"ct-text-h1\">#204060</color><color name=\"ct-text-h2\">#204060</color>"
                           "<color name=\"ct-text-h3\">#808080</color><color name=\"ct-red\">#FF0000</color>"
                           "<color name=\"ct-text-disable\">#C0C0C0</color></m>",
                           "<s><style name=\"style_skin_stdui_btn_primary\"><item name=\"background\">#0000FF</item>"
                           "<item name=\"text\">#FFFFFF</item><item name=\"hover_background\">#80FF0000</item>"
                           "<item name=\"pressed_background\">#00000000</item></style>"
                           "<style name=\"style_skin_stdui_btn_outline\"><item name=\"background\">#FFFFFF</item>"
                           "<item name=\"border\">#00FF00</item></style></s>",
                           "<m><icon name=\"ct-icon-h1\"><color name=\"normal\">#112233</color></icon></m>");
        // The sizes differ from token to token so that a pixel size identifies the token used.
        // Only body needs a line height here: its 20 is the unit of the wrapping and link height
        // checks.
        zrtest::loadFontTokens(dir,
                               "<t><font_token name=\"body\"><font_size>13</font_size><line_height>20</line_height></font_token>"
                               "<font_token name=\"caption1\"><font_size>12</font_size></font_token>"
                               "<font_token name=\"caption2\"><font_size>11</font_size></font_token>"
                               "<font_token name=\"headline1\"><font_size>16</font_size><weight>Light</weight></font_token>"
                               "<font_token name=\"headline2\"><font_size>14</font_size></font_token></t>");
        // Black differs from the icon token's #112233, which lets one pixel tell a tinted drawing
        // from one in the file's own colours.
        zrtest::writeFile(dir.filePath("square_16.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" "
                          "height=\"16\" fill=\"#000000\"/></svg>");
    }

    QTemporaryDir dir;
};

TEST_F(Controls, SvgWidgetSizesOpacityAndReloads)
{
    ZRSvgWidget w;
    EXPECT_EQ(w.size(), QSize(20, 20));
    EXPECT_EQ(w.iconColorToken(), QLatin1String("ct-icon-h1"));
    EXPECT_EQ(zrtest::inkRows(zrtest::grab(w)).size(), 0) << "nothing before a name";

    // Zero and negative sizes are ignored, not clamped: the widget stays at its initial 20 by 20.
    w.setIconSize(0);
    w.setIconSize(-4);
    EXPECT_EQ(w.size(), QSize(20, 20));
    w.setIconSize(16);
    EXPECT_EQ(w.size(), QSize(16, 16));
    EXPECT_EQ(w.sizeHint(), QSize(16, 16));
    // Opacity, unlike the size, is clamped into 0 to 1: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    w.setIconOpacity(1.7);
    EXPECT_EQ(w.iconOpacity(), 1.0);
    w.setIconOpacity(-0.2);
    EXPECT_EQ(w.iconOpacity(), 0.0);
    // Opacity was left at 0, which would make the pixel checks below read an empty image.
    w.setIconOpacity(1.0);
    // An empty token selects the default again instead of leaving the icon without a colour.
    w.setIconColorToken(QString());
    EXPECT_EQ(w.iconColorToken(), QLatin1String("ct-icon-h1"));

    w.setSvgName(QStringLiteral("square_16.svg"));
    EXPECT_TRUE(zrtest::near(zrtest::grab(w).pixel(8, 8), QColor(0x11, 0x22, 0x33)));
    w.setPreserveColors(true);
    EXPECT_TRUE(zrtest::near(zrtest::grab(w).pixel(8, 8), QColor(0, 0, 0)));
    w.setSvgName(QString());
    EXPECT_EQ(zrtest::inkRows(zrtest::grab(w)).size(), 0);

    // An edge goes to the smallest class that holds it, so the cases sit on both sides of each
    // boundary: 12 is still Size12, 13 is already Size16, and 17 exceeds the last fixed size.
    struct
    {
        int edge;
        FSvgIconSize size;
    } classes[] = {{8, FSvgIconSize::Size8}, {9, FSvgIconSize::Size12}, {12, FSvgIconSize::Size12},
                   {13, FSvgIconSize::Size16}, {16, FSvgIconSize::Size16}, {17, FSvgIconSize::SizeLarge}};
    for (const auto &c : classes)
        EXPECT_EQ(zrSvgSizeClass(c.edge), c.size) << c.edge;
}

TEST_F(Controls, LabelPresetsWeightsAndColours)
{
    // Preset names do not match token names one to one: kCaption2 expects 12, the size of the
    // caption1 token, and kCaption3 expects 11, the size of caption2.
    const struct
    {
        ZRLabel::ZRLabelStyle style;
        int pixelSize;
        const char *name;
    } cases[] = {
        {ZRLabel::kBody, 13, "kBody"},
        {ZRLabel::kCaption1, 12, "kCaption1"},
        {ZRLabel::kCaption2, 12, "kCaption2"},
        {ZRLabel::kCaption3, 11, "kCaption3"},
        {ZRLabel::kH1, 16, "kH1"},
    };
    for (const auto &c : cases) {
        ZRLabel label;
        label.setZrStyle(c.style);
        EXPECT_EQ(label.font().pixelSize(), c.pixelSize) << c.name;
        EXPECT_EQ(label.zrStyleName(), QLatin1String(c.name));
    }

    ZRLabel label;
    EXPECT_EQ(label.zrStyleName(), QLatin1String("kBody"));
    // headline1 is the one token with a weight, so Light proves that the preset's weight arrives.
    // An explicit weight overrides it, and clearing goes back to the preset's weight, not to
    // normal.
    label.setZrStyle(ZRLabel::kH1);
    EXPECT_EQ(label.font().weight(), QFont::Light);
    label.setFontWeight(QFont::Bold);
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    label.clearFontWeight();
    EXPECT_EQ(label.font().weight(), QFont::Light);

    label.setTextColorKey(QStringLiteral("ct-red"));
    // The disabled group is read because setting a colour for the active group alone would leave
    // it unchanged.
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red));
    label.setTextColorKey(QString());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), kText) << "back to the preset's colour";

    label.setNumericFont(true);
    EXPECT_EQ(label.font().families(), QStringList({QStringLiteral("MiNum"), QStringLiteral("Microsoft YaHei")}));

    // Unchanged values re-apply nothing.
    class Counting : public ZRLabel
    {
    public:
        // Counts the font and palette events that reach the label, which shows whether a setter
        // did any work even when the resulting look is the same.
        int changes = 0;

    protected:
        void changeEvent(QEvent *e) override
        {
            if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
                ++changes;
            // Forwarded so the label still reacts to its own changes while being counted.
            ZRLabel::changeEvent(e);
        }
    } counting;
    counting.setZrStyle(ZRLabel::kH2);
    counting.setTextColorKey(QStringLiteral("ct-red"));
    counting.setNumericFont(true);
    // The first round of setters causes real changes; zeroing the counter afterwards leaves only
    // the repeated calls to be counted.
    counting.changes = 0;
    counting.setZrStyle(ZRLabel::kH2);
    counting.setTextColorKey(QStringLiteral("ct-red"));
    counting.setNumericFont(true);
    counting.setTextOverflow(ZRLabel::kDefault);
    EXPECT_EQ(counting.changes, 0);
}

// A colour flip may reuse the palette before the last change only while
// nothing else changed the label's palette in between.
TEST_F(Controls, LabelColourFlipsKeepOtherPaletteChanges)
{
    ZRLabel label;
    const QColor red(Qt::red);
    // Several rounds are needed because a palette can only be reused once an earlier flip has left
    // one behind. Different groups and roles are read on each side of the flip.
    for (int i = 0; i < 3; ++i) {
        label.setTextColorKey(QStringLiteral("ct-red"));
        EXPECT_EQ(label.palette().color(QPalette::Inactive, QPalette::Text), red) << i;
        label.setTextColorKey(QString());
        EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), kText) << i;
    }
    EXPECT_TRUE(label.testAttribute(Qt::WA_SetPalette));

    // The owner's yellow arrives after the flips above. A red palette kept from the loop has no
    // yellow in it, so bringing that one back would drop the owner's change.
    QPalette own = label.palette();
    own.setColor(QPalette::Window, Qt::yellow);
    label.setPalette(own);
    label.setTextColorKey(QStringLiteral("ct-red"));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), red);
    label.setTextColorKey(QString());
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::yellow)) << "not the palette before the owner's";
    EXPECT_EQ(label.palette().color(QPalette::WindowText), kText);

    // Here the change comes through inheritance: the parent's Base turns cyan while the label is
    // red, and returning to the preset colour must not bring back the Base from before.
    QWidget parent;
    label.setParent(&parent);
    label.setTextColorKey(QStringLiteral("ct-red"));
    QPalette inherited = parent.palette();
    inherited.setColor(QPalette::Base, Qt::cyan);
    parent.setPalette(inherited);
    label.setTextColorKey(QString());
    EXPECT_EQ(label.palette().color(QPalette::Base), QColor(Qt::cyan)) << "the parent's later change stays";
    EXPECT_EQ(label.palette().color(QPalette::Text), kText);
    // The parent is declared after the label and so is destroyed first; it would delete the label,
    // a stack object, if it were still its child.
    label.setParent(nullptr);
}

TEST_F(Controls, LabelWrapsAtTheTokenLineHeightAndClipsSpans)
{
    ZRLabel label;
    label.setTextOverflow(ZRLabel::kWrap);
    EXPECT_TRUE(label.sizePolicy().hasHeightForWidth());
    EXPECT_EQ(label.heightForWidth(100), 0) << "no text";
    label.setText(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));
    label.resize(60, 400);
    // Integer division drops any remainder, so the equality below also proves that the height is
    // an exact multiple of 20. A height of 85 would give 4 lines and then fail against 80.
    const int lines = label.heightForWidth(60) / 20;
    EXPECT_GE(lines, 3);
    EXPECT_EQ(label.heightForWidth(60), 20 * lines);
    // With text present, a width of zero still reports one line; only an empty text gives 0.
    EXPECT_EQ(label.heightForWidth(0), 20);

    // Each line's ink stays inside its 20-pixel pitch.
    const QList<int> rows = zrtest::inkRows(zrtest::grab(label));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LT(rows.last(), 20 * lines);
    // Every 20-pixel band must hold some ink, which catches lines packed closer than the token's
    // line height.
    for (int line = 0; line < lines; ++line) {
        bool any = false;
        for (int y : rows)
            any = any || (y >= line * 20 && y < line * 20 + 20);
        EXPECT_TRUE(any) << "line " << line;
    }

    // Spans are clipped to the text: (3, 100) colours the last two letters only.
    ZRLabel spans(QStringLiteral("WWWWW"));
    spans.setTextOverflow(ZRLabel::kWrap);
    spans.resize(200, 20);
    // Spans are start and length. Of the five letters 0 to 4, (3, 100) keeps 3 and 4, while (-2,
    // 4) covers -2 to 1 and keeps 0 and 1, so letter 2 stays in the text colour.
    spans.setColorSpans({{3, 100, QStringLiteral("ct-red")}, {-2, 4, QStringLiteral("ct-red")}});
    const QImage image = zrtest::grab(spans);
    const QFontMetrics metrics(spans.font());
    const int split0 = metrics.horizontalAdvance(QStringLiteral("WW"));
    const int split1 = metrics.horizontalAdvance(QStringLiteral("WWW"));
    int redLeft = 0, redMiddle = 0, redRight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Counts only strongly red, nearly opaque pixels, leaving out blended glyph edges. The
            // one-pixel gap around each split ignores ink that spills over a letter boundary.
            if (qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) < 60) {
                if (x < split0 - 1)
                    ++redLeft;
                else if (x > split0 + 1 && x < split1 - 1)
                    ++redMiddle;
                else if (x > split1 + 1)
                    ++redRight;
            }
        }
    }
    EXPECT_GT(redLeft, 0);
    EXPECT_EQ(redMiddle, 0) << "character 2 is in neither span";
    EXPECT_GT(redRight, 0);
    // The span covers the whole text, so any red pixel would show that eliding mode had applied
    // it.
    ZRLabel elided(QStringLiteral("WWWWW"));
    elided.setTextOverflow(ZRLabel::kElideRight);
    elided.setColorSpans({{0, 5, QStringLiteral("ct-red")}});
    elided.resize(200, 20);
    const QImage plain = zrtest::grab(elided);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_FALSE(qRed(plain.pixel(x, y)) > 200 && qGreen(plain.pixel(x, y)) < 60) << "no spans when eliding";
}

TEST_F(Controls, ShortLabelKeepsItsInkInside)
{
    // Replaces the fixture's 13-pixel body before the label exists, giving a font larger than the
    // 14-pixel label has height for.
    zrtest::loadFontTokens(dir, "<t><font_token name=\"body\"><font_size>16</font_size></font_token></t>");
    ZRLabel label(QStringLiteral("Hg"));
    label.resize(60, 14);
    const QList<int> rows = zrtest::inkRows(zrtest::grab(label));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GE(rows.first(), 0);
    EXPECT_LT(rows.last(), 14);
}

TEST_F(Controls, ButtonFillsBlendsAndBorders)
{
    // A fully transparent overlay yields a transparent result, not the base colour, and an opaque
    // one replaces the base.
    EXPECT_EQ(zrBlendOverlay(QColor(0, 0, 255), QColor(255, 0, 0, 0)).alpha(), 0);
    EXPECT_EQ(zrBlendOverlay(QColor(0, 0, 255), QColor(255, 0, 0)), QColor(255, 0, 0));

    ZRButton button;
    button.resize(100, 32);
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(50, 16), QColor(0, 0, 255)));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    const QRgb hovered = zrtest::grab(button).pixel(50, 16);
    EXPECT_EQ(qAlpha(hovered), 255);
    // Half-transparent red over blue: red is 255 * 128/255 = 128 and blue is 255 * 127/255 = 127,
    // with 2 left for rounding.
    EXPECT_NEAR(qRed(hovered), 128, 2);
    EXPECT_NEAR(qBlue(hovered), 127, 2);
    // The pressed overlay is fully transparent: a transparent fill.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&button, &press);
    EXPECT_EQ(qAlpha(zrtest::grab(button).pixel(50, 4)), 0);
    // No release event is sent, so leaving alone has to end both the hovered and the pressed look.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(50, 16), QColor(0, 0, 255))) << "leaving clears pressed";

    button.setZrStyle(ZRButton::kOutline);
    EXPECT_EQ(button.zrStyleName(), QLatin1String("kOutline"));
    // The outermost column shows the border; the wide tolerance of 60 allows for a smoothed edge.
    // Primary has no border item, so the same column must turn blue after the switch.
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(0, 16), QColor(0, 255, 0), 60));
    button.setZrStyle(ZRButton::kPrimary);
    EXPECT_TRUE(zrtest::near(zrtest::grab(button).pixel(0, 16), QColor(0, 0, 255), 60));
    button.setCornerRadius(-3);
    EXPECT_EQ(button.cornerRadius(), 0);
}

TEST_F(Controls, ButtonSizeHintsByMode)
{
    ZRButton button;
    EXPECT_EQ(button.sizeHint(), QSize(100, 32));
    // Compact and large exclude each other: switching one on clears the other, and the test tries
    // both orders.
    button.setCompact(true);
    EXPECT_EQ(button.sizeHint(), QSize(24, 28));
    button.setLarge(true);
    EXPECT_FALSE(button.isCompact());
    EXPECT_EQ(button.sizeHint(), QSize(32, 36));
    EXPECT_EQ(button.font().pixelSize(), 14);
    button.setCompact(true);
    EXPECT_FALSE(button.isLarge());
    // The link style overrides the large mode: the hint follows the text, giving width 0 while it
    // is empty, and the font stays at body's 13 instead of 14.
    button.setZrStyle(ZRButton::kLink);
    button.setLarge(true);
    EXPECT_EQ(button.sizeHint(), QSize(0, 20)) << "link: text advance by the body line height";
    button.setText(QStringLiteral("Buy"));
    EXPECT_EQ(button.sizeHint().width(), QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Buy")));
    EXPECT_EQ(button.font().pixelSize(), 13);
}

TEST_F(Controls, CheckBoxStateRowsAndLazyImages)
{
    // One shape serves under all four names, as the checks read state numbers, a load count and an
    // alpha value, never the shape.
    for (const char *name : {"btn_checkbox_unselected_16.svg", "btn_checkbox_selected_16.svg",
                             "btn_checkbox_partial_16.svg", "btn_checkbox_unselected_filled_16.svg"})
        QFile::copy(dir.filePath("square_16.svg"), dir.filePath(QLatin1String(name)));
    // The index is a group of three plus the check: 0 for normal, 3 for down, 6 for disabled, then
    // 0 unchecked, 1 checked, 2 partial. Qt's own enum numbers partial 1 and checked 2, so its
    // value cannot be added directly. Disabled wins over down, as the case with index 7 shows.
    struct Case
    {
        bool enabled;
        bool down;
        Qt::CheckState check;
        int index;
    } cases[] = {
        {true, false, Qt::Unchecked, 0},  {true, false, Qt::Checked, 1},  {true, false, Qt::PartiallyChecked, 2},
        {true, true, Qt::Unchecked, 3},   {true, true, Qt::Checked, 4},   {true, true, Qt::PartiallyChecked, 5},
        {false, false, Qt::Unchecked, 6}, {false, true, Qt::Checked, 7},  {false, false, Qt::PartiallyChecked, 8},
    };
    for (const Case &c : cases) {
        ZRCheckBox box;
        box.setTristate(true);
        box.setCheckState(c.check);
        box.setDown(c.down);
        box.setEnabled(c.enabled);
        EXPECT_EQ(ZRCheckBoxPeer::state(box), c.index);
    }

    ZRCheckBox box(QStringLiteral("Remember"));
    box.resize(120, 20);
    // Each grab forces a paint, and images load on painting. The third one returns to unchecked
    // and must reuse the first image, which keeps the count at 2.
    zrtest::grab(box);
    box.setChecked(true);
    zrtest::grab(box);
    box.setChecked(false);
    zrtest::grab(box);
    EXPECT_EQ(box.loadedStateCount(), 2) << "a box never hovered, disabled or partial loads two images";
    EXPECT_EQ(box.sizeHint().width(), QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("Remember")) + 20);

    ZRCheckBox disabled;
    disabled.setTristate(true);
    disabled.setCheckState(Qt::PartiallyChecked);
    disabled.setEnabled(false);
    disabled.resize(16, 16);
    const QRgb pixel = zrtest::grab(disabled).pixel(8, 8);
    // The image is opaque black, so its alpha comes from the opacity alone: 255 * 0.4 = 102.
    EXPECT_NEAR(qAlpha(pixel), 102, 3) << "disabled rows draw at 0.4";
    EXPECT_EQ(ZRCheckBox().sizeHint().width(), 20);
}

} // namespace
