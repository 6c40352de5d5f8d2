// The top bar's layout by font metrics, its requests and its data row.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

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

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            lastRegion = static_cast<QPaintEvent *>(event)->rect();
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

    // Narrow enough to cut the periods: every chip ends before W - 10, the next would not.
    const int w = 400;
    bar.resize(w, ZRChartTopBar::kBarHeight);
    const QList<ZRTopBarHit> periods = hitsOf(bar, ZRTopBarHit::kPeriodChip);
    ASSERT_FALSE(periods.isEmpty());
    ASSERT_LT(periods.size(), 10);
    for (const ZRTopBarHit &chip : periods)
        EXPECT_LE(chip.rect.right(), w - 10);
    const int order[] = {3, 4, 5, 6, 7, 0, 1, 2, 8, 9};
    // Text ids of the periods in that order.
    const unsigned int ids[] = {30013, 30014, 30015, 30016, 30017, 30010, 30011, 30012, 30153, 30154};
    const QString next = IZRLang::tr(ids[periods.size()]);
    EXPECT_EQ(periods.constLast().value, order[periods.size() - 1]);
    EXPECT_GT(periods.constLast().rect.right() + 4 + advance(bar, next) + 16, w - 10);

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
    EXPECT_EQ(paints.lastRegion, QRect(0, 68, 600, 24));
    const int painted = paints.count;
    bar.setDataRow(row);
    quietFor(50);
    EXPECT_EQ(paints.count, painted);

    // Entries stop after the last that fits before W - 10; the first always shows.
    const int fitting = bar.fittingDataRowEntries();
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, 12);
    double x = 80;
    for (int i = 0; i < fitting; ++i)
        x += advance(bar, row[i].label) + 3 + advance(bar, row[i].value) + 10;
    EXPECT_GT(x + advance(bar, row[fitting].label) + 3 + advance(bar, row[fitting].value), 600 - 10);
    bar.resize(90, ZRChartTopBar::kBarHeight);
    EXPECT_EQ(bar.fittingDataRowEntries(), 1);
}
