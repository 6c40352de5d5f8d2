// The order form's tree, clicks, texts and colours.
#include "ZROrderViewFixture.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"

#include <QSignalSpy>

namespace {

using zrtest::OrderViewFixture;

TEST_F(OrderViewFixture, MetricsOfTheForm)
{
    EXPECT_EQ(view->width(), 390);
    // The width is fixed at 390, and the height is whatever the layout asks for, so added rows
    // change it without a constant to update.
    EXPECT_EQ(view->sizeHint(), QSize(390, view->layout()->sizeHint().height()));
    for (QWidget *anchor : {view->codeAnchor(), view->orderTypeAnchor(), view->sessionAnchor(), view->priceAnchor(),
                            view->validityAnchor()}) {
        EXPECT_EQ(anchor->size(), QSize(250, 40));
        // The boxes start at 124 and are 250 wide, so they end at 374 and leave 16 px on the right
        // as well.
        EXPECT_EQ(inView(anchor).x(), 16 + 108) << "titles take 108 px after the 16 px margin";
    }
    // Rows are 22 px apart, the buy/sell row between order type and session.
    EXPECT_EQ(inView(view->sessionAnchor()).y() - inView(view->orderTypeAnchor()).y(), 2 * (22 + 40));
    EXPECT_EQ(inView(view->priceAnchor()).y() - inView(view->sessionAnchor()).y(), 22 + 40);
    EXPECT_EQ(view->accountAnchor()->height(), 36);
    EXPECT_EQ(part("zrOrderDirectionSelector")->size(), QSize(255, 40));
    // isHidden() asks whether the widget itself was hidden, so the result does not depend on its
    // parents being on screen.
    EXPECT_TRUE(part("zrOrderPanelFinancingHint")->isHidden());
}

TEST_F(OrderViewFixture, DropDownBoxesEmitOnceAnywhereInside)
{
    QSignalSpy types(view, &ZROrderPanelView::orderTypeClicked);
    QSignalSpy sessions(view, &ZROrderPanelView::sessionClicked);
    QSignalSpy validity(view, &ZROrderPanelView::validityClicked);
    // Two points near opposite corners and two on the middle line, all within the 250 by 40 box.
    const QPoint points[] = {{2, 2}, {30, 20}, {228, 20}, {247, 37}};
    for (QWidget *box : {view->orderTypeAnchor(), view->sessionAnchor()}) {
        for (const QPoint &p : points) {
            // Delivered where a real click lands: the value label or arrow pass it to the box.
            QWidget *target = box->childAt(p) ? box->childAt(p) : box;
            // The point is given in box coordinates and has to be translated for the child that
            // receives it. Where no child lies under it, the box itself is the target.
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(box, p));
        }
        // Right button, or a release outside the box.
        QTest::mouseClick(box, Qt::RightButton, {}, QPoint(30, 20));
        // x 260 is past the 250 px width, and y 41 below is past the 40 px height. A release there
        // must not count as a click.
        zrtest::sendMouseRelease(box, QPointF(260, 20));
        zrtest::sendMouseRelease(box, QPointF(30, 41));
    }
    // Four points give exactly four signals, so a click passed on from a child to its box is not
    // counted twice.
    EXPECT_EQ(types.count(), 4);
    EXPECT_EQ(sessions.count(), 4);
    QTest::mouseClick(view->validityAnchor(), Qt::LeftButton, {}, QPoint(30, 20));
    // The validity box starts disabled, which is why the click before it gives no signal.
    EXPECT_FALSE(view->validityAnchor()->isEnabled());
    EXPECT_EQ(validity.count(), 0);
}

TEST_F(OrderViewFixture, CodeTextFromTheOwnerIsSilent)
{
    QSignalSpy edited(view, &ZROrderPanelView::codeEdited);
    view->setCodeText(QStringLiteral("hk00700"));
    view->setCodeText(QStringLiteral("hk00700"));
    EXPECT_EQ(view->codeText(), QStringLiteral("hk00700"));
    EXPECT_EQ(edited.count(), 0);
    // Clearing the edit can itself be reported as an edit, so the spy is emptied afterwards. The
    // two that are counted then come from the two typed letters.
    codeEdit()->clear();
    edited.clear();
    QTest::keyClicks(codeEdit(), QStringLiteral("us"));
    EXPECT_EQ(edited.count(), 2);
}

TEST_F(OrderViewFixture, AccountRowActivationIsConsumed)
{
    QSignalSpy clicked(view, &ZROrderPanelView::accountClicked);
    QWidget *row = view->accountAnchor();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The return value of sendEvent() shows that the key was consumed and does not travel on
        // to a parent.
        EXPECT_TRUE(QCoreApplication::sendEvent(row, &press)) << "the filter takes the key";
    }
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(row, &other);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, 18));
    QTest::mouseClick(row, Qt::RightButton, {}, QPoint(40, 18));
    // Three keys and one left click. The letter A and the right click must add nothing.
    EXPECT_EQ(clicked.count(), 4);
}

TEST_F(OrderViewFixture, LanguageChangePutsTheAccountPlaceholderBack)
{
    auto *label = view->accountAnchor()->findChild<ZRLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), IZRLang::tr(60056));
    view->setAccountText(QStringLiteral("Margin ·1234"));
    EXPECT_EQ(label->text(), QStringLiteral("Margin ·1234"));
    IZRLang::switchLanguage(kZRLangZhCn);
    // The account text set by the owner does not survive a language switch, so the owner has to
    // set it again afterwards. The submit button, whose text comes from a language id, is
    // translated in place.
    EXPECT_EQ(label->text(), IZRLang::tr(60056));
    EXPECT_EQ(view->findChild<CZROrderActionButton *>()->text(), IZRLang::tr(60094));
}

TEST_F(OrderViewFixture, DropdownArrowsTurnOnlyForArrowRows)
{
    const auto arrowOf = [](QWidget *box) { return box->findChild<ZRSvgWidget *>(); };
    view->setDropdownMenuOpen(view->orderTypeAnchor(), true);
    EXPECT_EQ(arrowOf(view->orderTypeAnchor())->svgName(), QStringLiteral("icon_arrow_up_32.svg"));
    // Opening one menu must turn just its own arrow; the session arrow still points down.
    EXPECT_EQ(arrowOf(view->sessionAnchor())->svgName(), QStringLiteral("icon_arrow_down_32.svg"));
    view->setDropdownMenuOpen(view->orderTypeAnchor(), false);
    EXPECT_EQ(arrowOf(view->orderTypeAnchor())->svgName(), QStringLiteral("icon_arrow_down_32.svg"));
    // Rows without an arrow, and strangers, change nothing.
    for (const QWidget *anchor : {static_cast<const QWidget *>(view->codeAnchor()),
                                  static_cast<const QWidget *>(view->priceAnchor()),
                                  static_cast<const QWidget *>(host.get())})
        view->setDropdownMenuOpen(anchor, true);
    for (QWidget *box : {view->orderTypeAnchor(), view->sessionAnchor(), view->validityAnchor()})
        EXPECT_EQ(arrowOf(box)->svgName(), QStringLiteral("icon_arrow_down_32.svg"));
    view->setAccountMenuOpen(true);
    // The arrow is taken as the last icon below the account row. An icon added after it would make
    // this line look at the wrong one.
    EXPECT_EQ(view->accountAnchor()->findChildren<ZRSvgWidget *>().last()->svgName(),
              QStringLiteral("icon_trade_account_arrow_up_12.svg"));
}

TEST_F(OrderViewFixture, SurfaceTokenIgnoresEmptyAndPaintsTheBackground)
{
    // Lies in the 16 px left margin, where no row covers the view's own background.
    const QPoint blank(4, 60);
    EXPECT_TRUE(zrtest::near(zrtest::grab(*view).pixel(blank), zrtest::kSurface));
    view->setSurfaceToken(QStringLiteral("ct-block-card"));
    EXPECT_TRUE(zrtest::near(zrtest::grab(*view).pixel(blank), zrtest::kCardBlock));
    view->setSurfaceToken(QString());
    // An empty token keeps the former one, so it cannot be used to return to the default surface.
    EXPECT_EQ(view->surfaceToken(), QStringLiteral("ct-block-card"));
    EXPECT_TRUE(zrtest::near(zrtest::grab(*view).pixel(blank), zrtest::kCardBlock));
}

TEST_F(OrderViewFixture, PositionSellFigureFollowsTheTrendScheme)
{
    view->setPositionSellText(QStringLiteral("1,200"));
    ZRLabel *value = nullptr;
    // The figure is found by its text, so 1,200 must not appear on another label of the form, or
    // the last match would be tested instead.
    for (ZRLabel *label : view->findChildren<ZRLabel *>())
        if (label->text() == QLatin1String("1,200"))
            value = label;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textColorKey(), QStringLiteral("ct-text-trends-green"));
    switchScheme(kZRSchemeGreenUp);
    // The colour key itself changes with the scheme, so the label has to be given a new key on a
    // switch; a repaint with the old key would not do.
    EXPECT_EQ(value->textColorKey(), QStringLiteral("ct-text-trends-red")) << "a sell is the down colour of the new scheme";
    switchScheme(kZRSchemeRedUp);
    EXPECT_EQ(value->textColorKey(), QStringLiteral("ct-text-trends-green"));
}

TEST_F(OrderViewFixture, SmallSettersAndSignals)
{
    auto *tag = view->findChild<ZRFeeTagLabel *>();
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->isHidden());
    view->setCommissionTag(QStringLiteral("Free"));
    EXPECT_FALSE(tag->isHidden());
    EXPECT_EQ(tag->text(), QStringLiteral("Free"));
    view->setCommissionTag(QString());
    EXPECT_TRUE(tag->isHidden());
    view->setAmountText(QStringLiteral("42,300.000"));
    EXPECT_EQ(view->amountText(), QStringLiteral("42,300.000"));
    view->setPriceText(QStringLiteral("423.2"));
    view->setQuantityText(QStringLiteral("100"));
    EXPECT_EQ(view->priceText(), QStringLiteral("423.2"));
    EXPECT_EQ(view->quantityText(), QStringLiteral("100"));

    QSignalSpy steps(view, &ZROrderPanelView::priceStepRequested);
    QSignalSpy quantities(view, &ZROrderPanelView::quantityStepRequested);
    QSignalSpy sells(view, &ZROrderPanelView::sellClicked);
    const QList<QAbstractButton *> priceCells = view->priceAnchor()->findChildren<QAbstractButton *>();
    // The cells are addressed by position below, so their number is checked first. The price box
    // has one cell more than the quantity box.
    ASSERT_EQ(priceCells.size(), 3);
    priceCells.at(0)->click();
    priceCells.at(1)->click();
    const QList<QAbstractButton *> quantityCells = quantityBox()->findChildren<QAbstractButton *>();
    ASSERT_EQ(quantityCells.size(), 2);
    quantityCells.at(0)->click();
    ASSERT_EQ(steps.count(), 2);
    // The first cell asks for a step down and the second for a step up, given as false and true.
    // The quantity signal carries a signed number instead, -1 for its first cell.
    EXPECT_FALSE(steps.at(0).at(0).toBool());
    EXPECT_TRUE(steps.at(1).at(0).toBool());
    ASSERT_EQ(quantities.count(), 1);
    EXPECT_EQ(quantities.at(0).at(0).toDouble(), -1.0);
    // x 200 is in the right half of the 255 px selector, which is the sell side.
    zrtest::sendMouseRelease(part("zrOrderDirectionSelector"), QPointF(200, 20));
    EXPECT_EQ(sells.count(), 1);

    view->setPriceFollowActive(true);
    EXPECT_TRUE(view->isPriceFollowActive());
    view->setPriceRowVisible(false);
    EXPECT_FALSE(view->priceAnchor()->isVisible());
}

} // namespace

namespace {

TEST_F(OrderViewFixture, DestroyedWhileAnEditHasFocus)
{
    // Real focus is needed here, unlike in the cases that send a focus event by hand, and an edit
    // gets it only in an active window. Activation may take some time, hence the wait.
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(zrtest::waitFor([&] { return host->isActiveWindow(); }));
    // A text that the focus-out clean-up would change to 7, so the handler has real work to do
    // while the form is going away. A clean number could leave that path unused.
    view->setPriceText(QStringLiteral("007"));
    view->focusPriceInput();
    ASSERT_TRUE(priceEdit()->hasFocus());
    // The edit's last focus-out comes while the form is being torn down.
    host.reset();
    // There is nothing left to compare; getting this far without a crash is the result.
    SUCCEED();
}

} // namespace
