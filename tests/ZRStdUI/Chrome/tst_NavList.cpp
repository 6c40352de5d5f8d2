/*
 * Checks a navigation list in its normal and compact layouts, and a single entry on its own. A
 * shared helper builds a three-entry list whose width picks the layout, since the compact
 * threshold is 120. The tests then compare geometry and painted pixels, or click entries and
 * follow the effect on callbacks, icons, label styles and colours.
 */
#include "ZRChromeFixture.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

namespace {

using zrtest::ChromeFixture;

// The parent owns the list. A width of 200 gives the normal layout and 80 the compact one; the
// first entry added becomes the current one.
ZRNavList *listWithThree(QWidget *parent, int width)
{
    auto *list = new ZRNavList(parent);
    list->setCompactThreshold(120);
    list->setLogoIconName(QStringLiteral("icon_nav_20.svg"), QStringLiteral("icon_tab_20.svg"));
    list->resize(width, 400);
    for (const char *t : {"Home", "Quote", "Trade"})
        list->addItem(QStringLiteral("icon_nav_20.svg"), QStringLiteral("icon_nav_active_20.svg"), QLatin1String(t));
    return list;
}

TEST_F(ChromeFixture, NavListNormalAndCompactLayout)
{
    // The selected height is for entry 0, the current one. It is one pixel taller than the others
    // in the normal layout and equal to them in the compact one.
    struct LayoutCase
    {
        int width;
        QRect logo;
        int itemX, itemWidth;
        int selectedHeight, otherHeight;
        QString logoName;
    };
    const LayoutCase cases[] = {
        {200, QRect(20, 12, 85, 28), 8, 184, 37, 36, QStringLiteral("icon_nav_20.svg")},
        {80, QRect(24, 14, 30, 24), 12, 55, 49, 49, QStringLiteral("icon_tab_20.svg")},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.width);
        QWidget host;
        ZRNavList *list = listWithThree(&host, c.width);
        host.show(); // delivers the pending resize
        EXPECT_EQ(list->isCompact(), c.width < 120);
        EXPECT_EQ(list->logo()->geometry(), c.logo);
        EXPECT_EQ(list->logo()->svgName(), c.logoName);
        // Entries start at 60 with gaps of 8. Normal: 60, then 60 + 37 + 8 = 105, then 105 + 36 +
        // 8 = 149. Compact: 60, 117, 174.
        int y = 60;
        for (int i = 0; i < list->itemCount(); ++i) {
            const int h = i == 0 ? c.selectedHeight : c.otherHeight;
            EXPECT_EQ(list->itemAt(i)->geometry(), QRect(c.itemX, y, c.itemWidth, h)) << i;
            y += h + 8;
        }
    }
}

TEST_F(ChromeFixture, NavListPaintsTheCompactPlateCentred)
{
    QWidget host;
    ZRNavList *list = listWithThree(&host, 80);
    host.show();
    const QImage image = zrtest::grab(*list->itemAt(0));
    ASSERT_EQ(image.width(), 55);
    // Plate 42 wide at x = round(6.5) = 7 (rounded half away from zero).
    const int y = 25;
    // The plate covers x 7 to 48 of the 55 px entry. Columns 5 and 51 lie just outside and must be
    // transparent; 10 and 45 lie just inside.
    EXPECT_EQ(qAlpha(image.pixel(5, y)), 0);
    EXPECT_TRUE(zrtest::near(image.pixel(10, y), zrtest::kNavSelected, 40));
    EXPECT_TRUE(zrtest::near(image.pixel(45, y), zrtest::kNavSelected, 40));
    EXPECT_EQ(qAlpha(image.pixel(51, y)), 0);
}

TEST_F(ChromeFixture, NavListClicksAndSelection)
{
    QWidget host;
    ZRNavList *list = listWithThree(&host, 200);
    host.show();
    QList<int> clicked;
    QList<int> changed;
    list->setItemClickedCallback([&](int i) { clicked << i; });
    list->setCurrentChangedCallback([&](int i) { changed << i; });

    // Entry 0 is already current from being added first, so the click is reported without a change
    // of selection.
    zrtest::sendMouse(list->itemAt(0), QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(clicked, QList<int>({0}));
    EXPECT_TRUE(changed.isEmpty()) << "the current entry only reports the click";
    zrtest::sendMouse(list->itemAt(2), QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(clicked, QList<int>({0, 2}));
    EXPECT_EQ(changed, QList<int>({2}));
    zrtest::sendMouse(list->itemAt(1), QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(clicked.size(), 2) << "only the left button clicks";

    EXPECT_TRUE(list->itemAt(2)->isSelected());
    EXPECT_FALSE(list->itemAt(0)->isSelected());
    // Selection swaps both icon and text style, and the entry that lost it must return to the
    // normal icon and body style.
    EXPECT_EQ(list->itemAt(2)->iconWidget()->svgName(), QStringLiteral("icon_nav_active_20.svg"));
    EXPECT_EQ(list->itemAt(0)->iconWidget()->svgName(), QStringLiteral("icon_nav_20.svg"));
    EXPECT_EQ(list->itemAt(2)->label()->zrStyle(), ZRLabel::kH3);
    EXPECT_EQ(list->itemAt(0)->label()->zrStyle(), ZRLabel::kBody);
    // Three entries make 3 the first invalid index. Setting the current index again succeeds but
    // makes no callback, so changed still holds one value.
    EXPECT_FALSE(list->setCurrentIndex(3));
    EXPECT_TRUE(list->setCurrentIndex(2));
    EXPECT_EQ(changed.size(), 1);
    // An index out of range yields an empty string.
    EXPECT_EQ(list->itemText(9), QString());
    list->setItemText(1, QStringLiteral("Markets"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Markets"));
}

TEST_F(ChromeFixture, NavItemOpacityActiveIconAndLateColours)
{
    ZRNavItem item;
    item.setIconName(QStringLiteral("icon_nav_20.svg"));
    item.setSelected(true);
    EXPECT_EQ(item.iconWidget()->svgName(), QStringLiteral("icon_nav_20.svg")) << "no active icon: the normal one";
    // Opacity is limited to 0 to 1, so 1.5 becomes 1 and -2 becomes 0, and the limited value is
    // passed on to the icon widget.
    item.setIconOpacity(1.5);
    EXPECT_DOUBLE_EQ(item.iconOpacity(), 1.0);
    item.setIconOpacity(-2);
    EXPECT_DOUBLE_EQ(item.iconOpacity(), 0.0);
    EXPECT_DOUBLE_EQ(item.iconWidget()->iconOpacity(), 0.0);

    ZRNavList list;
    ZRNavItem::ZRNavItemColors colors;
    // Only the text token is filled in; the members left empty must come out as their defaults.
    colors.textToken = QStringLiteral("ct-custom");
    // The list is still empty, so this call has no entry to colour and the two added next keep the
    // defaults.
    list.setColors(colors);
    list.addItem(QStringLiteral("icon_nav_20.svg"), QStringLiteral("A"));
    list.addItem(QStringLiteral("icon_nav_20.svg"), QStringLiteral("B"));
    EXPECT_EQ(list.itemAt(1)->colors().textToken, QStringLiteral("ct-text-h1")) << "added later: defaults";
    // The same set a second time must still be applied, because the entries have not received it
    // yet. The label takes the new text colour as well.
    list.setColors(colors);
    EXPECT_EQ(list.itemAt(1)->colors().textToken, QStringLiteral("ct-custom"));
    EXPECT_EQ(list.itemAt(1)->colors().hoverBgToken, QStringLiteral("ct-block-hover")) << "empty members default";
    EXPECT_EQ(list.itemAt(1)->label()->textColorKey(), QStringLiteral("ct-custom"));
}

} // namespace
