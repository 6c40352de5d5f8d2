// The message-centre readers and decisions over the mangled corpus and
// mangled fixtures.
#include "ZRBizData/ModelSupport/ZRModelMangling.h"
#include "common/ZRTestLogCapture.h"

#include "ZRBizData/MessageCentre/ZRAccountFillResult.h"
#include "ZRBizData/MessageCentre/ZRMcKickNotice.h"
#include "ZRBizData/MessageCentre/ZRMcOpenTarget.h"
#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"
#include "ZRBizData/MessageCentre/ZRMsgPushParams.h"
#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"

#include <gtest/gtest.h>

namespace {

// Every reader and decision; no model here has an inspection text, so the
// count comes from the keys, which are never empty.
int readEverything(const QJsonObject &o)
{
    const ZRMcPushPayload push = ZRMcPushPayload::fromJson(o);
    const ZRMsgPushParams news = ZRMsgPushParams::fromJson(o);
    const ZRMcKickNotice kick = ZRMcKickNotice::fromJson(o);
    const bool decisions = push.isKnownType() || push.isUserVisible() || zrMcPushHasVisibleText(push)
        || zrMcOpenTargetAllowed(push.openAction(), push.openTarget) || news.isUserVisible()
        || zrKickMatchesSession(kick, 123, "s") || ZRUnreadSummary::fromJson(o).equals(ZRUnreadSummary());
    return zrmangle::nonEmptyCount({
        zrMcDedupeKey(push, 123),
        zrKickNoticeText(kick, QStringLiteral("t"), QStringLiteral("s")).title,
        zrFillAccountPlaceholder(push.title, kick.uin).text + news.title + QString::number(decisions),
    });
}

} // namespace

TEST(MessageCentreRobustness, MangledCorpus)
{
    ZRTestLogCapture log(zr::kZRLogError);
    for (const auto &[name, o] : zrmangle::corpus())
        EXPECT_GT(zrmangle::readRecursively(o, readEverything), 0) << name.toStdString();

    const QJsonObject huge = loadModelFixture(QStringLiteral("Quote/Model/fixtures/mangled/lenient_and_huge.json"));
    const ZRMcPushPayload p = ZRMcPushPayload::fromJson(huge);
    EXPECT_EQ(p.pushType, 0); // a text beyond 64 bits
    EXPECT_EQ(p.id, std::numeric_limits<qint64>::max());
    EXPECT_EQ(p.timestamp, std::numeric_limits<qint64>::min());
    EXPECT_EQ(p.business1Id, 1); // low 32 bits of 2^32 + 1
    EXPECT_EQ(p.msgTime, 12);
    EXPECT_EQ(ZRMcKickNotice::fromJson(huge).uin, QStringLiteral("18446744073709551615"));
    EXPECT_TRUE(ZRMcKickNotice::fromJson(huge).session.isEmpty());
}

TEST(MessageCentreRobustness, EveryMemberMangled)
{
    ZRTestLogCapture log(zr::kZRLogError);
    int visited = 0;
    for (const char *name : {"mc_push_notice.json", "mc_push_message.json", "news_push.json", "unread_summary.json",
                             "kick_notice.json"}) {
        const QJsonObject o = loadModelFixture(QStringLiteral("MessageCentre/fixtures/") + QLatin1StringView(name));
        ASSERT_FALSE(o.isEmpty()) << name;
        zrmangle::mutateEachMember(o, [&](const QJsonObject &m) {
            ++visited;
            EXPECT_GT(readEverything(m), 0);
        });
    }
    EXPECT_GT(visited, 500);
    EXPECT_GT(readEverything(zrmangle::deeplyNested(3000, {QStringLiteral("data")})), 0);
}
