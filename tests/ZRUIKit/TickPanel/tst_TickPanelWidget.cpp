/*
 * Drives the whole tick panel, and then its repository alone, against fake quote and user
 * services. A test puts quotes, ticks or page answers into the fakes, holds requests where it
 * needs to look at them under way, releases them and lets the event loop run before it reads the
 * widgets. Pushes go the same way: the cache is filled first, then the topic is announced for the
 * code. Expected rows are mostly built afresh from the same ticks, so the recycled row widgets are
 * measured against a plain build. Painting and layout work are counted by an event filter on the
 * rows.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickRepository.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsDataProvider.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsTableAdapter.h"
#include "ZRUIKit/Quote/ZRAutoHideScrollArea.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"
#include "common/ZRScreenPixels.h"

#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kHkCode = QStringLiteral("hk00700");
const QString kUsCode = QStringLiteral("usAAPL");
const QString kOtherHkCode = QStringLiteral("hk09988");
const QString kNoStatsCode = QStringLiteral("hk08083");

// The previous close of 10000 with power 3 is 10.000, just below the prices panelTick makes. third
// selects the class: the tests below use 60101 for class 3 and 50101 for class 4.
ZRQuoteTick panelQuote(const char *status = "", int third = 10101)
{
    ZRQuoteTick quote;
    quote.third = third;
    quote.power = 3;
    quote.pClose = 10000;
    quote.mktStatus = QString::fromLatin1(status);
    return quote;
}

// Time and price follow from the id: 5 gives 93005000, shown as 09:30:05, and the price 10005.
// Seconds are not carried into minutes, so id 60 gives 93060000, which reads as "--". With large
// ids the price is therefore the surer mark of a row.
ZRTradeDetail panelTick(qint64 id, ZRMinutePeriod period = ZRMinutePeriod::Intraday)
{
    ZRTradeDetail tick;
    tick.id = id;
    tick.time = 93000000 + id * 1000;
    tick.price = 10000 + id;
    tick.volume = 100;
    tick.dir = 1;
    tick.period = period;
    return tick;
}

// Ticks with ids from `newest` down to `newest - count + 1`, newest first.
ZRTickPage tickPage(qint64 newest, int count, bool reachedEnd = false,
                    ZRMinutePeriod period = ZRMinutePeriod::Intraday)
{
    ZRTickPage page;
    for (qint64 id = newest; id > newest - count; --id)
        page.ticks.append(panelTick(id, period));
    // The cursor is the oldest id on the page: tickPage(1000, 60) holds 1000 down to 941 and has
    // the cursor "941".
    page.cursor = page.ticks.isEmpty() ? QString() : QString::number(page.ticks.constLast().id);
    page.reachedEnd = reachedEnd;
    page.power = 3;
    return page;
}

// The sides 10, 5 and 1 add up to the vol of 16, and power 0 keeps the prices whole, so a test can
// name them as 10, 11 or 12.
QJsonObject statsReply(const QList<qint64> &prices)
{
    QJsonArray list;
    for (const qint64 price : prices)
        list.append(QJsonObject{{"price", price}, {"buy", 10}, {"sell", 5}, {"neutral", 1}, {"vol", 16},
                                {"rate", 100}});
    return QJsonObject{{"items", QJsonObject{{"power", 0}, {"pClose", 11}, {"list", list}}}};
}

// Rows whose sides and trends vary from row to row, so a shifted row changes its arrow and colours.
QList<ZRQuoteTickRow> variedRows(qint64 newest, int count)
{
    QList<ZRTradeDetail> ticks = tickPage(newest, count).ticks;
    for (ZRTradeDetail &tick : ticks) {
        // The remainder runs through 0, 1 and 2, giving a flat, a rising and a falling side; no
        // flag is set that could decide for 0.
        tick.dir = int(tick.id % 3);
        // Prices run from 9980 to 10020 in steps of 10 around the previous close of 10000. With a
        // cycle of five against the sides' three, a pattern repeats only after 15 rows.
        tick.price = 10000 + (tick.id % 5 - 2) * 10;
    }
    return buildTickRows(ticks, 3, 10000, kZRMarketHk);
}

// What happens to the tick rows and everything in them: layout work, and which rows paint.
class RowEvents : public QObject
{
public:
    // Watches the row widgets that exist at this moment, with all their children. It has to be
    // created after the first snapshot has settled, or it would miss the rows and count their
    // first layout.
    explicit RowEvents(QWidget *panel)
    {
        for (QWidget *row : panel->findChildren<ZRQuoteTickRowWidget *>()) {
            row->installEventFilter(this);
            for (QWidget *child : row->findChildren<QWidget *>())
                child->installEventFilter(this);
        }
    }

    // Class name and event number of each layout event, kept as text so that a failing test can
    // print them.
    QStringList layoutWork;
    // Rows by address, which works because the panel recycles its widgets instead of making new
    // ones.
    QSet<const QObject *> paintedRows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            layoutWork << QStringLiteral("%1 %2").arg(QLatin1String(watched->metaObject()->className())).arg(int(event->type()));
            break;
        case QEvent::Paint:
            // Paint events of a row's children are left out; only the row itself counts as
            // repainted.
            if (qobject_cast<ZRQuoteTickRowWidget *>(watched))
                paintedRows.insert(watched);
            break;
        default:
            break;
        }
        // False lets the event go on to its widget, so watching changes nothing in what is
        // watched.
        return false;
    }
};

// Runs the event loop three times, so that work queued by one round, such as a layout or a repaint
// after a reply, is done before the test looks.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class TickPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Levels at which the visibility rule shows the panel in each market. The tests for hiding
        // change them one at a time.
        users.info().uin = 100009999;
        users.info().hk.type = 2;
        users.info().us.type = 8;
        users.info().cn.type = 7;
        panel.resize(390, 272);
        // The panel has to be shown for real: hidden widgets get no paint events, and some tests
        // ask isVisible.
        panel.show();
    }

    // Returns the first held request of this kind, or 0 when none is waiting.
    quint64 pendingOf(const char *op) const
    {
        for (const ZRFakeCall &call : quotes.pendingCalls())
            if (call.op == QLatin1String(op))
                return call.requestId;
        return 0;
    }

    bool releaseTickPage(const ZRTickPage &page, bool ok = true)
    {
        const quint64 id = pendingOf("requestTickPage");
        // The answer is put in place before the release, because the held request is answered from
        // it. The result is false when no page request was waiting, so asserting it also proves
        // that the panel had asked.
        quotes.setTickPageAnswer(page);
        const bool released = id != 0 && quotes.requests().release(id, ok);
        settle();
        return released;
    }

    // Visible rows of one column, top to bottom, as their time texts.
    QStringList columnTimes(int column)
    {
        QList<ZRQuoteTickRowWidget *> rows;
        // A row's column is told by its parent: the left column starts at x 0, the right one
        // further in. The rows are then sorted by y, since findChildren follows the order of the
        // children and not their place on screen.
        for (ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>())
            if (row->isVisibleTo(&panel) && (row->parentWidget()->x() > 0) == (column == 1))
                rows.append(row);
        std::sort(rows.begin(), rows.end(),
                  [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
        QStringList times;
        for (const ZRQuoteTickRowWidget *row : rows)
            times << row->timeText();
        return times;
    }

    QScrollArea *scroll() { return panel.findChild<ZRAutoHideScrollArea *>(QStringLiteral("tickScroll")); }
    QWidget *tickArea() { return panel.findChild<QWidget *>(QStringLiteral("tickListArea")); }
    ZRLabel *hint() { return panel.findChild<ZRLabel *>(QStringLiteral("tickListHint")); }
    ZRTableView *table() { return panel.findChild<ZRTableView *>(QStringLiteral("tickStatsTable")); }
    // Reads the adapter's rows in their present order, so a sort shows up here without reading any
    // cells.
    QList<qint64> tablePrices()
    {
        QList<qint64> prices;
        const auto *adapter = dynamic_cast<ZRQuoteTradestatsTableAdapter *>(table()->adapter());
        for (const ZRQuoteTradestatsRow &row : *adapter->rows())
            prices << row.price;
        return prices;
    }
    // Finds the message an area shows: its first visible direct label with a text and no object
    // name. The name test leaves out labels such as tickListHint. An empty result means that no
    // message is shown.
    QString shownText(const QWidget *area)
    {
        for (const ZRLabel *label : area->findChildren<ZRLabel *>(Qt::FindDirectChildrenOnly))
            if (label->isVisibleTo(&panel) && !label->text().isEmpty() && label->objectName().isEmpty())
                return label->text();
        return {};
    }

    // The order matters: the services are built before the panel and destroyed after it, so the
    // panel never outlives what it asks.
    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService users;
    ZRQuoteTickWidget panel;
};

} // namespace

TEST_F(TickPanelTest, PreMarketUsCodeFollowsQuoteAndTicksAndListsTwoALineNewestTopLeft)
{
    // The quote is there before subscribe, because its status decides the period of the first
    // page: PRE_MARKET asks for period 1.
    quotes.setQuote(kUsCode, panelQuote("PRE_MARKET"));
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    panel.subscribe(kUsCode);

    QStringList subscribed;
    for (const ZRFakeCall &call : quotes.calls())
        if (call.op.startsWith(QLatin1String("subscribe"))) {
            subscribed << call.op;
            EXPECT_EQ(call.tag, QStringLiteral("quote.tick"));
            EXPECT_EQ(call.codes, QStringList{kUsCode});
        }
    EXPECT_EQ(subscribed, (QStringList{"subscribeQuote", "subscribeTick"}));
    const QList<ZRFakeCall> pages = quotes.callsOf(QStringLiteral("requestTickPage"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].params.value("count").toInt(), 500);
    EXPECT_EQ(pages[0].params.value("period").toInt(), 1);
    // An empty cursor asks for the newest page.
    EXPECT_EQ(pages[0].params.value("cursor").toString(), QString());

    ASSERT_TRUE(releaseTickPage(tickPage(5, 5, true, ZRMinutePeriod::Pre)));
    // Five ticks fill three lines, 5 and 4, 3 and 2, then 1 alone, so the left column reads 5, 3,
    // 1 and the right one 4, 2.
    EXPECT_EQ(columnTimes(0), (QStringList{"09:30:05", "09:30:03", "09:30:01"}));
    EXPECT_EQ(columnTimes(1), (QStringList{"09:30:04", "09:30:02"}));
}

TEST_F(TickPanelTest, ScrollingNearTheEndLoadsOneOlderPageAtATime)
{
    quotes.setQuote(kHkCode, panelQuote());
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    QSignalSpy asked(&panel, &ZRQuoteTickWidget::loadMoreRequested);
    panel.subscribe(kHkCode);
    ASSERT_TRUE(releaseTickPage(tickPage(1000, 60)));
    QScrollBar *bar = scroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 36);

    // The limit is 36 pixels, two rows of 18. One pixel further away must not ask yet.
    bar->setValue(bar->maximum() - 37);
    EXPECT_EQ(asked.size(), 0) << "37 pixels from the bottom";
    bar->setValue(bar->maximum() - 36);
    ASSERT_EQ(asked.size(), 1);
    QList<ZRFakeCall> pages = quotes.callsOf(QStringLiteral("requestTickPage"));
    ASSERT_EQ(pages.size(), 2);
    // The first page held 1000 down to 941, so the next one is asked from its oldest id.
    EXPECT_EQ(pages[1].params.value("cursor").toString(), QStringLiteral("941"));
    EXPECT_TRUE(hint()->isVisibleTo(&panel));
    EXPECT_EQ(hint()->text(), QStringLiteral("文31079"));

    // Going to the top and back makes the bar report a new value; setting the value it already has
    // would emit nothing, and the check would prove nothing.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(asked.size(), 1) << "none while loading";

    // A failed page keeps the cursor: the next scroll asks the same page.
    ASSERT_TRUE(releaseTickPage({}, false));
    EXPECT_FALSE(hint()->isVisibleTo(&panel));
    EXPECT_EQ(quotes.callsOf(QStringLiteral("requestTickPage")).size(), 2) << "a failure is not retried by the relayout";
    bar->setValue(0);
    bar->setValue(bar->maximum());
    pages = quotes.callsOf(QStringLiteral("requestTickPage"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2].params.value("cursor").toString(), QStringLiteral("941"));

    // An overlapping page adds only older ticks; the last one ends the paging.
    ASSERT_TRUE(releaseTickPage(tickPage(950, 30, true)));
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(quotes.callsOf(QStringLiteral("requestTickPage")).size(), 3) << "none after the earliest";
    bar->setValue(bar->maximum() / 2);
    // The second page holds 950 to 921, of which 950 to 941 are already kept. 20 new ticks join
    // the 60, which makes 40 lines and a height of 720.
    const int lines = (60 + 20) / 2;
    EXPECT_EQ(panel.findChild<QWidget *>(QStringLiteral("tickColumns"))->minimumHeight(), lines * 18);
}

TEST_F(TickPanelTest, TicksTakeTheirTrendColoursWhenTheQuoteComesAfterThem)
{
    // No quote held yet: the first page has no previous close to compare with.
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    panel.subscribe(kHkCode);
    ASSERT_TRUE(releaseTickPage(tickPage(5, 5, true)));
    const auto shownTrends = [this] {
        QSet<int> trends;
        // Collects the trends of the visible rows as a set, so a single value in it means that all
        // of them agree.
        for (const ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>())
            if (row->isVisibleTo(&panel))
                trends.insert(row->trend());
        return trends;
    };
    EXPECT_EQ(shownTrends(), QSet<int>{kZRTrendFlat});

    // The quote is announced; no trade follows it (a quiet or a closed market).
    quotes.setQuote(kHkCode, panelQuote());
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {kHkCode});
    settle();
    EXPECT_EQ(shownTrends(), QSet<int>{kZRTrendUp}) << "every price above the previous close";
}

TEST_F(TickPanelTest, FailedFirstPageShowsTheEmptyText)
{
    // Failing is set before subscribe, so the very first page is refused and no tick is ever
    // shown.
    quotes.requests().setFailing(QStringLiteral("requestTickPage"));
    panel.subscribe(kHkCode);
    settle();
    EXPECT_EQ(shownText(tickArea()), QStringLiteral("文31064"));
    EXPECT_FALSE(scroll()->isVisibleTo(&panel));
}

TEST_F(TickPanelTest, GeometryFollowsTheAreaSize)
{
    // The figures fit 38 pixels set aside at the sides. At 300, (300 - 38 - 16) / 2 gives columns
    // of 123 with the smallest gap. At 200 that would be 73, so the column stops at 88. At 400 the
    // column stops at 145 and the gap takes the other 72. At 500 the gap stops at 79.
    struct WidthCase { int width; int column; int gap; };
    for (const WidthCase &c : {WidthCase{400, 145, 72}, WidthCase{300, 123, 16}, WidthCase{200, 88, 16},
                               WidthCase{500, 145, 79}}) {
        panel.resize(c.width, 272);
        EXPECT_EQ(panel.columnWidth(), c.column) << c.width;
        EXPECT_EQ(panel.columnGap(), c.gap) << c.width;
    }
    panel.resize(390, 272);
    // Adds to the panel's height just what the tick area lacks to be 210 high, so the figures
    // below do not depend on the height of the tabs.
    panel.resize(390, 272 + 210 - tickArea()->height());
    ASSERT_EQ(tickArea()->height(), 210);
    EXPECT_EQ(scroll()->height(), 198);

    quotes.setQuote(kHkCode, panelQuote());
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    panel.subscribe(kHkCode);
    ASSERT_TRUE(releaseTickPage(tickPage(1000, 60)));
    QScrollBar *bar = scroll()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // 198 less a strip of 36. The hint starts at 4 + 162 and is 20 high.
    EXPECT_EQ(scroll()->height(), 162) << "the hint takes the strip under the list";
    EXPECT_EQ(hint()->geometry(), QRect(16, 4 + 162, scroll()->width(), 20));
}

TEST_F(TickPanelTest, RowWidgetsCoverOnlyTheScreenAndFollowEveryPush)
{
    const auto rowsOf = variedRows;
    // Every shown row widget holds the row at its place: two a line, left column first.
    auto expectRowsInPlace = [&](const QList<ZRQuoteTickRow> &rows, const char *step) {
        int shown = 0;
        for (const ZRQuoteTickRowWidget *widget : panel.findChildren<ZRQuoteTickRowWidget *>()) {
            if (!widget->isVisibleTo(&panel))
                continue;
            ++shown;
            const qsizetype index = 2 * (widget->y() / 18) + (widget->parentWidget()->x() > 0 ? 1 : 0);
            // A failed ASSERT leaves only this lambda, not the test; here it keeps rows.at from
            // going out of range.
            ASSERT_LT(index, rows.size()) << step;
            const ZRQuoteTickRow &row = rows.at(index);
            EXPECT_EQ(widget->timeText(), row.timeText) << step << " " << index;
            EXPECT_EQ(widget->priceText(), row.priceText) << step << " " << index;
            EXPECT_EQ(widget->volumeText(), row.volumeText) << step << " " << index;
            EXPECT_EQ(widget->side(), row.side) << step << " " << index;
            EXPECT_EQ(widget->trend(), row.trend) << step << " " << index;
            // Indexed by the side itself, so the order of the names must match the values for up,
            // down and flat.
            const char *const arrows[] = {"icon_trend_up_8.svg", "icon_trend_down_8.svg", "icon_trend_flat_8.svg"};
            EXPECT_EQ(widget->iconName(), QLatin1String(arrows[row.side])) << step << " " << index;
        }
        // Without this the loop would also pass if no row were visible at all.
        EXPECT_GE(shown, 2 * (scroll()->height() / 18)) << step;
    };

    ZRQuoteTickSnapshot snapshot;
    snapshot.rows = rowsOf(1000, 1000);
    panel.setSnapshot(snapshot);
    settle();
    const QList<ZRQuoteTickRowWidget *> pool = panel.findChildren<ZRQuoteTickRowWidget *>();
    // Two widgets for each line that fits, with ten lines to spare.
    EXPECT_LE(pool.size(), 2 * (scroll()->height() / 18 + 10)) << "widgets for the rows on screen, not for 1000";
    expectRowsInPlace(snapshot.rows, "first");

    for (qint64 newest = 1001; newest <= 1003; ++newest) {
        // The count grows with the newest id, so one row is added in front and the others all move
        // on by one place, changing columns as they go. The rows are checked without running the
        // event loop, so setSnapshot has to fill them before it returns.
        snapshot.rows = rowsOf(newest, int(newest));
        panel.setSnapshot(snapshot);
        expectRowsInPlace(snapshot.rows, "push");
    }
    QScrollBar *bar = scroll()->verticalScrollBar();
    // The extra 7 pixels leave the list standing between two lines, with a row cut at the upper
    // edge.
    bar->setValue(bar->maximum() / 2 + 7);
    expectRowsInPlace(snapshot.rows, "scrolled");
    snapshot.rows = rowsOf(1004, 1004);
    panel.setSnapshot(snapshot);
    expectRowsInPlace(snapshot.rows, "push while scrolled");
    EXPECT_EQ(panel.findChildren<ZRQuoteTickRowWidget *>(), pool) << "the same widgets, recycled";
}

TEST_F(TickPanelTest, APushRepaintsTheRowsItChangesAndLaysOutNothing)
{
    ZRQuoteTickSnapshot snapshot;
    snapshot.rows = variedRows(1000, 1000);
    panel.setSnapshot(snapshot);
    settle();
    QList<const QObject *> onScreen;
    const QObject *newestRow = nullptr;
    for (const ZRQuoteTickRowWidget *row : panel.findChildren<ZRQuoteTickRowWidget *>()) {
        // Rows cut by the lower edge are left out; the test speaks of fully visible rows only.
        if (!row->isVisibleTo(&panel) || row->y() + 18 > scroll()->viewport()->height())
            continue;
        onScreen << row;
        // The newest trade sits at the top of the left column, and its widget is remembered for
        // the correction below.
        if (row->y() == 0 && row->parentWidget()->x() == 0)
            newestRow = row;
    }
    ASSERT_GE(onScreen.size(), 2 * (scroll()->height() / 18));
    ASSERT_NE(newestRow, nullptr);
    RowEvents events(&panel);

    // One more trade: every row on screen takes its neighbour's trade.
    snapshot.rows = variedRows(1001, 1001);
    panel.setSnapshot(snapshot);
    settle();
    EXPECT_TRUE(events.layoutWork.isEmpty()) << "a push lays out no row: " << events.layoutWork.mid(0, 6).join(u',').toStdString();
    for (const QObject *row : std::as_const(onScreen))
        EXPECT_TRUE(events.paintedRows.contains(row)) << "every row on screen shows another trade";

    // The newest trade corrected, its figures no wider than the columns: only its row repaints.
    events.paintedRows.clear();
    // Only the text of the first row changes, and "900" has as many digits as the other volumes,
    // so no column has to be measured anew.
    snapshot.rows[0].volumeText = QStringLiteral("900");
    panel.setSnapshot(snapshot);
    settle();
    // Compares the whole set, so a repainted neighbour fails as well as a missing repaint of the
    // newest row.
    EXPECT_EQ(events.paintedRows, QSet<const QObject *>{newestRow});

    // The same rows again: nothing repaints.
    events.paintedRows.clear();
    panel.setSnapshot(snapshot);
    settle();
    EXPECT_TRUE(events.paintedRows.isEmpty());
    EXPECT_TRUE(events.layoutWork.isEmpty()) << events.layoutWork.mid(0, 6).join(u',').toStdString();
}

TEST_F(TickPanelTest, OlderTicksBelowTheScreenRepaintNoRowOnIt)
{
    ZRQuoteTickSnapshot snapshot;
    // 100 rows make 50 lines of 18 pixels, 900 in all, so the list already reaches well below a
    // panel of 272.
    snapshot.rows = variedRows(1000, 100);
    panel.setSnapshot(snapshot);
    settle();
    RowEvents events(&panel);

    // The first page of older ticks lengthens the columns below the screen.
    snapshot.rows = variedRows(1000, 400);
    panel.setSnapshot(snapshot);
    settle();
    EXPECT_TRUE(events.paintedRows.isEmpty()) << events.paintedRows.size() << " rows repainted";
    // The filter sees only the row widgets. Comparing the window as a whole also covers the space
    // around and between them.
    EXPECT_EQ(zrWindowOnScreen(&panel), zrWindowRepainted(&panel));

    // Fewer ticks again (another code's first page): the rows that go are painted away.
    snapshot.rows = variedRows(2000, 6);
    panel.setSnapshot(snapshot);
    settle();
    EXPECT_EQ(zrWindowOnScreen(&panel), zrWindowRepainted(&panel));
}

TEST_F(TickPanelTest, PushedAndOlderTicksShowAsRowsBuiltAfresh)
{
    quotes.setQuote(kHkCode, panelQuote());
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    panel.subscribe(kHkCode);
    ZRTickPage first = tickPage(600, 500);
    // Ids start at 600, so index 10 is 590; 499 ticks remain.
    first.ticks.removeAt(10); // 590 comes late
    ASSERT_TRUE(releaseTickPage(first));
    QList<ZRTradeDetail> expected = first.ticks;
    // Every row on screen, newest top left, two a line, as the rows of `expected` built afresh.
    const auto expectShown = [&](const char *step) {
        const QList<ZRQuoteTickRow> rows = buildTickRows(expected, 3, 10000, kZRMarketHk);
        // The widgets cover just the screen, so the total number of rows is checked on its own.
        ASSERT_EQ(panel.tickRowCount(), rows.size()) << step;
        int shown = 0;
        for (const ZRQuoteTickRowWidget *widget : panel.findChildren<ZRQuoteTickRowWidget *>()) {
            if (!widget->isVisibleTo(&panel))
                continue;
            ++shown;
            const qsizetype index = 2 * (widget->y() / 18) + (widget->parentWidget()->x() > 0 ? 1 : 0);
            ASSERT_LT(index, rows.size()) << step;
            EXPECT_EQ(widget->timeText(), rows.at(index).timeText) << step << " " << index;
            EXPECT_EQ(widget->priceText(), rows.at(index).priceText) << step << " " << index;
            EXPECT_EQ(widget->volumeText(), rows.at(index).volumeText) << step << " " << index;
        }
        EXPECT_GT(shown, 10) << step;
    };
    expectShown("first page");

    // The cache's newest ticks, oldest first, as the service keeps them.
    const auto push = [&](const QList<ZRTradeDetail> &newestFirst) {
        // The list is turned round for the cache. The push names only the code, so the panel has
        // to fetch the ticks from the service.
        quotes.setTicks(kHkCode, QList<ZRTradeDetail>(newestFirst.crbegin(), newestFirst.crend()));
        ZRFakeQuoteDataService::postPush(QStringLiteral("tk"), {kHkCode});
        settle();
    };
    push({panelTick(601)});
    expected.prepend(panelTick(601));
    expectShown("one new tick");

    // A correction of a shown tick comes with the next new one.
    ZRTradeDetail corrected = panelTick(599);
    corrected.price = 20000;
    QList<ZRTradeDetail> cache = expected.mid(0, 99);
    // The list starts 601, 600, 599, so index 2 is the tick to correct. Once 602 is in front, the
    // same tick is at index 3 of expected.
    cache[2] = corrected;
    cache.prepend(panelTick(602));
    push(cache);
    expected.prepend(panelTick(602));
    expected[3] = corrected;
    expectShown("a new tick and a correction");

    // A late tick between shown ones, with the next new one.
    cache = expected.mid(0, 98);
    cache.prepend(panelTick(603));
    // Put at the far end of the cache and not in its place by id, so the merge has to find that
    // place itself.
    cache.append(panelTick(590));
    push(cache);
    expected.prepend(panelTick(603));
    // The first id below 590 is 589, and inserting before it puts 590 back where it was taken out.
    expected.insert(std::find_if(expected.cbegin(), expected.cend(),
                                 [](const ZRTradeDetail &tick) { return tick.id < 590; }) - expected.cbegin(),
                    panelTick(590));
    expectShown("a late tick and a new one");

    // The older page goes after the kept ticks.
    QScrollBar *bar = scroll()->verticalScrollBar();
    // Reaching the bottom asks for the older page that the next line releases.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(releaseTickPage(tickPage(100, 100, true)));
    expected.append(tickPage(100, 100).ticks);
    bar->setValue(0);
    expectShown("older page");
}

TEST_F(TickPanelTest, StatisticsPollWhileTheirTabIsShown)
{
    quotes.setQuote(kHkCode, panelQuote());
    panel.subscribe(kHkCode);
    // Held only from here on, with the earlier calls cleared, so the one request counted below
    // comes from opening the tab.
    quotes.requests().hold({QStringLiteral("requestTradestats")});
    quotes.clearCalls();
    panel.setCurrentTab(1);
    QList<ZRFakeCall> asked = quotes.callsOf(QStringLiteral("requestTradestats"));
    ASSERT_EQ(asked.size(), 1);
    const QJsonObject body = asked[0].params.value("body").toJsonObject();
    EXPECT_EQ(body, tradestatsRequestBody(kHkCode));
    EXPECT_TRUE(quotes.callsOf(QStringLiteral("unsubscribeTick")).isEmpty()) << "ticks stay subscribed";

    auto *provider = panel.findChild<ZRQuoteTradestatsDataProvider *>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->pollTimer().interval(), 30000);
    // Fires the timer by hand instead of waiting 30 seconds. The provider hands it out as const,
    // hence the cast.
    EXPECT_TRUE(zrtest::tickTimer(const_cast<QTimer *>(&provider->pollTimer())));
    // The first request is still held, so a poll does not wait for the reply before it.
    EXPECT_EQ(quotes.callsOf(QStringLiteral("requestTradestats")).size(), 2);

    quotes.setJsonAnswer(QStringLiteral("requestTradestats"), statsReply({10, 12, 11, 12}));
    quotes.requests().releaseAll();
    settle();
    EXPECT_EQ(tablePrices(), (QList<qint64>{12, 12, 11, 10}));
    EXPECT_EQ(shownText(panel.findChild<QWidget *>(QStringLiteral("tickStatsArea"))), QString());

    // A header click lists them the other way; another column is refused.
    Q_EMIT table()->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(panel.statsAscending());
    EXPECT_EQ(tablePrices(), (QList<qint64>{10, 11, 12, 12}));
    table()->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    EXPECT_EQ(tablePrices(), (QList<qint64>{10, 11, 12, 12}));
    // The refused column must not keep the arrow either; the indicator goes back to the price
    // column.
    EXPECT_EQ(table()->horizontalHeader()->sortIndicatorSection(), 0);

    // A failed poll keeps the rows under the failure text.
    quotes.requests().setFailing(QStringLiteral("requestTradestats"));
    zrtest::tickTimer(const_cast<QTimer *>(&provider->pollTimer()));
    quotes.requests().releaseAll();
    settle();
    EXPECT_EQ(tablePrices().size(), 4);
    EXPECT_EQ(shownText(panel.findChild<QWidget *>(QStringLiteral("tickStatsArea"))), QStringLiteral("文31078"));
    // Failing is switched off again, so that the last part tests a good reply being dropped and
    // not a failed one.
    quotes.requests().setFailing(QStringLiteral("requestTradestats"), false);

    // Leaving the tab stops the timer and drops the reply under way.
    zrtest::tickTimer(const_cast<QTimer *>(&provider->pollTimer()));
    panel.setCurrentTab(0);
    EXPECT_FALSE(provider->pollTimer().isActive());
    quotes.setJsonAnswer(QStringLiteral("requestTradestats"), statsReply({1}));
    quotes.requests().releaseAll();
    settle();
    // The late reply had one price. Four rows still shown means it was not taken.
    EXPECT_EQ(tablePrices().size(), 4);
}

TEST_F(TickPanelTest, CodeChangeEmptiesTheStatisticsAndDropsTheOldReply)
{
    quotes.setQuote(kHkCode, panelQuote());
    quotes.setQuote(kOtherHkCode, panelQuote());
    panel.subscribe(kHkCode);
    panel.setCurrentTab(1);
    quotes.requests().hold({QStringLiteral("requestTradestats")});
    quotes.setJsonAnswer(QStringLiteral("requestTradestats"), statsReply({5, 6}));
    auto *provider = panel.findChild<ZRQuoteTradestatsDataProvider *>();
    zrtest::tickTimer(const_cast<QTimer *>(&provider->pollTimer()));
    // Remembers the old code's request by its id, so it can be released alone after the change.
    const QList<quint64> old = quotes.requests().pendingIds();
    ASSERT_EQ(old.size(), 1);

    panel.subscribe(kOtherHkCode);
    EXPECT_TRUE(tablePrices().isEmpty());
    EXPECT_EQ(shownText(panel.findChild<QWidget *>(QStringLiteral("tickStatsArea"))), QStringLiteral("文31077"));
    // Both codes would get the same prices, so only the moment at which rows appear tells whose
    // reply was used: none after this release, two after the next.
    quotes.requests().release(old[0]);
    settle();
    EXPECT_TRUE(tablePrices().isEmpty()) << "the old code's reply is dropped";
    quotes.requests().releaseAll();
    settle();
    EXPECT_EQ(tablePrices(), (QList<qint64>{6, 5}));
}

TEST_F(TickPanelTest, TheSameCodeAgainShowsTheStatisticsItHas)
{
    quotes.setQuote(kHkCode, panelQuote());
    quotes.setJsonAnswer(QStringLiteral("requestTradestats"), statsReply({5, 6}));
    panel.subscribe(kHkCode);
    panel.setCurrentTab(1);
    settle();
    ASSERT_EQ(tablePrices(), (QList<qint64>{6, 5}));

    // As a folded card or another watch-list tab hands the panel its code again.
    quotes.requests().hold({QStringLiteral("requestTradestats")});
    panel.subscribe(kHkCode);
    settle();
    EXPECT_EQ(tablePrices(), (QList<qint64>{6, 5}));
    EXPECT_TRUE(table()->isVisible());

    // Without statistics the tab says so.
    panel.subscribe(kNoStatsCode);
    settle();
    EXPECT_TRUE(tablePrices().isEmpty());
    panel.subscribe(kNoStatsCode);
    settle();
    EXPECT_EQ(shownText(panel.findChild<QWidget *>(QStringLiteral("tickStatsArea"))), QStringLiteral("文31077"));
}

TEST_F(TickPanelTest, VisibilityFollowsPermissionAndClass)
{
    quotes.setQuote(kHkCode, panelQuote());
    quotes.setQuote(kUsCode, panelQuote());
    panel.subscribe(kHkCode);
    EXPECT_TRUE(panel.isVisible());
    // A hidden panel asks for height 0 but keeps its width, so the layout around it can close the
    // gap.
    EXPECT_EQ(panel.sizeHint(), QSize(390, 272));

    users.info().hk.type = 5;
    // Changing the user data alone tells the panel nothing; the message makes it read the level
    // again.
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.sizeHint(), QSize(390, 0));

    panel.subscribe(kUsCode);
    EXPECT_TRUE(panel.isVisible()) << "US level 8";
    // The level stays 8 in the data but now reads as 4, which the rule refuses for the US market.
    users.info().quotationTag = 0;
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_FALSE(panel.isVisible()) << "level 8 under quotationTag 0 reads 4";

    users.info().quotationTag.reset();
    // Back to a level that shows Hong Kong codes, so that only the class can hide the panel in the
    // next step.
    users.info().hk.type = 2;
    quotes.setQuote(kHkCode, panelQuote("", 60101));
    panel.subscribe(kHkCode);
    EXPECT_FALSE(panel.isVisible()) << "class 3";
    EXPECT_TRUE(quotes.callsOf(QStringLiteral("subscribeTick")).size() >= 1);
}

TEST_F(TickPanelTest, LanguageChangeRetitlesTabsAndColumns)
{
    IZRMessageDispatch::sendSync(kZRMsg_LanguageChanged, nullptr);
    const QList<ZRTableColumn> columns = table()->columns();
    ASSERT_EQ(columns.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(columns[i].title, QStringLiteral("文%1").arg(31081 + i));
    EXPECT_TRUE(columns[0].sortable);
    EXPECT_FALSE(columns[5].sortable);
    EXPECT_EQ(table()->horizontalHeader()->sectionResizeMode(5), QHeaderView::Fixed);
    EXPECT_EQ(shownText(tickArea()), QStringLiteral("文31064"));
}

// The repository on its own: pushes and sessions.
class TickRepositoryTest : public ::testing::Test
{
protected:
    void startOn(const QString &code, const ZRTickPage &first)
    {
        // The answer is set before start, which asks for the first page at once; settle then
        // delivers it.
        quotes.setTickPageAnswer(first);
        repository.start(code);
        settle();
    }

    // Does not run the event loop: the tests read the signal count straight afterwards, so a push
    // has to take effect before this returns.
    void pushTicks(const QString &code, const QList<ZRTradeDetail> &ticks)
    {
        quotes.setTicks(code, ticks);
        ZRFakeQuoteDataService::postPush(QStringLiteral("tk"), {code});
    }

    ZRFakeQuoteDataService quotes;
    ZRQuoteTickRepository repository;
    // Declared after the repository because it connects to it while being built. The signal's
    // arguments used below are 0 for the ticks, 2 for the previous close and 4 for whether the
    // earliest tick is reached.
    QSignalSpy data{&repository, &ZRQuoteTickRepository::dataChanged};
};

TEST_F(TickRepositoryTest, PushesAddOnlyNewTicksOfTheKeptPeriod)
{
    quotes.setQuote(kHkCode, panelQuote());
    startOn(kHkCode, tickPage(5, 5, true));
    ASSERT_EQ(data.size(), 1);
    data.clear();

    pushTicks(kHkCode, {panelTick(4), panelTick(5)});
    EXPECT_EQ(data.size(), 0) << "kept keys emit nothing";
    // Id 7 would be new, so only its period can keep it out.
    pushTicks(kHkCode, {panelTick(7, ZRMinutePeriod::Post)});
    EXPECT_EQ(data.size(), 0) << "another period";

    pushTicks(kHkCode, {panelTick(5), panelTick(6)});
    ASSERT_EQ(data.size(), 1);
    const auto trades = data.last().at(0).value<QList<ZRTradeDetail>>();
    ASSERT_EQ(trades.size(), 6);
    EXPECT_EQ(trades[0].id, 6);
    EXPECT_EQ(data.last().at(2).toLongLong(), 10000) << "previous close from the quote";

    ZRTradeDetail byTime = panelTick(0);
    // The time becomes the key, and 93010000 is far larger than the ids 1 to 6, so this tick goes
    // to the front.
    byTime.time = 93010000;
    pushTicks(kHkCode, {byTime});
    const auto withTime = data.last().at(0).value<QList<ZRTradeDetail>>();
    ASSERT_EQ(withTime.size(), 7);
    EXPECT_EQ(withTime[0].time, 93010000) << "id 0 keys by its time, above the small ids";
}

TEST_F(TickRepositoryTest, PushesKeepTheNewestTicksUntilOlderPagesAreRead)
{
    constexpr int kLimit = ZRQuoteTickRepository::kLiveTickLimit;
    constexpr int kHead = ZRQuoteTickRepository::kPushMergeHead;
    quotes.setQuote(kHkCode, panelQuote());
    startOn(kHkCode, tickPage(100, 100));
    // A day of pushes, a hundred ticks at a time.
    const auto pushUpTo = [&](qint64 newest) {
        // Starts from the newest id last announced and pushes the hundred above it: from 100, the
        // first push brings 200 down to 101.
        for (qint64 top = data.last().at(0).value<QList<ZRTradeDetail>>().constFirst().id; top < newest; top += 100) {
            QList<ZRTradeDetail> ticks;
            for (qint64 id = top + 100; id > top; --id)
                ticks.append(panelTick(id));
            pushTicks(kHkCode, ticks);
        }
    };
    pushUpTo(4000);
    auto trades = data.last().at(0).value<QList<ZRTradeDetail>>();
    EXPECT_EQ(trades.constFirst().id, 4000);
    EXPECT_GE(trades.size(), kLimit);
    // The list is not cut back to the limit on every push; it may run over by up to
    // kPushMergeHead.
    EXPECT_LE(trades.size(), kLimit + kHead);
    EXPECT_FALSE(data.last().at(4).toBool()) << "what was let go is still there to page";

    // The next older page continues from the oldest tick kept.
    quotes.clearCalls();
    // The answer begins right below the oldest kept id, so none of its 500 ticks overlaps and the
    // list must grow by exactly 500.
    quotes.setTickPageAnswer(tickPage(trades.constLast().id - 1, 500));
    repository.loadMore();
    settle();
    const QList<ZRFakeCall> pages = quotes.callsOf(QStringLiteral("requestTickPage"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].params.value("cursor").toString(), QString::number(trades.constLast().id));
    const qsizetype browsed = data.last().at(0).value<QList<ZRTradeDetail>>().size();
    EXPECT_EQ(browsed, trades.size() + 500);

    // Once the trader reads older pages, pushes let nothing go.
    pushUpTo(5000);
    trades = data.last().at(0).value<QList<ZRTradeDetail>>();
    EXPECT_EQ(trades.constFirst().id, 5000);
    // Ids 4001 to 5000 are added and nothing is cut, so the ticks being read do not vanish from
    // under the reader.
    EXPECT_EQ(trades.size(), browsed + 1000);
}

TEST_F(TickRepositoryTest, UsSessionChangeStartsOverWithTheNewPeriod)
{
    quotes.setQuote(kUsCode, panelQuote("PRE_MARKET"));
    startOn(kUsCode, tickPage(5, 5, true, ZRMinutePeriod::Pre));
    EXPECT_EQ(repository.period(), 1);
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    quotes.clearCalls();
    data.clear();

    quotes.setQuote(kUsCode, panelQuote("OPEN"));
    // The push makes the repository look at the quote again. The tick belongs to the new period,
    // yet the list goes out empty: the new session starts from its own first page, which is held
    // here.
    pushTicks(kUsCode, {panelTick(9)});
    ASSERT_EQ(data.size(), 1);
    EXPECT_TRUE(data.last().at(0).value<QList<ZRTradeDetail>>().isEmpty()) << "the list empties at once";
    EXPECT_EQ(repository.period(), 0);
    const QList<ZRFakeCall> pages = quotes.callsOf(QStringLiteral("requestTickPage"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].params.value("period").toInt(), 0);
}

TEST_F(TickRepositoryTest, IntradayOnlyForClassFourAndOtherMarkets)
{
    // The status alone would give period 1, as in the test before; the class overrides it.
    quotes.setQuote(kUsCode, panelQuote("PRE_MARKET", 50101));
    startOn(kUsCode, tickPage(1, 1, true));
    EXPECT_EQ(repository.period(), 0) << "class 4";
    ZRMarketStatus night;
    // From here on the US market status says session 3. The Hong Kong code must ignore both this
    // and its own PRE_MARKET.
    night.newSession = 3;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    quotes.setQuote(kHkCode, panelQuote("PRE_MARKET"));
    startOn(kHkCode, tickPage(1, 1, true));
    EXPECT_EQ(repository.period(), 0) << "not a US code";
    // An empty status leaves the choice to the market status, hence period 3.
    quotes.setQuote(kUsCode, panelQuote(""));
    startOn(kUsCode, tickPage(1, 1, true));
    EXPECT_EQ(repository.period(), 3) << "the US market status when the quote says nothing";
}

TEST_F(TickRepositoryTest, RepliesAfterStopOrDestructionChangeNothing)
{
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    repository.start(kHkCode);
    // The first page is still held when the repository stops, so its reply arrives with nobody
    // waiting for it.
    repository.stop();
    quotes.setTickPageAnswer(tickPage(5, 5));
    quotes.requests().releaseAll();
    settle();
    EXPECT_EQ(data.size(), 0);

    // Made on the heap so that it can be destroyed while its requests are under way. The replies
    // released afterwards must not touch it; reaching the end is the whole check.
    auto *late = new ZRQuoteTickRepository;
    late->start(kHkCode);
    quotes.requests().hold({QStringLiteral("requestTickPage")});
    late->loadMore();
    delete late;
    quotes.requests().releaseAll();
    settle();
    SUCCEED();
}
