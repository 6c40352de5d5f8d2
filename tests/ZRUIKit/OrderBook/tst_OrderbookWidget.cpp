/*
 * Drives the order book panel against fake quote and user services and checks it through its
 * getters, the calls the fakes recorded and the pixels it paints. A test subscribes a code, places
 * a book in the fake service and posts a push; the push is what makes the panel read the book.
 * Market status and user level decide the number of gears, and the tests send the user-detail
 * message after changing either so that the panel applies the rule again. Pixel positions rest on
 * the panel size set in the fixture.
 */
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/OrderBook/ZRorderbookDataProvider.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "ZRUIKit/Support/ZRPaintedText.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"

#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kTencent = QStringLiteral("hk00700");
const QString kAlibaba = QStringLiteral("hk09988");
const QString kApple = QStringLiteral("usAAPL");

// Prices are whole numbers scaled by the power: 12345 with power 3 stands for 12.345. Each ask
// lies 10 units above the bid of its row, and the volume grows by one per row, so {12345, 12335}
// gives volumes 1234567 and 1234568 on both sides.
ZROrderbook bookOf(const QString &code, int power, QList<qint64> bidPrices, qint64 volume = 1234567,
                   const QString &venue = QString())
{
    ZROrderbook book;
    book.code = code;
    book.power = power;
    book.buyPct = 5500;
    book.sellPct = 4500;
    for (int i = 0; i < bidPrices.size(); ++i) {
        ZROrderbookItem item;
        item.price = bidPrices.at(i);
        item.volume = volume + i;
        item.orderCount = 12;
        item.exchange = venue;
        book.buyOrders.append(item);
        item.price = bidPrices.at(i) + 10;
        book.sellOrders.append(item);
    }
    return book;
}

ZRQuoteTick stockQuote(int power = 3, const char *status = "")
{
    ZRQuoteTick quote;
    quote.third = 10101;
    quote.power = power;
    quote.mktStatus = QString::fromLatin1(status);
    return quote;
}

// The empty render flags leave out the window background and the child widgets, so a pixel the
// panel does not paint itself stays white. The tests use that to tell empty rows from painted
// ones.
QImage panelImage(QWidget &panel)
{
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    panel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QFont panelFont(const QWidget &panel, int pixelSize)
{
    QFont font = panel.font();
    font.setPixelSize(pixelSize);
    return font;
}

// A panel on the fake services with a logged-in user of the given levels.
class OrderbookWidgetTest : public ::testing::Test
{
protected:
    // These levels give ten gears for Hong Kong, and for the US ten in session 3 and one in
    // session 4. The size is the one the pixel arithmetic of the tests counts on.
    void SetUp() override
    {
        users.info().uin = 100009999;
        users.info().hk.type = 2;
        users.info().us.type = 5;
        users.info().cn.type = 7;
        panel.resize(390, 388);
    }

    void push(const QString &topic, const QStringList &codes)
    {
        ZRFakeQuoteDataService::postPush(topic, codes);
    }

    // The fakes are declared before the panel, so they exist when it is built and are still there
    // when it is destroyed.
    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService users;
    ZROrderbookWidget panel;
};

} // namespace

TEST_F(OrderbookWidgetTest, SubscribeShowsTenLevelsUnderOneTaggedSubscription)
{
    EXPECT_FALSE(panel.displayVisible());
    EXPECT_EQ(panel.sizeHint(), QSize(390, 0));
    EXPECT_EQ(panel.minimumHeight(), 0);
    panel.subscribe(kTencent);
    EXPECT_TRUE(panel.displayVisible());
    EXPECT_EQ(panel.gearCount(), 10);
    // The height follows the gears: 52 pixels above the first row, 32 for each row and 16 below,
    // so ten gears need 52 + 320 + 16 = 388.
    EXPECT_EQ(panel.minimumHeight(), 388);
    EXPECT_EQ(panel.sizeHint(), QSize(390, 388));
    const QList<ZRFakeCall> subscriptions = quotes.callsOf(QStringLiteral("subscribeOrderbook"));
    ASSERT_EQ(subscriptions.size(), 1);
    EXPECT_EQ(subscriptions[0].tag, QStringLiteral("ZRorderbookDataProvider:orderbook"));
    EXPECT_EQ(subscriptions[0].codes, QStringList{kTencent});
    EXPECT_EQ(quotes.callsOf(QStringLiteral("requestQuote")).size(), 1);

    panel.subscribe(kTencent);
    panel.subscribe(QString());
    EXPECT_EQ(quotes.callsOf(QStringLiteral("subscribeOrderbook")).size(), 1) << "same or empty code";
    EXPECT_EQ(panel.currentCode(), kTencent);
}

TEST_F(OrderbookWidgetTest, CachedBookPaintsOnAPushNamingTheCode)
{
    panel.subscribe(kTencent);
    // Storing the book in the fake tells nobody. The panel stays empty until a push names the
    // code.
    quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {12345, 12335}));
    EXPECT_TRUE(panel.bids().isEmpty()) << "no cache read on subscribe";

    push(QStringLiteral("ob"), {kTencent});
    ASSERT_EQ(panel.bids().size(), 2);
    EXPECT_DOUBLE_EQ(panel.bids()[0].price, 12.345);
    const QImage image = panelImage(panel);
    // Row 1 of the bid column: index badge, price, volume.
    const QRect row(16, 52, (390 - 32) / 2, 32);
    // A column is (390 - 32) / 2 = 179 pixels wide, so the bid row covers x 16 to 194. The price
    // starts at 43, after an 8 pixel margin, a 14 pixel badge and a 5 pixel gap.
    const QRect price(16 + 8 + 14 + 5, 52, row.right() - (16 + 8 + 14 + 5), 32);
    EXPECT_TRUE(zrtest::paintedTextAt(image, price.adjusted(0, 0, -90, 0), QStringLiteral("12.345"),
                                      panelFont(panel, 13), ZRTrendColor::colorOf(kZRTrendUp),
                                      Qt::AlignLeft | Qt::AlignVCenter, QPoint(row.right() - 85, 53)));
    // Cut by 80 on the left, this area starts at x 104, just past the price area, which ends at
    // 103. Neither text can be mistaken for the other.
    const QRect volume(row.left() + 8, 52, row.width() - 16, 32);
    EXPECT_TRUE(zrtest::paintedTextAt(image, volume.adjusted(80, 0, 0, 0), QStringLiteral("1.2M(12)"),
                                      panelFont(panel, 13), zrtest::fixedTokenColour(QStringLiteral("ct-text-h1")),
                                      Qt::AlignRight | Qt::AlignVCenter, QPoint(row.left() + 60, 53)));
    // Rows past the data stay unpainted.
    EXPECT_EQ(image.pixelColor(30, 52 + 2 * 32 + 5), QColor(Qt::white));
}

TEST_F(OrderbookWidgetTest, OnlyPushesOfTheBookAndCodeWakeIt)
{
    panel.subscribe(kTencent);
    quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {1000}));
    const struct
    {
        const char *topic;
        QStringList codes;
        bool wakes;
    } cases[] = {
        {"ob", {kAlibaba}, false}, {"bq", {kTencent}, false}, {"qt", {}, false},
        {"ob", {}, true},          {"ob", {kAlibaba, kTencent}, true},
    };
    // The price rises by one before each push, so a panel showing the newest price must have read
    // the book on this very push. The fourth case stores 1004 and expects 1.004; a panel that
    // slept would still be empty or show an older price.
    qint64 price = 1000;
    for (const auto &c : cases) {
        quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {++price}));
        push(QString::fromLatin1(c.topic), c.codes);
        const bool woke = !panel.bids().isEmpty() && panel.bids()[0].price == price / 1000.0;
        EXPECT_EQ(woke, c.wakes) << c.topic << " " << c.codes.join(',').toStdString();
    }
    // Not JSON: ignored.
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, [] {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata("{ob");
        return body;
    }());
}

TEST_F(OrderbookWidgetTest, SwitchingCodesEndsTheOldSubscriptionFirstAndDropsItsLevels)
{
    panel.subscribe(kTencent);
    quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {12345, 12335, 12325}, 500));
    push(QStringLiteral("ob"), {kTencent});
    ASSERT_EQ(panel.bids().size(), 3);
    // Kept to prove that the unsubscribe carries the id of the old subscription and that the new
    // one gets another.
    const quint64 firstId = quotes.callsOf(QStringLiteral("subscribeOrderbook"))[0].subscriberId;

    quotes.clearCalls();
    panel.subscribe(kAlibaba);
    const QList<ZRFakeCall> &calls = quotes.calls();
    QStringList ops;
    for (const ZRFakeCall &call : calls)
        ops << call.op;
    ASSERT_GE(ops.size(), 3);
    // The old subscription has to end before a new id is drawn. The tag is set before subscribing,
    // so the subscribe call already carries it.
    EXPECT_EQ(ops.mid(0, 3), (QStringList{QStringLiteral("unsubscribeOrderbook"), QStringLiteral("generateSubscriberId"),
                                          QStringLiteral("setSubscriberTag")}));
    EXPECT_EQ(calls[0].subscriberId, firstId);
    EXPECT_EQ(calls[0].codes, QStringList{kTencent});
    const QList<ZRFakeCall> subscribed = quotes.callsOf(QStringLiteral("subscribeOrderbook"));
    ASSERT_EQ(subscribed.size(), 1);
    EXPECT_NE(subscribed[0].subscriberId, firstId);
    EXPECT_EQ(subscribed[0].tag, QStringLiteral("ZRorderbookDataProvider:orderbook"));

    // Nothing of hk00700 stands under hk09988, and its first data do not flash against it.
    EXPECT_TRUE(panel.bids().isEmpty());
    EXPECT_FALSE(panel.hasData());
    const QImage blank = panelImage(panel);
    EXPECT_EQ(blank.pixelColor(30, 60), QColor(Qt::white));
    // Same number of rows but other volumes, 900 and up against 500 and up. Had the old levels
    // been kept for comparison, each row would count as changed and start the flash.
    quotes.setOrderbook(kAlibaba, bookOf(kAlibaba, 3, {8000, 7990, 7980}, 900));
    push(QStringLiteral("ob"), {kAlibaba});
    EXPECT_EQ(zrtest::runningChildTimer(&panel), nullptr) << "no flash";
}

TEST_F(OrderbookWidgetTest, VolumeChangeFlashesItsRowForEightFrames)
{
    panel.subscribe(kTencent);
    quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {12345, 12335, 12325, 12315}, 500));
    push(QStringLiteral("ob"), {kTencent});
    const QImage before = panelImage(panel);

    ZROrderbook changed = bookOf(kTencent, 3, {12345, 12335, 12325, 12315}, 500);
    // The third row goes from 502 to 9999; the other rows keep their volumes, so one row alone may
    // flash.
    changed.buyOrders[2].volume = 9999;
    ZROrderbookItem extra = changed.buyOrders[3];
    changed.buyOrders.append(extra); // beyond the previous length: no flash
    quotes.setOrderbook(kTencent, changed);
    push(QStringLiteral("ob"), {kTencent});
    QTimer *flash = zrtest::runningChildTimer(&panel);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->interval(), 50);
    const QImage during = panelImage(panel);
    // This is x 193, against a column that ends at 194. Comparing it with x 18 at the left end of
    // the same row shows the flash, as an unflashed row has one colour at both points.
    const int flashX = 16 + (390 - 32) / 2 - 2; // inside the right 80 pixels of the bid column
    for (int row = 0; row < 5; ++row) {
        // A flashed row's right end is darker than its left end.
        const int y = 52 + row * 32 + 2;
        EXPECT_EQ(during.pixelColor(flashX, y) != during.pixelColor(16 + 2, y), row == 2) << "row " << row + 1;
    }
    const int askX = 16 + (390 - 32) / 2 + 5;
    EXPECT_EQ(during.pixelColor(askX, 52 + 2 * 32 + 2), before.pixelColor(askX, 52 + 2 * 32 + 2)) << "ask unchanged";
    // Eight ticks of 50 ms make a flash of 400 ms, after which the row must have its earlier
    // colour back.
    EXPECT_EQ(zrtest::ticksUntilStopped(flash), 8);
    EXPECT_EQ(panelImage(panel).pixelColor(flashX, 52 + 2 * 32 + 2), before.pixelColor(flashX, 52 + 2 * 32 + 2));
}

TEST_F(OrderbookWidgetTest, FewerLevelsForceOneFreshBook)
{
    ZRMarketStatus night;
    night.newSession = 3;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    panel.subscribe(kApple);
    EXPECT_EQ(panel.gearCount(), 10);
    EXPECT_TRUE(quotes.callsOf(QStringLiteral("requestOrderbook")).isEmpty());

    ZRMarketStatus trading;
    trading.newSession = 4;
    quotes.setMarketStatus(QStringLiteral("us"), trading);
    // Session 4 cuts the US book from ten gears to one. The shrink asks once for a fresh book with
    // the force flag.
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_EQ(panel.gearCount(), 1);
    const QList<ZRFakeCall> forced = quotes.callsOf(QStringLiteral("requestOrderbook"));
    ASSERT_EQ(forced.size(), 1);
    EXPECT_EQ(forced[0].codes, QStringList{kApple});
    EXPECT_EQ(forced[0].param(QStringLiteral("force")).toBool(), true);
    // One row needs 52 + 32 + 16 = 100 pixels.
    EXPECT_EQ(panel.minimumHeight(), 100);

    quotes.setMarketStatus(QStringLiteral("us"), night);
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_EQ(panel.gearCount(), 10);
    EXPECT_EQ(quotes.callsOf(QStringLiteral("requestOrderbook")).size(), 1) << "growing fetches nothing";

    // Level 2 shows no US book in any gear count, so the panel hides and gives up its height.
    users.info().us.type = 2;
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    EXPECT_FALSE(panel.displayVisible());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(panel.minimumHeight(), 0);
}

TEST_F(OrderbookWidgetTest, ForcedBookOfAnOlderCodeIsDropped)
{
    ZRMarketStatus night;
    night.newSession = 3;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    panel.subscribe(kApple);
    // Holding the request keeps the forced book under way while the code changes.
    quotes.requests().hold({QStringLiteral("requestOrderbook")});
    night.newSession = 4;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    ASSERT_EQ(quotes.requests().pendingIds().size(), 1);
    const quint64 id = quotes.requests().pendingIds().first();
    panel.subscribe(kTencent);
    // Going back to the first code makes the current code equal the one the request was made for.
    // Comparing codes would therefore let the late answer in; the panel has to know that a switch
    // happened in between.
    panel.subscribe(kApple);
    // The book is stored before the release so that the late answer has levels to deliver, and
    // empty bids mean it was dropped.
    quotes.setOrderbook(kApple, bookOf(kApple, 3, {1000}));
    EXPECT_TRUE(quotes.requests().release(id));
    EXPECT_TRUE(panel.bids().isEmpty()) << "asked before a code switch";
}

TEST_F(OrderbookWidgetTest, PowerFromTheQuoteAndUsPrices)
{
    panel.subscribe(kTencent);
    // A book with power 0 takes the power of the cached quote. Without a quote the raw 12345 stays
    // as it is; with a quote of power 2 it becomes 123.45.
    quotes.setOrderbook(kTencent, bookOf(kTencent, 0, {12345}));
    push(QStringLiteral("ob"), {kTencent});
    EXPECT_DOUBLE_EQ(panel.bids()[0].price, 12345) << "no quote cached";
    quotes.setQuote(kTencent, stockQuote(2));
    push(QStringLiteral("ob"), {kTencent});
    EXPECT_DOUBLE_EQ(panel.bids()[0].price, 123.45);

    // A power above 18 counts as 18, so 40 gives 1e-18 for a price of 1. A negative power falls
    // back to the quote like 0 does, and a negative price keeps its sign in the data.
    const struct
    {
        int power;
        qint64 price;
        double expected;
    } cases[] = {{3, 12345, 12.345}, {18, 1, 1e-18}, {40, 1, 1e-18}, {-4, 77, 0.77 /* the cached quote's power 2 */}, {3, -5000, -5}};
    for (const auto &c : cases) {
        quotes.setOrderbook(kTencent, bookOf(kTencent, c.power, {c.price}));
        push(QStringLiteral("ob"), {kTencent});
        EXPECT_DOUBLE_EQ(panel.bids()[0].price, c.expected) << "power " << c.power;
    }
    quotes.setOrderbook(kTencent, bookOf(kTencent, 3, {-5000}));
    push(QStringLiteral("ob"), {kTencent});
    panelImage(panel); // "--" for a negative price, without harm
}

TEST_F(OrderbookWidgetTest, UsNightLevelWithoutVenueReadsOcea)
{
    ZRMarketStatus night;
    night.newSession = 3;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    panel.subscribe(kApple);
    // The levels carry an empty venue. In session 3 the panel fills in OCEA, and the venue text
    // pushes the price from x 43 to x 68.
    quotes.setOrderbook(kApple, bookOf(kApple, 3, {1005, 995}, 300));
    push(QStringLiteral("ob"), {kApple});
    ASSERT_EQ(panel.gearCount(), 10);
    const QImage image = panelImage(panel);
    const QColor text = zrtest::fixedTokenColour(QStringLiteral("ct-text-h1"));
    EXPECT_TRUE(zrtest::paintedTextAt(image, QRect(16 + 8, 52, 44, 32), QStringLiteral("OCEA"), panelFont(panel, 13),
                                      text, Qt::AlignLeft | Qt::AlignVCenter, QPoint(16 + 2, 53)));
    EXPECT_TRUE(zrtest::paintedTextAt(image, QRect(16 + 52, 52, 60, 32), QStringLiteral("1.005"), panelFont(panel, 13),
                                      ZRTrendColor::colorOf(kZRTrendUp), Qt::AlignLeft | Qt::AlignVCenter,
                                      QPoint(16 + 2, 53)));

    // In the day session the same level shows its index badge instead.
    night.newSession = 4;
    quotes.setMarketStatus(QStringLiteral("us"), night);
    users.info().us.type = 8;
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, nullptr);
    ASSERT_EQ(panel.gearCount(), 1);
    const QImage day = panelImage(panel);
    // The badge starts at x 24 and y 61, 9 pixels below the top of the row; the test looks one
    // pixel inside that corner.
    EXPECT_EQ(day.pixelColor(16 + 8 + 1, 52 + 9 + 1), ZRTrendColor::colorOf(kZRTrendUp));
}

TEST_F(OrderbookWidgetTest, BadNumbersPaintWithoutHarm)
{
    panel.subscribe(kTencent);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ZRorderbookLevel bad;
    bad.price = nan;
    bad.volume = -inf;
    bad.orderCount = -3;
    ZRorderbookLevel huge;
    huge.price = 1e308;
    huge.volume = 1e308;
    // setData is called directly, so values no book could carry reach the painting. Both sides get
    // a broken and a huge level, in either order, and the shares are not finite.
    panel.setData({bad, huge}, {huge, bad}, nan, -inf, kZRMarketHk);
    panel.setData({bad, huge}, {bad}, 1.2, -0.1, kZRMarketHk);
    const QImage image = panelImage(panel);
    // A share above 1 fills the whole bar minus the gap.
    const QColor bidBlock = zrtest::fixedTokenColour(QString::fromLatin1(ZRTrendColor::blockTokenOf(kZRTrendUp)));
    // The share 1.2 is held to 1 and -0.1 to 0. The bar runs from x 16 for 358 pixels, and x 370
    // near its right end still has the bid colour.
    EXPECT_EQ(image.pixelColor(16 + (390 - 32) - 4, 41), bidBlock);
}
