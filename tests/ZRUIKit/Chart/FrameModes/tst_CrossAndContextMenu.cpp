// The cross line through every pane of a frame, its snap to the candles, and
// the context menu's items and choices.
#include "../Frame/ZRChartFrameTestSupport.h"

#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"

#include <QJsonObject>
#include <QSignalSpy>

using namespace zrframetest;

namespace {

// Drives a chart frame on daily bars from a fake quote service and checks the cross line, the
// legends and the context menu. Most cross line tests emit the panes' mouse signals and compare
// the state of the cross layer, the sub layers, the time axis and the top bar. The legend test
// moves the test pointer instead and reads the text that is really painted. The menu tests inspect
// the item list or open a menu and emit its choice. follow() prepares the frame in each test, and
// bar indexes run from 0 to 199.
const QString kTencent = QStringLiteral("hk00700");
const QString kHsi = QStringLiteral("hk800000");

// The fake service is a member, so it outlives the frames, which are locals of the test bodies.
class CrossAndMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake.setKline(dailySeries(kTencent, dailyItems(0, 200)));
        fake.setKline(dailySeries(kHsi, dailyItems(0, 200)));
        // An index by its security type (6xxxx).
        fake.setQuote(kHsi, ZRQuoteTick::fromJson(kHsi, {{"third", 60001}}));
    }

    // Period, adjustment and sub panes are set before the subscription, and the count right after
    // it shows that the bars arrive within the call. A failed assertion leaves only this helper;
    // the calling test goes on.
    void follow(ZRChartFrame &frame, const QString &code)
    {
        showFrame(frame, {1000, 760});
        frame.setPeriod(ZRKlineType::Day);
        frame.setAdjustType(ZRAdjustType::Forward);
        frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
        frame.subscribe(code);
        ASSERT_EQ(frame.barCount(), 200);
    }

    // Opens the menu as a right click in the main pane would; null when none opened.
    static ZRMenuPopup *openMenu(ZRChartFrame &frame)
    {
        Q_EMIT frame.mainView()->contextMenuRequested(QPoint(200, 200));
        const QList<ZRMenuPopup *> menus = frame.findChildren<ZRMenuPopup *>(Qt::FindDirectChildrenOnly);
        // Qt lists children in the order they were added, so the last one is the newest even if an
        // earlier menu still waits for its deletion.
        return menus.isEmpty() ? nullptr : menus.constLast();
    }

    ZRFakeQuoteDataService fake;
};

// The text drawn in the view that starts with name and a colon; empty when none.
std::string shownEntry(ZRChartView *view, const QString &name)
{
    zrtest::TextRecorder recorder(view->viewport()->size());
    view->viewport()->render(&recorder);
    // The colon keeps a name such as MA5 from also matching MA50.
    return recorder.find(name + QLatin1Char(':')).text.trimmed().toStdString();
}

// Builds the legend text expected for one line at one bar: the name, a colon and the value with
// three decimals. Both indexes have to be in range.
std::string entryOf(const ZRIndicatorSeries &series, int line, int bar)
{
    return QStringLiteral("%1:%2")
        .arg(series.lineNames.at(line), QString::number(series.lines.at(line).at(bar), 'f', 3))
        .toStdString();
}

} // namespace

TEST_F(CrossAndMenuTest, EachPaneDrivesTheCallsOfEveryOtherPane)
{
    ZRChartFrame frame;
    follow(frame, kTencent);
    const QList<ZRChartView *> views = frame.subViews();
    const QList<ZRSubIndicatorLayer *> subs = frame.subLayers();
    ASSERT_EQ(subs.size(), 3);
    // Two different bars, 190 and 180, so that a label left at the earlier position can be told
    // from one that moved.
    const double x = frame.timeAxis()->pixelOf(190);
    const double before = frame.timeAxis()->pixelOf(180);
    const double y = 30;

    // The pane the mouse is in: 0 main, 1 first sub, 2 first extra, 3 second extra, 4 strip.
    const QList<ZRChartView *> panes{frame.mainView(), views[0], views[1], views[2], frame.timeAxisView()};
    for (int in = 0; in < panes.size(); ++in) {
        SCOPED_TRACE(in);
        // The strip keeps the time label where the last move elsewhere left it.
        Q_EMIT frame.mainView()->mouseMoveSignal(QPointF(before, y));
        Q_EMIT panes[in]->mouseMoveSignal(QPointF(x, y));
        EXPECT_TRUE(frame.crossLayer()->crossVisible());
        EXPECT_DOUBLE_EQ(frame.crossLayer()->crossPos().x(), x);
        // The vertical line crosses all panes, but the horizontal one shows only in the pane that
        // holds the pointer.
        EXPECT_EQ(frame.crossLayer()->horizontalLineVisible(), in == 0);
        for (int s = 0; s < subs.size(); ++s) {
            // Sub layer s belongs to pane s + 1. With the pointer in pane 2 only s = 1 has the
            // horizontal line, and with the pointer in the strip none has.
            EXPECT_TRUE(subs[s]->crossVisible()) << s;
            EXPECT_DOUBLE_EQ(subs[s]->crossX(), x) << s;
            EXPECT_EQ(subs[s]->crossHorizontalVisible(), in == s + 1) << s;
        }
        EXPECT_TRUE(frame.timeAxisLayer()->crossVisible());
        // A move inside the strip takes the lines to bar 190 but leaves the time label at bar 180.
        EXPECT_DOUBLE_EQ(frame.timeAxisLayer()->crossX(), in == 4 ? before : x);
        // The top bar shows the bar under the line.
        EXPECT_EQ(frame.crossLayer()->crossIndex(), 190);
        EXPECT_EQ(frame.topBar()->dataRow(), frame.crossLayer()->dataRow());

        // Leaving any one pane has to clear the cross in all of them, which also gives the next
        // round a fresh start.
        Q_EMIT panes[in]->mouseLeaveSignal();
        EXPECT_FALSE(frame.crossLayer()->crossVisible());
        for (ZRSubIndicatorLayer *sub : subs)
            EXPECT_FALSE(sub->crossVisible());
        EXPECT_FALSE(frame.timeAxisLayer()->crossVisible());
    }
}

// One chart never shows two bars' values at once: the overlays' legend, the
// panes' legends and the data row all follow the pointer, and the newest bar
// once it leaves.
TEST_F(CrossAndMenuTest, EveryLegendReadsTheBarUnderThePointer)
{
    // Rising closes: every average differs from bar to bar.
    QList<ZRKlineItem> items = dailyItems(0, 200);
    // The four prices of a bar rise by the same amount, so the candle keeps its shape: bar 150 is
    // lifted by 6000, bar 151 by 6040.
    for (int i = 0; i < items.size(); ++i) {
        items[i].close += 40 * i;
        items[i].open += 40 * i;
        items[i].high += 40 * i;
        items[i].low += 40 * i;
    }
    // Replaces the series from SetUp and has to come before follow(), whose subscription loads the
    // bars.
    fake.setKline(dailySeries(kTencent, items));
    ZRChartFrame frame;
    frame.setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::BOLL});
    follow(frame, kTencent);
    // Taken once and reused for every pointer position: the bars do not change, so only the index
    // into the series does.
    const QList<ZRIndicatorSeries> overlays = frame.mainIndicatorLayer()->series();
    ASSERT_EQ(overlays.size(), 2);
    const ZRIndicatorSeries macd = frame.subLayers().at(1)->series();
    ZRChartView *main = frame.mainView();
    ZRChartView *macdView = frame.subViews().at(1);
    // Compares painted text of two overlays and one sub pane with the computed series, then the
    // index and data row, so a single legend that lags behind fails the test.
    const auto expectBar = [&](int bar) {
        EXPECT_EQ(shownEntry(main, overlays[0].lineNames[0]), entryOf(overlays[0], 0, bar));
        EXPECT_EQ(shownEntry(main, overlays[1].lineNames[2]), entryOf(overlays[1], 2, bar));
        EXPECT_EQ(shownEntry(macdView, macd.lineNames[0]), entryOf(macd, 0, bar));
        EXPECT_EQ(frame.crossLayer()->crossIndex(), bar);
        EXPECT_EQ(frame.topBar()->dataRow(), frame.crossLayer()->dataRow());
    };
    // No pointer has entered yet, and the newest bar is already the one shown.
    expectBar(199);
    const int y = int(frame.timeAxis()->rect().center().y());
    QTest::mouseMove(main->viewport(), QPoint(int(frame.timeAxis()->pixelOf(150)), y));
    QCoreApplication::processEvents();
    {
        // The braces end the trace with the block, so a later failure is not reported under this
        // position.
        SCOPED_TRACE("pointer in the main pane");
        expectBar(150);
    }
    QTest::mouseMove(macdView->viewport(), QPoint(int(frame.timeAxis()->pixelOf(120)), 20));
    QCoreApplication::processEvents();
    {
        SCOPED_TRACE("pointer in a sub pane");
        expectBar(120);
    }
    // Out of the panes, onto the top bar.
    QTest::mouseMove(frame.topBar(), QPoint(frame.topBar()->width() / 2, 80));
    QCoreApplication::processEvents();
    // The line has to be gone first; otherwise the check for bar 199 would not prove the fallback
    // to the newest bar.
    ASSERT_FALSE(frame.crossLayer()->crossVisible());
    {
        SCOPED_TRACE("pointer gone");
        expectBar(199);
    }
}

TEST_F(CrossAndMenuTest, ThePointerSnapsWithinHalfABarOfACandleCentre)
{
    ZRChartFrame frame;
    follow(frame, kTencent);
    ZRAxis *axis = frame.timeAxis();
    axis->setBarWidth(8);
    // The range runs well past bar 199, which leaves empty room on the right. Only there can the
    // pointer be more than half a bar from a candle without a next one to catch it.
    axis->setRange({150, 260});
    const double half = axis->barWidth() / 2;
    const double newest = axis->pixelOf(199);
    // With a bar width of 8 the half is 4. An offset of 1.5 snaps to the centre of bar 180 and an
    // offset of exactly 4 still snaps to the newest bar, while 4.25 and 40 keep the pointer's own
    // position.
    struct Case
    {
        double x;
        double shown;
    } const cases[] = {
        {axis->pixelOf(180) + 1.5, axis->pixelOf(180)},
        {newest + half, newest},
        {newest + half + 0.25, newest + half + 0.25},
        {newest + 40, newest + 40},
    };
    for (const Case &c : cases) {
        Q_EMIT frame.mainView()->mouseMoveSignal(QPointF(c.x, 20));
        EXPECT_DOUBLE_EQ(frame.crossLayer()->crossPos().x(), c.shown) << c.x;
    }
}

TEST_F(CrossAndMenuTest, ATradableCodeOffersTradeAndTheAdjustmentWithTheCurrentOneChecked)
{
    ZRChartFrame frame;
    follow(frame, kTencent);
    // follow() chose the forward adjustment, so the mark on the second child proves that the menu
    // reads the current state.
    frame.setAdjustType(ZRAdjustType::Backward);
    const QList<ZRMenuPopup::Item> items = frame.contextMenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, QStringLiteral("文30137"));
    EXPECT_EQ(items[0].iconName, QStringLiteral("icon_trade_16.svg"));
    // Trade carries -1, which cannot collide with the adjustment values 0 to 2 that share the same
    // signal.
    EXPECT_EQ(items[0].data.toInt(), -1);
    EXPECT_EQ(items[1].text, QStringLiteral("文30161"));
    EXPECT_EQ(items[1].iconName, QStringLiteral("icon_chart_16.svg"));
    ASSERT_EQ(items[1].children.size(), 3);
    // The menu order differs from the numeric order: the value 0 comes last, and the checked
    // backward adjustment is the 2 in the middle.
    const int values[] = {1, 2, 0};
    const char *texts[] = {"文30158", "文30159", "文30160"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[1].children[i].data.toInt(), values[i]);
        EXPECT_EQ(items[1].children[i].text, QString::fromUtf8(texts[i]));
        EXPECT_EQ(items[1].children[i].leading, ZRMenuRow::kRadio);
        EXPECT_EQ(items[1].children[i].checked, i == 1);
    }
    // Time share: trade only.
    frame.enterTimeShare(1);
    ASSERT_EQ(frame.contextMenuItems().size(), 1);
    EXPECT_EQ(frame.contextMenuItems()[0].data.toInt(), -1);
}

TEST_F(CrossAndMenuTest, AHongKongIndexGetsTheAdjustmentOnlyInKLineModeAndNoMenuInTimeShare)
{
    ZRChartFrame frame;
    follow(frame, kHsi);
    ZRMenuPopup *menu = openMenu(frame);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(frame.contextMenuItems().size(), 1);
    EXPECT_EQ(frame.contextMenuItems()[0].children.size(), 3);
    menu->close();
    // Deletes the closed menu now. If it remained a child of the frame, openMenu would return it
    // below and hide that no new one opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.enterTimeShare(1);
    EXPECT_TRUE(frame.contextMenuItems().isEmpty());
    // An empty item list has to mean no popup at all, not an empty one.
    EXPECT_EQ(openMenu(frame), nullptr);
}

TEST_F(CrossAndMenuTest, TradeIsRequestedForTheCodeAndAChoiceAfterACodeSwitchDoesNothing)
{
    ZRChartFrame frame;
    follow(frame, kTencent);
    QSignalSpy trades(&frame, &ZRChartFrame::tradeRequested);
    ZRMenuPopup *menu = openMenu(frame);
    ASSERT_NE(menu, nullptr);
    // Emitting the signal stands in for a click, so the menu stays usable for the second choice
    // below.
    Q_EMIT menu->itemChosen(-1);
    ASSERT_EQ(trades.size(), 1);
    EXPECT_EQ(trades[0][0].toString(), kTencent);
    Q_EMIT menu->itemChosen(int(ZRAdjustType::None));
    EXPECT_EQ(frame.adjustType(), ZRAdjustType::None);

    // Opened while the first code is still followed; the switch below makes its choices outdated.
    ZRMenuPopup *stale = openMenu(frame);
    ASSERT_NE(stale, nullptr);
    frame.subscribe(kHsi);
    // Both kinds of choice are tried, since each takes its own path: the adjustment stays at None
    // and the number of trade requests stays at one.
    Q_EMIT stale->itemChosen(int(ZRAdjustType::Backward));
    Q_EMIT stale->itemChosen(-1);
    EXPECT_EQ(frame.adjustType(), ZRAdjustType::None);
    EXPECT_EQ(trades.size(), 1);
}
