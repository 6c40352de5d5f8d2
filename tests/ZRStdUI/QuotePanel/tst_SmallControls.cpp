/*
 * Checks small controls through their size hints, child geometry, signals and grabbed pixels.
 * Widths that depend on text are computed from QFontMetrics at run time, so the expectations
 * follow whatever font the machine provides. Pixel checks go through two helpers, one demanding a
 * single colour across an image and one counting the pixels close to a colour. The tooltip tests
 * also switch the theme, which is shared state, and therefore put it back afterwards.
 */
#include "ZRQuotePanelFixture.h"

#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"
#include "ZRStdUI/StdUI/ZRSectionTitle.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using zrtest::QuotePanelFixture;

// Stops at the first pixel that differs. An image without pixels counts as matching.
bool allPixels(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!zrtest::near(image.pixel(x, y), color))
                return false;
    return true;
}

// Used for text, whose antialiased pixels rarely hit the exact colour, so it passes 40 to near()
// where allPixels() uses the default. A given area must lie inside the image.
int countNear(const QImage &image, const QColor &color, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += zrtest::near(image.pixel(x, y), color, 40) ? 1 : 0;
    return n;
}

TEST_F(QuotePanelFixture, MarketTagUnknownSharedColoursAndElision)
{
    // Values outside the known markets must behave like kUnknown: no text, and the same 6 x 14
    // size.
    for (const int value : {int(ZRMarketTag::kUnknown), 9, -1}) {
        SCOPED_TRACE(value);
        ZRMarketTag tag{ZRMarketTag::Market(value)};
        EXPECT_TRUE(tag.text().isEmpty());
        EXPECT_EQ(tag.sizeHint(), QSize(6, 14));
        EXPECT_EQ(tag.minimumSizeHint(), QSize(6, 14));
        // Made wider than its hint to leave something to sample. The copy below drops 2 pixels on
        // every side, leaving 16 x 10 of the 20 x 14.
        tag.resize(20, 14);
        // Only the unknown background, away from the rounded corners.
        const QImage image = zrtest::grab(tag);
        EXPECT_TRUE(allPixels(image.copy(2, 2, 16, 10), zrtest::kUnknownBg));
    }

    ZRMarketTag sz(ZRMarketTag::kSZ);
    EXPECT_EQ(sz.text(), QLatin1String("SZ"));
    sz.resize(sz.sizeHint());
    const QImage szImage = zrtest::grab(sz);
    // Column 1 at half height lies in the left padding, before the label begins, so it shows pure
    // background.
    EXPECT_TRUE(zrtest::near(szImage.pixel(1, 7), zrtest::kShBg));
    EXPECT_GT(countNear(szImage, zrtest::kShText), 0) << "SZ draws its label in SH's text colour";

    // A text survives until the next setMarket.
    ZRMarketTag tag;
    EXPECT_EQ(tag.text(), QLatin1String("HK"));
    tag.setText(QStringLiteral("HKEXWIDE"));
    const QSize wide = tag.sizeHint();
    EXPECT_GT(wide.width(), 30);
    EXPECT_EQ(wide.height(), 14);
    // A style change makes the tag refresh itself, and that must not put the market's own label
    // back over the text that was set.
    QEvent style(QEvent::StyleChange);
    QCoreApplication::sendEvent(&tag, &style);
    EXPECT_EQ(tag.text(), QLatin1String("HKEXWIDE"));

    // Squeezed: the label is elided inside the paddings instead of clipped
    // at the edge.
    tag.resize(wide.width() / 2, 14);
    const QImage squeezed = zrtest::grab(tag);
    // Covers the last 3 columns, half of the 6 pixels that an empty tag measures. No label pixel
    // may fall there, while the next check makes sure that a label was drawn at all.
    const QRect rightPad(tag.width() - 3, 0, 3, 14);
    EXPECT_EQ(countNear(squeezed, Qt::white, rightPad), 0);
    EXPECT_GT(countNear(squeezed, Qt::white), 0);

    tag.setMarket(ZRMarketTag::kUS);
    EXPECT_EQ(tag.text(), QLatin1String("US"));
}

class TooltipBubbleTest : public QuotePanelFixture
{
protected:
    // The theme manager is a singleton, so a theme left switched would carry over into the
    // following tests.
    void TearDown() override { setTheme(kZRThemeWhite); }
    void setTheme(EnZRTheme theme)
    {
        // The switch has to come first. Loading the tables before it would let the switch replace
        // them.
        ZRThemeManager::instance().switchTheme(theme);
        // The switch reloads the theme tables; the fixture's stay in force.
        zrtest::loadTables(dir, zrtest::quotePanelColors(), "<s/>", "<m/>");
    }
};

TEST_F(TooltipBubbleTest, SizesThemeColoursAndMousePassThrough)
{
    QWidget host;
    host.resize(200, 100);
    auto *under = new QPushButton(&host);
    under->setGeometry(0, 0, 200, 100);
    auto *bubble = new ZRTooltipBubble(&host);
    // Without text the plate is 24 high and the tail adds 5 below it, giving 29.
    EXPECT_EQ(bubble->sizeHint(), QSize(12, 29));
    EXPECT_EQ(bubble->minimumSizeHint(), QSize(12, 29));
    EXPECT_EQ(bubble->bubbleRect(), QRect(0, 0, 12, 24));
    EXPECT_EQ(bubble->tailRect(), QRect(0, 24, 6, 5));

    bubble->setText(QStringLiteral("Price above limit"));
    bubble->resize(bubble->sizeHint());
    bubble->move(10, 10);
    host.show();
    // The bubble starts at (10, 10), so this point lies on its plate. childAt() passes over
    // widgets that are transparent to mouse events and finds the button.
    EXPECT_EQ(host.childAt(20, 20), under) << "clicks go to the widget under the bubble";
    QSignalSpy clicked(under, &QPushButton::clicked);
    // Delivered the way a real click is: to the widget at the point.
    QTest::mouseClick(host.childAt(20, 20), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicked.count(), 1);

    setTheme(kZRThemeWhite);
    QImage image = zrtest::grab(*bubble);
    // Close to the right end and the top of the plate, clear of the text, so it reads the fill
    // colour.
    EXPECT_TRUE(zrtest::near(image.pixel(bubble->width() - 3, 2), zrtest::kOrange));
    EXPECT_GT(countNear(image, zrtest::kOrangeText, bubble->bubbleRect()), 0);
    EXPECT_TRUE(zrtest::near(image.pixel(0, 23), zrtest::kOrange)) << "square corner above the tail";

    setTheme(kZRThemeBlack);
    image = zrtest::grab(*bubble);
    // In the black theme the plate is filled with the colour that the white theme used for the
    // text.
    EXPECT_TRUE(zrtest::near(image.pixel(bubble->width() - 3, 2), zrtest::kOrangeText));

    auto *tail = bubble->findChild<ZRSvgWidget *>(QStringLiteral("zrTooltipTail"));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->svgName(), QLatin1String("tooltip_tail_6.svg"));
    EXPECT_EQ(tail->pos(), QPoint(0, 24));
    EXPECT_EQ(tail->iconColorToken(), QLatin1String("ct-tooltip-bulletin-fill"));
    // The variant recolours the existing tail, so the pointer found above stays valid.
    bubble->setVariant(ZRTooltipBubble::kGuide);
    EXPECT_EQ(tail->iconColorToken(), QLatin1String("ct-tooltip-guide-fill"));
    image = zrtest::grab(*bubble);
    EXPECT_TRUE(zrtest::near(image.pixel(bubble->width() - 3, 2), QColor(0x2F, 0x6B, 0xD8)));
}

TEST_F(QuotePanelFixture, PageTabsSizesChoiceWeightAndDisabledTabs)
{
    ZRPageTabs tabs;
    EXPECT_EQ(tabs.sizeHint(), QSize(16, 36));
    EXPECT_EQ(tabs.minimumSizeHint(), QSize(16, 36));
    EXPECT_EQ(tabs.height(), 36);

    const QString a = QStringLiteral("Ticks");
    const QString b = QStringLiteral("Brokers");
    tabs.addTab(a, 10);
    tabs.addTab(b, 20);
    tabs.addTab(QStringLiteral("Off"), 30, false);
    QFont normal = tabs.font();
    normal.setPixelSize(14);
    QFont heavy = normal;
    heavy.setWeight(QFont::DemiBold);
    const auto adv = [](const QFont &f, const QString &s) { return QFontMetrics(f).horizontalAdvance(s); };
    const int offW = adv(normal, QStringLiteral("Off")) + 16;
    // A tab takes its text width plus 20, with 8 in front of the first and 4 at the end. Text
    // widths of 30, 50 and 20 would give 8 + 50 + 70 + 40 + 4 = 172.
    EXPECT_EQ(tabs.sizeHint().width(), 8 + (adv(normal, a) + 20) + (adv(normal, b) + 20) + (offW + 4) + 4);

    QSignalSpy changed(&tabs, &ZRPageTabs::currentChanged);
    tabs.setCurrentId(10);
    EXPECT_EQ(changed.count(), 0) << "setCurrentId never emits";
    // The current tab is measured heavier, so the tabs after it move.
    EXPECT_EQ(tabs.sizeHint().width(), 8 + (adv(heavy, a) + 20) + (adv(normal, b) + 20) + (offW + 4) + 4);
    tabs.resize(tabs.sizeHint());
    tabs.show();

    // Lands 5 pixels past the room taken by the first tab, which is measured in the heavier font
    // because it is current.
    const int secondX = 8 + adv(heavy, a) + 20 + 5;
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(secondX, 18));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 20);
    EXPECT_EQ(tabs.currentId(), 20);
    // After the first click the first tab returns to the lighter font and the second moves left,
    // so this point still falls on the second.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(secondX + 2, 18));
    EXPECT_EQ(changed.count(), 1) << "the current tab again";

    // Counted from the right end: the closing 4, the tab's own 4, then half its width, which is
    // the middle of "Off".
    const int thirdX = tabs.sizeHint().width() - 4 - 4 - offW / 2;
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(thirdX, 18));
    EXPECT_EQ(changed.count(), 1) << "a disabled tab cannot be chosen";
    EXPECT_EQ(tabs.currentId(), 20);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(changed.count(), 1) << "above the tabs";

    // An id that no tab has is ignored, and no tab is added for it.
    tabs.setTabText(99, QStringLiteral("x"));
    tabs.setTabEnabled(99, false);
    EXPECT_EQ(tabs.count(), 3);
    tabs.clear();
    EXPECT_EQ(tabs.currentId(), -1);
    EXPECT_EQ(tabs.sizeHint(), QSize(16, 36));
}

TEST_F(QuotePanelFixture, SectionTitleRowsPlateAndClicks)
{
    ZRSectionTitle title;
    title.resize(400, 10);
    title.setTitle(QStringLiteral("Watchlist"));
    // The height is the 22 high title with 9 above and below: 9 + 22 + 9 = 40.
    EXPECT_EQ(title.sizeHint().height(), 40);
    title.resize(400, title.sizeHint().height());
    const QRect row = title.titleLabel()->geometry();
    EXPECT_EQ(row.y(), 9);
    EXPECT_EQ(row.height(), 22);
    EXPECT_EQ(row.x(), 16);

    title.setSubtitle(QStringLiteral("Updated just now"));
    // With a subtitle the title row grows to 24. The subtitle starts at 9 + 24 + 4 = 37, and 37 +
    // 16 + 9 = 62.
    EXPECT_EQ(title.sizeHint().height(), 62);
    title.resize(400, 62);
    // Row 24 high at y 9; the 22-high title centred in it.
    EXPECT_EQ(title.titleLabel()->geometry().y(), 9 + (24 - 22) / 2);
    EXPECT_EQ(title.subtitleLabel()->geometry().y(), 37);
    EXPECT_EQ(title.subtitleLabel()->geometry().height(), 16);
    title.setSubtitle(QString());
    title.resize(400, 40);

    // The plate is laid around the title without moving it. For a text 70 wide the plate runs from
    // 8 to 106, the text from 16 to 86, and the arrow starts at 90.
    title.setDropdownEnabled(true);
    const int advance = QFontMetrics(title.titleLabel()->font()).horizontalAdvance(QStringLiteral("Watchlist"));
    EXPECT_EQ(title.dropdownRect().x(), 8);
    EXPECT_EQ(title.dropdownRect().width(), advance + 28);
    EXPECT_EQ(title.titleLabel()->x(), 16);
    EXPECT_EQ(title.dropdownArrow()->x(), advance + 20);

    title.show();
    QSignalSpy clicked(&title, &ZRSectionTitle::dropdownClicked);
    const QPoint inside = title.dropdownRect().center();
    QTest::mouseClick(&title, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicked.count(), 1);
    // A click needs both the press and the release on the plate.
    QTest::mousePress(&title, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&title, Qt::LeftButton, {}, QPoint(390, 20));
    EXPECT_EQ(clicked.count(), 1) << "released outside the plate";

    // Expanded paints the selected plate; a disabled drop-down paints none.
    title.setExpanded(true);
    QImage image = zrtest::grab(title);
    // x 10 lies between the plate's left edge at 8 and the text at 16, so it reads the plate
    // alone.
    EXPECT_TRUE(zrtest::near(image.pixel(10, inside.y()), QColor(0xDD, 0xDD, 0xFF)));
    // Switching the drop-down off also clears the expanded flag, and setting the flag again
    // afterwards paints nothing.
    title.setDropdownEnabled(false);
    EXPECT_FALSE(title.isExpanded());
    title.setExpanded(true);
    image = zrtest::grab(title);
    EXPECT_EQ(qAlpha(image.pixel(10, inside.y())), 0);

    // The opacity effect exists while the title is disabled and is removed on enabling, so the
    // pointer above must not be used after that.
    title.setEnabled(false);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(title.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.4);
    title.setEnabled(true);
    EXPECT_EQ(title.graphicsEffect(), nullptr);

    // Split titles in a narrow widget are both empty.
    title.setSplitTitles(QStringLiteral("Bid"), QStringLiteral("Ask"));
    EXPECT_TRUE(title.hasSplitTitles());
    title.resize(20, 40);
    const auto labels = title.findChildren<ZRLabel *>();
    int shownSplit = 0;
    for (ZRLabel *l : labels)
        if (l->isVisibleTo(&title) && l != title.titleLabel())
            shownSplit += l->text().isEmpty() ? 1 : 100;
    EXPECT_EQ(shownSplit, 2);
}

} // namespace
