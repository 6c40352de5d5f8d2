/*
 * Exercises a single menu row without a popup: the start of its text, eliding and wrapping, the
 * place of the hint, clicks, hover, arrow and check state. Rows are resized and shown before
 * positions, visibility or pixels are read, since a child counts as visible only while its parents
 * are shown. Mouse and enter events are sent straight to the row, and the outcome is read from the
 * activated signal, the hover flag and grabbed pixels.
 */
#include "ZRMenuFixture.h"

#include "ZRStdUI/StdUI/ZRLabel.h"

#include <QSignalSpy>

namespace {

using zrtest::MenuFixture;

// This depends on the order in which the row creates its children: a label created before the text
// would be returned instead. value() gives null for an empty list where indexing would not be
// allowed.
ZRLabel *textLabel(ZRMenuRow &row)
{
    // The first label child is the text, the second the hint.
    return row.findChildren<ZRLabel *>().value(0);
}

TEST_F(MenuFixture, RowTextStartsAfterTheLeadingSlots)
{
    // The text starts at 8 without a slot. A leading slot of 16 and a gap of 8 before the text
    // move it to 32, and a second icon adds its own gap and another 16, which makes 56. The icon
    // gap counts only between the two slots: with a gap of 4 the text starts at 52.
    const struct
    {
        const char *name;
        ZRMenuRow::ZRMenuRowLeading leading;
        bool reserveSlot;
        bool iconAfterCheck;
        const char *iconName;
        int iconGap;
        int left;
        // The check box and the tick are not counted, so a check without an icon name expects 0. A
        // reserved slot takes room but shows nothing.
        int visibleSvgIcons;
    } cases[] = {
        {"none", ZRMenuRow::kNone, false, false, "", 8, 8, 0},
        {"none, reserved slot", ZRMenuRow::kNone, true, false, "", 8, 8 + 8 + 16, 0},
        {"icon", ZRMenuRow::kIcon, false, false, "square_16.svg", 8, 32, 1},
        {"icon never doubles", ZRMenuRow::kIcon, false, true, "square_16.svg", 8, 32, 1},
        {"check", ZRMenuRow::kCheck, false, false, "", 8, 32, 0},
        {"check then icon", ZRMenuRow::kCheck, false, true, "square_16.svg", 8, 32 + 8 + 16, 1},
        {"check, no icon name", ZRMenuRow::kCheck, false, true, "", 8, 32, 0},
        {"tick then icon, gap 4", ZRMenuRow::kRadio, false, true, "square_16.svg", 4, 32 + 4 + 16, 1},
        {"none, reserved, second icon", ZRMenuRow::kNone, true, true, "square_16.svg", 8, 32 + 8 + 16, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZRMenuRow row;
        ZRMenuRow::ZRMenuRowStyle style;
        style.reserveSlot = c.reserveSlot;
        style.iconAfterCheck = c.iconAfterCheck;
        style.iconGap = c.iconGap;
        row.setRowStyle(style);
        row.setLeading(c.leading);
        row.setLeadingIconName(QLatin1String(c.iconName));
        row.setText(QStringLiteral("Text"));
        row.resize(300, 32);
        row.show();
        EXPECT_EQ(row.contentLeft(), c.left);
        EXPECT_EQ(textLabel(row)->x(), c.left);
        int icons = 0;
        // Compared by the exact class name, so a subclass of the icon widget would not be counted.
        for (QWidget *child : row.findChildren<QWidget *>())
            icons += child->isVisible() && QByteArray(child->metaObject()->className()) == "ZRSvgWidget";
        EXPECT_EQ(icons, c.visibleSvgIcons);
        // The natural width comes from the text, the left start and a right padding of 8. The
        // actual width of 300 plays no part in it.
        EXPECT_EQ(row.naturalWidth(), QFontMetrics(textLabel(row)->font()).horizontalAdvance(row.text()) + 8 + c.left);
    }
}

TEST_F(MenuFixture, RowElidesOrWrapsLongTextAndCentresTwoLineRows)
{
    ZRMenuRow row;
    row.setText(QStringLiteral("A rather long menu text that cannot fit"));
    row.resize(80, 32);
    row.show();
    EXPECT_EQ(textLabel(row)->textOverflow(), ZRLabel::kElideRight);
    // Both paddings of 8 come off the row's width, which leaves 64.
    EXPECT_EQ(textLabel(row)->width(), 80 - 16);

    ZRMenuRow::ZRMenuRowStyle wrap;
    wrap.textOverflow = ZRLabel::kWrap;
    // The row is already shown, so the new overflow mode must reach the existing label at once.
    row.setRowStyle(wrap);
    EXPECT_EQ(textLabel(row)->textOverflow(), ZRLabel::kWrap);

    ZRMenuRow twoLine;
    ZRMenuRow::ZRMenuRowStyle style;
    style.hintBelow = true;
    style.height = 48;
    twoLine.setRowStyle(style);
    // With a leading slot the text starts at 32, so the check of the hint's x also shows that the
    // hint skips the slot.
    twoLine.setLeading(ZRMenuRow::kCheck);
    twoLine.setText(QStringLiteral("Account"));
    twoLine.resize(200, 48);
    twoLine.show();
    const ZRLabel *text = textLabel(twoLine);
    EXPECT_EQ(text->y(), (48 - text->height()) / 2) << "no hint: the text is centred";
    twoLine.setHint(QStringLiteral("12345678"));
    const ZRLabel *hint = twoLine.findChildren<ZRLabel *>().value(1);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->x(), text->x()) << "the hint goes under the text";
    // The label pointer was taken before the hint was set, but y() is read now, so this compares
    // both labels in the new layout. The hint starts 2 pixels below the text.
    EXPECT_EQ(hint->y(), text->y() + text->height() + 2);
}

TEST_F(MenuFixture, RowClicksAndHoverFollowTheEnabledState)
{
    ZRMenuRow row;
    row.setText(QStringLiteral("Row"));
    row.resize(120, 32);
    row.show();
    QSignalSpy activated(&row, &ZRMenuRow::activated);

    zrtest::click(row, QPoint(10, 10));
    EXPECT_EQ(activated.count(), 1);

    zrtest::sendMouse(row, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // The row is 120 wide, so x = 200 is outside. A release names the button that went up, while
    // the set of held buttons is already empty.
    zrtest::sendMouse(row, QEvent::MouseButtonRelease, QPoint(200, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(activated.count(), 1) << "released outside after a press inside";

    zrtest::sendMouse(row, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
    zrtest::sendMouse(row, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(activated.count(), 1) << "only the left button activates";

    row.setHovered(true);
    EXPECT_TRUE(row.isHovered());
    EXPECT_TRUE(zrtest::near(zrtest::grab(row).pixel(60, 16), zrtest::kSelected));
    row.setRowEnabled(false);
    EXPECT_FALSE(row.isHovered()) << "disabling clears the hover";
    row.setHovered(true);
    EXPECT_FALSE(row.isHovered());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&row, &enter);
    EXPECT_FALSE(row.isHovered());
    // The pixel lies near the upper edge, away from the text. Zero alpha means that a row without
    // hover paints no background and shows the panel behind it.
    EXPECT_EQ(qAlpha(zrtest::grab(row).pixel(60, 2)), 0) << "no hover background";
    zrtest::click(row, QPoint(10, 10));
    EXPECT_EQ(activated.count(), 1) << "a disabled row never activates";
    EXPECT_EQ(textLabel(row)->textColorKey(), QLatin1String("ct-text-disable"));

    row.setRowEnabled(true);
    // The very event that the disabled row ignored now sets the hover, so the earlier refusal came
    // from the disabled state and not from the event.
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.isHovered());
    // Without this reset a row would come back highlighted when it is shown again, even with the
    // pointer elsewhere.
    row.hide();
    EXPECT_FALSE(row.isHovered()) << "hiding clears the hover";
}

TEST_F(MenuFixture, RowShowsTheArrowAndTheCheckState)
{
    ZRMenuRow row;
    row.setText(QStringLiteral("More"));
    // Measured first so that the arrow's share can be checked whatever the font: a gap of 8 and an
    // icon of 8.
    const int plain = row.naturalWidth();
    row.setArrowIconName(QStringLiteral("icon_arrow_right_8.svg"));
    EXPECT_TRUE(row.arrowVisible());
    EXPECT_EQ(row.naturalWidth(), plain + 8 + 8);
    row.setArrowIconName(QString());
    EXPECT_FALSE(row.arrowVisible());

    row.setLeading(ZRMenuRow::kRadio);
    row.setLeadingChecked(true);
    EXPECT_TRUE(row.leadingChecked());
    // The checked state was set under the tick and has to survive the change of the leading kind.
    row.setLeading(ZRMenuRow::kCheck);
    EXPECT_TRUE(row.leadingChecked()) << "check box and tick follow together";
    row.setLeadingChecked(false);
    EXPECT_FALSE(row.leadingChecked());
    EXPECT_EQ(row.sizeHint(), QSize(row.naturalWidth(), 32));
}

} // namespace
