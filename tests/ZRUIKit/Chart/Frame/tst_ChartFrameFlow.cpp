// The frame following a security through the stand-in quote service: the
// bars' way to the layers, the user's place as bars arrive, older bars, the
// splitter's sizes and the top bar's requests.
#include "ZRChartFrameTestSupport.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartKLineItem.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartSplitterSizes.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <QPaintEvent>
#include <QSplitter>

#include "common/ZRTestWait.h"

using namespace zrframetest;

namespace {

const QString kCode = QStringLiteral("hk00700");

class ChartFrameFlowTest : public ::testing::Test
{
protected:
    void setDaily(int count, int from = 0) { fake.setKline(dailySeries(kCode, dailyItems(from, count))); }
    static void pushDay() { ZRFakeQuoteDataService::postPush(QStringLiteral("day"), {kCode}); }
    // The frame subscribes for its live series and uses requestKline for bars older than it has,
    // so this counts just the latter.
    int olderRequests() const { return int(fake.callsOf(QStringLiteral("requestKline")).size()); }

    // A shown frame following the code with `count` bars.
    void follow(ZRChartFrame &frame, int count, int from = 0, const QSize &size = {1000, 700})
    {
        // The bars, the period and the adjustment are all set before the subscription, so that one
        // subscribeKline call brings the whole series at once.
        setDaily(count, from);
        showFrame(frame, size);
        // Daily forward-adjusted bars, whatever an earlier case of this process stored.
        frame.setPeriod(ZRKlineType::Day);
        frame.setAdjustType(ZRAdjustType::Forward);
        frame.subscribe(kCode);
        ASSERT_EQ(frame.barCount(), count);
    }

    ZRFakeQuoteDataService fake;
};

QPair<double, double> rangeOf(const ZRChartFrame &frame)
{
    return {frame.timeAxis()->min(), frame.timeAxis()->max()};
}

// The region a widget painted, from its paint events.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget)
        : m_widget(widget)
    {
        // Recording starts here, so a picture the test takes of the same widget has to come
        // before, or its painting is counted too.
        widget->installEventFilter(this);
    }
    QRegion region() const { return m_region; }
    QWidget *widget() const { return m_widget; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QWidget *m_widget;
    QRegion m_region;
};

QImage pictureOf(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// The widget as the screen shows it: a render of all but one pixel is a
// repaint of part of it, which the panes serve from their kept pictures.
// Taken before a pictureOf of the same widget, which draws every pane
// afresh into its picture.
QImage pictureAsShown(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Pixel (0, 0) is left out and stays transparent, so a comparison with a full picture has to
    // exempt it, as the callers do with QRegion(0, 0, 1, 1).
    widget->render(&image, QPoint(), QRegion(widget->rect()) - QRegion(0, 0, 1, 1));
    return image;
}

// The pixels that differ between two pictures outside a region.
int changesOutside(const QImage &before, const QImage &after, const QRegion &region)
{
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y) && !region.contains(QPoint(x, y)))
                ++changed;
        }
    }
    return changed;
}

} // namespace

TEST_F(ChartFrameFlowTest, SubscribesACodeOnceAndShowsItsBarsAtTheNewest)
{
    ZRChartFrame frame;
    follow(frame, 200);
    frame.subscribe(kCode);
    frame.subscribe({});
    const QList<ZRFakeCall> subs = fake.callsOf(QStringLiteral("subscribeKline"));
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0].topic, QStringLiteral("day"));
    EXPECT_EQ(frame.currentCode(), kCode);
    EXPECT_EQ(frame.klineLayer()->bars().size(), 200);
    // Bar i takes the stretch from i to i + 1, so the newest of 200 bars lies between 199 and 200,
    // and 199.5 is its middle.
    EXPECT_GE(frame.timeAxis()->max(), 199.5);
    // The top bar reads the newest bar's data row.
    EXPECT_FALSE(frame.topBar()->dataRow().isEmpty());
    EXPECT_EQ(frame.topBar()->dataRow(), frame.crossLayer()->dataRow());
}

TEST_F(ChartFrameFlowTest, BarsBeforeTheFirstLayoutShowAtTheFirstPlot)
{
    ZRChartFrame frame;
    // The frame has no plot yet, so the bars wait; the second list replaces the first, and its 80
    // bars reach the layer once there is a size.
    frame.setKlineBars(plainBars(50));
    frame.setKlineBars(plainBars(80));
    EXPECT_TRUE(frame.klineLayer()->bars().isEmpty());
    showFrame(frame, {900, 600});
    EXPECT_EQ(frame.klineLayer()->bars().size(), 80);
    EXPECT_GE(frame.timeAxis()->max(), 79.5);
}

TEST_F(ChartFrameFlowTest, AnAppendedBarMovesTheViewOnlyWhenTheNewestWasShown)
{
    ZRChartFrame frame;
    follow(frame, 200);
    // 199.6 is inside the newest bar's stretch, so that bar counts as shown. The append moves both
    // ends by one bar, and the width stays 49.
    frame.timeAxis()->setRange({150.6, 199.6});
    setDaily(201);
    pushDay();
    EXPECT_DOUBLE_EQ(frame.timeAxis()->min(), 151.6);
    EXPECT_DOUBLE_EQ(frame.timeAxis()->max(), 200.6);

    // The view ends 50 bars short of the newest, so the append must leave it alone. A start of 110
    // also stays clear of the first 100 bars, where older ones are requested.
    frame.timeAxis()->setRange({110, 150});
    setDaily(202);
    pushDay();
    EXPECT_EQ(rangeOf(frame), qMakePair(110.0, 150.0));
}

TEST_F(ChartFrameFlowTest, OlderBarsKeepTheSameCandlesInSight)
{
    ZRChartFrame frame;
    // Series positions 300 to 699 are loaded as bars 0 to 399; the answer set next supplies
    // positions 0 to 299, which belong in front of them.
    follow(frame, 400, 300);
    fake.setKlineAnswer(dailySeries(kCode, dailyItems(0, 300)));
    fake.requests().hold({QStringLiteral("requestKline")});
    frame.timeAxis()->setRange({10, 60});
    ASSERT_EQ(olderRequests(), 1);
    fake.requests().releaseAll();
    EXPECT_EQ(frame.klineLayer()->bars().size(), 700);
    // 300 bars in front move each old index up by 300: 10 becomes 310 and 60 becomes 360, the same
    // candles at the same width.
    EXPECT_EQ(rangeOf(frame), qMakePair(310.0, 360.0));
}

TEST_F(ChartFrameFlowTest, OlderBarsAreAskedForWithinAHundredBarsOfTheOldest)
{
    ZRChartFrame frame;
    follow(frame, 400);
    fake.requests().hold({QStringLiteral("requestKline")});
    frame.timeAxis()->setRange({100.5, 150});
    EXPECT_EQ(olderRequests(), 0);
    // The limit itself counts: 100.5 asked for nothing, 100.0 does.
    frame.timeAxis()->setRange({100.0, 150});
    EXPECT_EQ(olderRequests(), 1);
}

TEST_F(ChartFrameFlowTest, AfterAZoomANarrowPlotKeepsTheNewestAtTwoPixelsABar)
{
    ZRChartFrame frame;
    follow(frame, 300);
    const double margin = frame.width() - frame.timeAxis()->rect().width();
    frame.resize(int(400 + margin), frame.height());
    EXPECT_TRUE(waitUntil([&] { return frame.timeAxis()->rect().width() == 400.0; }, 5000));
    EXPECT_EQ(frame.timeAxis()->rect().width(), 400.0);
    // The range set below starts at 0, which asks for older bars; holding the request keeps the
    // count at 300.
    fake.requests().hold({QStringLiteral("requestKline")});
    // The call serves to mark the chart as handled by the user; the range it leaves is overwritten
    // right after.
    frame.uiController()->zoom(frame.mainView(), false, QPointF(200, 100), 1.0);
    ASSERT_TRUE(frame.uiController()->userInteracted());
    frame.timeAxis()->setRange({0, 300});
    // 300 bars in 400 pixels are about 1.33 pixels each. Changing the height alone forces a new
    // layout at the same width, which raises them to 2 pixels: 400 / 2 = 200 bars fit, and the
    // newest 200 are 100 to 300.
    frame.resize(frame.width(), frame.height() + 40);
    EXPECT_TRUE(waitUntil([&] { return rangeOf(frame) == qMakePair(100.0, 300.0); }, 5000));
    EXPECT_EQ(rangeOf(frame), qMakePair(100.0, 300.0));
}

// The window narrowed after a zoom that showed every bar, with the chart's
// page on screen or hidden meanwhile: two pixels a bar, the newest bar at the
// plot's right edge.
TEST_F(ChartFrameFlowTest, AfterAZoomANarrowerPlotDrawsTheNewestBarInsideIt)
{
    for (const bool hiddenWhileNarrowed : {false, true}) {
        SCOPED_TRACE(hiddenWhileNarrowed ? "narrowed while hidden" : "narrowed while shown");
        QWidget page;
        page.resize(1000, 700);
        // A child of the page rather than a window as in follow(), so that it can be hidden while
        // the page stays on screen; the page deletes it.
        auto *frame = new ZRChartFrame(&page);
        frame->resize(page.size());
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        setDaily(300);
        frame->setPeriod(ZRKlineType::Day);
        frame->setAdjustType(ZRAdjustType::Forward);
        frame->subscribe(kCode);
        ASSERT_EQ(frame->barCount(), 300);
        fake.requests().hold({QStringLiteral("requestKline")});
        ZRAxis *x = frame->timeAxis();
        frame->uiController()->zoom(frame->mainView(), false, QPointF(200, 100), 1.0);
        ASSERT_TRUE(frame->uiController()->userInteracted());
        // This bar width makes all 300 bars fill the plot exactly, the state the narrowing starts
        // from.
        frame->uiController()->applyRange(x, x->rect().width() / 300, 0, 300);
        const double margin = frame->width() - x->rect().width();
        if (hiddenWhileNarrowed)
            frame->hide();
        // A hidden widget gets its resize event when it is shown again, so in the second round the
        // new width takes effect with the showing.
        frame->resize(int(400 + margin), frame->height());
        if (hiddenWhileNarrowed)
            frame->show();
        ASSERT_TRUE(waitUntil([&] { return x->rect().width() == 400.0; }, 5000));
        EXPECT_EQ(rangeOf(*frame), qMakePair(100.0, 300.0));
        EXPECT_DOUBLE_EQ(x->barWidth(), 2.0);
        const ZRChartKLineItem *newest = frame->klineLayer()->visibleItems().constLast();
        EXPECT_EQ(newest->bar().time, frame->klineLayer()->bars().constLast().time);
        // Checks the drawn item and not just the axis: 2 pixels left of the plot's right edge is
        // where bar 299 starts in a range ending at 300.
        EXPECT_DOUBLE_EQ(newest->pos().x(), x->rect().right() - 2.0);
        fake.requests().releaseAll();
    }
}

// A pushed price of the newest bar repaints its column, the latest price's
// row and the data row; every other pixel of the chart stays as it was.
TEST_F(ChartFrameFlowTest, ANewestBarPushRepaintsOnlyWhatItChanged)
{
    ZRChartFrame frame;
    frame.setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::BOLL});
    frame.setSubIndicators({EnZRIndicatorType::VOL});
    follow(frame, 300, 0, {1200, 800});
    QCoreApplication::processEvents();
    QList<QWidget *> parts{frame.topBar()};
    for (ZRChartView *view : {frame.mainView(), frame.subViews().constFirst(), frame.timeAxisView()})
        parts.append(view->viewport());
    std::vector<QImage> before;
    std::vector<std::unique_ptr<PaintedRegion>> painted;
    for (QWidget *part : std::as_const(parts)) {
        // The picture comes before the recorder of the same widget, because rendering sends the
        // widget paint events.
        before.push_back(pictureOf(part));
        painted.push_back(std::make_unique<PaintedRegion>(part));
    }

    // The newest close moves within the bar's high and low: the price fit stays.
    QList<ZRKlineItem> items = dailyItems(0, 300);
    // Item 299 has high 101100 and low 98850, so the close becomes 99975 + 7 = 99982 instead of
    // 100480.
    items.last().close = (items.last().high + items.last().low) / 2 + 7;
    fake.setKline(dailySeries(kCode, items));
    pushDay();
    // Repaints wait as posted events and handling one may post another, so a few rounds are run
    // before the regions are read.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
    // Shows that the push has arrived before its repaints are judged; the series has power 3, so
    // 99982 is 99.982.
    ASSERT_DOUBLE_EQ(frame.klineLayer()->bars().constLast().close, items.last().close / 1000.0);

    // What the push repainted, before the pictures of the test paint again.
    std::vector<QRegion> regions;
    for (const std::unique_ptr<PaintedRegion> &part : painted)
        regions.push_back(part->region());
    // Destroying the recorders removes their event filters, so the pictures below can paint
    // without being recorded.
    painted.clear();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        // What the screen shows is what a drawing afresh shows (shown first).
        const QImage shown = pictureAsShown(parts[i]);
        EXPECT_EQ(changesOutside(shown, pictureOf(parts[i]), QRegion(0, 0, 1, 1)), 0);
        EXPECT_EQ(changesOutside(before[size_t(i)], pictureOf(parts[i]), regions[size_t(i)]), 0);
    }
    // The main pane repainted the newest bar's column and the rows of the
    // latest price and the legends; of the older bars only those rows.
    const QRegion main = regions[1];
    const QRectF plot = frame.timeAxis()->rect();
    EXPECT_TRUE(main.contains(QPoint(int(frame.timeAxis()->pixelOf(299)), int(plot.center().y()))));
    // A column a quarter into the plot holds older bars. Its repainted rows are counted, and
    // staying under 40 percent of the plot's height shows that the column was not redrawn as a
    // whole.
    const int older = int(plot.left() + plot.width() / 4);
    int rows = 0;
    for (int y = int(plot.top()); y < int(plot.bottom()); ++y)
        rows += main.contains(QPoint(older, y)) ? 1 : 0;
    EXPECT_LT(rows, plot.height() * 0.4);
    // Without a visible change, the checks for zero differences would also pass on a push that
    // drew nothing.
    EXPECT_NE(pictureOf(parts[1]), before[1]);
}

// The cross line moves over the panes' kept pictures: only its old and new
// lines, tags and the legends that read the bar under it are repainted.
TEST_F(ChartFrameFlowTest, ACrossMoveRepaintsOnlyTheLinesAndWhatReadsThem)
{
    ZRChartFrame frame;
    frame.setMainIndicators({EnZRIndicatorType::MA});
    frame.setSubIndicators({EnZRIndicatorType::MACD});
    follow(frame, 300, 0, {1200, 800});
    ZRChartView *main = frame.mainView();
    const QRectF plot = frame.timeAxis()->rect();
    // Puts the cross line at bar 200 before recording, so the next move has an old line to erase
    // as well as a new one to draw.
    QTest::mouseMove(main->viewport(), QPoint(int(frame.timeAxis()->pixelOf(200)), 100));
    QCoreApplication::processEvents();
    const QList<QWidget *> parts{main->viewport(), frame.subViews().constFirst()->viewport(),
                                 frame.timeAxisView()->viewport()};
    std::vector<std::unique_ptr<PaintedRegion>> painted;
    for (QWidget *part : parts)
        painted.push_back(std::make_unique<PaintedRegion>(part));

    QTest::mouseMove(main->viewport(), QPoint(int(frame.timeAxis()->pixelOf(280)), 300));
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
    std::vector<QRegion> regions;
    for (const std::unique_ptr<PaintedRegion> &part : painted)
        regions.push_back(part->region());
    painted.clear();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(regions[size_t(i)].isEmpty());
        const QImage shown = pictureAsShown(parts[i]);
        EXPECT_EQ(changesOutside(shown, pictureOf(parts[i]), QRegion(0, 0, 1, 1)), 0);
    }
    // Between the old line and the new one the bars were left alone.
    const QPoint between(int(frame.timeAxis()->pixelOf(240)), int(plot.center().y()) + 40);
    // Bar 240 lies between the old line at 200 and the new one at 280. The next check uses the
    // same height at bar 280, which shows that the line does cross that height.
    EXPECT_FALSE(regions[0].contains(between));
    EXPECT_TRUE(regions[0].contains(QPoint(int(frame.timeAxis()->pixelOf(280)), int(plot.center().y()) + 40)));
}

TEST_F(ChartFrameFlowTest, SubPanesFollowTheSubIndicatorList)
{
    ZRChartFrame frame;
    showFrame(frame, {900, 700});
    frame.setKlineBars(plainBars(100));
    // The repeated VOL, SAR and 42 get no pane, which leaves VOL and MACD in their given order.
    frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::VOL,
                            EnZRIndicatorType::SAR, EnZRIndicatorType(42)});
    ASSERT_EQ(frame.subLayers().size(), 2);
    EXPECT_EQ(frame.subLayers()[1]->indicatorType(), EnZRIndicatorType::MACD);
    EXPECT_EQ(frame.subLayers()[1]->series().histogram.size(), 100);
    // The splitter order: main pane, sub panes in list order, strip.
    EXPECT_EQ(frame.splitter()->indexOf(frame.subViews()[1]), 2);
    EXPECT_EQ(frame.splitter()->indexOf(frame.timeAxisView()), 3);
    frame.setSubIndicators({});
    // One sub layer outlives an empty list, with its pane hidden, so reading the first sub view
    // still finds one.
    EXPECT_EQ(frame.subLayers().size(), 1);
    EXPECT_TRUE(frame.subViews().constFirst()->isHidden());
}

TEST(ChartSplitterSizesTest, UnitsFollowTheVisiblePanes)
{
    struct Case
    {
        int height;
        bool showSub;
        QList<bool> extras;
        QList<int> sizes;
    };
    // The last 24 pixels go to the time axis strip; the rest is divided into units, rounded down,
    // four for the main pane and one for each visible sub pane. At 724 with three sub panes 700 /
    // 7 = 100; with one of them hidden 700 / 6 gives 116 and the hidden one gets 0. At 150 with
    // four sub panes 126 / 8 would be 15, but the unit is 16 and the sizes add up to 152. A height
    // of 149 gives no sizes.
    const Case cases[] = {
        {149, true, {}, {}},
        {150, true, {}, {100, 25, 24}},
        {724, true, {true, true}, {400, 100, 100, 100, 24}},
        {724, true, {true, false}, {464, 116, 116, 0, 24}},
        {150, true, {true, true, true}, {64, 16, 16, 16, 16, 24}},
        {500, false, {}, {476, 0, 24}},
        {500, false, {true}, {476, 0, 0, 24}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrChartSplitterSizes(c.height, c.showSub, c.extras), c.sizes) << c.height;
}

TEST_F(ChartFrameFlowTest, TheFirstLayoutSizesThePanesAndLaterResizesKeepTheUsersSizes)
{
    ZRChartFrame frame;
    frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
    showFrame(frame, {900, ZRChartTopBar::kBarHeight + 724});
    ASSERT_EQ(frame.splitter()->height(), 724);
    EXPECT_EQ(frame.splitter()->sizes(), QList<int>({400, 100, 100, 100, 24}));
    // Later resizes leave the user's sizes to the splitter.
    frame.splitter()->setSizes({500, 80, 60, 60, 24});
    // A fresh split of the new height would be 710 / 7 = 101 and a main pane of 404; 500 or more
    // shows that the user's sizes were kept.
    frame.resize(900, ZRChartTopBar::kBarHeight + 734);
    EXPECT_TRUE(waitUntil([&] { return frame.splitter()->height() == 734; }, 5000));
    EXPECT_GE(frame.splitter()->sizes().constFirst(), 500);
}

TEST_F(ChartFrameFlowTest, APeriodChipResubscribesAndIsWritten)
{
    ZRChartFrame frame;
    follow(frame, 50);
    const QList<ZRTopBarHit> hits = frame.topBar()->hits();
    const auto chip = std::find_if(hits.begin(), hits.end(), [](const ZRTopBarHit &h) {
        return h.kind == ZRTopBarHit::kPeriodChip && h.value == int(ZRKlineType::Min5);
    });
    ASSERT_NE(chip, hits.end());
    QTest::mouseClick(frame.topBar(), Qt::LeftButton, {}, chip->rect.center().toPoint());
    EXPECT_EQ(frame.period(), ZRKlineType::Min5);
    // The last call is read because follow() has already subscribed once with day.
    EXPECT_EQ(fake.callsOf(QStringLiteral("subscribeKline")).constLast().topic, QStringLiteral("min5"));
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("klineType")).toString(), QStringLiteral("min5"));
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kKline);
}

TEST_F(ChartFrameFlowTest, TheAdjustmentMenuReachesTheController)
{
    ZRChartFrame frame;
    follow(frame, 50);
    // The drop-down shows in K-line mode: a period choice leaves a pending time share.
    frame.setPeriod(ZRKlineType::Day);
    const QList<ZRTopBarHit> hits = frame.topBar()->hits();
    const auto drop = std::find_if(hits.begin(), hits.end(),
                                   [](const ZRTopBarHit &h) { return h.kind == ZRTopBarHit::kAdjustDropDown; });
    ASSERT_NE(drop, hits.end());
    QTest::mouseClick(frame.topBar(), Qt::LeftButton, {}, drop->rect.center().toPoint());
    auto *menu = frame.topBar()->findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    // The choice is emitted in place of a click on a menu row; the case covers the way from the
    // menu to the frame and its subscription.
    Q_EMIT menu->itemChosen(int(ZRAdjustType::Backward));
    EXPECT_EQ(frame.adjustType(), ZRAdjustType::Backward);
    EXPECT_EQ(frame.topBar()->adjustType(), int(ZRAdjustType::Backward));
    EXPECT_EQ(fake.callsOf(QStringLiteral("subscribeKline")).constLast().params.value(QStringLiteral("adjust")).toInt(),
              int(ZRAdjustType::Backward));
    menu->close();
}

TEST_F(ChartFrameFlowTest, ATrendSchemeMessageSendsTheDataRowAgain)
{
    ZRChartFrame frame;
    follow(frame, 50);
    // Emptied by hand, so a filled row afterwards shows that the message sent it again.
    frame.topBar()->setDataRow({});
    IZRMessageDispatch::sendSync(kZRMsg_TrendColorChanged, nullptr);
    EXPECT_FALSE(frame.topBar()->dataRow().isEmpty());
    EXPECT_EQ(frame.topBar()->dataRow(), frame.crossLayer()->dataRow());
}

TEST_F(ChartFrameFlowTest, ChipsToggleOverlaysAndPanes)
{
    ZRChartFrame frame;
    showFrame(frame, {1400, 700});
    frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD});
    // The bar's signals are emitted directly, so this covers what the frame makes of a chip and
    // not where the chip is.
    Q_EMIT frame.topBar()->indicatorToggleRequested(EnZRIndicatorType::KDJ, true);
    ASSERT_EQ(frame.subLayers().size(), 3);
    EXPECT_EQ(frame.subLayers()[2]->indicatorType(), EnZRIndicatorType::KDJ);
    Q_EMIT frame.topBar()->indicatorToggleRequested(EnZRIndicatorType::VOL, false);
    EXPECT_EQ(frame.subLayers()[0]->indicatorType(), EnZRIndicatorType::MACD);
    // SAR is drawn over the main pane, so the same signal adds it to the main indicators and not
    // to the sub panes.
    Q_EMIT frame.topBar()->indicatorToggleRequested(EnZRIndicatorType::SAR, true);
    EXPECT_EQ(frame.mainIndicators(), QList<EnZRIndicatorType>{EnZRIndicatorType::SAR});
    EXPECT_TRUE(frame.topBar()->isIndicatorOn(int(EnZRIndicatorType::SAR)));
}
