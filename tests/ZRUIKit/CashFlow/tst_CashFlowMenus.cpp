/*
 * Opens the filter menus on a test anchor, clicks their rows and checks the filters handed to the
 * callback, along with the options offered and the texts of the filter buttons. Each menu starts
 * from a copy of the current filters, changes the one field it stands for and reports the whole
 * set, so the other fields must come back as they went in. All menus share one object name, so a
 * closed menu has to be deleted before the next one is looked up. Type names depend on the
 * program's language, which some tests switch.
 */
#include "../List/ZRFilterMenuTestSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilterMenus.h"

#include <QPointer>

#include <optional>

using zrtest::clickFilterMenuRow;
using zrtest::filterMenuChecks;
using zrtest::filterMenuTexts;
using zrtest::openFilterMenu;

namespace {

constexpr char kMenuName[] = "zrCashFlowFilterMenu";

QString text(unsigned int id)
{
    return QStringLiteral("文%1").arg(id);
}

// Each entry covers a rule: 100 has a sub-type that must not be offered, 0 is no valid code and is
// dropped, 160 has no traditional name and falls back to the simplified one, and the second 100
// loses to the first.
const std::vector<ZRCashFlowTypeItem> kMenuTypes = {
    {100, "证券买卖", "證券買賣", {{101, "买入", "買入", {}}}},
    {0, "无效", "無效", {}},
    {160, "费用", "", {}},
    {100, "重复", "重複", {}},
};

using CashFlowMenus = zrtest::FilterMenuFixture;

} // namespace

TEST(CashFlowCurrencyOptions, TheStandardThreeLead)
{
    EXPECT_EQ(zrCashFlowCurrencyOptions({}), std::vector<QString>({"USD", "HKD", "CNH"}));
    // Currencies are trimmed and upper-cased before they are compared: " eur " and "EUR" become
    // one entry, "hkd" is already among the first three, and blank ones are dropped. The rest keep
    // the order they came in.
    EXPECT_EQ(zrCashFlowCurrencyOptions({" eur ", "EUR", "hkd", "", "  ", "gbp"}),
              std::vector<QString>({"USD", "HKD", "CNH", "EUR", "GBP"}));
}

TEST_F(CashFlowMenus, EachMenuEditsOneFieldOfTheSnapshot)
{
    ZRCashFlowFilters filters;
    filters.currency = QStringLiteral("eur");
    filters.direction = 2;
    filters.flowType = 160;
    filters.keyword = QStringLiteral("tenc");
    std::optional<ZRCashFlowFilters> reported;
    const auto keep = [&reported](const ZRCashFlowFilters &f) { reported = f; };

    zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind::kCurrency, filters, kMenuTypes, {"eur", "JPY"}, keep);
    // Changed after the call, so the keyword reported later shows whether the menu kept its own
    // copy.
    filters.keyword = QStringLiteral("changed after opening");
    QPointer<ZRMenuPopup> menu = openFilterMenu(anchor, kMenuName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterMenuTexts(*menu), QStringList({text(60023), "USD", "HKD", "CNH", "EUR", "JPY"}));
    // The filter holds "eur" in lower case and still checks the EUR row.
    EXPECT_EQ(filterMenuChecks(*menu), QList<bool>({false, false, false, false, true, false}));
    Q_EMIT menu->itemChosen(QStringLiteral("GBP"));
    EXPECT_FALSE(reported) << "a value of no row does nothing";
    // Row 0 is the entry that stands above the currencies, so row 2 is HKD.
    clickFilterMenuRow(*menu, 2);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->currency, QStringLiteral("HKD"));
    EXPECT_EQ(reported->keyword, QStringLiteral("tenc"));
    EXPECT_EQ(reported->direction, 2);
    EXPECT_EQ(reported->flowType, 160);
    EXPECT_FALSE(menu && menu->isVisible()) << "a choice closes the menu";
    // Runs the pending deletion of the closed menu now. Otherwise the next lookup by name could
    // find the old menu instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    reported.reset();
    zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind::kDirection, filters, kMenuTypes, {}, keep);
    menu = openFilterMenu(anchor, kMenuName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterMenuTexts(*menu), QStringList({text(60023), text(60474), text(60475)}));
    EXPECT_EQ(filterMenuChecks(*menu), QList<bool>({false, false, true}));
    clickFilterMenuRow(*menu, 1);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->direction, 1);
    // The choice of HKD went only to the callback. The local filters were never changed, so the
    // second menu still reports "eur".
    EXPECT_EQ(reported->currency, QStringLiteral("eur"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The type list's top level, once per code; the traditional name when
    // the language is traditional Chinese and the type has one.
    for (const auto &[language, names] :
         {std::pair{kZRLangZhCn, QStringList({text(60023), "证券买卖", "费用"})},
          std::pair{kZRLangZhTc, QStringList({text(60023), "證券買賣", "费用"})}}) {
        IZRLang::switchLanguage(language);
        reported.reset();
        zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind::kFlowType, filters, kMenuTypes, {}, keep);
        menu = openFilterMenu(anchor, kMenuName);
        ASSERT_TRUE(menu);
        EXPECT_EQ(filterMenuTexts(*menu).mid(1), names.mid(1));
        // The filter's type 160 stays checked in both languages, because the check follows the
        // code and not the name.
        EXPECT_EQ(filterMenuChecks(*menu), QList<bool>({false, false, true}));
        clickFilterMenuRow(*menu, 1);
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->flowType, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind::kFlowType, filters, {}, {}, keep);
    menu = openFilterMenu(anchor, kMenuName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterMenuTexts(*menu), QStringList({text(60023)})) << "before the type list arrives";
    menu->close();
}

// Three separate reasons to open nothing: no anchor, an empty callback, and a kind outside the
// enumeration.
TEST_F(CashFlowMenus, NothingOpensWithoutAnchorCallbackOrKind)
{
    const auto ignore = [](const ZRCashFlowFilters &) {};
    zrShowCashFlowFilterMenu(nullptr, ZRCashFlowFilterKind::kCurrency, {}, {}, {}, ignore);
    zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind::kCurrency, {}, {}, {}, {});
    zrShowCashFlowFilterMenu(&anchor, ZRCashFlowFilterKind(7), {}, {}, {}, ignore);
    EXPECT_TRUE(anchor.findChildren<ZRMenuPopup *>().isEmpty());
}

TEST_F(CashFlowMenus, ButtonTexts)
{
    using K = ZRCashFlowFilterKind;
    // Starts from default filters each time, so a button text depends only on the field that the
    // case fills in.
    const auto textOf = [](K kind, std::function<void(ZRCashFlowFilters &)> fill) {
        ZRCashFlowFilters filters;
        fill(filters);
        return zrCashFlowFilterButtonText(kind, filters, kMenuTypes);
    };
    EXPECT_EQ(textOf(K::kCurrency, [](ZRCashFlowFilters &) {}), text(60195));
    EXPECT_EQ(textOf(K::kCurrency, [](ZRCashFlowFilters &f) { f.currency = "EUR"; }), QStringLiteral("EUR"));
    EXPECT_EQ(textOf(K::kDirection, [](ZRCashFlowFilters &) {}), text(60601));
    EXPECT_EQ(textOf(K::kDirection, [](ZRCashFlowFilters &f) { f.direction = 1; }), text(60474));
    EXPECT_EQ(textOf(K::kDirection, [](ZRCashFlowFilters &f) { f.direction = 2; }), text(60475));
    // A direction other than 1 or 2 reads as text 60023, while an unset one shows the button's own
    // label, 60601.
    EXPECT_EQ(textOf(K::kDirection, [](ZRCashFlowFilters &f) { f.direction = 3; }), text(60023));
    EXPECT_EQ(textOf(K::kFlowType, [](ZRCashFlowFilters &) {}), text(60483));
    EXPECT_EQ(textOf(K::kFlowType, [](ZRCashFlowFilters &f) { f.flowType = 100; }), QStringLiteral("证券买卖"));
    // 101 exists only as a sub-type of 100. It is not found at the top level, so the button falls
    // back to its label.
    EXPECT_EQ(textOf(K::kFlowType, [](ZRCashFlowFilters &f) { f.flowType = 101; }), text(60483))
        << "sub-types are not offered";
    EXPECT_EQ(textOf(K(9), [](ZRCashFlowFilters &) {}), QString());
    IZRLang::switchLanguage(kZRLangZhTc);
    EXPECT_EQ(textOf(K::kFlowType, [](ZRCashFlowFilters &f) { f.flowType = 100; }), QStringLiteral("證券買賣"));
    EXPECT_EQ(textOf(K::kFlowType, [](ZRCashFlowFilters &f) { f.flowType = 160; }), QStringLiteral("费用"));
}
