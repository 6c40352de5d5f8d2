// The ticket's choice menus and steppers: the rows each market offers, what
// a choice changes, and price and quantity stepping by tick and by lot.
#include "ZROrderPanelFixture.h"

#include "../../ZRStdUI/Menu/ZRMenuFixture.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"

namespace zrtest {
namespace {

// The helpers emit the view's signals in place of real clicks and read most outcomes back through
// saveState(), so a test sees what the panel took in and not just what the form shows.
class OrderPanelChoices : public OrderPanelFixture
{
protected:
    // The open menu under the anchor, null when none is shown.
    static ZRMenuPopup *openMenu(QWidget *anchor)
    {
        // A menu that has closed can still be a child of the anchor until its deletion runs, so
        // the visible one is taken, not the first found.
        for (ZRMenuPopup *menu : anchor->findChildren<ZRMenuPopup *>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    static QStringList rowTexts(const ZRMenuPopup &menu)
    {
        QStringList out;
        for (const ZRMenuPopup::Item &item : ZRMenuPopupPeer::items(menu))
            out << item.text;
        return out;
    }
    // Flags come in row order, so comparing them with a literal list also pins the number of rows.
    static QList<bool> rowsEnabled(const ZRMenuPopup &menu)
    {
        QList<bool> out;
        for (const ZRMenuPopup::Item &item : ZRMenuPopupPeer::items(menu))
            out << item.enabled;
        return out;
    }
    static QStringList texts(std::initializer_list<unsigned int> ids)
    {
        QStringList out;
        for (unsigned int id : ids)
            out << IZRLang::tr(id);
        return out;
    }
    // The menu is looked up right after the signal, which needs the panel to open it inside the
    // call. Null means the ticket offered none.
    ZRMenuPopup *openOrderTypeMenu()
    {
        Q_EMIT view()->orderTypeClicked();
        return openMenu(view()->orderTypeAnchor());
    }
    // Chooses the row of the open menu as a click would, then lets the menu go.
    static void choose(ZRMenuPopup *menu, const QVariant &value)
    {
        // A null menu fails here and leaves this helper only; the calling test runs on.
        ASSERT_TRUE(menu);
        // Emitting the signal bypasses the menu's own handling of disabled rows, so the panel has
        // to refuse those itself. In the order type menu the value is the row's index from zero.
        Q_EMIT menu->itemChosen(value);
        // The menu may be deleted once the posted events have run, so callers must not use the
        // pointer afterwards and open a new menu for the next choice.
        menu->closeAll();
        drainPosted();
    }
    int orderType() const { return panel->saveState().value("orderType").toInt(); }
    int timeInForce() const { return panel->saveState().value("timeInForce").toInt(); }
    void typePrice(const QString &text)
    {
        // The text goes in before the signal, so that a handler reading the box on priceEdited
        // finds the new price.
        view()->setPriceText(text);
        Q_EMIT view()->priceEdited();
    }
};

TEST_F(OrderPanelChoices, OrderTypeRowsByMarket)
{
    // Prices are integers scaled by the power: 385200 with power 3 is 385.200. The last argument
    // is the lot.
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    ZRMenuPopup *menu = openOrderTypeMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(rowTexts(*menu), texts({60162, 60164, 60163, 60166, 60167, 60165}));
    EXPECT_EQ(menu->width() >= view()->orderTypeAnchor()->width(), true);
    // Index 3 is the fourth row, text 60166, and stands for order type 1: row indexes and order
    // types are different numbers.
    choose(menu, 3); // 1, auction limit
    EXPECT_EQ(orderType(), 1);
    EXPECT_EQ(text("zrOrderPanelOrderTypeText"), IZRLang::tr(60166));

    makePanel();
    startOn("usAAPL", panelQuote("usAAPL", 189990, 3, 1));
    menu = openOrderTypeMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(rowTexts(*menu), texts({60162, 60163}));
    menu->closeAll();

    // A code of a market the ticket does not trade offers no menu.
    makePanel();
    // The restored code alone decides the market here; the panel is neither started nor given a
    // quote.
    panel->restoreState(QJsonObject{{"code", "sh600519"}});
    EXPECT_EQ(openOrderTypeMenu(), nullptr);
}

TEST_F(OrderPanelChoices, UsMarketOrderAndTheSession)
{
    // The overnight session as the user chose it: the default session leaves it.
    panel->restoreState(QJsonObject{{"orderStateVersion", 2}, {"code", "usAAPL"}, {"orderType", 3}, {"timeInForce", 4},
                                    {"sessionUserChosen", true}});
    startOn("usAAPL", panelQuote("usAAPL", 189990, 3, 1));
    // Guards the steps below: had starting on the code replaced session 4, the market order row
    // would not be disabled.
    ASSERT_EQ(timeInForce(), 4);
    ZRMenuPopup *menu = openOrderTypeMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(rowsEnabled(*menu), (QList<bool>{true, false})) << "no market order overnight";
    choose(menu, 1);
    EXPECT_EQ(orderType(), 3) << "a disabled row chosen anyway changes nothing";

    Q_EMIT view()->sessionClicked();
    menu = openMenu(view()->sessionAnchor());
    ASSERT_TRUE(menu);
    EXPECT_EQ(rowTexts(*menu), texts({60126, 60127, 60180}));
    // Leaving session 4 for 2 is what lets the same market order row be accepted further down.
    choose(menu, 2);
    EXPECT_EQ(timeInForce(), 2);
    EXPECT_TRUE(panel->saveState().value("sessionUserChosen").toBool());

    choose(openOrderTypeMenu(), 1);
    // The market order is type 9 and takes the session with it, from the chosen 2 to 0.
    EXPECT_EQ(orderType(), 9);
    EXPECT_EQ(timeInForce(), 0);
    EXPECT_EQ(text("zrOrderPanelSessionText"), IZRLang::tr(60126));
    EXPECT_FALSE(view()->sessionAnchor()->isEnabled());
    // The signal is sent although the anchor is disabled, so the panel's handler must also decline
    // to open a menu.
    Q_EMIT view()->sessionClicked();
    EXPECT_EQ(openMenu(view()->sessionAnchor()), nullptr) << "the session of a market order is fixed";
}

TEST_F(OrderPanelChoices, LeavingAMarketOrderResetsThePrice)
{
    // 385.300 lies between two ticks, 385.200 and 385.400, so the reset at the end can be told
    // from a plain copy of the quote.
    startOn("hk00700", panelQuote("hk00700", 385300, 3, 100));
    typePrice("380.000");
    choose(openOrderTypeMenu(), 1); // 4
    EXPECT_EQ(orderType(), 4);
    EXPECT_EQ(view()->priceText(), "380.000") << "3 -> 4 keeps the typed price";
    choose(openOrderTypeMenu(), 2); // 9
    EXPECT_FALSE(rowVisible(view()->priceAnchor()));
    // The typed 380.000 does not come back after the market order; the price starts again from the
    // quote.
    choose(openOrderTypeMenu(), 0); // 3
    EXPECT_EQ(orderType(), 3);
    EXPECT_EQ(view()->priceText(), "385.200") << "9 -> 3: the latest price on its tick";
    EXPECT_TRUE(rowVisible(view()->priceAnchor()));
}

TEST_F(OrderPanelChoices, PriceFollowRows)
{
    struct Case
    {
        const char *name;
        bool delayed;
        bool book;
        // The length counts too: a delayed quote expects just the first two rows, a live one all
        // five, enabled or not.
        QList<bool> enabled;
    };
    const Case cases[] = {
        {"live with a book", false, true, {true, true, true, true, true}},
        {"live without a book", false, false, {true, true, false, false, false}},
        {"delayed", true, true, {true, true}},
    };
    for (const Case &c : cases) {
        makePanel();
        std::optional<ZROrderbook> book;
        if (c.book)
            book = panelBook("hk00700", 385000, 385400);
        else
            quotes.requests().hold({"requestOrderbook"});
        startOn("hk00700", panelQuote("hk00700", 385200, 3, 100, c.delayed), book);
        Q_EMIT view()->priceFollowClicked();
        ZRMenuPopup *menu = openMenu(view()->priceAnchor());
        ASSERT_TRUE(menu) << c.name;
        EXPECT_EQ(rowsEnabled(*menu), c.enabled) << c.name;
        EXPECT_EQ(rowTexts(*menu), texts({60183, 60184, 60185, 60186, 60187}).mid(0, c.enabled.size())) << c.name;
        // The best ask can be chosen only where its row is enabled, which is the live case with a
        // book.
        if (c.book && !c.delayed) {
            choose(menu, 4); // best ask
            EXPECT_EQ(view()->priceText(), "385.400") << c.name;
            EXPECT_TRUE(view()->isPriceFollowActive()) << c.name;
            EXPECT_EQ(panel->saveState().value("priceFollow").toInt(), 4) << c.name;
            typePrice("385.000");
            EXPECT_FALSE(view()->isPriceFollowActive()) << "typing ends following";
        } else {
            menu->closeAll();
        }
        // The quote fake outlives each panel, so whatever was held is let go before the next case.
        quotes.requests().releaseAll();
    }
}

TEST_F(OrderPanelChoices, TheAccountMenuShowsTheTradingAccount)
{
    for (const auto &[type, title] : {std::pair{2, 60056u}, std::pair{1, 60057u}}) {
        // The closed account comes first in the list, so a ticket that simply took the first entry
        // would show the wrong one.
        user.info().accounts = {panelAccount("S-closed-1", type, 2), panelAccount("S-bob-7", type, 3)};
        makePanel();
        Q_EMIT view()->accountClicked();
        auto *menu = panel->findChild<ZRMenuPopup *>(QStringLiteral("zrOrderAccountMenu"));
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_EQ(ZRMenuPopupPeer::items(*menu).size(), 1);
        const ZRMenuPopup::Item &row = ZRMenuPopupPeer::items(*menu).first();
        EXPECT_EQ(row.text, IZRLang::tr(title));
        EXPECT_EQ(row.hint, "S-bob-7") << "a closed account is never the one";
        EXPECT_TRUE(row.checked);
        menu->closeAll();
    }
    user.info().accounts = {panelAccount("S-closed-1", 1, 2)};
    // Rebuilding also destroys the last menu along with its panel, so a null result below means
    // that no menu was opened.
    makePanel();
    Q_EMIT view()->accountClicked();
    EXPECT_EQ(panel->findChild<ZRMenuPopup *>(QStringLiteral("zrOrderAccountMenu")), nullptr);
}

TEST_F(OrderPanelChoices, PriceStepsAlongTheTickTable)
{
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    struct Case
    {
        const char *from;
        bool up;
        const char *to;
    };
    // The tick depends on the price and on the direction at a band's edge: 0.200 at 385.200, but
    // 0.050 from 100.000 down to 99.950 and back up. At 0.010 a step down is 0.001.
    const Case cases[] = {
        {"385.200", true, "385.400"}, {"385.200", false, "385.000"}, {"100.000", false, "99.950"},
        {"99.950", true, "100.000"},  {"0.010", false, "0.009"},
    };
    for (const Case &c : cases) {
        typePrice(QLatin1String(c.from));
        Q_EMIT view()->priceStepRequested(c.up);
        EXPECT_EQ(view()->priceText(), QLatin1String(c.to)) << c.from << (c.up ? " up" : " down");
        EXPECT_EQ(panel->saveState().value("price").toString(), QLatin1String(c.to)) << c.from;
    }
}

TEST_F(OrderPanelChoices, QuantityStepsByLot)
{
    struct Case
    {
        const char *name;
        const char *code;
        int quoteLot;
        int fundsLot; // 0: no lot in the funds reply
        const char *from;
        double sign;
        const char *to;
    };
    // The quote's lot wins over the funds reply's (500 + 500 = 1000, not 900), then the reply's
    // applies, then a default of 100 for Hong Kong and 1 for the US. An uneven quantity snaps to a
    // lot multiple: 750 goes down to 500, not 250. 99999900 + 100 would need a ninth digit, so the
    // box and the saved state both stay.
    const Case cases[] = {
        {"quote lot", "hk00700", 500, 400, "500", 1, "1000"},
        {"bid/ask lot", "hk00700", 0, 400, "400", 1, "800"},
        {"HK default", "hk00700", 0, 0, "300", -1, "200"},
        {"US default", "usAAPL", 0, 0, "3", 1, "4"},
        {"down to the lot below", "hk00700", 500, 0, "750", -1, "500"},
        {"refused by the box", "hk00700", 100, 0, "99999900", 1, "99999900"},
    };
    for (const Case &c : cases) {
        makePanel();
        // Set before the panel starts, since the funds request is answered with whatever the fake
        // holds at that moment.
        trade.setBidAskAnswer(panelFunds("1000", "2000", "0", c.fundsLot));
        startOn(QLatin1String(c.code), panelQuote(QLatin1String(c.code), 38520, 2, c.quoteLot));
        view()->setQuantityText(QLatin1String(c.from));
        Q_EMIT view()->quantityEdited();
        Q_EMIT view()->quantityStepRequested(c.sign);
        EXPECT_EQ(view()->quantityText(), QLatin1String(c.to)) << c.name;
        EXPECT_EQ(panel->saveState().value("quantity").toString(), QLatin1String(c.to)) << c.name;
    }
}

TEST_F(OrderPanelChoices, FractionalUsQuantityStepsByAShareFraction)
{
    // The user's upstream and the fractional label in the group quote are both in place before the
    // panel starts on the code.
    user.info().upstream = "AL";
    ZRGroupQuote group;
    group.quote = panelQuote("usAAPL", 189990, 3, 1);
    group.label.alphaFractionalTrading = true;
    quotes.setGroupQuoteAnswer(group, "usAAPL");
    startOn("usAAPL", group.quote);
    view()->setQuantityText("0.5");
    Q_EMIT view()->quantityEdited();
    EXPECT_EQ(view()->quantityText(), "0.5") << "the box takes five decimals";
    // The step is one whole share and keeps the fraction: 0.5 becomes 1.5, with no snapping to a
    // multiple of the lot.
    Q_EMIT view()->quantityStepRequested(1);
    EXPECT_EQ(view()->quantityText(), "1.5");
}

} // namespace
} // namespace zrtest
