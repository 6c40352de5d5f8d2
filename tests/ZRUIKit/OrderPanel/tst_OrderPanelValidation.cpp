// The ticket's checks while typing, run by the real order rules: the hints
// each outcome shows, the financing and no-position hints, and when the
// submit button is enabled.
#include "ZROrderPanelFixture.h"

#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "common/ZRTestLogCapture.h"

#include <QLineEdit>

namespace zrtest {
namespace {

class OrderPanelValidation : public OrderPanelFixture
{
protected:
    void SetUp() override
    {
        orders = std::make_unique<ZRTradeOrderService>(nullptr);
        OrderPanelFixture::SetUp();
    }
    void TearDown() override
    {
        OrderPanelFixture::TearDown();
        orders.reset();
    }

    ZRTooltipBubble *bubble(const char *name) const { return view()->findChild<ZRTooltipBubble *>(QLatin1String(name)); }
    // The hint's text while shown, else empty.
    QString hintText(const char *name) const
    {
        const ZRTooltipBubble *b = bubble(name);
        return b && b->isVisible() ? b->text() : QString();
    }
    bool hintIsError(const char *name) const { return bubble(name)->variant() == ZRTooltipBubble::kBulletin; }
    bool submitEnabled() const { return view()->findChild<CZROrderActionButton *>()->isEnabled(); }
    // The submit hint shows only under the mouse: its text is what counts.
    QString submitHint() const { return bubble("zrOrderSubmitHint")->text(); }
    void type(const QString &price, const QString &quantity)
    {
        view()->setPriceText(price);
        Q_EMIT view()->priceEdited();
        view()->setQuantityText(quantity);
        Q_EMIT view()->quantityEdited();
        // The bubbles are placed on the next turn of the event loop.
        drainPosted();
    }

    std::unique_ptr<ZRTradeOrderService> orders;
};

TEST_F(OrderPanelValidation, CheckOutcomesTable)
{
    struct Case
    {
        const char *name;
        int orderType;
        const char *price;
        const char *quantity;
        unsigned int priceHint; // 0: none
        bool priceError;
        QString quantityHint; // "": none
        bool quantityError;
        bool submit;
    };
    const Case cases[] = {
        {"on tick and lot", 3, "385.200", "200", 0, false, {}, false, true},
        {"off the tick", 3, "385.250", "200", 60222, true, {}, false, false},
        {"off the lot: shown, not blocking", 3, "385.200", "150", 0, false, IZRLang::tr(60223), true, true},
        {"no quantity", 3, "385.200", "", 0, false, QStringLiteral("请填写委托数量"), true, false},
        {"market order: no price needed", 9, "", "200", 0, false, {}, false, true},
        {"auction order: no price needed", 2, "", "200", 0, false, {}, false, true},
    };
    for (const Case &c : cases) {
        makePanel();
        trade.setBidAskAnswer(panelFunds("100000", "200000", "5000", 100));
        // The saved form keeps its order type; choosing a code would reset it.
        panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", c.orderType}});
        quotes.setQuote("hk00700", panelQuote("hk00700", 385200, 3, 100));
        quotes.setOrderbook("hk00700", panelBook("hk00700", 385000, 385400));
        panel->start();
        type(QLatin1String(c.price), QLatin1String(c.quantity));
        EXPECT_EQ(hintText("zrOrderPanelPriceHint"), c.priceHint ? IZRLang::tr(c.priceHint) : QString()) << c.name;
        if (c.priceHint)
            EXPECT_EQ(hintIsError("zrOrderPanelPriceHint"), c.priceError) << c.name;
        EXPECT_EQ(hintText("zrOrderPanelQuantityHint"), c.quantityHint) << c.name;
        if (!c.quantityHint.isEmpty())
            EXPECT_EQ(hintIsError("zrOrderPanelQuantityHint"), c.quantityError) << c.name;
        EXPECT_EQ(submitEnabled(), c.submit) << c.name;
    }
}

TEST_F(OrderPanelValidation, FinancingAndNoPositionHints)
{
    // Financing is a margin account's.
    user.info().accounts = {panelAccount("S-alice-8821", 2, 1)};
    makePanel();
    trade.setBidAskAnswer(panelFunds("100", "2000", "0", 100));
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    type("385.200", "300");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), IZRLang::tr(60224)) << "beyond the cash quantity";
    type("385.200", "100");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), QString());
    type("385.200", "0");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), QString()) << "no amount, no financing";

    type("385.200", "100");
    EXPECT_TRUE(submitEnabled());
    Q_EMIT view()->sellClicked();
    EXPECT_FALSE(submitEnabled()) << "nothing to sell";
    EXPECT_EQ(submitHint(), IZRLang::tr(60225));
    Q_EMIT view()->buyClicked();
    EXPECT_TRUE(submitEnabled());
    EXPECT_EQ(submitHint(), QString());
}

TEST_F(OrderPanelValidation, UsQuantityDecimalsFollowFractionalTrading)
{
    for (const bool fractional : {false, true}) {
        makePanel();
        user.info().upstream = "AL";
        ZRGroupQuote group;
        group.quote = panelQuote("usAAPL", 189990, 3, 1);
        group.label.alphaFractionalTrading = fractional;
        quotes.setGroupQuoteAnswer(group, "usAAPL");
        startOn("usAAPL", group.quote);
        EXPECT_EQ(view()->acceptsQuantityInput("1.25"), fractional);
        EXPECT_TRUE(view()->acceptsQuantityInput("12"));
        EXPECT_FALSE(view()->acceptsQuantityInput("1.123456"));
        const auto *edit = view()->findChild<QLineEdit *>(QStringLiteral("zrOrderPanelQuantityEdit"));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->placeholderText(), IZRLang::tr(fractional ? 60245 : 60246)) << fractional;
    }
}

TEST_F(OrderPanelValidation, SubmitDisabledIsLoggedOnChangeOnly)
{
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    ZRTestLogCapture log;
    type("385.250", "100");
    type("385.250", "100");
    type("385.250", "100");
    std::size_t lines = 0;
    for (const auto &r : log.records())
        lines += r.text.find("[order-panel] submit disabled:") != std::string::npos;
    EXPECT_EQ(lines, 1u) << log.dump();
    EXPECT_TRUE(log.contains("blocks=[] priceOk=1 qtyOk=1")) << log.dump();
    // Checks run locally: no gateway call per keystroke beyond the usual refresh.
    EXPECT_TRUE(trade.callsOf(QStringLiteral("fetchOrderFillPreview")).isEmpty());
}

TEST_F(OrderPanelValidation, NoOrderServiceDisablesTheActions)
{
    orders.reset();
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    type("385.200", "100");
    EXPECT_FALSE(submitEnabled());
}

} // namespace
} // namespace zrtest
