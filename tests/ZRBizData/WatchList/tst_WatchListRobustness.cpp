// The watch-list readers over the mangled corpus and mangled fixtures.
#include "ZRBizData/ModelSupport/ZRModelMangling.h"
#include "common/ZRTestLogCapture.h"

#include "ZRBizData/WatchList/ZRGroupBriefFund.h"
#include "ZRBizData/WatchList/ZRGroupBriefSecu.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Each object goes through five readers, whether or not it has the shape they expect, and
// toDisplayString then walks whatever was parsed. Callers only ask for a result above zero, so
// most readers may come back empty on mangled input.
int readEverything(const QJsonObject &o)
{
    return zrmangle::nonEmptyCount({
        ZRWatchListGroups::fromJson(o).toDisplayString(),
        ZRSecuGroup::fromJson(o).toDisplayString(),
        ZRSecuId::fromJson(o).toDisplayString(),
        ZRGroupBriefSecu::fromJson(o).toDisplayString(),
        ZRGroupBriefFund::fromJson(o).toDisplayString(),
    });
}

// The groups text itself mangled: every member of every group replaced in turn.
QJsonObject withGroupsText(const QJsonObject &group)
{
    // The groups member is JSON text inside a string, not a nested array, so a mutated group has
    // to be serialised before it is wrapped.
    const QByteArray text = QJsonDocument(QJsonArray{group}).toJson(QJsonDocument::Compact);
    return QJsonObject{{QStringLiteral("version"), 3}, {QStringLiteral("groups"), QString::fromUtf8(text)}};
}

} // namespace

TEST(WatchListRobustness, MangledCorpus)
{
    ZRTestLogCapture log(zr::kZRLogError); // the parse warnings are expected here
    for (const auto &[name, o] : zrmangle::corpus())
        EXPECT_GT(zrmangle::readRecursively(o, readEverything), 0) << name.toStdString();

    const ZRWatchListGroups lists =
        ZRWatchListGroups::fromJson(loadModelFixture(QStringLiteral("Quote/Model/fixtures/mangled/list_items.json")));
    // Stops here on a wrong count, because at(3) and at(4) below need all five groups. The last
    // one stays in the list although it has no stocks.
    ASSERT_EQ(lists.parsedGroups.size(), 5);
    EXPECT_EQ(lists.parsedGroups.at(3).stocks.size(), 3);
    EXPECT_TRUE(lists.parsedGroups.at(4).stocks.isEmpty());
}

TEST(WatchListRobustness, EveryMemberMangled)
{
    ZRTestLogCapture log(zr::kZRLogError);
    const QJsonObject doc = loadModelFixture(QStringLiteral("WatchList/fixtures/watchlist.json"));
    // A second parse is needed because the member holds its JSON as a string.
    const QJsonArray groups = QJsonDocument::fromJson(doc.value(QLatin1StringView("groups")).toString().toUtf8()).array();
    ASSERT_EQ(groups.size(), 4);
    int visited = 0;
    zrmangle::mutateEachMember(doc, [&](const QJsonObject &m) {
        ++visited;
        EXPECT_GT(readEverything(m), 0);
    });
    // The run over doc sees the groups as one string. Here the members inside the last group are
    // replaced, then wrapped again.
    zrmangle::mutateEachMember(groups.at(3).toObject(), [&](const QJsonObject &m) {
        ++visited;
        EXPECT_GT(readEverything(withGroupsText(m)), 0);
    });
    const QJsonObject briefs = loadModelFixture(QStringLiteral("WatchList/fixtures/group_brief.json"));
    zrmangle::mutateEachMember(briefs, [&](const QJsonObject &m) {
        ++visited;
        EXPECT_GT(readEverything(m), 0);
    });
    // The expectations sit inside callbacks, so fixtures without members would pass unnoticed;
    // this floor shows the mutations really ran.
    EXPECT_GT(visited, 500);

    // Nested far deeper than any reply: each reader looks one level down.
    EXPECT_GT(readEverything(zrmangle::deeplyNested(3000, {QStringLiteral("stocks"), QStringLiteral("groups")})), 0);
}
