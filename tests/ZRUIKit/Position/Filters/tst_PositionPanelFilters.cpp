// The position panel's filters, search and order actions: the pure filter
// functions by tables, the card over fake trade, order and user services
// with a temporary settings folder.
#include "common/ZRNumberedTextsEnvironment.h"
#include "common/ZRTestWait.h"

#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Panel/IZRTradePanelDataSource.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"
#include "ZRUIKit/List/ZRListFilterMenus.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelFilterState.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The ids listed here are the text numbers this file deals with. Some are compared as displayed
// wording, such as 文60446 on the cancel result, and others as numeric toast keys, such as 60540. A
// test that starts to depend on another text id has to extend this list.
class PositionFiltersEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    PositionFiltersEnvironment()
        : zrtest::NumberedTextsEnvironment({60469u, 60089u, 60208u, 60417u, 60429u, 60446u, 60447u, 60540u, 60544u,
                                            60545u, 60546u, 60408u, 60409u, 60023u, 60194u, 60195u, 60170u})
    {
    }
};

// The variable exists for its initializer, which registers the environment during static
// initialization, before the tests run. GoogleTest takes ownership of the object, so it must not
// be deleted here.
[[maybe_unused]] ::testing::Environment *const kPositionFiltersEnvironment =
    ::testing::AddGlobalTestEnvironment(new PositionFiltersEnvironment);

using Row = ZRPositionPanelView::Row;

// Builds a panel row with just the cells the filters look at: cell1 is the code, cell2 the name
// and cell12 the currency, which stays empty unless a wealth row passes one.
Row filterRow(int32_t market, const QString &code, const QString &name, const QString &currency = {})
{
    Row row;
    row.market = market;
    row.cell1 = code;
    row.cell2 = name;
    row.cell12 = currency;
    // The placeholder matters: PositionsTabTakesHoldingFigures expects "--" in this cell to be
    // replaced by the holding's percentage, while a cell that already has a figure is kept.
    row.cell7 = QStringLiteral("--");
    return row;
}

// The set's own append is internal to the library.
void addRow(ZRPositionRowSet &set, const Row &row, const QString &key, bool securities)
{
    // The three lists are parallel, so index i must mean the same row in rows, keys and
    // securitiesFlags. Appending to one without the others would pair a row with a wrong key or
    // flag.
    set.rows.append(row);
    set.keys.append(key);
    set.securitiesFlags.append(securities);
}

// The direction follows the filter cases below, where 1 is kept by a buy filter and 2 by a sell
// filter. Wealth orders pass product type 3 and an empty market in place of the security values.
ZROrder filterOrder(const std::string &id, const std::string &market, const std::string &code, int direction,
                    int productType = 5)
{
    ZROrder order;
    order.orderId = id;
    order.marketCode = market;
    order.stockCode = code;
    order.direction = direction;
    order.productType = productType;
    order.orderType = 2;
    return order;
}

// The quantity is positive, which makes a long position; a test that needs a short one overwrites
// it with a negative text. Symbol, ratio and profit percentage are not set here, so tests that
// check them fill them in.
ZRHoldPosition filterHolding(const std::string &market, const std::string &code, const std::string &name)
{
    ZRHoldPosition hold;
    hold.marketCode = market;
    hold.stockCode = code;
    hold.name = name;
    hold.quantity = "100";
    hold.productType = 5;
    return hold;
}

} // namespace

// Checks both directions of the stored market choice. An empty set stands for all markets, so
// reading falls back to it for empty, unknown or combined texts, and writing turns it into "all".
TEST(PositionFilterState, MarketSettingTexts)
{
    const struct
    {
        // Reading ignores case and outer blanks, so " HK " gives the set {"hk"}. The mainland
        // choice is stored as "a"; the exchange code "sh" is not a stored choice and reads as no
        // restriction.
        const char *stored;
        QSet<QString> markets;
    } reads[] = {{"hk", {"hk"}}, {" HK ", {"hk"}}, {"US", {"us"}}, {"a", {"a"}},      {"all", {}},
                 {"", {}},       {"jp", {}},       {"\xff\x01", {}}, {"hk,us", {}}, {"sh", {}}};
    for (const auto &c : reads)
        EXPECT_EQ(zrParsePositionMarketSetting(QString::fromLatin1(c.stored)), c.markets) << c.stored;
    const struct
    {
        // The setting can hold one market at most. A set of two, like {"hk", "us"}, is written as
        // "all", so a combination does not survive being stored and read back. An unknown market
        // such as "jp" is also written as "all".
        QSet<QString> markets;
        const char *written;
    } writes[] = {{{}, "all"}, {{"us"}, "us"}, {{" A "}, "a"}, {{"hk", "us"}, "all"}, {{"jp"}, "all"}};
    for (const auto &c : writes)
        EXPECT_EQ(zrPositionMarketSettingText(c.markets), QLatin1String(c.written)) << c.written;
}

TEST(PositionFilterState, OrdersTabNarrowing)
{
    // Rows: HK buy, US sell, SH buy, wealth in USD (category 4, kind 3), wealth in HKD (category 1).
    ZRPositionRowSet source;
    // Orders and rows must stay in the same sequence, because the filter reports its result as
    // indices into this list. The two wealth orders have no market code and are tied to their
    // status by order id through the wealth hash below.
    QList<ZROrder> orders{filterOrder("1", "hk", "00700", 1), filterOrder("2", "us", "AAPL", 2),
                          filterOrder("3", "sh", "600000", 1), filterOrder("w1", "", "F1", 1, 3),
                          filterOrder("w2", "", "F2", 1, 3)};
    addRow(source, filterRow(4, "00700", "Tencent"), "hk00700", true);
    addRow(source, filterRow(5, "AAPL", "Apple"), "usAAPL", true);
    addRow(source, filterRow(0, "600000", "Pufa"), "sh600000", true);
    // The currency is in lower case here although the case below filters by "USD", so the
    // comparison must ignore case. F2 carries the same market number as the Hong Kong row, which
    // lets the market case show that wealth rows skip that test.
    addRow(source, filterRow(7, "F1", "Fund one", "usd"), "F1", false);
    addRow(source, filterRow(4, "F2", "Fund two", "HKD"), "F2", false);
    QHash<QString, ZRAccountOrder> wealth;
    // Wealth status is filtered by category and not by the raw value: raw status 5 falls into
    // category 4 and raw status 0 into category 1. That is why the case for category 1 leaves F2
    // alone.
    wealth["w1"].orderStatus = 5;
    wealth["w1"].productType = 3;
    wealth["w2"].orderStatus = 0;

    // Runs the filter for tab 2 and returns the shown codes as one comma separated text. It
    // captures the row set, the orders and the wealth hash by reference, so a change made to the
    // hash between two calls is seen by the second one.
    const auto shownCodes = [&](const ZRPositionPanelFilterState &state, bool *kind3 = nullptr) {
        ZRPositionFilterInput input{2, &source, &orders, &wealth, nullptr};
        const ZRPositionFilteredRows result = zrPositionFilterRows(state, input);
        QStringList codes;
        for (int i = 0; i < result.shown.size(); ++i) {
            codes.append(result.shown.rows.at(i).cell1);
            // A shown row must lead back to its own order, not to the order at the same position.
            // With the sell filter, shown row 0 is AAPL and its index has to be 1; row actions
            // would otherwise hit a different order.
            EXPECT_EQ(orders.at(result.orderIndices.at(i)).stockCode, result.shown.rows.at(i).cell1.toStdString());
        }
        if (kind3)
            *kind3 = result.wealthCategory4AllKind3;
        return codes.join(',');
    };
    // A case changes a default state through its function and names the codes expected in source
    // order, so a change in sorting would fail here as well as a change in filtering.
    struct Case
    {
        const char *name;
        std::function<void(ZRPositionPanelFilterState &)> set;
        QString codes;
    };
    const Case cases[] = {
        {"securities default", [](auto &) {}, "00700,AAPL,600000"},
        {"direction buy", [](auto &s) { s.orderDirection = 1; }, "00700,600000"},
        {"direction sell", [](auto &s) { s.orderDirection = 2; }, "AAPL"},
        {"market a", [](auto &s) { s.orderMarkets = {"a"}; }, "600000"},
        {"search any case", [](auto &s) { s.searchTexts[2] = "apP"; }, "AAPL"},
        {"wealth", [](auto &s) { s.productTypes = {1}; }, "F1,F2"},
        // Wealth rows skip the market test and meet the currency set instead.
        {"wealth ignores market", [](auto &s) { s.productTypes = {1}; s.orderMarkets = {"us"}; }, "F1,F2"},
        {"wealth currency", [](auto &s) { s.productTypes = {1}; s.orderCurrencies = {"USD"}; }, "F1"},
        {"wealth status 1", [](auto &s) { s.productTypes = {1}; s.wealthStatusCategories = {1}; }, "F2"},
        {"both kinds", [](auto &s) { s.productTypes = {0, 1}; }, "00700,AAPL,600000,F1,F2"},
    };
    for (const Case &c : cases) {
        // The state is built anew for each case, so a direction or market set by one case cannot
        // narrow the next.
        ZRPositionPanelFilterState state;
        c.set(state);
        EXPECT_EQ(shownCodes(state), c.codes) << c.name;
    }
    // The flag looks at the wealth orders of category 4, which here means w1 alone. With product
    // type 3 it is true; changing that one order to type 2 turns it false, whatever w2 in category
    // 1 holds.
    ZRPositionPanelFilterState state;
    state.productTypes = {1};
    bool kind3 = false;
    shownCodes(state, &kind3);
    EXPECT_TRUE(kind3); // the one category-4 order is of kind 3
    wealth["w1"].productType = 2;
    shownCodes(state, &kind3);
    EXPECT_FALSE(kind3);
}

// On tab 1 the rows are completed from the asset detail while being filtered: the position ratio
// goes to cell10 and the profit percentage to cell7.
TEST(PositionFilterState, PositionsTabTakesHoldingFigures)
{
    ZRPositionRowSet source;
    addRow(source, filterRow(4, "00700", "Tencent"), "hk00700", true);
    Row kept = filterRow(5, "AAPL", "Apple");
    kept.cell7 = QStringLiteral("1.00%");
    addRow(source, kept, "usAAPL", true);
    addRow(source, filterRow(7, "F", "Fund"), "F", false); // wealth never on tab 1
    ZRAssetsDetail assets;
    // No symbol is set on this holding, so its row has to be found without one. The US holding
    // below does have a symbol.
    ZRHoldPosition hk = filterHolding("HK", "00700", "Tencent");
    hk.positionRatio = "12.5";
    hk.holdingPlPercentage = "3";
    assets.positions.groupHK.holdings.push_back(hk);
    ZRHoldPosition us = filterHolding("US", "AAPL", "Apple");
    us.symbol = "USAAPL";
    us.holdingPlPercentage = "-2";
    assets.positions.groupUS.holdings.push_back(us);

    ZRPositionPanelFilterState state;
    // Tab 1 works without orders and wealth data, so both pointers may be null. The order indices
    // then stay empty, and callers must not look up an order for a row of this tab.
    const ZRPositionFilteredRows result = zrPositionFilterRows(state, {1, &source, nullptr, nullptr, &assets});
    ASSERT_EQ(result.shown.size(), 2);
    EXPECT_TRUE(result.orderIndices.isEmpty());
    // The expected text comes from the shared formatter and not from a literal, so this checks
    // which figure reaches which cell and stays valid if the number format changes.
    EXPECT_EQ(result.shown.rows.at(0).cell10, QString::fromStdString(ZRTradeListSupport::formatSignedNumber("12.5")));
    EXPECT_EQ(result.shown.rows.at(0).cell7, QString::fromStdString(ZRTradeListSupport::formatSignedNumber("3")));
    EXPECT_EQ(result.shown.rows.at(1).cell7, QStringLiteral("1.00%")); // only "--" is replaced

    state.positionMarkets = {"us"};
    EXPECT_EQ(zrPositionFilterRows(state, {1, &source, nullptr, nullptr, &assets}).shown.keys,
              QList<QString>{"usAAPL"});
}

// Suggestions come from the rows already loaded. They follow the tab's product type and market
// choice, drop repeats of the same market and code, and keep the order of the rows.
TEST(PositionFilterState, LocalSuggestions)
{
    ZRPositionRowSet source;
    addRow(source, filterRow(4, "00700", "Tencent"), "hk00700", true);
    // The trailing blank is deliberate: the code has to be trimmed before it is compared, or this
    // row would show up as a second Hong Kong 00700.
    addRow(source, filterRow(4, "00700 ", "Tencent again"), "hk00700", true); // same code and market
    addRow(source, filterRow(5, "00700", "Other"), "us00700", true);           // another market
    addRow(source, filterRow(4, "F00700", "Fund", "HKD"), "F00700", false);     // wealth: no market key
    addRow(source, filterRow(0, "600000", "Pufa"), "sh600000", true);
    ZRPositionPanelFilterState state;
    state.productTypes = {0, 1};
    state.orderDirection = 2; // status, direction and search do not narrow suggestions
    state.searchTexts[2] = QStringLiteral("zzz");
    // The match is on any part of the code, not just its start: "00" also finds F00700 and 600000.
    // Five rows match and one is a repeat, which leaves four keys.
    const QList<ZRListSearchCandidate> found = zrPositionLocalSearchCandidates(state, 2, source, QStringLiteral("00"));
    QStringList keys;
    for (const ZRListSearchCandidate &c : found)
        keys.append(c.market + c.code);
    EXPECT_EQ(keys, (QStringList{"hk00700", "us00700", "F00700", "sh600000"}));
    // A query of blanks suggests nothing instead of matching every row, and an extremely long
    // query must also end in an empty list.
    EXPECT_TRUE(zrPositionLocalSearchCandidates(state, 2, source, QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(zrPositionLocalSearchCandidates(state, 2, source, QString(5000, QChar(0x4e2d))).isEmpty());
    // Tab 1 shows securities only, and its market set narrows.
    state.positionMarkets = {"hk"};
    // Of the rows that contain "00", the two Hong Kong ones merge into one, the US and Shanghai
    // rows fail the market set, and the fund does not belong on tab 1. One remains.
    EXPECT_EQ(zrPositionLocalSearchCandidates(state, 1, source, QStringLiteral("00")).size(), 1);
}

namespace {

// A shown card over fake services and a settings folder of its own.
class PositionCardActions : public ::testing::Test
{
protected:
    // Prepares the state a card reads while it is built or reloaded, so no card is created here;
    // tests set their answers first and then call one of the show helpers.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        IZRConfig::unInit(); // the settings of this test's own folder, not the environment's
        IZRConfig::init(dir.path().toStdString());
        // With confirmation off, a click on a row's action sends the cancel request directly,
        // which the cancel tests rely on when they count calls right after the click.
        ZRTradePreferences::setCancelConfirmEnabled(false);
        CZRUserFeedback::advanceSession();
        trade.setTradeSessionAvailable(true);
        // The handlers capture this fixture, so they must be unbound before it is destroyed. Both
        // use the receiver's address as their owner, which lets TearDown remove them with one
        // call.
        IZRMessageDispatch::bind(
            kZRMsg_UserFeedback,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                toasts.append(QJsonDocument::fromJson(QByteArray::fromStdString(body->exdata())).object());
            },
            &receiver);
        IZRMessageDispatch::bind(
            kZRMsg_OpenStockDetail,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                opened.append(QString::fromStdString(body->exdata()));
            },
            &receiver);
    }
    // The order matters: messages sent while the card is being destroyed no longer reach the
    // fixture, and the card goes while the settings and the fake services still exist.
    void TearDown() override
    {
        IZRMessageDispatch::unBind(&receiver);
        card.reset();
        IZRConfig::unInit();
    }

    // Replaces the current card, if there is one, with a new one on the given tab. Answers,
    // settings and a shared store must be in place before the call, since reload asks for data at
    // once. A failed ASSERT leaves this helper but not the calling test.
    void showCard(int tab)
    {
        card = std::make_unique<ZRPositionPanelCard>();
        card->resize(992, 672);
        card->view()->setCurrentTabId(tab);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        card->reload();
    }
    // The total equals the list size, so the card sees one complete page. Calling it again in the
    // same test builds a new card, which is how a changed setting is picked up.
    void showHoldings(const QList<ZRHoldPosition> &holdings)
    {
        ZRListBase<ZRHoldPosition> page;
        for (const ZRHoldPosition &h : holdings)
            page.list.push_back(h);
        page.total = int(holdings.size());
        trade.setHoldingsAnswer(page);
        showCard(1);
    }
    // The counterpart for tab 2. An empty list is allowed and leaves the securities side without
    // rows, as the wealth detail test needs.
    void showOrders(const QList<ZROrder> &list)
    {
        ZRListBase<ZROrder> page;
        for (const ZROrder &o : list)
            page.list.push_back(o);
        page.total = int(list.size());
        trade.setOpenOrdersAnswer(page);
        showCard(2);
    }
    // Returns the toast keys in order of arrival. The list is not cleared during a test, so
    // expectations are cumulative: {60546} after the first toast, then {60546, 60545} after the
    // second.
    QList<int> toastKeys() const
    {
        QList<int> keys;
        for (const QJsonObject &t : toasts)
            keys.append(t.value("key").toInt());
        return keys;
    }
    // Closed popups can remain children of the card for a while, so the result is limited to
    // visible ones. Counting children alone could include a message that is already gone.
    template<typename T> QList<T *> popups(const QString &name) const
    {
        QList<T *> found;
        for (T *p : card->findChildren<T *>(name))
            if (p->isVisible())
                found.append(p);
        return found;
    }
    // Emits the given view signal as a click would and returns the last menu directly under the
    // card, because menus from earlier clicks may still be there. It returns null if there is
    // none. The status menu belongs to the view and is not found this way.
    ZRMenuPopup *openMenu(void (ZRPositionPanelView::*signal)())
    {
        Q_EMIT(card->view()->*signal)();
        const QList<ZRMenuPopup *> menus = card->findChildren<ZRMenuPopup *>(Qt::FindDirectChildrenOnly);
        return menus.isEmpty() ? nullptr : menus.last();
    }
    // An empty result can mean that no trigger has this name, so a misspelled name shows up as a
    // text mismatch and not as a crash.
    QString filterText(const char *name) const
    {
        auto *trigger = card->view()->findChild<ZRPositionFilterTrigger *>(QLatin1String(name));
        return trigger ? trigger->text() : QString();
    }
    // Replaces the whole text without focus or key events, so typing "0" after "00005" leaves "0"
    // in the box. Tests about focus and real keys use QTest on the line edit instead.
    void typeSearch(const QString &text)
    {
        card->view()->findChild<ZRPositionSearchBox *>()->findChild<QLineEdit *>()->setText(text);
    }
    // Returns the visible suggestion popup or null. A hidden popup object counts as absent, so a
    // null result means the user sees none, not that the object was deleted.
    ZROrderSecuritySearchPopup *suggestions() const
    {
        for (auto *popup : card->view()->findChildren<ZROrderSecuritySearchPopup *>())
            if (popup->isVisible())
                return popup;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folder outlives everything that may use it
    // and the services outlive the card. Keep the card below the services when adding members.
    QTemporaryDir dir;
    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orderService;
    std::unique_ptr<ZRPositionPanelCard> card;
    QObject receiver;
    QList<QJsonObject> toasts;
    QStringList opened;
};

} // namespace

TEST_F(PositionCardActions, PositionMarketIsPersisted)
{
    showHoldings({filterHolding("HK", "00700", "Tencent"), filterHolding("US", "AAPL", "Apple")});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 2; }, 5000)); // fresh: all markets

    // A chip click has to filter the rows and store the choice within the same call, so no wait is
    // needed. An empty chip value means all markets and is stored as "all".
    Q_EMIT card->view()->filterChipClicked(1, QStringLiteral("us"));
    EXPECT_EQ(card->view()->rowCount(), 1);
    EXPECT_EQ(IZRConfig::getString("trade.position_panel", "market", ""), "us");
    Q_EMIT card->view()->filterChipClicked(1, QString());
    EXPECT_EQ(card->view()->rowCount(), 2);
    EXPECT_EQ(IZRConfig::getString("trade.position_panel", "market", ""), "all");

    // Written through to the file: a fresh load reads the choice back.
    ZRMenuPopup *menu = openMenu(&ZRPositionPanelView::marketFilterClicked);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->objectName(), QStringLiteral("zrPositionFilterMenu"));
    Q_EMIT menu->itemChosen(QStringLiteral("us"));
    EXPECT_EQ(card->view()->rowCount(), 1);
    // Closing and opening the settings again makes the next read come from the folder and not from
    // values held in memory.
    IZRConfig::unInit();
    IZRConfig::init(dir.path().toStdString());
    EXPECT_EQ(IZRConfig::getString("trade.position_panel", "market", ""), "us");

    // The raw texts follow the same reading rules as the pure function: " HK " narrows to the one
    // Hong Kong row, while "jp" is unknown and leaves both rows.
    for (const auto &[stored, shown] : {std::pair{" HK ", 1}, std::pair{"jp", 2}}) {
        IZRConfig::setString("trade.position_panel", "market", stored);
        showHoldings({filterHolding("HK", "00700", "Tencent"), filterHolding("US", "AAPL", "Apple")});
        // A structured binding cannot be captured by a lambda before C++20, so the count is copied
        // into a plain variable for the wait below.
        const int rows = shown;
        ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == rows; }, 5000)) << stored;
    }
}

TEST_F(PositionCardActions, ProductTypeChoices)
{
    ZRFakeUserDataService users;
    users.info().uin = 7;
    // The account starts with default values, in which fund trading is not open. Setting
    // openFundTrade to 1 further down changes the toast for the same menu choice from 60546 to
    // 60545.
    users.info().accounts.push_back({});
    showHoldings({filterHolding("HK", "00700", "Tencent")});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    EXPECT_EQ(filterText("zrPositionStatusFilter"), QStringLiteral("文60417"));

    ZRMenuPopup *menu = openMenu(&ZRPositionPanelView::typeFilterClicked);
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->itemChosen(1);
    ASSERT_TRUE(waitUntil([&] { return toastKeys() == QList<int>{60546}; }, 5000));
    // Choosing the wealth type on tab 1 answers with a toast and leaves the security rows in
    // place.
    EXPECT_EQ(card->view()->rowCount(), 1);
    users.info().accounts.front().openFundTrade = 1;
    Q_EMIT openMenu(&ZRPositionPanelView::typeFilterClicked)->itemChosen(1);
    ASSERT_TRUE(waitUntil([&] { return toastKeys() == (QList<int>{60546, 60545}); }, 5000));

    // Tab 2: a status choice, then the type switch empties it and reloads.
    card->view()->setCurrentTabId(2);
    card->reload();
    Q_EMIT card->view()->statusFilterClicked();
    auto *statusMenu = card->view()->findChild<ZRMenuPopup *>();
    ASSERT_NE(statusMenu, nullptr);
    Q_EMIT statusMenu->itemToggled(3, true);
    // The narrowed text is kept so that the end of the test can show the status choice is gone
    // after switching the type, and not merely that the label has some text.
    const QString narrowed = filterText("zrPositionStatusFilter");
    // Counting before the switch lets the next check require exactly one more wealth request. The
    // call is recorded while the signal is being handled, so it can be checked without waiting.
    const auto wealthCalls = trade.callsOf(QStringLiteral("fetchAccountOrders")).size();
    Q_EMIT openMenu(&ZRPositionPanelView::typeFilterClicked)->itemChosen(1);
    EXPECT_EQ(trade.callsOf(QStringLiteral("fetchAccountOrders")).size(), wealthCalls + 1);
    Q_EMIT openMenu(&ZRPositionPanelView::typeFilterClicked)->itemChosen(0);
    EXPECT_NE(filterText("zrPositionStatusFilter"), narrowed);
    EXPECT_EQ(filterText("zrPositionStatusFilter"), zrSecurityStatusFilterText({}));
}

TEST_F(PositionCardActions, SearchSuggestsThenFilters)
{
    showHoldings({filterHolding("HK", "00700", "Tencent"), filterHolding("HK", "00005", "HSBC"),
                  filterHolding("US", "AAPL", "Apple")});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 3; }, 5000));

    // Two of the three codes contain "00", so a popup must open, yet the rows stay as they are
    // until a suggestion is chosen or the box is blanked.
    typeSearch(QStringLiteral("00"));
    ASSERT_NE(suggestions(), nullptr);
    EXPECT_EQ(card->view()->rowCount(), 3); // typing alone filters nothing
    QSignalSpy chosen(suggestions(), &ZROrderSecuritySearchPopup::itemChosen);

    // The choice puts the code in the box (no new suggestion run) and filters.
    Q_EMIT suggestions()->itemChosen(QStringLiteral("hk00005"));
    EXPECT_EQ(card->view()->rowCount(), 1);
    EXPECT_EQ(card->view()->findChild<ZRPositionSearchBox *>()->text(), QStringLiteral("00005"));

    // A key no longer in the list changes nothing.
    typeSearch(QStringLiteral("0"));
    ASSERT_NE(suggestions(), nullptr);
    // The box now says "0", which two codes contain, but the filter is still the earlier choice
    // 00005. The unknown key must neither apply the typed text nor clear that filter, so one row
    // stays.
    Q_EMIT suggestions()->itemChosen(QStringLiteral("hk99999"));
    EXPECT_EQ(card->view()->rowCount(), 1);

    // No match still opens the popup (empty state); blanks clear filter and popup.
    typeSearch(QStringLiteral("nothing-like-it"));
    EXPECT_NE(suggestions(), nullptr);
    typeSearch(QStringLiteral("   "));
    EXPECT_EQ(suggestions(), nullptr);
    EXPECT_EQ(card->view()->rowCount(), 3);
}

// The popup is a window of its own: it goes with the card, the tab and the
// box's text, however the tab changed.
TEST_F(PositionCardActions, SuggestionsLeaveWithTheirTabAndTheCard)
{
    // This order's code also contains "0", so text carried over to tab 2 could find a match there
    // too. The popup has to close because the tab changed, not for lack of matches.
    trade.setOpenOrdersAnswer(zrFakePage<ZROrder>({filterOrder("1", "HK", "00941", 1)}));
    showHoldings({filterHolding("HK", "00700", "Tencent"), filterHolding("US", "AAPL", "Apple")});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 2; }, 5000));
    QLineEdit *edit = card->view()->findChild<ZRPositionSearchBox *>()->findChild<QLineEdit *>();
    ZRPageTabs *tabs = card->view()->topBar()->findChild<ZRPageTabs *>(QStringLiteral("zrTableTopBarTabs"));
    ASSERT_TRUE(edit && tabs);

    // A click along the strip: the first one off the current tab lands on the next tab.
    const auto clickNextTab = [&] {
        // Steps across the strip in small moves so the test does not depend on tab widths. It must
        // start on the first tab: from a later one, the first click near the left edge would go
        // back to tab 1.
        for (int x = 8; x < tabs->width(); x += 4) {
            const int before = tabs->currentId();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(x, tabs->height() / 2));
            if (tabs->currentId() != before)
                return;
        }
    };
    const auto type = [&](const QString &text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    };
    type(QStringLiteral("0"));
    ASSERT_NE(suggestions(), nullptr);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(suggestions(), nullptr); // the box emptied

    type(QStringLiteral("0"));
    ASSERT_NE(suggestions(), nullptr);
    clickNextTab(); // the user's tab change
    ASSERT_EQ(card->view()->currentTabId(), 2);
    EXPECT_EQ(suggestions(), nullptr);

    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(10, tabs->height() / 2));
    ASSERT_EQ(card->view()->currentTabId(), 1);
    // Clearing first makes the next key a real change from empty text, whatever text the box shows
    // after coming back to this tab.
    edit->clear();
    type(QStringLiteral("0"));
    ASSERT_NE(suggestions(), nullptr);
    // Switching in code is separate from the click tested above. The check comes after the reload,
    // so the popup has to be gone by then, not between the two calls.
    card->view()->setCurrentTabId(4); // the host's switch, then its reload
    card->reload();
    EXPECT_EQ(suggestions(), nullptr);

    card->view()->setCurrentTabId(1);
    card->reload();
    edit->clear();
    type(QStringLiteral("A"));
    ASSERT_NE(suggestions(), nullptr);
    card->hide();
    EXPECT_EQ(suggestions(), nullptr);
    card->show();
    EXPECT_EQ(suggestions(), nullptr); // nor does it come back with the card
}

TEST_F(PositionCardActions, CancelFlow)
{
    showOrders({filterOrder("11", "hk", "00700", 1), filterOrder("12", "hk", "00005", 2)});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 2; }, 5000));

    // Confirmation off: the request goes out at once; a second click waits for it.
    orderService.requests().hold();
    // Row 1 is order 12, and its request is held. The click on row 0 arrives while that one is
    // pending and is ignored, so one call is recorded and it names order 12.
    Q_EMIT card->view()->actionClicked(1);
    Q_EMIT card->view()->actionClicked(0);
    ASSERT_EQ(orderService.callsOf(QStringLiteral("cancel")).size(), 1);
    EXPECT_EQ(orderService.callsOf(QStringLiteral("cancel")).at(0).order.orderId, "12");
    // Taken before the held result is released, so the later comparison counts just the reloads
    // caused by the successful cancel.
    const auto reloadsBefore = trade.callsOf(QStringLiteral("fetchOpenOrders")).size();
    orderService.requests().releaseAll();
    ASSERT_EQ(popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult")).size(), 1);
    EXPECT_EQ(popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult")).at(0)->messageLabel()->text(),
              QStringLiteral("文60446"));
    EXPECT_GT(trade.callsOf(QStringLiteral("fetchOpenOrders")).size(), reloadsBefore); // success reloads

    // A failure shows 60447 and the text on a new line; an empty text adds nothing.
    for (const std::string &text : {std::string("refused"), std::string()}) {
        ZROrderSubmitResult failed;
        failed.status = EnZROrderSubmitStatus::Failed;
        failed.message = text;
        // The result is queued before the click, and the requests are still held, so releasing
        // them delivers this failure. With "refused" the label reads 文60447, a line break and the
        // text; with an empty text there is no trailing break.
        orderService.queueWriteResult(failed);
        Q_EMIT card->view()->actionClicked(0);
        orderService.requests().releaseAll();
        const QString expected = text.empty() ? QStringLiteral("文60447") : QStringLiteral("文60447\nrefused");
        // Popups from earlier rounds may still be visible, so the newest one is taken from the end
        // and the number of popups is not checked.
        const auto shown = popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult"));
        ASSERT_FALSE(shown.isEmpty());
        // The label keeps the line break as a line separator.
        EXPECT_EQ(shown.last()->messageLabel()->text().replace(QChar(0x2028), QLatin1Char('\n')), expected);
    }

    // A result after logout shows nothing, and the next cancel still goes out.
    for (auto *popup : popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult")))
        popup->close();
    // The earlier popups were closed first, so an empty list after the release proves that the
    // late result opened nothing. The logout is sent synchronously and is therefore handled before
    // the result arrives.
    Q_EMIT card->view()->actionClicked(0);
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    orderService.requests().releaseAll();
    EXPECT_TRUE(popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult")).isEmpty());
    orderService.requests().answerAtOnce();
}

TEST_F(PositionCardActions, CancelAfterUnlockFindsTheOrderById)
{
    showOrders({filterOrder("11", "hk", "00700", 1), filterOrder("12", "hk", "00005", 2)});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 2; }, 5000));
    // The session is closed after the rows have loaded, so the click on order 12 opens the unlock
    // popup and no cancel request goes out yet.
    trade.setTradeSessionAvailable(false);
    trade.setTradeLoginAnswer(true, {}, 0, {});
    Q_EMIT card->view()->actionClicked(1);
    EXPECT_TRUE(orderService.callsOf(QStringLiteral("cancel")).isEmpty());
    auto *unlock = card->findChild<ZRUnlockTradePopup *>(QStringLiteral("zrOrderActionUnlockPopup"));
    ASSERT_NE(unlock, nullptr);

    // Re-sorted meanwhile: the order is found again by its id.
    ZRListBase<ZROrder> page;
    // Order 12 moves from row 1 to row 0. A cancel that remembered the row number would now hit
    // order 11, so the final check on the id tells the two apart.
    page.list = {filterOrder("12", "hk", "00005", 2), filterOrder("11", "hk", "00700", 1)};
    page.total = 2;
    trade.setOpenOrdersAnswer(page);
    // The session is opened just for this reload, so the new sequence can be fetched, and closed
    // again so that the pending cancel still has to go through the unlock.
    trade.setTradeSessionAvailable(true);
    card->reload();
    trade.setTradeSessionAvailable(false);
    unlock->findChild<QLineEdit *>(QStringLiteral("zrUnlockTradePassword"))->setText(QStringLiteral("246810"));
    Q_EMIT unlock->view()->confirmClicked();
    ASSERT_TRUE(waitUntil([&] { return orderService.callsOf(QStringLiteral("cancel")).size() == 1; }, 5000));
    EXPECT_EQ(orderService.callsOf(QStringLiteral("cancel")).at(0).order.orderId, "12");
}

TEST_F(PositionCardActions, AccountChangeDuringCancelKeepsCancelling)
{
    // The listed fault: a raised account generation used to leave the flag set.
    showOrders({filterOrder("11", "hk", "00700", 1)});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    orderService.requests().hold();
    Q_EMIT card->view()->actionClicked(0);
    // The logout happens while the cancel is in flight. Its result belongs to the former session,
    // but the pending state must still end, or the second click below would be ignored and the
    // count would stay at 1.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    orderService.requests().releaseAll();
    card->reload();
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    Q_EMIT card->view()->actionClicked(0);
    EXPECT_EQ(orderService.callsOf(QStringLiteral("cancel")).size(), 2);
    orderService.requests().releaseAll();
    orderService.requests().answerAtOnce();
}

namespace {

// The shared store's source: one account key the test changes, open orders.
class SwitchingPanelSource : public IZRTradePanelDataSource
{
public:
    // Points to a string owned by the test, so the test can switch the account after the store has
    // taken over the source. It must be set before the store first asks for the key, and the
    // string must outlive the source.
    std::string *key = nullptr;
    QList<ZROrder> orders;

    std::string userKey() const override { return *key; }
    bool isReady() const override { return true; }
    std::string defaultAccountId() const override { return "sub"; }
    void fetchHoldings(int32_t, int32_t, int32_t, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions) override
    {
        callback(true, {});
    }
    void fetchSummary(int32_t, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions, const std::string &) override
    {
        callback(true, {});
    }
    void fetchOrders(bool, const QDate &, int64_t, int32_t, int32_t, Callback<ZRListBase<ZROrder>> callback) override
    {
        ZRListBase<ZROrder> page;
        // The whole list is returned for any range asked for, and the reply comes within the call
        // itself. That is enough for one order but would repeat rows if a test needed a second
        // page.
        page.list.assign(orders.cbegin(), orders.cend());
        page.total = int32_t(orders.size());
        callback(true, page);
    }
    void fetchWealthOrders(bool, const QDate &, int32_t, int32_t, Callback<ZRAccountOrderResult> callback) override
    {
        callback(true, {});
    }
};

} // namespace

TEST_F(PositionCardActions, SharedAccountChangeDuringCancelKeepsCancelling)
{
    // The listed fault: the shared account changing raised the generation
    // and left the flag set, so every later cancel did nothing.
    std::string key = "user-1";
    // The key and the orders are set while the test still holds the source, because the store
    // takes ownership of it further down.
    auto source = std::make_unique<SwitchingPanelSource>();
    source->key = &key;
    source->orders = {filterOrder("11", "hk", "00700", 1)};
    trade.setOpenOrdersAnswer([] {
        ZRListBase<ZROrder> page;
        page.list = {filterOrder("11", "hk", "00700", 1)};
        page.total = 1;
        return page;
    }());
    // The store has to exist before showCard, since the card follows the store it finds when it is
    // built.
    CZRTradePanelDataStore store(std::move(source));
    showCard(2);
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    orderService.requests().hold();
    Q_EMIT card->view()->actionClicked(0);
    ASSERT_EQ(orderService.callsOf(QStringLiteral("cancel")).size(), 1);

    // Changing the string is the whole account switch: the store's source now reports another
    // user, and the reload lets the card notice it while the old cancel is still held.
    key = "user-2";
    card->reload();
    orderService.requests().releaseAll(); // the old account's result: dropped
    EXPECT_TRUE(popups<CZRNotificationPopup>(QStringLiteral("zrPositionCancelResult")).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    Q_EMIT card->view()->actionClicked(0);
    // The count covers both accounts: one request before the switch and one after it. It would
    // stay at 1 if dropping the old result left the card waiting.
    EXPECT_EQ(orderService.callsOf(QStringLiteral("cancel")).size(), 2);
    orderService.requests().releaseAll();
    orderService.requests().answerAtOnce();
    // The store is local to this test and ends before TearDown runs, so the card that follows it
    // is destroyed here first.
    card.reset();
}

TEST_F(PositionCardActions, OrderDetails)
{
    showOrders({filterOrder("11", "hk", "00700", 1), filterOrder("12", "hk", "00005", 2)});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 2; }, 5000));
    // Holding this one kind of request lets the order list load as usual while the two detail
    // replies can be released one by one in a chosen sequence.
    trade.requests().hold({QStringLiteral("fetchOrderDetail")});
    Q_EMIT card->view()->detailClicked(0);
    Q_EMIT card->view()->detailClicked(1);
    const QList<ZRFakeCall> calls = trade.callsOf(QStringLiteral("fetchOrderDetail"));
    ASSERT_EQ(calls.size(), 2);
    // The answer is set after the requests were made and just before the release, so the reply
    // carries the order matching that request. The first reply is thus valid in itself and is
    // dropped because a newer request exists.
    trade.setOrderDetailAnswer(filterOrder("11", "hk", "00700", 1));
    trade.requests().release(calls.at(0).requestId); // superseded
    // That nothing opens cannot be waited for as a condition, so the event loop gets a short time
    // in which a wrong popup could appear before the count.
    quietFor(50);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.cbegin(), windows.cend(),
                            [](QWidget *w) {
                                return w->objectName() == QLatin1String("zrPositionOrderDetails") && w->isVisible();
                            }),
              0);
    trade.setOrderDetailAnswer(filterOrder("12", "hk", "00005", 2));
    trade.requests().release(calls.at(1).requestId);
    ZROrderDetailPopup *popup = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The detail popup is a window of its own, so it is looked for among the application's
            // top-level widgets and not through the card's popups helper.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<ZROrderDetailPopup *>(w); p && p->isVisible())
                    popup = p;
            return popup != nullptr;
        },
        5000));
    EXPECT_EQ(popup->objectName(), QStringLiteral("zrPositionOrderDetails"));
    EXPECT_EQ(popup->width(), zrDetailPopupWidth());

    // Closing drops the pending reply; another order's detail shows 60429.
    Q_EMIT card->view()->detailClicked(0);
    // The popup is closed while a request for order 11 is pending, and that reply must not open it
    // again.
    popup->close();
    trade.requests().releaseAll();
    quietFor(50);
    EXPECT_FALSE(popup->isVisible());
    Q_EMIT card->view()->detailClicked(0); // the answer still names order 12
    trade.requests().releaseAll();
    // The request was for row 0, order 11, and the reply names order 12. The ids are compared
    // before anything is shown, so the user gets a message and not another order's details.
    ASSERT_EQ(popups<CZRQuestionPopup>(QStringLiteral("zrPositionMessage")).size(), 1);
    EXPECT_EQ(popups<CZRQuestionPopup>(QStringLiteral("zrPositionMessage")).at(0)->messageLabel()->text(),
              QStringLiteral("文60429"));
    trade.requests().answerAtOnce();
}

TEST_F(PositionCardActions, WealthOrderDetailsUseTheCompactPopup)
{
    ZRAccountOrderResult wealth;
    wealth.list.resize(1);
    wealth.list[0].orderId = "w1";
    wealth.list[0].productType = 3;
    wealth.list[0].currency = "USD";
    wealth.total = 1;
    trade.setAccountOrdersAnswer(wealth, false);
    trade.setAccountOrdersAnswer({}, true);
    // There are no security orders, so the single row that appears after switching the type must
    // be the wealth order.
    showOrders({});
    Q_EMIT openMenu(&ZRPositionPanelView::typeFilterClicked)->itemChosen(1);
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 1; }, 5000));
    // Activating the row gives toast 60540 instead of opening a quote, while its details remain
    // available. The toast is checked last because it may arrive later than the popup.
    Q_EMIT card->view()->rowActivated(0); // wealth rows have no quote
    Q_EMIT card->view()->detailClicked(0);
    ZROrderDetailPopup *popup = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<ZROrderDetailPopup *>(w); p && p->isVisible())
                    popup = p;
            return popup != nullptr;
        },
        5000));
    EXPECT_EQ(popup->height(), zrOrderDetailPopupHeight(true)); // 406
    ASSERT_TRUE(waitUntil([&] { return toastKeys() == QList<int>{60540}; }, 5000));
}

TEST_F(PositionCardActions, DoubleClickAndPositionTrades)
{
    ZRHoldPosition shortHk = filterHolding("HK", "00700", "Tencent");
    // A negative quantity marks a short position, which reverses the trade directions checked
    // below.
    shortHk.quantity = "-100";
    ZRHoldPosition fund = filterHolding("HK", "00005", "HSBC");
    fund.productType = 7; // not tradable from the card
    showHoldings({shortHk, filterHolding("SH", "600000", "Pufa"), fund});
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 3; }, 5000));

    Q_EMIT card->view()->rowActivated(0);
    Q_EMIT card->view()->rowActivated(1);
    // Row 0 opens the quote with market and code in one key, hk00700, and the Shanghai row gives a
    // toast instead. Waiting for both results together avoids relying on which message comes
    // first.
    ASSERT_TRUE(waitUntil([&] { return opened == QStringList{"hk00700"} && toasts.size() == 1; }, 5000));
    EXPECT_EQ(toastKeys(), QList<int>{60540});

    QSignalSpy trades(card.get(), &ZRPositionPanelCard::positionTradeRequested);
    // The second signal argument says whether to close the position. For the quantity of -100,
    // increasing means direction 2 and closing means direction 1; a long position would need the
    // opposite.
    Q_EMIT card->view()->positionTradeClicked(0, false); // increase a short: sell
    Q_EMIT card->view()->positionTradeClicked(0, true);  // close a short: buy
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades.at(0).at(1).value<EnZROrderDirection>(), EnZROrderDirection(2));
    EXPECT_EQ(trades.at(1).at(1).value<EnZROrderDirection>(), EnZROrderDirection(1));
    // The third holding has product type 7, so the click ends in toast 60544 and the number of
    // trade signals stays at two.
    Q_EMIT card->view()->positionTradeClicked(2, false);
    ASSERT_TRUE(waitUntil([&] { return toastKeys() == (QList<int>{60540, 60544}); }, 5000));
    EXPECT_EQ(trades.size(), 2);
}
