// What the price and quantity edits accept, and the clean-up when they lose focus.
#include "ZROrderViewFixture.h"

#include <QSignalSpy>

#include <functional>

namespace {

using zrtest::OrderViewFixture;

// Runs a table of setup calls and texts through the two accept functions without typing anything.
// The us rows show that the decimals depend on the size of the price: 0.1234 passes with four,
// while 1.234 fails and 1.23 passes. The hk rows allow six digits before the point and three after
// it, in either case of the market name.
TEST_F(OrderViewFixture, PriceAndQuantityPatterns)
{
    enum Field { kPrice, kQuantity };
    const struct
    {
        // Goes into the trace message and nothing else; the state under test comes from the
        // function in apply.
        const char *setup;
        // A function rather than plain parameters, since some cases depend on the order of several
        // setter calls.
        std::function<void(ZROrderPanelView *)> apply;
        Field field;
        const char *text;
        bool accepted;
    } cases[] = {
        {"no validators", [](ZROrderPanelView *) {}, kQuantity, "abc", true},
        {"no validators", [](ZROrderPanelView *) {}, kPrice, "-1", true},
        {"hk", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("hk")); }, kPrice, "123456.123", true},
        {"hk", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("HK")); }, kPrice, "1234567", false},
        {"hk", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("hk")); }, kPrice, "1.1234", false},
        {"us", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("us")); }, kPrice, "0.1234", true},
        {"us", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("us")); }, kPrice, "0.12345", false},
        {"us", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("us")); }, kPrice, "1.23", true},
        {"us", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("us")); }, kPrice, "1.234", false},
        {"us", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("us")); }, kPrice, "1234.5", true},
        {"sh", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("sh")); }, kPrice, "123456789.12345", true},
        {"sh", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("sh")); }, kPrice, "-1", false},
        {"sh", [](ZROrderPanelView *v) { v->setPriceInputLimits(QStringLiteral("sh")); }, kPrice, "1.2.3", false},
        {"8/0", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 0); }, kQuantity, "12345678", true},
        {"8/0", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 0); }, kQuantity, "123456789", false},
        {"8/0", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 0); }, kQuantity, "1.5", false},
        {"8/0", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 0); }, kQuantity, "1.", false},
        {"8/5", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 5); }, kQuantity, "1.12345", true},
        {"8/5", [](ZROrderPanelView *v) { v->setQuantityInputLimits(8, 5); }, kQuantity, "1.123456", false},
        // Off lets a sign in; on again brings back the last pattern (hk here).
        {"off",
         [](ZROrderPanelView *v) {
             v->setPriceInputLimits(QStringLiteral("hk"));
             v->setPriceInputNonNegative(false);
         },
         kPrice, "-12.5", true},
        {"off then on",
         [](ZROrderPanelView *v) {
             // Under hk 1.1234 has one decimal too many. Switching the check off and on must bring
             // that rule back, not a looser default, so the text is refused again.
             v->setPriceInputLimits(QStringLiteral("hk"));
             v->setPriceInputNonNegative(false);
             v->setPriceInputNonNegative(true);
         },
         kPrice, "1.1234", false},
        {"on before any market", [](ZROrderPanelView *v) { v->setPriceInputNonNegative(true); }, kPrice, "1.12345", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " " + c.text);
        // A new view for each case, because limits stay set on a view and would leak from one row
        // into the next. The fixture's own view is not touched.
        ZROrderPanelView fresh;
        c.apply(&fresh);
        const QString text = QLatin1String(c.text);
        EXPECT_EQ(c.field == kPrice ? fresh.acceptsPriceInput(text) : fresh.acceptsQuantityInput(text), c.accepted);
    }
}

// The edits take every keystroke: a text the pattern refuses stays as typed
// and reads as not acceptable, for the owner to say why.
TEST_F(OrderViewFixture, TypingIsKeptAndJudgedWhole)
{
    view->setPriceInputLimits(QStringLiteral("hk"));
    // With the check off, the sign is no reason to refuse the text, although the hk limits were
    // set just before.
    view->setPriceInputNonNegative(false);
    QTest::keyClicks(priceEdit(), QStringLiteral("-1"));
    EXPECT_EQ(view->priceText(), QStringLiteral("-1"));
    EXPECT_TRUE(view->isPriceInputAcceptable()) << "unchecked";
    priceEdit()->clear();
    view->setPriceInputNonNegative(true);
    // Wrong in two ways under hk, by its sign and by its five decimals. It must still reach the
    // edit complete, so the owner can read what was typed.
    QTest::keyClicks(priceEdit(), QStringLiteral("-12.34567"));
    EXPECT_EQ(view->priceText(), QStringLiteral("-12.34567")) << "nothing dropped";
    EXPECT_FALSE(view->isPriceInputAcceptable());
    priceEdit()->clear();
    QTest::keyClicks(priceEdit(), QStringLiteral("12.345"));
    EXPECT_TRUE(view->isPriceInputAcceptable());
    view->setQuantityInputLimits(8, 0);
    // An empty quantity counts as acceptable, so this result alone does not mean that a number was
    // entered.
    EXPECT_TRUE(view->isQuantityInputAcceptable());
    QTest::keyClicks(quantityEdit(), QStringLiteral("1,000"));
    // The edit keeps the comma while quantityText() drops it. Code that needs the number has to
    // read it through the view, not from the edit.
    EXPECT_EQ(quantityEdit()->text(), QStringLiteral("1,000"));
    EXPECT_EQ(view->quantityText(), QStringLiteral("1000")) << "thousands grouped are the same quantity";
    EXPECT_TRUE(view->isQuantityInputAcceptable());
}

TEST_F(OrderViewFixture, PointInAnIntegerQuantityShowsTheHint)
{
    ZRTooltipBubble *bubble = hint("zrOrderPanelQuantityHint");
    view->setQuantityIntegerHint(QStringLiteral("Whole shares only"));
    view->setQuantityInputLimits(8, 0);
    // Typed key by key, so the final point arrives as an edit of its own after a valid 12.
    QTest::keyClicks(quantityEdit(), QStringLiteral("12."));
    EXPECT_EQ(view->quantityText(), QStringLiteral("12.")) << "kept, not turned into 12";
    EXPECT_FALSE(view->isQuantityInputAcceptable());
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->text(), QStringLiteral("Whole shares only"));
    EXPECT_EQ(bubble->variant(), ZRTooltipBubble::kBulletin);
    EXPECT_EQ(bubble->y() + bubble->bubbleRect().bottom() + 1, inView(quantityBox()).y()) << "above the quantity row";

    // The integer hint uses the same bubble as the ordinary quantity hint, so an empty ordinary
    // hint takes it down too.
    view->setQuantityHint(QString(), false);
    EXPECT_FALSE(bubble->isVisible());
    view->setQuantityInputLimits(8, 5);
    // The same text 12. is fine once five decimals are allowed; the view judges the present text
    // against the new limits with no further typing.
    EXPECT_TRUE(view->isQuantityInputAcceptable());
    // Starts over so that the point is typed anew. The hint then appears even though decimals are
    // now allowed: it follows the typed point, not the limits.
    quantityEdit()->clear();
    QTest::keyClicks(quantityEdit(), QStringLiteral("12."));
    EXPECT_TRUE(bubble->isVisible()) << "shown all the same";

    // Off: no hint.
    view->setQuantityHint(QString(), false);
    // An empty text switches the integer hint off, and a typed point then shows nothing.
    view->setQuantityIntegerHint(QString());
    quantityEdit()->clear();
    QTest::keyClicks(quantityEdit(), QStringLiteral("3."));
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(OrderViewFixture, FocusOutCleansTheNumber)
{
    const struct
    {
        const char *before;
        const char *after;
        // How many edited signals the clean-up must send: one if it changes the text, none if it
        // does not. Leading zeros go but one stays before the point, so 00.50 becomes 0.50 with
        // its last zero kept. A missing zero is added, as in .5, while an empty text and 0. are
        // left alone.
        int emitted;
    } cases[] = {{"007.5", "7.5", 1}, {"7.5", "7.5", 0}, {".5", "0.5", 1}, {"000", "0", 1}, {"", "", 0},
                 {"0.", "0.", 0},     {"00.50", "0.50", 1}};
    for (const bool price : {true, false}) {
        ZRLineEdit *edit = price ? priceEdit() : quantityEdit();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(price ? "price " : "quantity ") + c.before);
            if (price)
                view->setPriceText(QLatin1String(c.before));
            else
                view->setQuantityText(QLatin1String(c.before));
            // The spies are made after the text is set, so they count just what the focus-out
            // causes.
            QSignalSpy priceSpy(view, &ZROrderPanelView::priceEdited);
            QSignalSpy quantitySpy(view, &ZROrderPanelView::quantityEdited);
            // Sent straight to the edit, so the case needs neither an active window nor real
            // focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit, &out);
            EXPECT_EQ(edit->text(), QLatin1String(c.after));
            EXPECT_EQ((price ? priceSpy : quantitySpy).count(), c.emitted);
            // Cleaning one edit must not report a change of the other.
            EXPECT_EQ((price ? quantitySpy : priceSpy).count(), 0);
        }
    }
}

} // namespace
