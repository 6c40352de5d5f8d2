/*
 * Checks the broker queue in three layers: the rule that decides whether it is shown, the function
 * that turns price levels into rows, and the panel that subscribes, sizes itself and paints.
 * Queues reach the panel in two steps, first into the fake service's cache and then through a push
 * that names the codes. Row counts, heights and pixels are then read from the panel's child
 * widgets.
 */
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRule.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "ZRUIKit/Support/ZRPaintedText.h"

#include "ZRBizData/Quote/Model/ZRBrokerItem.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kQueueCode = QStringLiteral("hk00700");
const QString kOtherQueueCode = QStringLiteral("hk09988");

ZRBrokerItem brokerItem(int spread, QStringList ids)
{
    ZRBrokerItem item;
    item.spread = spread;
    item.ids = std::move(ids);
    return item;
}

// A side of `rows` rows: one level of that many brokers.
QList<ZRBrokerItem> brokerSide(int rows)
{
    // The ids count up from 1000, so each row is distinct, and the level has spread 0, which adds
    // no marker. The number of rows therefore equals the argument.
    QStringList ids;
    for (int i = 0; i < rows; ++i)
        ids << QString::number(1000 + i);
    return {brokerItem(0, ids)};
}

ZRBrokerQueue queueOf(const QString &code, QList<ZRBrokerItem> bid, QList<ZRBrokerItem> ask)
{
    ZRBrokerQueue queue;
    queue.code = code;
    queue.buyBrokers = std::move(bid);
    queue.sellBrokers = std::move(ask);
    return queue;
}

// Flattens rows to plain strings, so that a marker such as "+2" and a broker id can be compared in
// a single list.
QStringList rowTexts(const QList<ZRBrokerQueueRowItem> &rows)
{
    QStringList texts;
    for (const ZRBrokerQueueRowItem &row : rows)
        texts << (row.kind == ZRBrokerQueueRowItem::kSpreadMarker ? brokerQueueSpreadText(row.spread) : row.brokerId);
    return texts;
}

class BrokerQueueWidgetTest : public ::testing::Test
{
protected:
    // Permission 2 is one of the two values that the display rule accepts, so the shared panel is
    // visible once it follows a Hong Kong code.
    void SetUp() override
    {
        users.info().uin = 100009999;
        users.info().hk.type = 2;
        panel.resize(390, 388);
    }

    ZRBrokerQueueRowsWidget *rows() const { return panel.findChild<ZRBrokerQueueRowsWidget *>(); }
    ZROverlayScrollArea *scroll() const { return panel.findChild<ZROverlayScrollArea *>(); }

    // The cache must be filled before the push. A push carries codes and no rows, so the panel
    // reads the queue from the service when it arrives; in reverse order it would read the old
    // state.
    void deliver(const ZRBrokerQueue &queue)
    {
        quotes.setBrokerQueue(queue.code, queue);
        ZRFakeQuoteDataService::postPush(QStringLiteral("bq"), {queue.code});
    }

    // Members are built in this order and destroyed in reverse, so the services exist for the
    // whole life of the panel. Keep the panel last.
    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService users;
    ZRBrokerQueueWidget panel;
};

} // namespace

TEST(BrokerQueueRule, DisplayRuleTable)
{
    // Shown only for market 1 with permission 2 or 3 and a class other than 3. Permission 12 is
    // refused, so the value is matched and not compared as a minimum level.
    const struct
    {
        int market;
        int permission;
        int securityClass;
        bool visible;
    } cases[] = {
        {1, 2, 1, true}, {1, 3, 0, true}, {1, 1, 1, false}, {1, 12, 1, false}, {1, 2, 3, false},
        {2, 2, 1, false}, {3, 2, 1, false}, {0, 2, 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(brokerQueueDisplayRule(c.market, c.permission, uint8_t(c.securityClass)), c.visible)
            << c.market << " " << c.permission << " " << c.securityClass;
}

TEST(BrokerQueueRule, RowsWithSpreadMarkersCutAtTheLimit)
{
    EXPECT_EQ(rowTexts(brokerQueueRowsOf({brokerItem(2, {"A", "B"})}, 40)), (QStringList{"+2", "A", "B"}));
    EXPECT_EQ(rowTexts(brokerQueueRowsOf({brokerItem(-1, {"A"})}, 40)), (QStringList{"-1", "A"}));
    // A level without brokers still takes up one row, an empty slot, and spread 0 puts no marker
    // in front of it.
    const QList<ZRBrokerQueueRowItem> empty = brokerQueueRowsOf({brokerItem(0, {})}, 40);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].kind, ZRBrokerQueueRowItem::kBrokerSlot);
    EXPECT_TRUE(empty[0].brokerId.isEmpty());

    // 38 brokers, then a level of spread 1 with 5 more: cut at 40 inside that level.
    QList<ZRBrokerItem> side = brokerSide(38);
    side.append(brokerItem(1, {"X1", "X2", "X3", "X4", "X5"}));
    const QStringList cut = rowTexts(brokerQueueRowsOf(side, 40));
    ASSERT_EQ(cut.size(), 40);
    EXPECT_EQ(cut.mid(38), (QStringList{"+1", "X1"}));
    EXPECT_TRUE(brokerQueueRowsOf(side, 0).isEmpty());
}

TEST_F(BrokerQueueWidgetTest, ShownBeforeDataWithTenRowsOfRoom)
{
    EXPECT_FALSE(panel.displayVisible());
    EXPECT_EQ(panel.sizeHint(), QSize(390, 0));
    panel.subscribe(kQueueCode);
    EXPECT_TRUE(panel.displayVisible());
    // 388 is 52 above the scroll area, 320 for ten rows of 32, and 16 below. Room for ten rows is
    // reserved before any data is there.
    EXPECT_EQ(panel.minimumHeight(), 388);
    EXPECT_EQ(scroll()->geometry(), QRect(0, 52, 390, 320));
    const QList<ZRFakeCall> subscribed = quotes.callsOf(QStringLiteral("subscribeBrokerQueue"));
    ASSERT_EQ(subscribed.size(), 1);
    EXPECT_EQ(subscribed[0].tag, QStringLiteral("ZRBrokerQueueDataProvider:broker"));
    EXPECT_EQ(quotes.callsOf(QStringLiteral("ensureBrokerNames")).size(), 1);
    EXPECT_EQ(panel.objectName(), QStringLiteral("brokerQueuePanel"));
    EXPECT_EQ(scroll()->objectName(), QStringLiteral("brokerQueueScroll"));
    EXPECT_EQ(scroll()->viewport()->objectName(), QStringLiteral("brokerQueueRowsViewport"));
}

TEST_F(BrokerQueueWidgetTest, HeightFollowsTheLongerSide)
{
    panel.subscribe(kQueueCode);
    deliver(queueOf(kQueueCode, brokerSide(3), brokerSide(12)));
    EXPECT_EQ(rows()->rowCount(), 12);
    // Twelve rows need 12 * 32 = 384, but the scroll area stops at ten rows, 320, and the rest
    // scrolls. With three rows it shrinks to 96 and the panel to 52 + 96 + 16 = 164.
    EXPECT_EQ(rows()->height(), 384);
    EXPECT_EQ(scroll()->height(), 320);
    EXPECT_EQ(panel.minimumHeight(), 388);

    deliver(queueOf(kQueueCode, brokerSide(3), brokerSide(2)));
    EXPECT_EQ(scroll()->height(), 96);
    EXPECT_EQ(panel.minimumHeight(), 164);

    deliver(queueOf(kQueueCode, brokerSide(70), brokerSide(2)));
    // Each side is cut at 40 rows, even though 70 brokers were delivered.
    EXPECT_EQ(rows()->bidRows().size(), 40);
}

TEST_F(BrokerQueueWidgetTest, HiddenOutsideHongKongOrForIndexesAndLowLevels)
{
    const struct
    {
        const char *code;
        int permission;
        int third;
        bool visible;
    } cases[] = {
        {"hk00700", 2, 10101, true}, {"hk00700", 3, 0, true},   {"hk00700", 1, 10101, false},
        {"hk00700", 2, 60101, false}, {"usAAPL", 2, 10201, false}, {"sh600000", 2, 10301, false},
    };
    for (const auto &c : cases) {
        ZRBrokerQueueWidget widget;
        users.info().hk.type = c.permission;
        const QString code = QString::fromLatin1(c.code);
        // Zero means that no quote is stored for the case. The row with permission 3 shows that
        // the panel appears even without one.
        if (c.third) {
            ZRQuoteTick quote;
            quote.third = c.third;
            quotes.setQuote(code, quote);
        }
        widget.subscribe(code);
        deliver(queueOf(code, brokerSide(3), brokerSide(3)));
        EXPECT_EQ(widget.displayVisible(), c.visible) << c.code << " " << c.permission << " " << c.third;
        EXPECT_EQ(widget.minimumHeight() > 0, c.visible) << c.code;
        // Removes the quote again, since several cases share the code hk00700 and the second one
        // expects no quote at all.
        quotes.setQuote(code, std::nullopt);
    }
}

TEST_F(BrokerQueueWidgetTest, ResubscribingReadsTheCacheAgain)
{
    panel.subscribe(kQueueCode);
    deliver(queueOf(kQueueCode, brokerSide(3), brokerSide(2)));
    ASSERT_TRUE(panel.hasData());
    panel.unsubscribe();
    EXPECT_EQ(rows()->rowCount(), 3) << "unsubscribe keeps the rows";
    panel.subscribe(kQueueCode);
    EXPECT_EQ(rows()->rowCount(), 0) << "a fresh subscription: the service replays its cache as a push";
    ZRFakeQuoteDataService::postPush(QStringLiteral("bq"), {kQueueCode});
    ASSERT_EQ(rows()->rowCount(), 3);

    // The followed code again (a card shown again): cleared, then the cache read at once.
    quotes.clearCalls();
    // Following the same code again sends no new subscription, so no replay would come; the panel
    // has to read the cache itself. After unsubscribe(), as above, it starts empty and waits for
    // the push.
    panel.subscribe(kQueueCode);
    EXPECT_TRUE(panel.hasData());
    EXPECT_EQ(rows()->rowCount(), 3);
    EXPECT_TRUE(quotes.callsOf(QStringLiteral("subscribeBrokerQueue")).isEmpty());
    // Another code: cleared.
    panel.subscribe(kOtherQueueCode);
    EXPECT_FALSE(panel.hasData());
    EXPECT_EQ(rows()->rowCount(), 0);
    const QList<ZRFakeCall> unsubscribed = quotes.callsOf(QStringLiteral("unsubscribeBrokerQueue"));
    // One call, because clearCalls() removed the earlier one. It names the code being left, not
    // the new one.
    ASSERT_EQ(unsubscribed.size(), 1);
    EXPECT_EQ(unsubscribed[0].codes, QStringList{kQueueCode});

    // A queue of another code in the cache, or a push of other codes, is ignored.
    quotes.setBrokerQueue(kOtherQueueCode, queueOf(kQueueCode, brokerSide(4), {}));
    ZRFakeQuoteDataService::postPush(QStringLiteral("bq"), {kOtherQueueCode});
    EXPECT_FALSE(panel.hasData());
    quotes.setBrokerQueue(kOtherQueueCode, queueOf(kOtherQueueCode, brokerSide(4), {}));
    ZRFakeQuoteDataService::postPush(QStringLiteral("ob"), {kOtherQueueCode});
    ZRFakeQuoteDataService::postPush(QStringLiteral("bq"), {kQueueCode});
    EXPECT_FALSE(panel.hasData());
    // An empty code list concerns every code, so this push is taken, whereas the "ob" push and the
    // one for another code were not.
    ZRFakeQuoteDataService::postPush(QStringLiteral("bq"), {});
    EXPECT_TRUE(panel.hasData());
}

TEST_F(BrokerQueueWidgetTest, RowsPaintIdsNamesAndMarkers)
{
    quotes.setBrokerName(QStringLiteral("1000"), QStringLiteral("Harbourside Securities"));
    panel.subscribe(kQueueCode);
    deliver(queueOf(kQueueCode, {brokerItem(0, {"1000"}), brokerItem(2, {})}, brokerSide(1)));
    ZRBrokerQueueRowsWidget *widget = rows();
    widget->resize(390, widget->height());
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Empty render flags leave out the window background and the children, so the white fill
    // survives wherever the widget itself paints nothing. The tint check at the end depends on
    // that.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QFont font = widget->font();
    font.setPixelSize(13);
    const QColor text = zrtest::fixedTokenColour(QStringLiteral("ct-text-h1"));
    const int column = (390 - 32) / 2;
    const QPoint background(16 + 2, 2);
    EXPECT_TRUE(zrtest::paintedTextAt(image, QRect(24, 6, 30, 20), QStringLiteral("1000"), font, text,
                                      Qt::AlignLeft | Qt::AlignVCenter, background));
    const int idAdvance = QFontMetrics(font).horizontalAdvance(QStringLiteral("1000"));
    // With a column of (390 - 32) / 2 = 179 this is 157 minus the id's width. An id 30 px wide
    // leaves 127 px for the name, from x = 60 to 187, and a longer name is elided.
    const int room = 16 + column - 1 - 7 - 16 - idAdvance - 14;
    EXPECT_TRUE(zrtest::paintedTextAt(
        image, QRect(16 + idAdvance + 14, 6, room, 20),
        QFontMetrics(font).elidedText(QStringLiteral("Harbourside Securities"), Qt::ElideRight, room), font, text,
        Qt::AlignLeft | Qt::AlignVCenter, background));
    EXPECT_TRUE(zrtest::paintedTextAt(image, QRect(24, 32 + 6, 30, 20), QStringLiteral("+2"), font, text,
                                      Qt::AlignLeft | Qt::AlignVCenter, QPoint(18, 34)));
    // The shorter ask side (1 row of 3) shows tinted empty rows.
    EXPECT_NE(image.pixelColor(16 + column + 4, 2 * 32 + 16), QColor(Qt::white));
    EXPECT_EQ(widget->height(), 3 * 32);
}
