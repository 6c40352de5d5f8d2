// The order confirmation view and its modal popup.
#include "ZROrderTestSupport.h"

#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"

#include <QFontMetrics>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using zrtest::OrderFixture;

// Each test gets a popup filled with a complete buy order but not yet opened, so the view can be
// measured and grabbed without showing the popup.
class OrderConfirmTest : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        anchor = std::make_unique<QWidget>();
        anchor->resize(600, 500);
        anchor->show();
        popup = new ZROrderConfirmPopup(anchor.get());
        ZROrderConfirmView *v = popup->view();
        // These texts also serve the pixel tests, which rely on "100" being shorter than "423.200"
        // and on the total row not being empty.
        v->setSecurityText(QStringLiteral("Tencent 00700.HK"));
        v->setTypeValue(QStringLiteral("Limit"));
        v->setPriceValue(QStringLiteral("423.200"));
        v->setQuantityValue(QStringLiteral("100"));
        v->setPeriodValue(QStringLiteral("Day"));
        v->setAccountValue(QStringLiteral("Cash ·1234"));
        v->setTotalValue(QStringLiteral("42,320.00 HKD"));
    }
    void TearDown() override
    {
        // The popup may already have deleted itself. The QPointer is then null, and deleting null
        // does nothing. It goes before the anchor, which is its parent.
        delete popup.data();
        anchor.reset();
        OrderFixture::TearDown();
    }

    void clickConfirm(Qt::MouseButton button = Qt::LeftButton)
    {
        ZROrderConfirmView *v = popup->view();
        // The buttons are areas of the view with no widget to click, so the click goes to the view
        // at the centre of the button's rectangle.
        QTest::mouseClick(v, button, {}, v->confirmButtonRect().center());
    }

    std::unique_ptr<QWidget> anchor;
    QPointer<ZROrderConfirmPopup> popup;
};

// The first left click submits and locks the popup: the second click has no effect, the check box
// is disabled and close() is refused. Only finish() ends this state, and it does so without
// reporting a cancel.
TEST_F(OrderConfirmTest, DoubleConfirmSubmitsOnceAndHoldsThePopup)
{
    QSignalSpy confirmed(popup, &ZROrderConfirmPopup::confirmed);
    QSignalSpy cancelled(popup, &ZROrderConfirmPopup::cancelled);
    popup->openFor(anchor.get());
    EXPECT_EQ(popup->windowModality(), Qt::ApplicationModal);
    // Only the left button confirms.
    clickConfirm(Qt::RightButton);
    EXPECT_EQ(confirmed.count(), 0);
    clickConfirm();
    clickConfirm();
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_TRUE(popup->view()->isSubmitting());
    EXPECT_FALSE(popup->view()->findChild<ZRCheckBox *>()->isEnabled());

    // Closing is refused while the order is on its way.
    EXPECT_FALSE(popup->close());
    EXPECT_TRUE(popup->isVisible());
    const QImage submitting = zrtest::grab(*popup->view());
    const QRect button = popup->view()->confirmButtonRect();
    // Four pixels in from the left edge is fill, clear of the label in the middle.
    EXPECT_TRUE(zrtest::near(submitting.pixel(button.left() + 4, button.center().y()), zrtest::kSubmittingFill));

    popup->finish();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(cancelled.count(), 0);
    // The finished popup deletes itself through a deferred delete, which has to be waited for.
    EXPECT_TRUE(zrtest::waitDeletedLater(popup));
}

// Before confirming, close() is allowed and counts as cancelling. Closing the hidden popup again
// must not report it twice.
TEST_F(OrderConfirmTest, ClosingBeforeConfirmingCancelsOnce)
{
    QSignalSpy cancelled(popup, &ZROrderConfirmPopup::cancelled);
    popup->openFor(anchor.get());
    EXPECT_TRUE(popup->close());
    popup->close();
    EXPECT_EQ(cancelled.count(), 1);
}

// One click has to pass through both layers: the view reports it, and the popup then reports it
// once and closes. A count of 2 on the popup would mean that click and close were each reported.
TEST_F(OrderConfirmTest, CancelButtonClosesWithCancelled)
{
    QSignalSpy cancelled(popup, &ZROrderConfirmPopup::cancelled);
    QSignalSpy viewCancelled(popup->view(), &ZROrderConfirmView::cancelled);
    popup->openFor(anchor.get());
    ZROrderConfirmView *v = popup->view();
    QTest::mouseClick(v, Qt::LeftButton, {}, v->cancelButtonRect().center());
    EXPECT_EQ(viewCancelled.count(), 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(popup->isVisible());
}

// The session row makes the view 32 px taller, from 379 to 411, and moves everything below it down
// by the same amount. Clearing the value takes the row away again.
TEST_F(OrderConfirmTest, SessionRowAddsThirtyTwoPixels)
{
    ZROrderConfirmView *v = popup->view();
    EXPECT_EQ(v->size(), QSize(520, 379));
    EXPECT_EQ(v->sizeHint(), QSize(520, 379));
    const QImage plain = zrtest::grab(*v);
    v->setSessionValue(QStringLiteral("Regular hours"));
    EXPECT_EQ(v->size(), QSize(520, 411));
    EXPECT_EQ(v->minimumSizeHint(), QSize(520, 411));
    // The check box is placed from the bottom edge, at 411 - 40 = 371, so it moves down with the
    // height.
    EXPECT_EQ(v->checkBoxRect(), QRect(16, 411 - 40, 16, 16));
    const QImage session = zrtest::grab(*v);
    // Price, quantity, validity, account and total: the same pixels 32 lower.
    for (const int y : {118, 150, 192, 224, 276}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(plain.copy(24, y, 478, 20), session.copy(24, y + 32, 478, 20));
    }
    // The session row takes the price row's place.
    EXPECT_NE(plain.copy(24, 118, 478, 20), session.copy(24, 118, 478, 20));
    // The direction strip: up colour for a buy, down colour for a sell.
    EXPECT_TRUE(zrtest::near(session.pixel(300, 60), zrtest::kRedStrip, 6));
    // With red for up, a sell takes the down colour, which is green.
    v->setDirection(ZROrderConfirmView::kSell);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(300, 60), zrtest::kGreenStrip, 6));
    // An empty value removes the row and its height; it does not leave a blank line.
    v->setSessionValue(QString());
    EXPECT_EQ(v->height(), 379);
}

// Setting the state from code must not emit the signal; otherwise loading a stored choice would
// look like a user's click. Only a real click reports.
TEST_F(OrderConfirmTest, SkipNoticeSetterIsSilentAndClickReports)
{
    ZROrderConfirmView *v = popup->view();
    QSignalSpy toggled(popup, &ZROrderConfirmPopup::skipNoticeToggled);
    v->setSkipNotice(true);
    EXPECT_TRUE(v->skipNotice());
    v->setSkipNotice(true);
    EXPECT_EQ(toggled.count(), 0);
    auto *box = v->findChild<ZRCheckBox *>(QStringLiteral("zrOrderConfirmSkipNotice"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(16, 379 - 40));
    box->click();
    ASSERT_EQ(toggled.count(), 1);
    // The box was ticked by the setter, so the click unticks it and the signal carries false.
    EXPECT_FALSE(toggled.at(0).at(0).toBool());
}

// Both buttons take the width of the widest of three labels plus 24 px, and at least 64 px. The
// width therefore stays the same whichever label is shown, and the buttons do not jump.
TEST_F(OrderConfirmTest, ButtonsShareTheLongestTextWidth)
{
    ZROrderConfirmView *v = popup->view();
    QFont font = v->font();
    // Must match the font the view uses for its buttons, or the widths computed here are off.
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const unsigned int id : {60021u, 60156u, 60248u})
        widest = qMax(widest, metrics.horizontalAdvance(IZRLang::tr(id)));
    const QRect confirm = v->confirmButtonRect();
    const QRect cancel = v->cancelButtonRect();
    EXPECT_EQ(confirm.width(), qMax(64, widest + 24));
    EXPECT_EQ(cancel.width(), confirm.width());
    EXPECT_GT(cancel.width(), metrics.horizontalAdvance(IZRLang::tr(60021)) + 24) << "cancel widens to the longest";
    // Placed from the bottom right corner: 16 px from the right edge, with its top at 379 - 46 =
    // 333.
    EXPECT_EQ(confirm, QRect(520 - confirm.width() - 16, 379 - 46, confirm.width(), 28));
    // QRect::right() is left + width - 1, hence the + 1 before the gap of 8 px.
    EXPECT_EQ(cancel.right() + 1 + 8, confirm.left());
    const QImage image = zrtest::grab(*v);
    EXPECT_TRUE(zrtest::near(image.pixel(confirm.left() + 4, confirm.center().y()), zrtest::kConfirmFill));
}

TEST_F(OrderConfirmTest, LongTitleIsElidedAndEmptyValuesDrawNothing)
{
    ZROrderConfirmView *v = popup->view();
    // Two hundred wide letters are far more than the title box can hold, so the text has to be
    // cut.
    v->setSecurityText(QString(200, QLatin1Char('W')));
    const QImage image = zrtest::grab(*v);
    // Nothing beyond the title's 488 px box (16 + 488 = 504).
    for (int x = 505; x < 520; ++x)
        for (int y = 16; y < 38; ++y)
            ASSERT_TRUE(zrtest::near(image.pixel(x, y), zrtest::kSurface)) << x << "," << y;
    // An empty total must leave its value area, from x 232 to 501 and y 276 to 295, in the plain
    // surface colour, with no placeholder.
    v->setTotalValue(QString());
    const QImage empty = zrtest::grab(*v);
    for (int x = 232; x < 502; ++x)
        for (int y = 276; y < 296; ++y)
            ASSERT_TRUE(zrtest::near(empty.pixel(x, y), zrtest::kSurface)) << x << "," << y;
}

// The values form a right-aligned column: price, quantity and total end at
// the same x, inside the direction box's padding, whatever their length.
TEST_F(OrderConfirmTest, ValuesEndAtTheSameRightEdge)
{
    ZROrderConfirmView *v = popup->view();
    const QImage image = zrtest::grab(*v);
    // The first and last columns of a row's band in the value column that are not the surface.
    struct InkSpan
    {
        int first;
        int last;
    };
    // Goes through the columns from left to right: first keeps the earliest column with ink, last
    // is overwritten by each later one, and the break leaves a column at its first hit. Both stay
    // -1 for an empty row. The tolerance of 60 skips the faint edges of smoothed letters.
    const auto inkSpan = [&](int top) {
        int first = -1;
        int last = -1;
        for (int x = 232; x < 500; ++x) // short of the direction box's border
            for (int y = top; y < top + 20; ++y)
                if (!zrtest::near(image.pixel(x, y), zrtest::kSurface, 60)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return InkSpan{first, last};
    };
    const auto price = inkSpan(118);    // "423.200"
    const auto quantity = inkSpan(150); // "100"
    const auto total = inkSpan(276);    // "42,320.00 HKD"
    // A row without ink gives -1, which would make the edge comparisons below meaningless.
    ASSERT_GE(price.first, 0);
    ASSERT_GE(quantity.first, 0);
    ASSERT_GE(total.first, 0);
    EXPECT_GT(price.last, 480) << "at the right, not at the column's left";
    EXPECT_LE(price.last, 496) << "inside the box's padding";
    // Digits and letters leave slightly different space at their right side, so the inked edges
    // may differ by 2 px although the texts end at the same x.
    EXPECT_LE(std::abs(quantity.last - price.last), 2);
    EXPECT_LE(std::abs(total.last - price.last), 2);
    EXPECT_GT(quantity.first, price.first) << "the shorter figure starts further right";
}

// The view keeps its painted picture between paints; a scheme switch, a side
// change or a new submitting state still shows at once.
TEST_F(OrderConfirmTest, PaintedPictureFollowsSchemeSideAndSubmitting)
{
    // Each grab paints the view and so fills the kept picture. The next grab then shows whether
    // the change in between discarded it.
    ZROrderConfirmView *v = popup->view();
    const QPoint strip(300, 60);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(strip), zrtest::kRedStrip));
    switchScheme(kZRSchemeGreenUp);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(strip), zrtest::kGreenStrip));
    // Under the green-up scheme a sell is red again. The strip goes red, green, red, so each
    // single change has to show.
    v->setDirection(ZROrderConfirmView::kSell);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(strip), zrtest::kRedStrip));

    // Near the top of the button, above its label, so the pixel is pure fill.
    const QPoint fill = v->confirmButtonRect().topLeft() + QPoint(10, 3);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(fill), zrtest::kConfirmFill));
    // Set directly, without a click, so the repaint must come from the setter itself.
    v->setSubmitting(true);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*v).pixel(fill), zrtest::kSubmittingFill));
}

} // namespace
