/*
 * Checks three parts of the notifications separately: the card that cuts its body and closes
 * itself, the area that stacks up to three cards, and the ledger that queues up to six items. The
 * area and the ledger both merge by merge key and type, but no test joins them. Area.present()
 * answers false when full and capacityFreed tells when a place opens, while the ledger hands items
 * out with take() and accepts one back with requeue().
 */
#include "../Feedback/ZRFeedbackFixture.h"

#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRStdUI/Notification/CZRNotificationLedger.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"

#include "common/ZRTestLogCapture.h"

#include <QSignalSpy>
#include <QTest>

using namespace zrtest;

namespace {

using Notifications = FeedbackFixture;

// The body is derived from the title, so items differ visibly by title alone. Type and merge key
// decide merging in the tests below: type 1 merges, while 0 and 5 do not. An empty key turns off
// the check for repeats unless the item has a message id.
ZRNotificationItem item(const char *key, const char *title, int type = 0, const char *mergeKey = "")
{
    ZRNotificationItem i;
    i.type = type;
    i.key = key;
    i.mergeKey = mergeKey;
    i.title = QString::fromUtf8(title);
    i.body = QStringLiteral("body of ") + i.title;
    return i;
}

} // namespace

TEST_F(Notifications, CardCutsLongBodiesAndKeepsItsSize)
{
    CZRNotificationCard card;
    // 559 characters after trimming, far more than three lines can hold.
    const QString longBody = QString(QStringLiteral("lengthy words ")).repeated(40).trimmed();
    const auto *body = card.findChild<ZRLabel *>(QStringLiteral("zrNotificationCardBody"));
    ASSERT_NE(body, nullptr);
    card.setContent(QStringLiteral("Title"), longBody);
    EXPECT_EQ(card.bodyLineCount(), 3);
    ASSERT_TRUE(card.body().endsWith(QChar(0x2026)));
    // The ellipsis is a single character, so chopping one leaves the kept text. It must be an
    // unchanged start of the original.
    const QString prefix = card.body().chopped(1);
    EXPECT_TRUE(longBody.startsWith(prefix));
    EXPECT_LE(body->heightForWidth(360), 3 * body->lineHeight());
    EXPECT_EQ(card.size(), QSize(472, 110));

    card.setContent(QStringLiteral("Title"), QString());
    EXPECT_EQ(card.bodyLineCount(), 0);
    EXPECT_TRUE(body->isHidden());
    // The size stays at 472 by 110 even with the body hidden, which lets the area stack cards in
    // fixed steps.
    EXPECT_EQ(card.size(), QSize(472, 110));

    card.setContent(QStringLiteral("Title"), QStringLiteral("short"));
    EXPECT_EQ(card.body(), QStringLiteral("short"));
    EXPECT_EQ(card.bodyLineCount(), 1);
}

TEST_F(Notifications, CardLifetimeCloseAndClicks)
{
    QWidget host;
    host.resize(600, 200);
    host.show();
    // The host owns the card through the parent link, so the test does not delete it.
    auto *card = new CZRNotificationCard(&host);
    card->setContent(QStringLiteral("t"), QStringLiteral("b"));
    QSignalSpy dismissed(card, &CZRNotificationCard::dismissed);
    QSignalSpy clicked(card, &CZRNotificationCard::clicked);

    // Lifetime 0: stays until closed.
    card->setLifetimeMs(0);
    card->show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 60)); // not actionable
    EXPECT_EQ(clicked.count(), 0);
    // Closing only hides the card. The object lives on, which is why the same card is shown again
    // with other settings below.
    QTest::mouseClick(card->findChild<ZRIconButton *>(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(card->isVisible());

    card->setLifetimeMs(30);
    card->show();
    // The 10 seconds are only an upper bound for slow machines; wait() returns as soon as the
    // signal comes.
    ASSERT_TRUE(dismissed.wait(10000));
    EXPECT_FALSE(card->isVisible());

    card->setLifetimeMs(0);
    card->setActionable(true);
    card->show();
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(200, 60));
    // The card is 472 by 110, so (600, 160) is beyond it on both axes. A press inside is not
    // enough for a click.
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(600, 160)); // outside
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Notifications, AreaStacksMergesAndPlaces)
{
    QWidget host;
    host.resize(1400, 900);
    host.show();
    CZRNotificationArea area(&host);
    // Only the pair false, true leads to the secondary channel; the loop below covers the three
    // other pairs.
    EXPECT_EQ(CZRNotificationArea::channelFor(false, true), kNotifyChannelSecondary);
    for (auto [a, b] : {std::pair{false, false}, {true, false}, {true, true}})
        EXPECT_EQ(CZRNotificationArea::channelFor(a, b), kNotifyChannelPrimary);

    EXPECT_TRUE(area.present(item("a", "A")));
    EXPECT_FALSE(area.isVisible()); // no host rectangle yet
    EXPECT_TRUE(area.present(item("b", "B", 1, "merge")));
    EXPECT_TRUE(area.present(item("c", "C")));
    // Three cards fill the area. A card counts from present() on, even while the area is still
    // hidden.
    EXPECT_FALSE(area.hasCapacity());
    EXPECT_FALSE(area.present(item("d", "D")));
    // A mergeable one with a shown merge key still updates its card.
    EXPECT_TRUE(area.mergesWithShown(item("e", "B2", 1, "merge")));
    // The merge key alone is not enough: with type 0 the same key does not match.
    EXPECT_FALSE(area.mergesWithShown(item("e", "B2", 0, "merge")));
    EXPECT_FALSE(area.mergesWithShown(item("e", "B2", 1, "other")));
    // Accepted although the area is full, because an update needs no new place.
    EXPECT_TRUE(area.present(item("e", "B2", 1, "merge")));
    const auto cards = area.findChildren<CZRNotificationCard *>();
    ASSERT_EQ(cards.size(), 3);
    // The second card kept its position and only took the new content.
    EXPECT_EQ(cards[1]->title(), QStringLiteral("B2"));
    // An ordinary one never merges.
    EXPECT_FALSE(area.present(item("f", "F", 0, "merge")));

    {
        ZRTestLogCapture log;
        area.setHostContentRect(QRect(10, 20, 1295, 800));
        EXPECT_TRUE(area.isVisible());
        // The right edge keeps a margin of 16: 488 is the card width of 472 plus 16. Three cards
        // of 110 with two gaps of 12 make the height of 354.
        EXPECT_EQ(area.geometry(), QRect(10 + 1295 - 488, 20 + 88, 472, 354));
        int lines = 0;
        for (const auto &r : log.records())
            lines += r.text.find("[NotifyCard]") != std::string::npos;
        EXPECT_EQ(lines, 1) << log.dump();
        area.setHostContentRect(QRect(10, 20, 1296, 800));
        // At a host width of 1296 the top margin drops from 88 to 16. One pixel less, as above,
        // still gives 88.
        EXPECT_EQ(area.geometry(), QRect(10 + 1296 - 488, 20 + 16, 472, 354));
        area.setHostContentRect(QRect(10, 20, 1000, 800));
        EXPECT_EQ(area.y(), 20 + 88);
        lines = 0;
        for (const auto &r : log.records())
            lines += r.text.find("[NotifyCard]") != std::string::npos;
        // The capture still holds the earlier record, so a count of 1 means that the two later
        // moves logged nothing.
        EXPECT_EQ(lines, 1) << log.dump();
    }

    // A click on a card with action 5 removes it, then reports.
    ZRNotificationItem withAction = item("g", "Go");
    withAction.action = 5;
    withAction.target = "orders";
    withAction.type = 1;
    withAction.mergeKey = "merge";
    // Type 1 and the shown merge key send this item into the second card, so the full area accepts
    // it and cards[1] now carries the action.
    ASSERT_TRUE(area.present(withAction));
    QStringList order;
    // Both handlers write to one list, which shows the order between two different signals. Two
    // separate spies could only count them.
    QObject::connect(&area, &CZRNotificationArea::capacityFreed, [&] { order << QStringLiteral("freed"); });
    QSignalSpy activated(&area, &CZRNotificationArea::activated);
    QObject::connect(&area, &CZRNotificationArea::activated, [&] { order << QStringLiteral("activated"); });
    QTest::mouseClick(cards[1], Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(order, (QStringList{QStringLiteral("freed"), QStringLiteral("activated")}));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 5);
    EXPECT_EQ(activated[0][1].toString(), QStringLiteral("orders"));
    EXPECT_EQ(activated[0][2].toString(), QStringLiteral("Go"));
    EXPECT_TRUE(area.hasCapacity());
    // Two cards of 110 and one gap of 12 are left.
    EXPECT_EQ(area.height(), 2 * 110 + 12);

    area.clear();
    EXPECT_FALSE(area.isVisible());
    // Checked without a pass through the event loop, so cards that were still children awaiting
    // deferred deletion would be found here.
    EXPECT_TRUE(area.findChildren<CZRNotificationCard *>().isEmpty());
}

TEST_F(Notifications, LedgerDropsRepeatsMergesAndBoundsItself)
{
    CZRNotificationLedger ledger;
    EXPECT_FALSE(ledger.take().has_value());
    EXPECT_TRUE(ledger.push(item("k", "1")));
    // The key alone decides: another title does not make the item new, and the refused item is not
    // queued.
    EXPECT_FALSE(ledger.push(item("k", "2")));
    EXPECT_EQ(ledger.pendingCount(), 1);

    // "msg:" keys from message ids, also against literal keys.
    ZRNotificationItem byId = item("", "id");
    byId.messageId = 42;
    EXPECT_TRUE(ledger.push(byId));
    // An item without a key but with a message id of 42 is remembered as "msg:42", so the literal
    // key counts as a repeat.
    EXPECT_FALSE(ledger.push(item("msg:42", "literal")));
    ZRNotificationItem negative = item("", "neg");
    negative.messageId = -7;
    EXPECT_TRUE(ledger.push(negative));
    EXPECT_FALSE(ledger.push(item("msg:-7", "literal")));
    ledger.clear();
    // Without key and id there is nothing to compare, so equal items are both accepted.
    EXPECT_TRUE(ledger.push(item("", "no key")));
    EXPECT_TRUE(ledger.push(item("", "no key")));

    // The oldest of 257 keys is forgotten.
    ledger.clear();
    for (int i = 0; i < 257; ++i)
        ASSERT_TRUE(ledger.push(item(std::to_string(i).c_str(), "x")));
    // The memory of keys holds 256 and reaches much further back than the six pending items. Key
    // 257 in the row pushed out "0", while "256" is still known.
    EXPECT_TRUE(ledger.push(item("0", "again")));
    EXPECT_FALSE(ledger.push(item("256", "again")));

    // Seven pending: one overflow.
    ledger.clear();
    for (int i = 0; i < 7; ++i)
        ledger.push(item(("p" + std::to_string(i)).c_str(), "x"));
    EXPECT_EQ(ledger.pendingCount(), 6);
    // The seventh item drops "p0" and raises the count to 1. Reading the count resets it, so the
    // next call gives 0.
    EXPECT_EQ(ledger.takeOverflowCount(), 1);
    EXPECT_EQ(ledger.takeOverflowCount(), 0);
    EXPECT_EQ(ledger.take()->key, "p1");

    // Merging keeps the first item's place; an empty merge key always appends.
    ledger.clear();
    ledger.push(item("", "m1", 1, "m"));
    ledger.push(item("", "other"));
    EXPECT_TRUE(ledger.mergesWithPending(item("", "m2", 1, "m")));
    // The same merge key with type 5 finds no partner, so such an item is appended later on.
    EXPECT_FALSE(ledger.mergesWithPending(item("", "t5", 5, "m")));
    EXPECT_FALSE(ledger.mergesWithPending(item("", "e1", 1, "")));
    ledger.push(item("", "m2", 1, "m"));
    ledger.push(item("", "e1", 1, ""));
    ledger.push(item("", "e2", 1, ""));
    ledger.push(item("", "t5", 5, "m"));
    // Six items came in and "m2" replaced "m1" in place, which leaves m2, other, e1, e2 and t5.
    EXPECT_EQ(ledger.pendingCount(), 5);
    EXPECT_EQ(ledger.take()->title, QStringLiteral("m2"));

    // Requeue on a full queue drops the oldest and goes first.
    ledger.clear();
    for (int i = 0; i < 6; ++i)
        ledger.push(item("", std::to_string(i).c_str()));
    // The queue holds "0" to "5". Requeueing drops "0", counts it as overflow and puts "back" in
    // front, so "1" is the next one after it.
    ledger.requeue(item("", "back"));
    EXPECT_EQ(ledger.pendingCount(), 6);
    EXPECT_EQ(ledger.takeOverflowCount(), 1);
    EXPECT_EQ(ledger.take()->title, QStringLiteral("back"));
    EXPECT_EQ(ledger.take()->title, QStringLiteral("1"));
}
