/*
 * Checks the horizontal header through its reported geometry and through the pixels it paints. The
 * fixture gives each test three sections of 100 pixels, titled alike, in a header 200 wide and
 * kHeight high, so positions can be worked out by hand. Tests change the style, the frozen count,
 * the offset or the sort indicator, then query the header or render its viewport with grab.
 * Expected colours are zrtest constants or are computed in the test.
 */
#include "ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/ZRHeaderSectionDelegate.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

constexpr int kHeight = 30;

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class TableHeader : public zrtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({QStringLiteral("Abc"), QStringLiteral("Abc"), QStringLiteral("Abc")});
        header.setModel(&model);
        ZRHeaderStyle style;
        style.height = kHeight;
        header.setHeaderStyle(style);
        for (int i = 0; i < 3; ++i)
            header.resizeSection(i, 100);
        header.resize(200, kHeight);
    }

    QImage grab() { return zrtest::grab(*header.viewport()); }

    // Declared before the header, so the header is destroyed first, while its model still exists.
    QStandardItemModel model;
    ZRTableViewHorizontalHeader header;
};

} // namespace

TEST_F(TableHeader, FrozenSectionsAndGeometry)
{
    EXPECT_EQ(header.viewItemPosition(0), QStyleOptionViewItem::Beginning);
    EXPECT_EQ(header.viewItemPosition(1), QStyleOptionViewItem::Middle);
    EXPECT_EQ(header.viewItemPosition(2), QStyleOptionViewItem::End);
    QSignalSpy changed(&header, &ZRTableViewHorizontalHeader::frozenColumnCountChanged);
    // The count is clamped to 0 up to the number of sections, and only a real change is signalled:
    // -1 becomes the present 0, 5 becomes 3, then 2 is the second change.
    header.setFrozenColumnCount(-1);
    EXPECT_EQ(changed.count(), 0);
    header.setFrozenColumnCount(5);
    EXPECT_EQ(header.frozenColumnCount(), 3);
    header.setFrozenColumnCount(2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(header.frozenColumnsWidth(), 200);
    header.hideSection(1);
    EXPECT_EQ(header.frozenColumnsWidth(), 100) << "a hidden frozen section adds no width";
    EXPECT_EQ(header.viewItemPosition(1), QStyleOptionViewItem::Invalid);
    header.showSection(1);

    header.setFrozenColumnCount(1);
    header.resize(150, kHeight);
    // Scrolling by 50 moves only the unfrozen sections: section 1 goes from 100 to 50 and section
    // 2 from 200 to 150. Section 3 does not exist and gives -1.
    header.setOffset(50);
    ASSERT_EQ(header.offset(), 50);
    EXPECT_EQ(header.sectionViewportPosition(0), 0) << "frozen sections stay";
    EXPECT_EQ(header.sectionViewportPosition(1), 50);
    EXPECT_EQ(header.sectionViewportPosition(2), 150);
    EXPECT_EQ(header.sectionViewportPosition(3), -1);
    // Points in the part of each section that is drawn.
    const int inside[3] = {10, 60, 60};
    for (int logical = 0; logical < 3; ++logical) {
        // The points are 10, 110 and 210; the one in section 1 has to lie past x 99, where the
        // frozen section ends.
        const int x = header.sectionViewportPosition(logical) + inside[logical];
        EXPECT_EQ(header.visualIndexAt(x), header.visualIndex(logical)) << logical;
    }
    EXPECT_EQ(header.visualIndexAt(60), 0) << "the frozen section covers the scrolled one";
    // The sections end at 300 - 50 = 250, and the empty area begins there.
    EXPECT_TRUE(header.testEmptyArea(251));
    EXPECT_FALSE(header.testEmptyArea(240));
}

// The frozen width follows a section dragged across the frozen boundary.
TEST_F(TableHeader, SectionMoveClearsTheFrozenWidth)
{
    // Unequal widths make a stale frozen width visible: 100 before the move, 60 after.
    header.resizeSection(1, 60);
    header.setFrozenColumnCount(1);
    EXPECT_EQ(header.frozenColumnsWidth(), 100);
    header.moveSection(1, 0);
    EXPECT_EQ(header.logicalIndex(0), 1);
    EXPECT_EQ(header.frozenColumnsWidth(), 60);
    // Frozen is decided by visual position, while the argument is a logical index.
    EXPECT_TRUE(header.isFrozenSection(1));
    EXPECT_FALSE(header.isFrozenSection(0));
}

// A model reset rebuilds the sections without a resize signal.
TEST_F(TableHeader, ModelResetClearsTheFrozenWidth)
{
    header.resizeSection(0, 150);
    header.setFrozenColumnCount(1);
    // Read before the reset, so that a remembered 150 would show in the checks below.
    EXPECT_EQ(header.frozenColumnsWidth(), 150);
    model.clear(); // a reset to no columns
    ASSERT_EQ(header.count(), 0);
    EXPECT_EQ(header.frozenColumnsWidth(), 0);
    model.setColumnCount(2);
    ASSERT_EQ(header.count(), 2);
    EXPECT_EQ(header.frozenColumnsWidth(), header.sectionSize(0));
}

TEST_F(TableHeader, StyleAndSectionSettings)
{
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    EXPECT_EQ(header.height(), kHeight);
    PaintCounter counter;
    header.viewport()->installEventFilter(&counter);
    zrtest::waitFor([&] { return counter.paints > 0; }, 2000);
    // Paints still pending from showing the window are drained before the counter is zeroed, so
    // the next count is due to setHeaderStyle alone.
    QCoreApplication::processEvents();
    counter.paints = 0;
    header.setHeaderStyle(header.headerStyle());
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "an equal style repaints nothing";
    ZRHeaderStyle style = header.headerStyle();
    style.height = 40;
    header.setHeaderStyle(style);
    EXPECT_EQ(header.height(), 40);
    ASSERT_TRUE(zrtest::waitFor([&] { return counter.paints > 0; }));
    // Height 0 lifts the fixed height. The size hint is then the larger of the base class hint and
    // the font height plus 8, the default top and bottom padding of 4 each.
    style.height = 0;
    header.setHeaderStyle(style);
    EXPECT_EQ(header.maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(header.sizeHint().height(),
              std::max(header.QHeaderView::sizeHint().height(), 8 + QFontMetrics(header.headerFont()).height()));
    EXPECT_EQ(header.headerFont().pixelSize(), 12);

    header.setSectionMinimumSize(1, 50);
    header.setSectionAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    header.setSectionPadding(1, QMargins(1, 2, 3, 4));
    ZRHeaderSectionDelegate delegate;
    header.setSectionDelegate(2, &delegate);
    EXPECT_EQ(header.sectionMinimumSize(1), 50);
    model.setColumnCount(3); // no reset
    // The reset drops the section minimum, which falls back to the header's own, but keeps
    // alignment, padding and delegate.
    model.clear();           // a reset
    EXPECT_EQ(header.sectionMinimumSize(1), header.minimumSectionSize());
    EXPECT_EQ(header.sectionAlignment(1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(header.sectionPadding(1), QMargins(1, 2, 3, 4));
    EXPECT_EQ(header.sectionDelegate(2), &delegate);
    header.resetSectionPadding(1);
    EXPECT_EQ(header.sectionPadding(1), QMargins(8, 4, 8, 4));
    {
        // A delegate may die before the header does; the header must then answer null and not a
        // dangling pointer.
        ZRHeaderSectionDelegate gone;
        header.setSectionDelegate(0, &gone);
    }
    EXPECT_EQ(header.sectionDelegate(0), nullptr);

    header.setTopBorderPersistentVisible(true);
    EXPECT_TRUE(header.topBorderVisible());
}

TEST_F(TableHeader, RenderedBordersAndDividers)
{
    ZRHeaderStyle style = header.headerStyle();
    // With 200 pixels of width the bottom border should run from about 10 to 189, so x 5 and 195
    // show background.
    style.borderInsetH = 10;
    header.setHeaderStyle(style);
    header.setFrozenColumnCount(1);
    header.setFrozenDividerScrollOnly(true);
    QImage image = grab();
    const int bottom = kHeight - 1;
    EXPECT_TRUE(zrtest::near(image.pixel(5, bottom), zrtest::kHeaderBg)) << "inset at the left";
    EXPECT_TRUE(zrtest::near(image.pixel(15, bottom), zrtest::kHeaderBorder));
    EXPECT_TRUE(zrtest::near(image.pixel(185, bottom), zrtest::kHeaderBorder));
    EXPECT_TRUE(zrtest::near(image.pixel(195, bottom), zrtest::kHeaderBg)) << "inset at the right";
    // Section 0 covers x 0 to 99: its own divider is at 98 and the frozen divider at 99, so the
    // two can be told apart.
    EXPECT_TRUE(zrtest::near(image.pixel(98, 5), zrtest::kHeaderBorder)) << "section divider";
    EXPECT_TRUE(zrtest::near(image.pixel(99, 5), zrtest::kHeaderBg)) << "no frozen divider before scrolling";

    header.setOffset(50);
    image = grab();
    EXPECT_TRUE(zrtest::near(image.pixel(99, 5), zrtest::kHeaderBorder)) << "the frozen divider once scrolled";
    EXPECT_TRUE(zrtest::near(image.pixel(100, 5), zrtest::kHeaderBg)) << "the scrolled section is clipped";

    header.setSectionGridVisible(false);
    header.setOffset(0);
    image = grab();
    EXPECT_TRUE(zrtest::near(image.pixel(98, 5), zrtest::kHeaderBg));
}

TEST_F(TableHeader, RenderedSortArrows)
{
    header.setSectionAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    QImage image = grab();
    // The copy starts at x 100, so its coordinates are relative to section 1, whose last pixel is
    // 99; 8 is the right padding.
    const QRect unsortedText = zrtest::inkOf(image.copy(100, 0, 100, kHeight), zrtest::kHeaderText, 60);
    EXPECT_NEAR(unsortedText.right(), 99 - 8, 2);
    EXPECT_TRUE(zrtest::inkOf(image, zrtest::kIconH1).isNull()) << "no arrow without a sort";

    header.setSortIndicatorShown(true);
    header.setSortIndicator(1, Qt::AscendingOrder);
    image = grab();
    const QRect arrow = zrtest::inkOf(image, zrtest::kIconH1);
    // The up arrow takes pixel rows 9 to 13 and the down arrow 14 to 18, both starting 14 pixels
    // left of the section's last pixel at 199.
    EXPECT_EQ(arrow, QRect(199 - 14, 14 - 5, 6, 5)) << "the up arrow's top half";
    const QRect sortedText = zrtest::inkOf(image.copy(100, 0, 100, kHeight), zrtest::kHeaderText, 60);
    // With a padding of 8 the text would end near 91 and run under the arrow at 85 to 90.
    EXPECT_NEAR(sortedText.right(), 99 - 20, 2) << "the right padding is raised to 20";
    header.setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(zrtest::inkOf(grab(), zrtest::kIconH1), QRect(199 - 14, 14, 6, 5));
    header.setSectionSortIndicatorVisible(1, false);
    EXPECT_TRUE(zrtest::inkOf(grab(), zrtest::kIconH1).isNull());
    header.setSectionSortIndicatorVisible(1, true);

    // The sort icons are recoloured when they are built: a style change builds them in the new colours.
    zrtest::loadTableFixture(dir, "#AA5500");
    // Loading new colours is not enough; the arrow keeps its old one until the style change event
    // arrives.
    EXPECT_FALSE(zrtest::inkOf(grab(), zrtest::kIconH1).isNull());
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&header, &styleChange);
    image = grab();
    EXPECT_TRUE(zrtest::inkOf(image, zrtest::kIconH1).isNull());
    EXPECT_EQ(zrtest::inkOf(image, QColor(0xAA, 0x55, 0x00)), QRect(199 - 14, 14, 6, 5));
}

TEST_F(TableHeader, RenderedDualToneArrows)
{
    ZRHeaderStyle style = header.headerStyle();
    style.contentStyle = 1;
    header.setHeaderStyle(style);
    header.setSortIndicatorShown(true);
    header.setSortIndicator(0, Qt::AscendingOrder);
    const QImage image = grab();
    // Half opacity over white averages each channel with 0xFF, which gives (127, 175, 127).
    const QColor halfH2((0x00 + 0xFF) / 2, (0x60 + 0xFF) / 2, (0x00 + 0xFF) / 2);
    // Section 0: up active at full opacity, down inactive at half; section 1: both at half.
    const QRect up = zrtest::inkOf(image.copy(0, 0, 100, kHeight), zrtest::kIconHighlight);
    const QRect down = zrtest::inkOf(image.copy(0, 0, 100, kHeight), halfH2, 6);
    ASSERT_FALSE(up.isNull());
    ASSERT_FALSE(down.isNull());
    EXPECT_EQ(up.size(), QSize(6, 5));
    EXPECT_EQ(down.size(), QSize(6, 5));
    EXPECT_EQ(down.top(), up.bottom() + 1);
    // The arrows follow the text: left padding 8, the text's width, then a gap of 4.
    EXPECT_EQ(up.left(), 8 + QFontMetrics(header.headerFont()).horizontalAdvance("Abc") + 4);
    const QRect otherDown = zrtest::inkOf(image.copy(100, 0, 100, kHeight), halfH2, 6);
    EXPECT_EQ(otherDown.height(), 10) << "an unsorted section shows both arrows at half";
}
