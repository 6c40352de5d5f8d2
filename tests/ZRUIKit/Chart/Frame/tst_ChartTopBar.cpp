// The top bar's layout by font metrics, its requests and its data row.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "common/ZRTestWait.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QList<ZRTopBarHit> hitsOf(ZRChartTopBar &bar, int kind)
{
    QList<ZRTopBarHit> found;
    for (const ZRTopBarHit &hit : bar.hits()) {
        if (hit.kind == kind)
            found.append(hit);
    }
    return found;
}

double advance(const ZRChartTopBar &bar, const QString &text)
{
    return QFontMetricsF(bar.font()).horizontalAdvance(text);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;
    QRect lastRegion;
    // Every painted area since the counter started.
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            lastRegion = static_cast<QPaintEvent *>(event)->rect();
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

ZRChartDataRow longRow(int entries)
{
    ZRChartDataRow row;
    for (int i = 0; i < entries; ++i)
        row.append({QStringLiteral("caption%1").arg(i), QStringLiteral("%1.000").arg(100 + i), QStringLiteral("ct-text-h1")});
    return row;
}

} // namespace

TEST(ChartTopBarTest, ANarrowBarStopsPeriodChipsBeforeItsRightGapAndDropsTheFiveDayTab)
{
    ZRChartTopBar bar;
    const double tabRight = [&] {
        bar.resize(2000, ZRChartTopBar::kBarHeight);
        return hitsOf(bar, ZRTopBarHit::kModeTab).constFirst().rect.right();
    }();
    // Wide: both tabs and all ten periods.
    EXPECT_EQ(hitsOf(bar, ZRTopBarHit::kModeTab).size(), 2);
    EXPECT_EQ(hitsOf(bar, ZRTopBarHit::kPeriodChip).size(), 10);

    EXPECT_TRUE(hitsOf(bar, ZRTopBarHit::kOverflow).isEmpty());

    // Narrow enough to cut the periods: the overflow box ends the row at W - 10,
    // every chip ends 4 px before it, the next would not.
    const int w = 400;
    bar.resize(w, ZRChartTopBar::kBarHeight);
    const QList<ZRTopBarHit> periods = hitsOf(bar, ZRTopBarHit::kPeriodChip);
    const QList<ZRTopBarHit> boxes = hitsOf(bar, ZRTopBarHit::kOverflow);
    ASSERT_FALSE(periods.isEmpty());
    ASSERT_LT(periods.size(), 10);
    ASSERT_EQ(boxes.size(), 1);
    const QRectF box = boxes[0].rect;
    EXPECT_EQ(boxes[0].value, 2);
    EXPECT_EQ(box.right(), w - 10);
    EXPECT_EQ(box.top(), 41);
    for (const ZRTopBarHit &chip : periods)
        EXPECT_LE(chip.rect.right(), box.left() - 4);
    const int order[] = {3, 4, 5, 6, 7, 0, 1, 2, 8, 9};
    // Text ids of the periods in that order.
    const unsigned int ids[] = {30013, 30014, 30015, 30016, 30017, 30010, 30011, 30012, 30153, 30154};
    const QString next = IZRLang::tr(ids[periods.size()]);
    EXPECT_EQ(periods.constLast().value, order[periods.size() - 1]);
    EXPECT_GT(periods.constLast().rect.right() + 4 + advance(bar, next) + 16, box.left() - 4);
    // The box offers the rest, in order.
    const QList<ZRMenuPopup::Item> rest = bar.overflowMenuItems(2);
    ASSERT_EQ(rest.size(), 10 - periods.size());
    for (qsizetype i = 0; i < rest.size(); ++i)
        EXPECT_EQ(rest[i].text, IZRLang::tr(ids[periods.size() + i]));

    // Narrower than the five-day tab's end: it is left out.
    const double fiveDayEnd = std::max(72.0, tabRight + 8) + advance(bar, IZRLang::tr(30097)) + 16;
    bar.resize(int(fiveDayEnd) + 9, ZRChartTopBar::kBarHeight);
    EXPECT_EQ(hitsOf(bar, ZRTopBarHit::kModeTab).size(), 1);
}

TEST(ChartTopBarTest, ExpandedKlineModeShowsThirteenChipsAndTimeShareOnlyVolume)
{
    ZRChartTopBar bar;
    bar.resize(2400, ZRChartTopBar::kBarHeight);
    bar.setIndicatorsExpanded(true);
    const QList<ZRTopBarHit> chips = hitsOf(bar, ZRTopBarHit::kIndicatorChip);
    ASSERT_EQ(chips.size(), 13);
    EXPECT_EQ(bar.indicatorName(chips[4].value), QStringLiteral("MAVOL"));
    // Chips stop 10 pixels before the adjustment drop-down.
    bar.resize(420, ZRChartTopBar::kBarHeight);
    const QRectF drop = hitsOf(bar, ZRTopBarHit::kAdjustDropDown).constFirst().rect;
    for (const ZRTopBarHit &chip : hitsOf(bar, ZRTopBarHit::kIndicatorChip))
        EXPECT_LE(chip.rect.right(), drop.left() - 10);

    bar.setMode(ZRChartTopBar::kOneDay);
    bar.setIndicators({}, {10});
    const QList<ZRTopBarHit> single = hitsOf(bar, ZRTopBarHit::kIndicatorChip);
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(bar.indicatorName(single[0].value), QStringLiteral("VOL"));
    EXPECT_TRUE(bar.isIndicatorOn(10));
    bar.setTimeShareVolumeShown(false);
    EXPECT_FALSE(bar.isIndicatorOn(10));
    EXPECT_TRUE(hitsOf(bar, ZRTopBarHit::kAdjustDropDown).isEmpty());
}

TEST(ChartTopBarTest, PressesBecomeRequests)
{
    ZRChartTopBar bar;
    bar.resize(1600, ZRChartTopBar::kBarHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy expanded(&bar, &ZRChartTopBar::indicatorExpandedChanged);
    QSignalSpy toggles(&bar, &ZRChartTopBar::indicatorToggleRequested);
    QSignalSpy modes(&bar, &ZRChartTopBar::timeShareRequested);
    QSignalSpy periods(&bar, &ZRChartTopBar::intervalRequested);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, hitsOf(bar, ZRTopBarHit::kIndicatorsToggle)[0].rect.center().toPoint());
    ASSERT_EQ(expanded.size(), 1);
    EXPECT_TRUE(expanded[0][0].toBool());
    bar.setIndicators({1}, {11});
    const QList<ZRTopBarHit> chips = hitsOf(bar, ZRTopBarHit::kIndicatorChip);
    const auto macd = std::find_if(chips.begin(), chips.end(), [](const ZRTopBarHit &h) { return h.value == 11; });
    ASSERT_NE(macd, chips.end());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, macd->rect.center().toPoint());
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles[0][0].value<EnZRIndicatorType>(), EnZRIndicatorType::MACD);
    EXPECT_FALSE(toggles[0][1].toBool());

    // A non-US tab has no arrow: a press anywhere on it asks for one day.
    EXPECT_TRUE(hitsOf(bar, ZRTopBarHit::kSectionArrow).isEmpty());
    const QRectF tab = hitsOf(bar, ZRTopBarHit::kModeTab)[0].rect;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(int(tab.right()) - 3, int(tab.center().y())));
    ASSERT_EQ(modes.size(), 1);
    EXPECT_EQ(modes[0][0].value<ZRChartTopBar::EnMode>(), ZRChartTopBar::kOneDay);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, hitsOf(bar, ZRTopBarHit::kPeriodChip)[1].rect.center().toPoint());
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(periods[0][0].value<ZRKlineType>(), ZRKlineType::Min5);
    // Other buttons do nothing.
    QTest::mouseClick(&bar, Qt::RightButton, {}, hitsOf(bar, ZRTopBarHit::kPeriodChip)[2].rect.center().toPoint());
    EXPECT_EQ(periods.size(), 1);
}

TEST(ChartTopBarTest, AUsSecurityHasTheSectionMenuWithoutNightWhenUnavailable)
{
    ZRChartTopBar bar;
    bar.resize(1200, ZRChartTopBar::kBarHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.setUsMarket(true);
    bar.setSection(3);
    EXPECT_EQ(bar.sectionIconName(), QStringLiteral("icon_24h.svg"));
    const QList<ZRTopBarHit> arrows = hitsOf(bar, ZRTopBarHit::kSectionArrow);
    ASSERT_EQ(arrows.size(), 1);
    // The arrow's area comes first, so a press on it opens the menu.
    const QList<ZRTopBarHit> &all = bar.hits();
    const auto kindAt = [&all](int kind) {
        return std::find_if(all.begin(), all.end(), [kind](const ZRTopBarHit &h) { return h.kind == kind; }) - all.begin();
    };
    EXPECT_EQ(kindAt(ZRTopBarHit::kSectionArrow) + 1, kindAt(ZRTopBarHit::kModeTab));
    EXPECT_EQ(bar.sectionMenuItems().size(), 5);
    bar.setNightSectionAvailable(false);
    const QList<ZRMenuPopup::Item> items = bar.sectionMenuItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].data.toInt(), 1);
    EXPECT_EQ(items[3].iconName, QStringLiteral("icon_1d.svg"));

    QSignalSpy opening(&bar, &ZRChartTopBar::timeShareSectionMenuOpening);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, arrows[0].rect.center().toPoint());
    EXPECT_EQ(opening.size(), 1);
    auto *menu = bar.findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(bar.sectionArrowIcon(), QStringLiteral("icon_arrow_up_f_8.svg"));
    delete menu;
    EXPECT_EQ(bar.sectionArrowIcon(), QStringLiteral("icon_arrow_down_f_8.svg"));
}

TEST(ChartTopBarTest, AnEqualDataRowRepaintsNothingAndALongOneIsCut)
{
    ZRChartTopBar bar;
    bar.resize(600, ZRChartTopBar::kBarHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    quietFor(50);
    PaintCounter paints(&bar);
    const ZRChartDataRow row = longRow(12);
    bar.setDataRow(row);
    ASSERT_TRUE(waitUntil([&] { return paints.count >= 1; }, 5000));
    quietFor(50);
    EXPECT_EQ(paints.region.boundingRect(), QRect(0, 68, 600, 24));
    const int painted = paints.count;
    bar.setDataRow(row);
    quietFor(50);
    EXPECT_EQ(paints.count, painted);

    // Entries stop after the last that fits 4 px before the overflow box,
    // which ends the row at W - 10; the first always shows.
    const int fitting = bar.fittingDataRowEntries();
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, 12);
    const QRectF box = bar.dataRowOverflowRect();
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box.right(), 600 - 10);
    double x = 80;
    for (int i = 0; i < fitting; ++i)
        x += advance(bar, row[i].label) + 3 + advance(bar, row[i].value) + 10;
    EXPECT_LE(x - 10, box.left() - 4);
    EXPECT_GT(x + advance(bar, row[fitting].label) + 3 + advance(bar, row[fitting].value), box.left() - 4);
    bar.resize(90, ZRChartTopBar::kBarHeight);
    EXPECT_EQ(bar.fittingDataRowEntries(), 1);
    bar.resize(2400, ZRChartTopBar::kBarHeight);
    EXPECT_EQ(bar.fittingDataRowEntries(), 12);
    EXPECT_TRUE(bar.dataRowOverflowRect().isNull());
}

// What a row cannot show is one press away: the box at its end opens a menu
// of the chips left out (rows 1 and 2) or shows the entries left out (row 3).
TEST(ChartTopBarTest, WhatARowCannotShowFoldsIntoTheBoxAtItsEnd)
{
    ZRChartTopBar bar;
    bar.resize(330, ZRChartTopBar::kBarHeight);
    bar.setIndicatorsExpanded(true);
    bar.setIndicators({1}, {11});
    bar.setDataRow(longRow(9));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy toggles(&bar, &ZRChartTopBar::indicatorToggleRequested);
    QSignalSpy periods(&bar, &ZRChartTopBar::intervalRequested);
    QSignalSpy modes(&bar, &ZRChartTopBar::timeShareRequested);
    const QList<ZRTopBarHit> boxes = hitsOf(bar, ZRTopBarHit::kOverflow);
    ASSERT_EQ(boxes.size(), 2);
    const QRectF drop = hitsOf(bar, ZRTopBarHit::kAdjustDropDown).constFirst().rect;
    for (const ZRTopBarHit &hit : bar.hits()) {
        // Nothing overlaps: chips and boxes stand apart, row 1's before the drop-down.
        for (const ZRTopBarHit &other : bar.hits()) {
            if (&hit != &other && hit.kind != ZRTopBarHit::kSectionArrow && other.kind != ZRTopBarHit::kSectionArrow) {
                EXPECT_FALSE(hit.rect.intersects(other.rect)) << hit.kind << " " << other.kind;
            }
        }
        if (hit.rect.top() < 36 && hit.kind != ZRTopBarHit::kAdjustDropDown && hit.kind != ZRTopBarHit::kSettings) {
            EXPECT_LE(hit.rect.right(), drop.left()) << hit.kind;
        }
    }

    // The last item of each row's menu chosen, as a click on it would.
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const ZRTopBarHit &h) { return h.value == row; });
        ASSERT_NE(box, boxes.end());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, box->rect.center().toPoint());
        auto *menu = bar.findChild<ZRMenuPopup *>();
        ASSERT_NE(menu, nullptr);
        const QList<ZRMenuPopup::Item> items = bar.overflowMenuItems(row);
        ASSERT_FALSE(items.isEmpty());
        Q_EMIT menu->itemChosen(items.constLast().data);
        delete menu;
    }
    // Row 1's last chip is CR, off; row 2's last is the year.
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles[0][0].value<EnZRIndicatorType>(), EnZRIndicatorType::CR);
    EXPECT_TRUE(toggles[0][1].toBool());
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(periods[0][0].value<ZRKlineType>(), ZRKlineType::Year);
    EXPECT_TRUE(modes.isEmpty());
    // The chips on and the period chosen carry their marks in the menus.
    bar.setInterval(int(ZRKlineType::Year));
    bar.setIndicators({1, 18}, {11});
    EXPECT_TRUE(bar.overflowMenuItems(1).constLast().checked);
    EXPECT_TRUE(bar.overflowMenuItems(2).constLast().checked);

    // Row 3: the entries left out, a line each, in the box's tooltip.
    const QRectF rowBox = bar.dataRowOverflowRect();
    ASSERT_FALSE(rowBox.isNull());
    const int fitting = bar.fittingDataRowEntries();
    QStringList rest;
    for (int i = fitting; i < 9; ++i)
        rest << QStringLiteral("caption%1 %2.000").arg(i).arg(100 + i);
    EXPECT_EQ(bar.dataRowOverflowText(), rest.join(QLatin1Char('\n')));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, rowBox.center().toPoint());
    EXPECT_EQ(QToolTip::text(), rest.join(QLatin1Char('\n')));
    // Hovering shows the entries of the row as it is then.
    bar.setDataRow(longRow(10));
    rest << QStringLiteral("caption9 109.000");
    QHelpEvent help(QEvent::ToolTip, rowBox.center().toPoint(), bar.mapToGlobal(rowBox.center().toPoint()));
    QCoreApplication::sendEvent(&bar, &help);
    EXPECT_EQ(QToolTip::text(), rest.join(QLatin1Char('\n')));
    QToolTip::hideText();
}
