/*
 * Checks the filters of an order list from three sides: the functions that decide whether a value
 * passes a ZRListFilters, the menus that change one, and the button texts that show one. The
 * matching tests call plain functions on hand-built filters. The menu tests open a popup on the
 * fixture's anchor, look it up by name, click its rows and examine what the callback received.
 * Wealth mode runs through all of this: a productTypes set of exactly {1} swaps the status and
 * direction menus and texts for their wealth variants. Expected texts are written as language ids,
 * so these tests need the numbered language pack.
 */
#include "ZRFilterMenuTestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/List/ZRListFilterMenus.h"
#include "ZRUIKit/List/ZRListFilters.h"

#include <QPointer>

#include <functional>
#include <optional>

#include "ZRListTestTexts.h"

namespace {

using zrtest::numbered;

using Peer = ZRMenuPopupPeer;

// Starts from default filters and lets the lambda set only the fields a case is about. Returning
// the result by value lets a table row build its filters in one expression and lets a test keep
// them const.
ZRListFilters filtersOf(std::function<void(ZRListFilters &)> fill)
{
    ZRListFilters filters;
    fill(filters);
    return filters;
}

// Only the status number is set. Whether it is read as a security or a wealth status depends on
// the bool passed along with the order, so one number can land in two different categories.
ZROrder orderWithStatus(int status)
{
    ZROrder order;
    order.orderStatus = status;
    return order;
}

using zrtest::clickFilterMenuRow;
using zrtest::filterMenuChecks;
using zrtest::filterMenuTexts;
using zrtest::openFilterMenu;

using ListFilterMenus = zrtest::FilterMenuFixture;

} // namespace

// A table of calls and the answers they must give, followed by the two mappings behind the
// filters: product type to bucket, and order status to category.
TEST(ListFilters, TestsOfAnOrder)
{
    struct Case
    {
        const char *name;
        // Runs only in the loop below. The lambdas capture the filters by reference, so those must
        // be declared before the table and outlive it.
        std::function<bool()> passes;
        bool expected;
    };
    // The value "a" covers several exchanges: SZ, BJ and SH all match it. Filter values are lower
    // case, while the market of an order may come in any case and with blanks around it.
    const ZRListFilters a = filtersOf([](ZRListFilters &f) { f.markets = {"a"}; });
    const ZRListFilters hk = filtersOf([](ZRListFilters &f) { f.markets = {"hk"}; });
    // The blanks and capitals are deliberate: " AB " has to be trimmed and compared without case
    // to be found in "Cabin Air".
    const ZRListFilters keyword = filtersOf([](ZRListFilters &f) { f.keyword = QStringLiteral(" AB "); });
    // Trimmed to nothing, this counts as no keyword and passes even an empty code and name. The
    // search suggestions treat a blank keyword the other way round and match nothing.
    const ZRListFilters blank = filtersOf([](ZRListFilters &f) { f.keyword = QStringLiteral("  "); });
    const ZRListFilters usd = filtersOf([](ZRListFilters &f) { f.currencies = {"USD"}; });
    const ZRListFilters wealthProducts = filtersOf([](ZRListFilters &f) { f.productTypes = {1}; });
    // The 6 is a status category, not an order status: wealth status 9 maps to it and passes,
    // while status 4 maps to no category and is rejected.
    const ZRListFilters wealthDone = filtersOf([](ZRListFilters &f) { f.wealthStatuses = {6}; });
    // Also a category. Security statuses 11 and 30 both map to 7, status 50 does not.
    const ZRListFilters failed = filtersOf([](ZRListFilters &f) { f.securityStatuses = {7}; });
    const ZRListFilters sells = filtersOf([](ZRListFilters &f) { f.directions = {2}; });
    // Empty sets mean no restriction, so even the unknown market "xx" passes.
    const ZRListFilters none;
    // The time rows fix both bounds as inclusive: for 100 to 200, the times 100 and 200 pass, 99
    // and 201 fail. An end of 0 leaves the range open, so 5000 passes from 100 on, and a time of 0
    // passes whatever the range is.
    const Case cases[] = {
        {"SZ is an A-share market", [&] { return zrListFilterMatchesMarket(a, "SZ"); }, true},
        {"BJ is an A-share market", [&] { return zrListFilterMatchesMarket(a, "BJ"); }, true},
        {"sh with blanks", [&] { return zrListFilterMatchesMarket(a, " sh "); }, true},
        {"HK", [&] { return zrListFilterMatchesMarket(hk, "HK"); }, true},
        {"US is not A", [&] { return zrListFilterMatchesMarket(a, "us"); }, false},
        {"no market filter", [&] { return zrListFilterMatchesMarket(none, "xx"); }, true},
        {"time 0 passes any range", [] { return zrListFilterMatchesTimeRange(0, 100, 200); }, true},
        {"time at the start", [] { return zrListFilterMatchesTimeRange(100, 100, 200); }, true},
        {"time at the end", [] { return zrListFilterMatchesTimeRange(200, 100, 200); }, true},
        {"time before the start", [] { return zrListFilterMatchesTimeRange(99, 100, 200); }, false},
        {"time after the end", [] { return zrListFilterMatchesTimeRange(201, 100, 200); }, false},
        {"open end", [] { return zrListFilterMatchesTimeRange(5000, 100, 0); }, true},
        {"keyword in a name", [&] { return zrListFilterMatchesKeyword(keyword, "00700", "Cabin Air"); }, true},
        {"keyword in a code", [&] { return zrListFilterMatchesKeyword(keyword, "usABNB", ""); }, true},
        {"keyword in neither", [&] { return zrListFilterMatchesKeyword(keyword, "00700", "Tencent"); }, false},
        {"blank keyword", [&] { return zrListFilterMatchesKeyword(blank, "", ""); }, true},
        {"currency trimmed and upper-cased", [&] { return zrListFilterMatchesCurrency(usd, " usd "); }, true},
        {"other currency", [&] { return zrListFilterMatchesCurrency(usd, "HKD"); }, false},
        {"no bucket passes", [&] { return zrListFilterMatchesProductType(wealthProducts, -1); }, true},
        {"securities bucket", [&] { return zrListFilterMatchesProductType(wealthProducts, 0); }, false},
        {"wealth bucket", [&] { return zrListFilterMatchesProductType(wealthProducts, 1); }, true},
        {"wealth 4 has no category",
         [&] { return zrListFilterMatchesStatusGroup(wealthDone, orderWithStatus(4), true); }, false},
        {"wealth 8 passes an empty filter",
         [&] { return zrListFilterMatchesStatusGroup(none, orderWithStatus(8), true); }, true},
        {"wealth 9 is category 6",
         [&] { return zrListFilterMatchesStatusGroup(wealthDone, orderWithStatus(9), true); }, true},
        {"status 11 is category 7",
         [&] { return zrListFilterMatchesStatusGroup(failed, orderWithStatus(11), false); }, true},
        {"status 30 is category 7",
         [&] { return zrListFilterMatchesStatusGroup(failed, orderWithStatus(30), false); }, true},
        {"status 50 is not", [&] { return zrListFilterMatchesStatusGroup(failed, orderWithStatus(50), false); },
         false},
        {"side 2", [&] { return zrListFilterMatchesDirection(sells, 2); }, true},
        {"side 1", [&] { return zrListFilterMatchesDirection(sells, 1); }, false},
        {"{0, 1} is not wealth mode", [] {
             // Containing 1 is not enough for wealth mode; with 0 beside it the list still covers
             // securities.
             return zrListFiltersWealthOnly(filtersOf([](ZRListFilters &f) { f.productTypes = {0, 1}; }));
         }, false},
        {"{1} is wealth mode", [&] { return zrListFiltersWealthOnly(wealthProducts); }, true},
        {"a blank keyword suggests nothing",
         [] { return zrSearchCandidateMatches(QStringLiteral(" "), QStringLiteral("00700"), QStringLiteral("x")); },
         false},
        {"a suggestion by name",
         [] { return zrSearchCandidateMatches(QStringLiteral(" ten"), QStringLiteral("00700"), QStringLiteral("Tencent")); },
         true},
    };
    // All rows share one check, so the name in the message is what identifies a failing row.
    for (const Case &c : cases)
        EXPECT_EQ(c.passes(), c.expected) << c.name;

    // Pairs of product type and bucket: 1 is wealth, 0 is securities and -1 is no bucket. The gaps
    // 0, 8, 11 and 13 and the values outside the range, -3 and 16, must give -1, which
    // zrListFilterMatchesProductType lets through.
    const std::pair<int, int> buckets[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {9, 1}, {10, 1}, {12, 1}, {5, 0},
                                           {6, 0}, {7, 0}, {0, -1}, {8, -1}, {11, -1}, {13, -1}, {-3, -1}, {16, -1}};
    for (const auto &[type, bucket] : buckets)
        EXPECT_EQ(zrHoldProductBucket(EnZRHoldProductType(type)), bucket) << type;
    // The same status 5 read both ways: category 4 as a wealth order, 0 for no category as a
    // security order.
    EXPECT_EQ(zrListFilterStatusCategory(orderWithStatus(5), true), 4);
    EXPECT_EQ(zrListFilterStatusCategory(orderWithStatus(5), false), 0);
}

// Entries are compared by trimmed market and code, the market without regard to case. The first
// entry with a given pair wins.
TEST(ListFilters, SuggestionsAreDeduplicatedByMarketAndCode)
{
    QList<ZRListSearchCandidate> list;
    zrAppendSearchCandidate(list, QStringLiteral("hk"), QStringLiteral("00700"), QStringLiteral(" Tencent "));
    // Differs from the first entry only in case and a trailing blank, so it is dropped, and its
    // name must not replace "Tencent".
    zrAppendSearchCandidate(list, QStringLiteral("HK"), QStringLiteral("00700 "), QStringLiteral("other"));
    zrAppendSearchCandidate(list, QStringLiteral(" Hk "), QStringLiteral("00700"), QStringLiteral("other"));
    // A code of blanks is empty after trimming and adds no entry.
    zrAppendSearchCandidate(list, QStringLiteral("hk"), QStringLiteral("   "), QStringLiteral("blank"));
    // The code is already listed, but under another market, so this is an entry of its own, stored
    // as "us".
    zrAppendSearchCandidate(list, QStringLiteral(" US "), QStringLiteral("00700"), QStringLiteral("same code"));
    // Five calls leave two entries. The assertion stops the test before list[1] could be read out
    // of range.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].market, QStringLiteral("hk"));
    EXPECT_EQ(list[0].name, QStringLiteral("Tencent"));
    EXPECT_EQ(list[1].market, QStringLiteral("us"));
    EXPECT_EQ(list[1].code, QStringLiteral("00700"));
}

// Runs the same menus outside and inside wealth mode and compares their names, rows and selection
// style.
TEST_F(ListFilterMenus, ModeDecidesTheMenusAndButtons)
{
    // Both buckets, securities alone and no product filter must all behave as the ordinary mode.
    for (const QSet<int> &types : {QSet<int>{0, 1}, QSet<int>{0}, QSet<int>{}}) {
        const ZRListFilters filters = filtersOf([&](ZRListFilters &f) { f.productTypes = types; });
        EXPECT_EQ(zrListFilterButtonText(kZRListFilterProductType, filters), numbered(60408));
        // The callback ignores its argument but has to be there, because a menu without a callback
        // does not open.
        zrShowListFilterMenu(&anchor, kZRListFilterStatus, filters, [](const ZRListFilters &) {});
        ZRMenuPopup *status = openFilterMenu(anchor, "zrSecurityStatusMenu");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(Peer::items(*status).size(), 9) << "all and categories 1 to 8";
        status->close();
        zrShowListFilterMenu(&anchor, kZRListFilterDirection, filters, [](const ZRListFilters &) {});
        // The status menus have names of their own, while the direction menu shares this one with
        // the market, currency and product menus.
        ZRMenuPopup *direction = openFilterMenu(anchor, "zrListFilterMenu");
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(filterMenuTexts(*direction), QStringList({numbered(60023), numbered(60094), numbered(60095)}));
        EXPECT_FALSE(Peer::items(*direction).at(1).checkable) << "single select";
        direction->close();
        // Runs pending deleteLater calls at once, as no event loop turns between the rounds. A
        // closed menu still waiting for deletion could otherwise be found by the next lookup of
        // the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const ZRListFilters wealth = filtersOf([](ZRListFilters &f) { f.productTypes = {1}; });
    EXPECT_EQ(zrListFilterButtonText(kZRListFilterProductType, wealth), numbered(60409));
    zrShowListFilterMenu(&anchor, kZRListFilterStatus, wealth, [](const ZRListFilters &) {});
    ZRMenuPopup *status = openFilterMenu(anchor, "zrWealthStatusMenu");
    ASSERT_NE(status, nullptr);
    // The all row and seven categories. Category 4 shows its plain text 60529 here, not the
    // alternative 60528.
    EXPECT_EQ(filterMenuTexts(*status), QStringList({numbered(60023), numbered(60525), numbered(60526), numbered(60527),
                                              numbered(60529), numbered(60115), numbered(60093), numbered(60530)}));
    status->close();
    zrShowListFilterMenu(&anchor, kZRListFilterDirection, wealth, [](const ZRListFilters &) {});
    ZRMenuPopup *direction = openFilterMenu(anchor, "zrListFilterMenu");
    ASSERT_NE(direction, nullptr);
    // Wealth mode adds two sides to buy and sell and makes the rows checkable, so several can be
    // chosen together.
    EXPECT_EQ(filterMenuTexts(*direction), QStringList({numbered(60023), numbered(60094), numbered(60095),
                                                        numbered(60531), numbered(60532)}));
    EXPECT_TRUE(Peer::items(*direction).at(1).checkable) << "multi select";
    direction->close();
}

// The all row is checked exactly while no value is chosen. The clicks below build on each other,
// so their order matters.
TEST_F(ListFilterMenus, MultiSelectKeepsTheAllRowTrue)
{
    // Keeps each report, so the size shows whether a click called back and last() shows with which
    // set.
    QList<QSet<int>> reported;
    zrShowSecurityStatusMenu(&anchor, {}, [&](const QSet<int> &set) { reported.append(set); });
    // Turns null by itself if the menu is deleted, so a test can still ask about it after a click.
    QPointer<ZRMenuPopup> menu = openFilterMenu(anchor, "zrSecurityStatusMenu");
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_EQ(Peer::rowCount(*menu), 9);
    EXPECT_EQ(filterMenuChecks(*menu).first(), true) << "nothing chosen: the all row";

    clickFilterMenuRow(*menu, 0);
    EXPECT_TRUE(reported.isEmpty()) << "the checked all row reports nothing";
    EXPECT_TRUE(Peer::items(*menu).at(0).checked) << "and checks itself again";

    // Row 0 is the all row, so row 3 stands for category 3.
    clickFilterMenuRow(*menu, 3);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), QSet<int>({3}));
    EXPECT_FALSE(Peer::items(*menu).at(0).checked);

    clickFilterMenuRow(*menu, 3);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported.last().isEmpty()) << "unchecking the last value reports an empty set";
    EXPECT_TRUE(Peer::items(*menu).at(0).checked);

    // Two clicks make two reports, from 2 to 4. Each report carries the whole set, hence {2, 5}
    // and not just the 5 added last.
    clickFilterMenuRow(*menu, 2);
    clickFilterMenuRow(*menu, 5);
    ASSERT_EQ(reported.size(), 4);
    EXPECT_EQ(reported.last(), QSet<int>({2, 5}));
    clickFilterMenuRow(*menu, 0);
    ASSERT_EQ(reported.size(), 5);
    EXPECT_TRUE(reported.last().isEmpty()) << "checking all clears the values";
    EXPECT_EQ(filterMenuChecks(*menu), QList<bool>({true, false, false, false, false, false, false, false, false}));
    EXPECT_TRUE(menu->isVisible()) << "toggles keep the menu open";
}

// A menu works on the filters as they were when it opened. A choice replaces the one field of its
// kind and reports the complete filters, so the other fields must come back unchanged.
TEST_F(ListFilterMenus, SingleSelectReplacesOneFieldOfTheSnapshot)
{
    ZRListFilters filters = filtersOf([](ZRListFilters &f) {
        f.keyword = QStringLiteral("tenc");
        f.markets = {"hk"};
        f.currencies = {"HKD", "EUR"};
        f.securityStatuses = {1, 4};
        f.directions = {1};
    });
    // Separates "never called" from "called with empty filters".
    std::optional<ZRListFilters> reported;
    int calls = 0;
    zrShowListFilterMenu(&anchor, kZRListFilterCurrency, filters, [&](const ZRListFilters &f) {
        reported = f;
        ++calls;
    });
    // Changed while the menu is open. The report must still carry "tenc", which shows that the
    // menu does not read the caller's object again.
    filters.keyword = QStringLiteral("changed after opening");
    QPointer<ZRMenuPopup> menu = openFilterMenu(anchor, "zrListFilterMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterMenuTexts(*menu), QStringList({numbered(60195), "HKD", "USD", "CNH", "EUR", "GBP"}));
    // Two currencies were set, so rows 1 (HKD) and 4 (EUR) are both checked although a click
    // chooses a single one.
    EXPECT_EQ(filterMenuChecks(*menu), QList<bool>({false, true, false, false, true, false}));
    // Emits the signal directly, since no click could produce a value that has no row.
    Q_EMIT menu->itemChosen(QStringLiteral("JPY"));
    EXPECT_EQ(calls, 0) << "a value of no row does nothing";
    // Row 2 is USD. It replaces HKD and EUR together instead of joining them.
    clickFilterMenuRow(*menu, 2);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(reported->currencies, QSet<QString>({"USD"}));
    EXPECT_EQ(reported->keyword, QStringLiteral("tenc"));
    EXPECT_EQ(reported->markets, QSet<QString>({"hk"}));
    EXPECT_EQ(reported->securityStatuses, QSet<int>({1, 4}));
    EXPECT_EQ(reported->directions, QSet<int>({1}));
    // The menu may already be deleted here, so the pointer is tested before use.
    EXPECT_FALSE(menu && menu->isVisible()) << "a choice closes the menu";

    struct Choice
    {
        ZRListFilterKind kind;
        int row;
        std::function<bool(const ZRListFilters &)> holds;
    };
    // Row 0 of the market and direction menus is the all row and empties the field. The other rows
    // store the filter value, such as "a" for market row 3.
    const Choice choices[] = {
        {kZRListFilterMarket, 0, [](const ZRListFilters &f) { return f.markets.isEmpty(); }},
        {kZRListFilterMarket, 3, [](const ZRListFilters &f) { return f.markets == QSet<QString>{"a"}; }},
        {kZRListFilterProductType, 1, [](const ZRListFilters &f) { return f.productTypes == QSet<int>{1}; }},
        {kZRListFilterDirection, 0, [](const ZRListFilters &f) { return f.directions.isEmpty(); }},
        {kZRListFilterDirection, 2, [](const ZRListFilters &f) { return f.directions == QSet<int>{2}; }},
    };
    for (const Choice &c : choices) {
        // Without the reset, the report of the previous round would satisfy the assertion below.
        reported.reset();
        zrShowListFilterMenu(&anchor, c.kind, filters, [&](const ZRListFilters &f) { reported = f; });
        ZRMenuPopup *open = openFilterMenu(anchor, "zrListFilterMenu");
        ASSERT_NE(open, nullptr) << c.kind;
        clickFilterMenuRow(*open, c.row);
        ASSERT_TRUE(reported) << c.kind << "/" << c.row;
        EXPECT_TRUE(c.holds(*reported)) << c.kind << "/" << c.row;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each call lacks something a menu needs: an anchor, a callback or a known kind. None may leave a
// widget behind.
TEST_F(ListFilterMenus, NothingOpensWithoutAnchorOrCallback)
{
    // A popup made without an anchor would not be among the anchor's children, so the top-level
    // widgets are counted too.
    const int before = QApplication::topLevelWidgets().size();
    zrShowListFilterMenu(nullptr, kZRListFilterMarket, {}, [](const ZRListFilters &) {});
    zrShowListFilterMenu(&anchor, kZRListFilterMarket, {}, {});
    zrShowListFilterMenu(&anchor, ZRListFilterKind(9), {}, [](const ZRListFilters &) {});
    zrShowSecurityStatusMenu(&anchor, {}, {});
    zrShowWealthStatusMenu(nullptr, {}, false, [](const QSet<int> &) {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(anchor.findChildren<ZRMenuPopup *>().size(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// The fields are unordered sets, so the order of the parts has to come from the text functions.
TEST_F(ListFilterMenus, ButtonTexts)
{
    struct Case
    {
        const char *name;
        ZRListFilterKind kind;
        ZRListFilters filters;
        QString expected;
    };
    // The ideographic comma "、". Directions and, before the language switch below, statuses are
    // joined with it, markets and currencies with ", ".
    const QString idc = QStringLiteral("\u3001");
    // Unknown values are skipped: {"a", "xx", "hk"} shows the texts of hk and a, in menu order. If
    // nothing known remains, as with "xx" alone, the button falls back to the text it has without
    // a filter.
    const Case cases[] = {
        {"no market", kZRListFilterMarket, {}, numbered(60194)},
        {"markets in their order", kZRListFilterMarket,
         filtersOf([](ZRListFilters &f) { f.markets = {"a", "xx", "hk"}; }), numbered(30072) + ", " + numbered(30074)},
        {"only unknown markets", kZRListFilterMarket, filtersOf([](ZRListFilters &f) { f.markets = {"xx"}; }),
         numbered(60194)},
        {"no currency", kZRListFilterCurrency, {}, numbered(60195)},
        {"currencies sorted", kZRListFilterCurrency,
         filtersOf([](ZRListFilters &f) { f.currencies = {"USD", "HKD"}; }), QStringLiteral("HKD, USD")},
        {"side 5 outside wealth mode", kZRListFilterDirection,
         filtersOf([](ZRListFilters &f) { f.directions = {5}; }), numbered(60170)},
        {"buy and sell", kZRListFilterDirection, filtersOf([](ZRListFilters &f) { f.directions = {2, 1}; }),
         numbered(60094) + idc + numbered(60095)},
        {"wealth sides", kZRListFilterDirection,
         filtersOf([](ZRListFilters &f) {
             // Side 6 has a text only in wealth mode; outside it, a lone side 5 falls back to the
             // default text.
             f.productTypes = {1};
             f.directions = {6, 1};
         }),
         numbered(60094) + idc + numbered(60532)},
        {"wealth status", kZRListFilterStatus,
         filtersOf([](ZRListFilters &f) {
             // Both status sets are filled, and wealth mode decides that only wealthStatuses is
             // shown.
             f.productTypes = {1};
             f.wealthStatuses = {4};
             f.securityStatuses = {1};
         }),
         numbered(60529)},
        {"no status", kZRListFilterStatus, {}, numbered(60417)},
        {"security statuses in order", kZRListFilterStatus,
         filtersOf([](ZRListFilters &f) { f.securityStatuses = {8, 1, 0}; }), numbered(60612) + idc + numbered(60118)},
        {"unknown kind", ZRListFilterKind(7), {}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrListFilterButtonText(c.kind, c.filters), c.expected) << c.name;

    // Comes after the table because its status rows expect "、". The ids still resolve to the same
    // numbers; only the separator of the status texts changes to ", ".
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(zrSecurityStatusFilterText({2, 1}), numbered(60612) + ", " + numbered(60613));
    // The true selects the alternative text of category 4, 60528 in place of 60529.
    EXPECT_EQ(zrWealthStatusFilterText({4, 1}, true), numbered(60525) + ", " + numbered(60528));
    EXPECT_EQ(zrListFilterButtonText(kZRListFilterDirection, filtersOf([](ZRListFilters &f) { f.directions = {1, 2}; })),
              numbered(60094) + idc + numbered(60095))
        << "the direction button joins with 、 in every language";
    EXPECT_EQ(zrWealthStatusFilterText({}, false), numbered(60417));
}
