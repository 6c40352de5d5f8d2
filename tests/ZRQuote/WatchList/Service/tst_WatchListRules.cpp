// The watch-list rules: one table over every kind of mutation, plus the
// texts no rule may accept.
#include "ZRWatchListDocs.h"

#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

#include <gtest/gtest.h>

using namespace zrwl;

namespace {

// The first three are the names the rules write when they create groups 0, 1 and 2, so they must
// match the service's own texts. kMine is merely the name of a user group in the inputs.
const QString kAll = QStringLiteral("全部");
const QString kHk = QStringLiteral("港股");
const QString kUs = QStringLiteral("美股");
const QString kMine = QStringLiteral("自选");

// One row of the table: a document, one mutation and the outcome. The refused rows all have
// changed false as well.
struct RuleCase
{
    const char *name;
    // Held as text and not as an array, so that a row can also give an indented document, an empty
    // text or members the builders cannot make.
    QString input;
    ZRWatchListMutation mutation;
    bool ok;
    bool changed;
    QString expected; // the new text, or the refusal text when not ok
};

// For creating and renaming, which read groupName; the symbol stays empty.
ZRWatchListMutation named(EnZRWatchListMutationKind kind, int groupId, const QString &name)
{
    ZRWatchListMutation m = mutation(kind, groupId);
    m.groupName = name;
    return m;
}

// Reordering stocks uses symbolOrder within groupId; reordering groups uses groupOrder and is
// called with groupId 0.
ZRWatchListMutation ordered(EnZRWatchListMutationKind kind, int groupId, const QStringList &symbolOrder,
                            const QList<int> &groupOrder = {})
{
    ZRWatchListMutation m = mutation(kind, groupId);
    m.symbols = symbolOrder;
    m.groupIds = groupOrder;
    return m;
}

} // namespace

TEST(WatchListRules, EveryKind)
{
    // Indented on purpose: an unchanged result hands back the input text itself.
    const QJsonArray held{group(0, kAll, symbols({"hk00700", "usAAPL"})), group(1, kHk, symbols({"hk00700"})),
                          group(2, kUs, symbols({"usAAPL"})), group(25, kMine, symbols({"hk00700"}))};
    // Rows that do change this document expect compact text. In the group reorder {25, 99, 2, 25}
    // the unknown 99 and the second 25 are skipped, and groups 0 and 1, which the list does not
    // name, follow in their old order: 25, 2, 0, 1.
    const QString heldText = QString::fromUtf8(QJsonDocument(held).toJson(QJsonDocument::Indented));

    // Adding hk00005 to 25 here must also put it in groups 0 and 1, which do not exist. Group 0 is
    // made at the front, group 1 after group 2 and before 25. In 25 the new stock goes ahead of
    // usAAPL, and the new group 0 holds just hk00005: an add does not gather what other groups
    // already hold.
    const QJsonArray noAllNoHk{group(2, kUs, symbols({"usAAPL"})), group(25, kMine, symbols({"usAAPL"}))};
    // hk00700 is in group 8 alone, so removing it from all groups shows that group 8 is reached
    // too. Groups 0 and 8 refuse a rename or delete with different texts.
    const QJsonArray withSystem8{group(0, kAll, {}), group(8, QString(), symbols({"hk00700"})),
                                 group(1, kHk, {})};
    // A new group takes the largest id plus one but never less than 21, so 12 gives 21 and not 13.
    const QJsonArray largest12{group(0, kAll, {}), group(12, QStringLiteral("a"), {})};
    // The largest id comes first here, so taking the last group's id instead of the maximum would
    // give 1 or 21, not 41.
    const QJsonArray largest40{group(40, QStringLiteral("a"), {}), group(0, kAll, {})};
    // Deleting 25 must not lose stocks: hk09988 and usTSLA move to the end of group 0 in their old
    // order, and hk00700, already there, is not doubled.
    const QJsonArray toDelete{group(0, kAll, symbols({"hk00700"})),
                              group(25, kMine, symbols({"hk09988", "hk00700", "usTSLA"}))};
    // The pin names group 1 yet moves hk09988 from second to first place in 0 and 1 and marks it
    // in 25 as well. Group 8 keeps both its order and its missing flag.
    const QJsonArray toPin{group(0, kAll, symbols({"hk00700", "hk09988"})),
                           group(1, kHk, symbols({"hk00700", "hk09988"})),
                           group(8, QString(), symbols({"hk00700", "hk09988"})),
                           group(25, kMine, symbols({"hk09988"}))};
    // Unpinning leaves hk09988 in second place and sets isFixedTop to false instead of dropping
    // the key. stock() cannot write a false flag, so the expected text spells those objects out.
    const QJsonArray pinned{group(0, kAll, stocks({stock("hk00700"), stock("hk09988", true)})),
                            group(1, kHk, stocks({stock("hk00700"), stock("hk09988", true)})),
                            group(8, QString(), stocks({stock("hk09988", true)}))};
    // The order C, A, B is dealt into the places the named stocks already hold. Group 0 gathers
    // hkX and becomes A, B, C, D, X, then C, A, B, D, X. In group 1 (B, X, A, C) the places are 0,
    // 2 and 3, so X stays second: C, X, A, B. Group 7 lacks B and gets C, A. User group 25 has an
    // order of its own and is not touched.
    const QJsonArray toOrder{group(0, kAll, symbols({"hkA", "hkB", "hkC", "hkD"})),
                             group(1, kHk, symbols({"hkB", "hkX", "hkA", "hkC"})),
                             group(7, QString(), symbols({"hkA", "hkC"})),
                             group(25, kMine, symbols({"hkA", "hkB", "hkC"}))};

    // Rows whose names open with the same number use the same kind. An add creates a missing group
    // only if it is 0 or the symbol's own market group: usTSLA makes group 2, but is refused for a
    // missing 1, and hk00005 for a missing 30. An empty text counts as an empty list, so a first
    // add can build groups 0 and 2. Where ids are read, 1e12 does not count towards the largest,
    // so the next id is still 21; unreadable stocks are carried through a removal unchanged.
    const std::vector<RuleCase> cases = {
        {"0 add: already in the target, 0 and the market group", heldText,
         mutation(kZRWatchListAddToGroup, 25, QStringLiteral("hk00700")), true, false, heldText},
        {"0 add with blanks around a held symbol", heldText,
         mutation(kZRWatchListAddToGroup, 25, QStringLiteral(" hk00700 ")), true, false, heldText},
        {"1 add to the default groups: already there", heldText,
         mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("usAAPL")), true, false, heldText},
        {"0 add to user group 25 creates 0 first and 1 before the user groups", text(noAllNoHk),
         mutation(kZRWatchListAddToGroup, 25, QStringLiteral("hk00005")), true, true,
         text({group(0, kAll, stocks({added("hk00005")})), group(2, kUs, symbols({"usAAPL"})),
               group(1, kHk, stocks({added("hk00005")})),
               group(25, kMine, stocks({added("hk00005"), stock("usAAPL")}))})},
        {"0 add to a missing user group", text(noAllNoHk), mutation(kZRWatchListAddToGroup, 30, QStringLiteral("hk00005")),
         false, false, QStringLiteral("target watch list group was not found")},
        {"0 add US to missing group 2 creates it", text({group(0, kAll, {})}),
         mutation(kZRWatchListAddToGroup, 2, QStringLiteral("usTSLA")), true, true,
         text({group(0, kAll, {}), group(2, kUs, stocks({added("usTSLA")}))})},
        {"0 add US to missing group 1", text({group(0, kAll, {})}),
         mutation(kZRWatchListAddToGroup, 1, QStringLiteral("usTSLA")), false, false,
         QStringLiteral("target watch list group was not found")},
        {"0 add a mainland security", heldText, mutation(kZRWatchListAddToGroup, 0, QStringLiteral("sh600000")), false,
         false, QStringLiteral("文31054")},
        {"1 add a blank symbol", heldText, mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("  ")), false,
         false, QStringLiteral("stock symbol is empty")},
        {"1 add into the empty text of a first load", QString(),
         mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("usAAPL"), 20102), true, true,
         text({group(0, kAll, stocks({added("usAAPL", 20102)})), group(2, kUs, stocks({added("usAAPL", 20102)}))})},
        {"2 create: largest id 12 gives 21", text(largest12), named(kZRWatchListCreateGroup, 0, QStringLiteral(" 新组 ")),
         true, true, text({group(0, kAll, {}), group(12, QStringLiteral("a"), {}), group(21, QStringLiteral("新组"), {})})},
        {"2 create: largest id 40 gives 41", text(largest40), named(kZRWatchListCreateGroup, 0, QStringLiteral("b")),
         true, true, text({group(40, QStringLiteral("a"), {}), group(0, kAll, {}), group(41, QStringLiteral("b"), {})})},
        {"2 create without a name", text(largest12), named(kZRWatchListCreateGroup, 0, QStringLiteral("  ")), false,
         false, QStringLiteral("分组名称不能为空")},
        {"3 rename group 8", text(withSystem8), named(kZRWatchListRenameGroup, 8, QStringLiteral("x")), false, false,
         QStringLiteral("系统分组不能删除或重命名")},
        {"4 delete group 8", text(withSystem8), mutation(kZRWatchListDeleteGroup, 8), false, false,
         QStringLiteral("系统分组不能删除或重命名")},
        {"3 rename group 0", text(withSystem8), named(kZRWatchListRenameGroup, 0, QStringLiteral("x")), false, false,
         QStringLiteral("此分组不支持该操作")},
        {"4 delete group 0", text(withSystem8), mutation(kZRWatchListDeleteGroup, 0), false, false,
         QStringLiteral("此分组不支持该操作")},
        {"5 hide group 0", text(withSystem8), mutation(kZRWatchListToggleGroupHidden, 0), false, false,
         QStringLiteral("此分组不支持该操作")},
        {"5 hide group 1", text(withSystem8), mutation(kZRWatchListToggleGroupHidden, 1), true, true,
         text({group(0, kAll, {}), group(8, QString(), symbols({"hk00700"})), group(1, kHk, {}, true)})},
        {"3 rename a user group", heldText, named(kZRWatchListRenameGroup, 25, QStringLiteral(" 新名 ")), true, true,
         text({held[0].toObject(), held[1].toObject(), held[2].toObject(),
               group(25, QStringLiteral("新名"), symbols({"hk00700"}))})},
        {"4 delete a user group: its stocks group 0 lacks go to the end of 0", text(toDelete),
         mutation(kZRWatchListDeleteGroup, 25), true, true,
         text({group(0, kAll, symbols({"hk00700", "hk09988", "usTSLA"}))})},
        {"6 remove from all, group 8 too", text(withSystem8),
         mutation(kZRWatchListRemoveFromAll, 0, QStringLiteral("hk00700")), true, true,
         text({group(0, kAll, {}), group(8, QString(), {}), group(1, kHk, {})})},
        {"7 remove from one group", heldText, mutation(kZRWatchListRemoveFromGroup, 25, QStringLiteral("hk00700")), true,
         true,
         text({held[0].toObject(), held[1].toObject(), held[2].toObject(), group(25, kMine, {})})},
        {"7 remove what the group lacks", heldText,
         mutation(kZRWatchListRemoveFromGroup, 25, QStringLiteral("usAAPL")), true, false, heldText},
        {"8 reorder groups", heldText, ordered(kZRWatchListReorderGroups, 0, {}, {25, 99, 2, 25}), true, true,
         text({held[3].toObject(), held[2].toObject(), held[0].toObject(), held[1].toObject()})},
        {"10 pin: to the top everywhere but group 8", text(toPin),
         mutation(kZRWatchListPinStock, 1, QStringLiteral("hk09988")), true, true,
         text({group(0, kAll, stocks({stock("hk09988", true), stock("hk00700")})),
               group(1, kHk, stocks({stock("hk09988", true), stock("hk00700")})),
               group(8, QString(), symbols({"hk00700", "hk09988"})),
               group(25, kMine, stocks({stock("hk09988", true)}))})},
        {"11 unpin: cleared in place, group 8 kept", text(pinned),
         mutation(kZRWatchListUnpinStock, 1, QStringLiteral("hk09988")), true, true,
         text({group(0, kAll, stocks({stock("hk00700"), QJsonObject{{"isFixedTop", false}, {"symbol", "hk09988"}}})),
               group(1, kHk, stocks({stock("hk00700"), QJsonObject{{"isFixedTop", false}, {"symbol", "hk09988"}}})),
               group(8, QString(), stocks({stock("hk09988", true)}))})},
        {"10 pin without a symbol", text(toPin), mutation(kZRWatchListPinStock, 1, QStringLiteral(" ")), false,
         false, QStringLiteral("stock symbol is empty")},
        {"11 unpin what the group lacks", text(pinned), mutation(kZRWatchListUnpinStock, 1, QStringLiteral("hk00005")),
         false, false, QStringLiteral("标的不在当前分组")},
        {"11 unpin in a missing group", text(pinned), mutation(kZRWatchListUnpinStock, 2, QStringLiteral("hk00700")),
         false, false, QStringLiteral("分组已不存在")},
        // Group 0 first gathers what the other groups hold (hkX).
        {"9 reorder three in 0: inside their places in 1-3 and 7", text(toOrder),
         ordered(kZRWatchListReorderStocks, 0, {"hkC", "hkA", "hkB"}), true, true,
         text({group(0, kAll, symbols({"hkC", "hkA", "hkB", "hkD", "hkX"})),
               group(1, kHk, symbols({"hkC", "hkX", "hkA", "hkB"})), group(7, QString(), symbols({"hkC", "hkA"})),
               group(25, kMine, symbols({"hkA", "hkB", "hkC"}))})},
        {"9 reorder in a missing group", text(toOrder), ordered(kZRWatchListReorderStocks, 3, {"hkA", "hkB"}), false,
         false, QStringLiteral("分组已不存在")},
        // Unreadable members: a group whose id is text names no group.
        {"0 add to a group whose id is text", R"([{"group_id":"25","stocks":[]}])",
         mutation(kZRWatchListAddToGroup, 25, QStringLiteral("hk00700")), false, false,
         QStringLiteral("target watch list group was not found")},
        {"2 create beside a huge id", R"([{"group_id":1e12},{"group_id":-5}])",
         named(kZRWatchListCreateGroup, 0, QStringLiteral("c")), true, true,
         R"([{"group_id":1000000000000},{"group_id":-5},{"group_hidden":false,"group_id":21,"group_name":"c","stocks":[]}])"},
        {"6 remove beside stocks without a symbol", R"([{"group_id":0,"stocks":[{"x":1},7,{"symbol":"hk1"}]}])",
         mutation(kZRWatchListRemoveFromAll, 0, QStringLiteral("hk1")), true, true,
         R"([{"group_id":0,"stocks":[{"x":1},7]}])"},
    };
    // applyMutation gets the whole document and returns a new one, so no row depends on the rows
    // before it and they can stand in any order.
    for (const RuleCase &c : cases) {
        const ZRWatchListMutationResult r = ZRWatchListService::applyMutation(c.input, c.mutation);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.changed, c.changed) << c.name;
        // One expected column serves both outcomes: ok picks the document, a refusal the error
        // text. Conversion to std::string lets a failed check print readable text.
        EXPECT_EQ((c.ok ? r.groupsJson : r.error).toStdString(), c.expected.toStdString()) << c.name;
        // Exactly one of the two strings is filled, so a caller never gets a document along with a
        // refusal.
        if (!c.ok)
            EXPECT_TRUE(r.groupsJson.isEmpty()) << c.name;
        else
            EXPECT_TRUE(r.error.isEmpty()) << c.name;
    }
}

// The text is checked ahead of any rule, so the kind of mutation makes no difference to the
// refusal.
TEST(WatchListRules, TextsThatAreNoArrayRefuseEveryKind)
{
    // A lone object, plain words, an array cut short and a bare number; the first is valid JSON
    // and still refused, since the top level has to be an array. The empty text is missing on
    // purpose, as it stands for a first load.
    for (const QString &input : {QStringLiteral(R"({"group_id":0})"), QStringLiteral("not json"),
                                 QStringLiteral("[{\"group_id\":0"), QStringLiteral("42")}) {
        // Relies on the kinds having consecutive values from the first to the last named here; a
        // kind added after the last one needs the upper bound moved.
        for (uint32_t kind = kZRWatchListAddToGroup; kind <= kZRWatchListUnpinStock; ++kind) {
            // Group, symbol and name are all filled, so no kind can refuse because one of them is
            // blank.
            ZRWatchListMutation m = mutation(EnZRWatchListMutationKind(kind), 25, QStringLiteral("hk00700"));
            m.groupName = QStringLiteral("n");
            const ZRWatchListMutationResult r = ZRWatchListService::applyMutation(input, m);
            EXPECT_FALSE(r.ok) << input.toStdString() << " kind " << kind;
            EXPECT_FALSE(r.changed);
            EXPECT_TRUE(r.groupsJson.isEmpty());
            EXPECT_EQ(r.error, QStringLiteral("invalid watch list groups JSON"));
        }
    }
}
