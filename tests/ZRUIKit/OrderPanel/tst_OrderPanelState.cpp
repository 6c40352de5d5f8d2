// The ticket's saved form: what a fresh panel writes, what restoring reads
// back from good, old and bad objects.
#include "ZROrderPanelFixture.h"

#include <QJsonDocument>

namespace zrtest {
namespace {

// Pins down the saved form of the ticket through saveState and restoreState alone. One test fixes
// what a new panel writes, the next feeds single fields in good, older and broken forms and reads
// one key back, and the last restores a whole form and looks at the view and at the calls made to
// the services. Together they hold the rule that a bad field falls back by itself and that a save
// has the full set of keys, however little was restored.
class OrderPanelSavedState : public OrderPanelFixture
{
};

TEST_F(OrderPanelSavedState, FreshPanelWritesExactlyTheTwelveKeys)
{
    // The whole object is compared, so an added key or a changed default fails here as well as a
    // missing key.
    const QJsonObject expected{{"orderStateVersion", 2}, {"code", ""},          {"orderType", 3},
                               {"expType", 1},           {"timeInForce", 2},     {"sessionUserChosen", false},
                               {"direction", 1},         {"price", ""},          {"quantity", ""},
                               {"quantityNeedsQuoteInit", true}, {"followPrice", false}, {"priceFollow", 0}};
    EXPECT_EQ(panel->saveState(), expected);
}

TEST_F(OrderPanelSavedState, RestoreTable)
{
    struct Case
    {
        const char *name;
        const char *json;
        const char *key;
        QJsonValue expected;
    };
    // An object without a version is accepted too. In version 1 a US session of 1 is read as 4,
    // while version 2 keeps it; a US market order has no session and gets 0. For the quantity it
    // is the presence of the key that counts: an empty text still means that the quote must not
    // fill it in. A price or quantity that is not plain digits with a point is emptied, not
    // repaired, though spaces around it are cut.
    const Case cases[] = {
        {"v1 US limit overnight", R"({"orderStateVersion":1,"code":"usAAPL","orderType":3,"timeInForce":1})",
         "timeInForce", 4},
        {"v2 keeps 1", R"({"orderStateVersion":2,"code":"usAAPL","orderType":3,"timeInForce":1})", "timeInForce", 1},
        {"US market order", R"({"orderStateVersion":2,"code":"usAAPL","orderType":9,"timeInForce":2})",
         "timeInForce", 0},
        {"HK keeps its session", R"({"orderStateVersion":1,"code":"hk00700","orderType":4,"timeInForce":1})",
         "timeInForce", 1},
        {"direction 0", R"({"direction":0})", "direction", 1},
        {"direction 3", R"({"direction":3})", "direction", 1},
        {"direction sell", R"({"direction":2})", "direction", 2},
        {"direction text", R"({"direction":"2"})", "direction", 1},
        {"followPrice alone", R"({"followPrice":true})", "priceFollow", 1},
        {"neither follow key", R"({})", "priceFollow", 0},
        {"priceFollow wins", R"({"followPrice":true,"priceFollow":3})", "priceFollow", 3},
        {"priceFollow out of range", R"({"priceFollow":9})", "priceFollow", 0},
        {"no quantity: seeded", R"({})", "quantityNeedsQuoteInit", true},
        {"a quantity: not seeded", R"({"quantity":"200"})", "quantityNeedsQuoteInit", false},
        {"an empty quantity key", R"({"quantity":""})", "quantityNeedsQuoteInit", false},
        {"bad price", R"({"price":"12a"})", "price", ""},
        {"negative price", R"({"price":"-1"})", "price", ""},
        {"grouped price", R"({"price":"12,345.6"})", "price", ""},
        {"exponent", R"({"quantity":"1e5"})", "quantity", ""},
        {"wide digits", R"({"quantity":"１００"})", "quantity", ""},
        {"price", R"({"price":" 385.200 "})", "price", "385.200"},
        {"code without market", R"({"code":"00700"})", "code", ""},
        {"code not a string", R"({"code":700})", "code", ""},
        {"order type offered", R"({"code":"hk00700","orderType":1})", "orderType", 1},
        {"order type not offered in US", R"({"code":"usAAPL","orderType":4})", "orderType", 3},
        {"order type unknown", R"({"code":"hk00700","orderType":42})", "orderType", 4},
        {"session flag", R"({"sessionUserChosen":true})", "sessionUserChosen", true},
    };
    for (const Case &c : cases) {
        // A new panel for each case, so that a value restored earlier cannot pass for a default.
        makePanel();
        panel->restoreState(QJsonDocument::fromJson(c.json).object());
        const QJsonObject saved = panel->saveState();
        // QJsonValue compares the type as well, so a number saved as text would not match.
        EXPECT_EQ(saved.value(QLatin1String(c.key)), c.expected) << c.name;
        EXPECT_EQ(saved.size(), 12) << c.name;
    }
}

TEST_F(OrderPanelSavedState, RoundTripShowsTheFormAndRestartsNothingWhileStopped)
{
    const QJsonObject saved{{"orderStateVersion", 2}, {"code", "hk00700"}, {"orderType", 4},
                            {"expType", 1},           {"timeInForce", 2},  {"sessionUserChosen", false},
                            {"direction", 2},         {"price", "385.2"},  {"quantity", "300"},
                            {"quantityNeedsQuoteInit", false}, {"followPrice", false}, {"priceFollow", 0}};
    panel->restoreState(saved);
    // Saving right after restoring gives back the same object; "385.2" is not padded to "385.200".
    EXPECT_EQ(panel->saveState(), saved);
    EXPECT_EQ(panel->currentCode(), "hk00700");
    EXPECT_EQ(view()->codeText(), "00700");
    EXPECT_EQ(view()->priceText(), "385.2");
    EXPECT_EQ(view()->quantityText(), "300");
    // A stopped panel only shows the form and asks no service for anything.
    EXPECT_TRUE(quotes.calls().isEmpty());
    EXPECT_TRUE(trade.calls().isEmpty());

    makePanel();
    panel->start();
    // Starting may make calls of its own. They are cleared so that only those caused by the
    // restore are counted.
    quotes.clearCalls();
    panel->restoreState(saved);
    // On a running panel the restored code is subscribed once and its funds are asked for once,
    // although several fields change together.
    EXPECT_EQ(quotes.callsOf("subscribeQuote").size(), 1);
    EXPECT_EQ(bidAskCalls(false).size(), 1);
}

} // namespace
} // namespace zrtest
