// The in-memory watch list keeps the delegate's guarantees.
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"

#include <gtest/gtest.h>

namespace {

// Checks which groups the in-memory watch list reports for a code and how its editing calls
// answer. A WatchListDone hands its callback to each edit and records the answers, which are read
// straight after the call without an event loop. A separate listener counts changes to the list.
struct WatchListDone
{
    int calls = 0;
    bool ok = false;
    QString message;

    ZRQuoteBriefWatchListDelegate::Done callback()
    {
        // The lambda keeps a pointer to this object, so the object must stay in place until the
        // answer arrives. The count adds up over reuse, while the result and text are those of the
        // last answer.
        return [this](bool result, const QString &text) {
            ++calls;
            ok = result;
            message = text;
        };
    }
};

TEST(BriefWatchList, StateListsMarketGroupAndUserGroups)
{
    ZRQuoteBriefMemoryWatchList list;
    list.addGroup(1, QStringLiteral("HK"));
    list.addGroup(2, QStringLiteral("US"));
    list.addGroup(9, QStringLiteral("Mine"));
    int changes = 0;
    // Set after the groups are added, so the count covers only the edits below.
    list.setChangeListener([&changes] { ++changes; });

    const ZRQuoteBriefWatchListState us = list.watchListState(QStringLiteral("usAAPL"));
    ASSERT_EQ(us.groups.size(), 2);
    // The "us" prefix selects group 2, the user's group 9 follows, and the HK group is left out.
    EXPECT_EQ(us.groups[0].id, 2);
    EXPECT_EQ(us.groups[1].id, 9);
    EXPECT_TRUE(us.ready);
    EXPECT_FALSE(us.inAnyGroup);

    // Outside the three markets only the user's groups are listed.
    const ZRQuoteBriefWatchListState other = list.watchListState(QStringLiteral("sgD05"));
    ASSERT_EQ(other.groups.size(), 1);
    EXPECT_EQ(other.groups[0].id, 9);

    WatchListDone done;
    list.toggleGroup(9, QStringLiteral("usAAPL"), 101, done.callback());
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list.watchListState(QStringLiteral("usAAPL")).inAnyGroup);

    list.addToDefaultGroups(QStringLiteral("usAAPL"), 101, done.callback());
    list.removeFromAll(QStringLiteral("usAAPL"), done.callback());
    // Adding and removing each answer once and notify once, which takes both counters from 1 to 3.
    EXPECT_EQ(done.calls, 3);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(list.watchListState(QStringLiteral("usAAPL")).inAnyGroup);

    list.createGroupAndAdd(QStringLiteral("New"), QStringLiteral("usAAPL"), 101, done.callback());
    const ZRQuoteBriefWatchListState created = list.watchListState(QStringLiteral("usAAPL"));
    ASSERT_EQ(created.groups.size(), 3);
    // The new group gets id 10, one above the highest in use, and is listed last with the code
    // already in it.
    EXPECT_EQ(created.groups[2].id, 10);
    EXPECT_TRUE(created.groups[2].checked);
}

TEST(BriefWatchList, NotReadyOrUnknownGroupAnswersAtOnceWithFalse)
{
    ZRQuoteBriefMemoryWatchList list;
    list.addGroup(1, QStringLiteral("HK"));
    WatchListDone done;
    list.toggleGroup(42, QStringLiteral("hk00700"), 101, done.callback());
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.ok);
    EXPECT_TRUE(done.message.isEmpty());

    list.setReady(false);
    EXPECT_FALSE(list.watchListState(QStringLiteral("hk00700")).ready);
    // The HK group added above is withheld while the list is not ready.
    EXPECT_TRUE(list.watchListState(QStringLiteral("hk00700")).groups.isEmpty());
    list.toggleGroup(1, QStringLiteral("hk00700"), 101, done.callback());
    list.addToDefaultGroups(QStringLiteral("hk00700"), 101, done.callback());
    list.createGroupAndAdd(QStringLiteral("x"), QStringLiteral("hk00700"), 101, done.callback());
    list.removeFromAll(QStringLiteral("hk00700"), done.callback());
    // One answer for the unknown group and one for each of the four calls above make five: a list
    // that is not ready still answers.
    EXPECT_EQ(done.calls, 5);
    EXPECT_FALSE(done.ok);
}

} // namespace
