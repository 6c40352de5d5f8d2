/*
 * Checks the bookkeeping that decides which K-line series may be polled now, with no network or
 * timer involved. Keys are added, marked due by stock code, handed out by takeDue or claim, and
 * then count as in flight until finish or requeue. A mark made while a key is in flight is held
 * back as one pending poll, however many marks come. The tests make these calls in the order a
 * poll would and compare what the next takeDue returns.
 */
#include "ZRBizData/Quote/Service/ZRKlineFetchScheduler.h"

#include <gtest/gtest.h>

namespace {

ZRKlineKey key(const char *code, ZRKlineType type = ZRKlineType::Day, ZRAdjustType adjust = ZRAdjustType::None)
{
    return ZRKlineKey{QString::fromLatin1(code), type, adjust};
}

} // namespace

TEST(KlineFetchScheduler, PushesDuringAPollLeaveOneMorePollPending)
{
    ZRKlineFetchScheduler s;
    const ZRKlineKey a = key("hk00700", ZRKlineType::Min1);
    const ZRKlineKey b = key("hk00700", ZRKlineType::Day);
    const ZRKlineKey other = key("us.AAPL");
    s.addKey(a);
    s.addKey(b);
    s.addKey(other);
    s.addKey(a); // twice: once
    s.addKey(key("")); // no code: ignored
    EXPECT_EQ(s.activeCount(), 3);

    s.markDueByCodes({QStringLiteral("hk00700"), QString(), QStringLiteral("unknown")});
    EXPECT_EQ(s.takeDue(), (QList<ZRKlineKey>{b, a})) << "in key order: day before min1";
    EXPECT_TRUE(s.isInFlight(a));
    EXPECT_TRUE(s.takeDue().isEmpty());

    // Three pushes while both run: pending, not due.
    for (int i = 0; i < 3; ++i)
        s.markDueByCodes({QStringLiteral("hk00700")});
    EXPECT_TRUE(s.takeDue().isEmpty());
    s.finish(a);
    EXPECT_EQ(s.takeDue(), QList<ZRKlineKey>{a});
    EXPECT_TRUE(s.takeDue().isEmpty());
    s.finish(a);
    // This key has been in flight since the first takeDue, so finishing it now releases the single
    // poll that the three pushes left for it.
    s.finish(b);
    EXPECT_EQ(s.takeDue(), QList<ZRKlineKey>{b});
    s.finish(b);
    EXPECT_TRUE(s.takeDue().isEmpty());
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(KlineFetchScheduler, ClaimRequeueAndRemoval)
{
    ZRKlineFetchScheduler s;
    const ZRKlineKey a = key("hk00700");
    EXPECT_FALSE(s.claim(a)) << "not active";
    s.addKey(a);
    s.markDueByCodes({QStringLiteral("hk00700")});
    EXPECT_TRUE(s.claim(a));
    EXPECT_FALSE(s.isPending(a));
    EXPECT_FALSE(s.claim(a)) << "already in flight";

    // A requeue takes the key out of flight and leaves it pending, so the takeDue below hands it
    // out without a new mark.
    s.requeue(a);
    EXPECT_FALSE(s.isInFlight(a));
    EXPECT_TRUE(s.isPending(a));

    // markAllDue keeps what is in flight there: its next poll waits until
    // the running one finished, so two never overlap.
    EXPECT_EQ(s.takeDue(), QList<ZRKlineKey>{a});
    s.markAllDue();
    EXPECT_TRUE(s.isInFlight(a));
    EXPECT_TRUE(s.isPending(a));
    EXPECT_TRUE(s.takeDue().isEmpty());
    s.finish(a);
    EXPECT_EQ(s.takeDue(), QList<ZRKlineKey>{a});
    s.finish(a);

    EXPECT_TRUE(s.hasKeysForCode(QStringLiteral("hk00700")));
    s.removeKey(a);
    EXPECT_FALSE(s.hasKeysForCode(QStringLiteral("hk00700")));
    EXPECT_FALSE(s.isPending(a));
    s.requeue(a);
    EXPECT_FALSE(s.isPending(a)) << "a removed key is not queued again";
    s.markDueByCodes({QStringLiteral("hk00700")});
    EXPECT_TRUE(s.takeDue().isEmpty());
}
