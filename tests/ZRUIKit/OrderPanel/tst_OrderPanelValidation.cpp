// The ticket's checks while typing, run by the real order rules: the hints
// each outcome shows, the financing and no-position hints, and when the
// submit button is enabled.
#include "ZROrderPanelFixture.h"

#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "common/ZRTestLogCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>

#include <vector>

namespace zrtest {
namespace {

// Runs the panel against a real ZRTradeOrderService, so the outcomes come from the order rules and
// not from a canned answer. A test prepares quotes and funds, starts the panel, enters values
// through type() and then reads the hint bubbles and the submit button from the view by object
// name or type.
class OrderPanelValidation : public OrderPanelFixture
{
protected:
    void SetUp() override
    {
        // The service is in place before the base set-up runs. Nothing here hands it to the panel,
        // which finds it by itself: resetting this pointer is enough to disable the actions in
        // NoOrderServiceDisablesTheActions.
        orders = std::make_unique<ZRTradeOrderService>(nullptr);
        OrderPanelFixture::SetUp();
    }
    void TearDown() override
    {
        OrderPanelFixture::TearDown();
        // Released after the base tear-down, so that whatever the fixture still holds is taken
        // down while the service exists. Resetting twice does no harm for the test that drops it
        // early.
        orders.reset();
    }

    ZRTooltipBubble *bubble(const char *name) const { return view()->findChild<ZRTooltipBubble *>(QLatin1String(name)); }
    // The hint's text while shown, else empty.
    QString hintText(const char *name) const
    {
        // A bubble that is absent and one that is hidden both read as empty here. The two helpers
        // that read the variant and the submit text dereference the lookup directly, so they need
        // a name that exists in the view.
        const ZRTooltipBubble *b = bubble(name);
        return b && b->isVisible() ? b->text() : QString();
    }
    // The bulletin variant is what tells an error from a mere notice. A hidden bubble has a
    // variant too, so callers check that the hint is shown or expected before they rely on this.
    bool hintIsError(const char *name) const { return bubble(name)->variant() == ZRTooltipBubble::kBulletin; }
    bool submitEnabled() const { return view()->findChild<CZROrderActionButton *>()->isEnabled(); }
    // The submit hint shows only under the mouse: its text is what counts.
    QString submitHint() const { return bubble("zrOrderSubmitHint")->text(); }
    // Enters both values, the price first. The edited signals are emitted by hand after each text
    // is set, so the panel reacts to the price while the old quantity still stands, and both
    // signals go out even when a text is unchanged.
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
    // Prices are quoted in thousandths, so 385200 with 3 decimals is 385.200. With a lot of 100,
    // 200 is two whole lots and 150 is not. Error style and blocking are separate results: 150 and
    // an empty quantity are both shown as errors, but only the empty one disables submit.
    const Case cases[] = {
        {"on tick and lot", 3, "385.200", "200", 0, false, {}, false, true},
        {"off the tick", 3, "385.250", "200", 60222, true, {}, false, false},
        {"off the lot: shown, not blocking", 3, "385.200", "150", 0, false, IZRLang::tr(60223), true, true},
        {"no quantity", 3, "385.200", "", 0, false, QStringLiteral("请填写委托数量"), true, false},
        {"market order: no price needed", 9, "", "200", 0, false, {}, false, true},
        {"auction order: no price needed", 2, "", "200", 0, false, {}, false, true},
    };
    for (const Case &c : cases) {
        // Each case gets a new panel, so no hint or typed text carries over from the case before
        // it.
        makePanel();
        trade.setBidAskAnswer(panelFunds("100000", "200000", "5000", 100));
        // The saved form keeps its order type; choosing a code would reset it.
        panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", c.orderType}});
        quotes.setQuote("hk00700", panelQuote("hk00700", 385200, 3, 100));
        // The off-tick 385.250 lies between this bid of 385.000 and ask of 385.400, so it is
        // refused for its tick and not for being far from the market.
        quotes.setOrderbook("hk00700", panelBook("hk00700", 385000, 385400));
        // Started once the form, the quote and the order book are all set, so the checks have
        // their data when type() runs.
        panel->start();
        type(QLatin1String(c.price), QLatin1String(c.quantity));
        EXPECT_EQ(hintText("zrOrderPanelPriceHint"), c.priceHint ? IZRLang::tr(c.priceHint) : QString()) << c.name;
        // The style counts only where a hint is expected; with none, the variant of the hidden
        // bubble says nothing.
        if (c.priceHint)
            EXPECT_EQ(hintIsError("zrOrderPanelPriceHint"), c.priceError) << c.name;
        EXPECT_EQ(hintText("zrOrderPanelQuantityHint"), c.quantityHint) << c.name;
        if (!c.quantityHint.isEmpty())
            EXPECT_EQ(hintIsError("zrOrderPanelQuantityHint"), c.quantityError) << c.name;
        EXPECT_EQ(submitEnabled(), c.submit) << c.name;
    }
}

// What the trader types or pastes into the price and quantity boxes is
// taken whole or refused whole, the reason in the box's hint in the error
// style, and the submit held until it is mended, in either locale: never
// turned into another number. A refused text prices nothing: the amount line,
// the fee preview and the buying power read "--" and neither the estimate nor
// the buying power is asked for. A comma groups thousands only in a box of
// whole shares; where fractions go it is refused.
class OrderPanelTypedText : public OrderPanelValidation
{
protected:
    // A case edits one box and leaves the other at its valid starting value, so a refusal can come
    // only from the edited text.
    enum Box { kPrice, kQuantity };
    struct Case
    {
        const char *code;
        bool fractional; // a US security traded in fractions of a share
        Box box;
        const char *text;
        const char *kept;     // the box afterwards
        QString hint;         // empty: taken
        const char *amount;   // the amount line afterwards: "--" for a refused text
        const char *estimate; // the fee preview's estimated total afterwards
        const char *cashBuy;  // what the cash buys afterwards
    };
    // Built anew at each call, so the expected hints are translated when the table runs, by the
    // same lookup for typed and pasted rounds.
    static std::vector<Case> cases()
    {
        const QString comma = IZRLang::tr(60794);
        const QString notANumber = IZRLang::tr(60795);
        const QString wholeOnly = IZRLang::tr(60251);
        // Amounts are price times quantity with the untouched box at its start value: 385.4 x 200
        // = 77,080.00, and 2.5 x 250.01 = 625.025, shown as 625.02. The hint arguments are digit
        // limits: 1234567 has seven whole digits against 6, and 1.123456 has six decimals against
        // 5. For usTSLA the decimals allowed depend on the price: 2 at 250.015, 4 at 0.45125. The
        // estimate and the cash quantity are fixed answers from the fakes, so they do not vary
        // with the amount.
        return {
            {"hk00700", false, kPrice, "30,5", "30,5", comma, "--", "--", "--"},
            {"hk00700", false, kPrice, "30,70", "30,70", comma, "--", "--", "--"},
            {"hk00700", false, kPrice, "385,2", "385,2", comma, "--", "--", "--"},
            {"hk00700", false, kPrice, "1,234.5", "1,234.5", comma, "--", "--", "--"},
            {"usTSLA", false, kPrice, "2,50", "2,50", comma, "--", "--", "--"},
            {"usTSLA", false, kPrice, "190,25", "190,25", comma, "--", "--", "--"},
            {"hk00700", false, kPrice, "1e3", "1e3", notANumber, "--", "--", "--"},
            {"hk00700", false, kPrice, "3e1", "3e1", notANumber, "--", "--", "--"},
            {"hk00700", false, kPrice, "12.3.4", "12.3.4", notANumber, "--", "--", "--"},
            {"hk00700", false, kPrice, "-385.2", "-385.2", notANumber, "--", "--", "--"},
            {"hk00700", false, kPrice, "385.2001", "385.2001", IZRLang::tr(60797).arg(3), "--", "--", "--"},
            {"hk00700", false, kPrice, "1234567", "1234567", IZRLang::tr(60796).arg(6), "--", "--", "--"},
            {"usTSLA", false, kPrice, "250.015", "250.015", IZRLang::tr(60797).arg(2), "--", "--", "--"},
            {"usTSLA", false, kPrice, "0.45125", "0.45125", IZRLang::tr(60797).arg(4), "--", "--", "--"},
            {"hk00700", false, kPrice, " 385.4 ", "385.4", {}, "77,080.00 HKD", "37.28 HKD", "100,000"},
            {"hk00700", false, kPrice, "385.4", "385.4", {}, "77,080.00 HKD", "37.28 HKD", "100,000"},
            {"usTSLA", false, kPrice, "250.02", "250.02", {}, "500.04 USD", "2.02 USD", "100,000"},
            {"hk00700", false, kQuantity, "200.0", "200.0", wholeOnly, "--", "--", "--"},
            {"usTSLA", false, kQuantity, "1.5", "1.5", wholeOnly, "--", "--", "--"},
            {"hk00700", false, kQuantity, "100000000", "100000000", IZRLang::tr(60796).arg(8), "--", "--", "--"},
            {"hk00700", false, kQuantity, "1e3", "1e3", notANumber, "--", "--", "--"},
            {"hk00700", false, kQuantity, "3e1", "3e1", notANumber, "--", "--", "--"},
            {"hk00700", false, kQuantity, "12.3.4", "12.3.4", notANumber, "--", "--", "--"},
            {"hk00700", false, kQuantity, "1,5", "1,5", comma, "--", "--", "--"},
            {"hk00700", false, kQuantity, "1,000", "1,000", {}, "385,200.00 HKD", "37.28 HKD", "100,000"},
            {"hk00700", false, kQuantity, "12,345,600", "12,345,600", {}, "4,755,525,120.00 HKD", "37.28 HKD",
             "100,000"},
            {"hk00700", false, kQuantity, "300", "300", {}, "115,560.00 HKD", "37.28 HKD", "100,000"},
            {"usTSLA", false, kQuantity, "1,000", "1,000", {}, "250,010.00 USD", "2.02 USD", "100,000"},
            {"usAAPL", true, kQuantity, "2,500", "2,500", comma, "--", "--", "--"},
            {"usAAPL", true, kQuantity, "1,000", "1,000", comma, "--", "--", "--"},
            {"usAAPL", true, kQuantity, "2,5", "2,5", comma, "--", "--", "--"},
            {"usAAPL", true, kQuantity, "1.123456", "1.123456", IZRLang::tr(60797).arg(5), "--", "--", "--"},
            {"usAAPL", true, kQuantity, "2.5", "2.5", {}, "625.02 USD", "2.02 USD", "100,000"},
            {"usAAPL", true, kQuantity, "2500", "2500", {}, "625,025.00 USD", "2.02 USD", "100,000"},
        };
    }
    // A canned reply whose parts add up to its total: 18.00 + 15.00 + 4.28 = 37.28 for HKD and
    // 0.99 + 1.00 + 0.03 = 2.02 for USD. The table expects these totals for every accepted text.
    static ZROrderFillPreview fees(bool us)
    {
        ZROrderFillPreview reply;
        reply.orderPreview.currency = us ? "USD" : "HKD";
        ZROrderFeePreview &f = reply.orderPreview.feePreview;
        f.commissionCharge = us ? "0.99" : "18.00";
        f.platformFee = us ? "1.00" : "15.00";
        f.clearingFee = us ? "0.03" : "4.28";
        f.total = us ? "2.02" : "37.28";
        return reply;
    }
    void runTable(const char *locale)
    {
        // A default-constructed QLocale takes the current default, which is put back at the end so
        // that later tests do not run in the table's locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        // Typing reaches the box key by key and passes through partial texts, while pasting
        // delivers the whole text at once; both must end in the same state.
        for (const bool pasted : {false, true}) {
            for (const Case &c : cases()) {
                SCOPED_TRACE(std::string(locale) + (pasted ? " pasted " : " typed ") + c.code + " '" + c.text + "'");
                // A failed ASSERT inside runCase returns from that function only, so the remaining
                // cases still run and the locale is still restored.
                runCase(c, pasted);
            }
        }
        QLocale::setDefault(before);
    }
    QString figure(const char *name) const { return view()->findChild<ZRLabel *>(QLatin1String(name))->text(); }
    // The popup is looked up under the host and not under the view. The result is null until the
    // popup has been created, so runCase opens it and asserts on it before reading any figure.
    ZROrderPreviewView *preview() const
    {
        const auto *popup = host->findChild<QWidget *>(QStringLiteral("zrOrderPreviewPopup"));
        return popup ? popup->findChild<ZROrderPreviewView *>() : nullptr;
    }
    // The buying power and the estimate of the form as it stands, each asked for once its delay ends.
    void settle()
    {
        // The timers are fired by hand instead of waiting for their delays. Refused cases come
        // through here as well, which is what makes the later count of zero requests meaningful:
        // the moment for asking has passed.
        fire(marketRefreshTimer());
        fire(timer("zrOrderPanelPreviewFeeTimer"));
        drainPosted();
    }
    void runCase(const Case &c, bool pasted)
    {
        // First brings a valid order to rest with all its figures in, then replaces the text of
        // one box and checks the state twice: right after the edit, and again once the delayed
        // requests have had their turn.
        makePanel();
        trade.setBidAskAnswer(panelFunds("100000", "200000", "5000", 100));
        const bool us = QByteArray(c.code).startsWith("us");
        trade.setFillPreviewAnswer(fees(us));
        const QString code = QLatin1String(c.code);
        const ZRQuoteTick quote = panelQuote(code, us ? 250000 : 385200, 3, us ? 1 : 100);
        // With upstream "AL", the label's flag decides whether the quantity box takes decimals.
        // The group quote has to be set before startOn() so that it is there when the panel loads
        // the code; the check of "1.5" below confirms that the setup took effect.
        if (c.fractional) {
            user.info().upstream = "AL";
            ZRGroupQuote group;
            group.quote = quote;
            group.label.alphaFractionalTrading = true;
            quotes.setGroupQuoteAnswer(group, code);
        }
        startOn(code, quote);
        // The starting order is 200 at 385.200 or 2 at 250.01, on which the table's amounts for
        // the untouched box rest.
        type(QLatin1String(us ? "250.01" : "385.200"), QLatin1String(us ? "2" : "200"));
        // This signal opens the fee preview popup, without which there would be no preview figures
        // to compare.
        Q_EMIT view()->sideEntryFirstClicked();
        ASSERT_TRUE(preview());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview()->window()));
        settle();
        // These checks show that every figure was present before the edit. Without them, a "--"
        // found later could just as well have been there from the start.
        ASSERT_TRUE(submitEnabled()) << "a ready order first";
        ASSERT_EQ(figure("zrOrderPanelCashBuyText"), QStringLiteral("100,000"));
        ASSERT_EQ(preview()->estimatedValue(), QLatin1String(us ? "2.02 USD" : "37.28 HKD"));
        ASSERT_EQ(view()->acceptsQuantityInput(QStringLiteral("1.5")), c.fractional);
        // Counted after the starting order has settled, so that mid() below leaves only the
        // requests caused by the edit.
        const qsizetype feeAsks = trade.callsOf(QStringLiteral("fetchOrderFillPreview")).size();
        const qsizetype fundsAsks = bidAskCalls().size();

        auto *edit = view()->findChild<QLineEdit *>(c.box == kPrice ? QStringLiteral("zrOrderPanelPriceEdit")
                                                                    : QStringLiteral("zrOrderPanelQuantityEdit"));
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Selecting everything first makes the paste replace the old text, or the Backspace clear
        // it. Real key events are used so that the text passes through the box's own input
        // handling, which type() bypasses.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (pasted) {
            QGuiApplication::clipboard()->setText(QLatin1String(c.text));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QLatin1String(c.text));
        }
        drainPosted();
        EXPECT_EQ(edit->text(), QLatin1String(c.kept));
        // The amount is worked out locally and is already right before any timer fires. The buying
        // power needs an answer, so it reads "--" at this point even for an accepted text.
        EXPECT_EQ(view()->amountText(), QString::fromUtf8(c.amount));
        // No figure of the last price and quantity while the new ones' are not in.
        EXPECT_EQ(figure("zrOrderPanelCashBuyText"), QStringLiteral("--"));
        settle();

        const bool refused = !c.hint.isEmpty();
        // What the box holds as the preview shows it and as the gateway is asked it.
        const QString asked = refused ? QStringLiteral("--") : QString(QLatin1String(c.kept)).remove(u',');
        const QString param = c.box == kPrice ? QStringLiteral("price") : QStringLiteral("quantity");
        EXPECT_EQ(c.box == kPrice ? preview()->priceValue() : preview()->quantityValue(), asked);
        EXPECT_EQ(preview()->totalValue(), QString::fromUtf8(c.amount));
        EXPECT_EQ(preview()->estimatedValue(), QLatin1String(c.estimate));
        const QList<ZRFakeCall> feeCalls = trade.callsOf(QStringLiteral("fetchOrderFillPreview")).mid(feeAsks);
        const QList<ZRFakeCall> fundsCalls = bidAskCalls().mid(fundsAsks);
        if (refused) {
            EXPECT_TRUE(feeCalls.isEmpty()) << "estimated as " << feeCalls.value(0).param(param).toString().toStdString();
            EXPECT_TRUE(fundsCalls.isEmpty()) << "asked as " << fundsCalls.value(0).param(param).toString().toStdString();
        } else {
            // One request for the finished text, although typing "385.4" takes five key presses.
            // The size is asserted because first() must not be called on an empty list.
            ASSERT_EQ(feeCalls.size(), 1);
            EXPECT_EQ(feeCalls.first().param(param).toString(), asked);
            ASSERT_EQ(fundsCalls.size(), 1);
            EXPECT_EQ(fundsCalls.first().param(param).toString(), asked);
        }
        EXPECT_EQ(figure("zrOrderPanelCashBuyText"), QLatin1String(c.cashBuy));
        // The second funds figure, 200000, follows the cash quantity: cleared by a refused text
        // and filled again by the answer to an accepted one.
        EXPECT_EQ(figure("zrOrderPanelMaxBuyText"), refused ? QStringLiteral("--") : QStringLiteral("200,000"));
        // What can be sold is not a matter of price or quantity: it stays.
        EXPECT_EQ(figure("zrOrderPanelPositionSellText"), QStringLiteral("5,000"));
        const char *hint = c.box == kPrice ? "zrOrderPanelPriceHint" : "zrOrderPanelQuantityHint";
        if (!refused) {
            EXPECT_TRUE(submitEnabled());
            // An accepted text may still carry a notice; only the error style would contradict it.
            EXPECT_TRUE(hintText(hint).isEmpty() || !hintIsError(hint)) << hintText(hint).toStdString();
            // The ticket's order holds the number the box shows.
            const QJsonObject form = panel->saveState();
            EXPECT_EQ(form.value(param).toString(), asked);
        } else {
            EXPECT_EQ(hintText(hint), c.hint);
            EXPECT_TRUE(hintIsError(hint));
            EXPECT_FALSE(submitEnabled()) << "held until it is mended";
        }
    }
};

TEST_F(OrderPanelTypedText, TakenWholeOrRefusedWholeInTheCLocale)
{
    // In this locale the dot is the decimal point, so a text such as "385,2" has no reading as a
    // decimal number.
    runTable("C");
}

TEST_F(OrderPanelTypedText, TakenWholeOrRefusedWholeInAGermanLocale)
{
    // Qt carries its own locale data; a build without it has no German locale to try.
    if (QLocale(QStringLiteral("de_DE")).language() != QLocale::German)
        GTEST_SKIP() << "the de_DE locale is not available to this Qt";
    // German number format writes the decimal point as a comma and groups with dots, so a
    // locale-aware parser would read "385,2" as 385.2. The same table must hold: that text is
    // refused and "385.4" stays 385.4.
    runTable("de_DE");
}

TEST_F(OrderPanelValidation, FinancingAndNoPositionHints)
{
    // Financing is a margin account's.
    user.info().accounts = {panelAccount("S-alice-8821", 2, 1)};
    makePanel();
    // The cash buys 100, the full buying power 2000, and there is nothing to sell. So 300 goes
    // beyond the cash but stays within the buying power, while 100 is exactly at the limit and
    // needs no financing.
    trade.setBidAskAnswer(panelFunds("100", "2000", "0", 100));
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    type("385.200", "300");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), IZRLang::tr(60224)) << "beyond the cash quantity";
    type("385.200", "100");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), QString());
    type("385.200", "0");
    EXPECT_EQ(hintText("zrOrderPanelFinancingHint"), QString()) << "no amount, no financing";

    // Back to a valid quantity, so that changing the side is the only thing that can disable
    // submit next. Returning to buy must also clear the hint text, not just enable the button.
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
        // The upstream is "AL" in both rounds and only the label's flag changes, so the difference
        // in accepted input is due to the flag. It is set before startOn() loads the code.
        user.info().upstream = "AL";
        ZRGroupQuote group;
        group.quote = panelQuote("usAAPL", 189990, 3, 1);
        group.label.alphaFractionalTrading = fractional;
        quotes.setGroupQuoteAnswer(group, "usAAPL");
        startOn("usAAPL", group.quote);
        EXPECT_EQ(view()->acceptsQuantityInput("1.25"), fractional);
        EXPECT_TRUE(view()->acceptsQuantityInput("12"));
        // Six decimals are refused even where fractions are traded, in line with the limit of 5 in
        // the typed-text table.
        EXPECT_FALSE(view()->acceptsQuantityInput("1.123456"));
        const auto *edit = view()->findChild<QLineEdit *>(QStringLiteral("zrOrderPanelQuantityEdit"));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->placeholderText(), IZRLang::tr(fractional ? 60245 : 60246)) << fractional;
    }
}

TEST_F(OrderPanelValidation, SubmitDisabledIsLoggedOnChangeOnly)
{
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    // The capture begins after the panel has started, so lines logged during start-up are not
    // counted.
    ZRTestLogCapture log;
    // The same off-tick price three times: submit stays disabled throughout, and the repeats must
    // not add a line.
    type("385.250", "100");
    type("385.250", "100");
    type("385.250", "100");
    std::size_t lines = 0;
    for (const auto &r : log.records())
        lines += r.text.find("[order-panel] submit disabled:") != std::string::npos;
    EXPECT_EQ(lines, 1u) << log.dump();
    // The off-tick price is still logged with priceOk=1, so that flag does not stand for the tick
    // check.
    EXPECT_TRUE(log.contains("blocks=[] priceOk=1 qtyOk=1")) << log.dump();
    // Checks run locally: no gateway call per keystroke beyond the usual refresh.
    EXPECT_TRUE(trade.callsOf(QStringLiteral("fetchOrderFillPreview")).isEmpty());
}

TEST_F(OrderPanelValidation, NoOrderServiceDisablesTheActions)
{
    // Dropped before the panel is started on a code. The price and quantity below are ones that
    // enable submit when the service exists, so its absence is what keeps the button disabled.
    orders.reset();
    startOn("hk00700", panelQuote("hk00700", 385200, 3, 100));
    type("385.200", "100");
    EXPECT_FALSE(submitEnabled());
}

} // namespace
} // namespace zrtest
