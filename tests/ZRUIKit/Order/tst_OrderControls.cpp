// The small order controls: the buy/sell switch, the submit button, the
// commission tag and the trading-password field.
#include "ZROrderTestSupport.h"

#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/CZROrderDirectionSelector.h"
#include "ZRUIKit/Order/CZRTradePasswordEdit.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"

#include "common/ZRComposeTestKit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

using zrtest::OrderFixture;

// The border lies between x 127 and x 128: 127 and 127.4 are still buy, 128 is sell. A release
// outside the control, such as x 300 or y -3, or with another button reports nothing. No press is
// needed before the release.
TEST_F(OrderFixture, DirectionSelectorReportsTheHalfOfALeftRelease)
{
    CZROrderDirectionSelector selector;
    const struct
    {
        QPointF at;
        Qt::MouseButton button;
        int emitted; // -1 none, 0 buy, 1 sell
    } cases[] = {{{127, 20}, Qt::LeftButton, 0},   {{127.4, 20}, Qt::LeftButton, 0}, {{128, 20}, Qt::LeftButton, 1},
                 {{3, 5}, Qt::LeftButton, 0},      {{254, 39}, Qt::LeftButton, 1},   {{300, 20}, Qt::LeftButton, -1},
                 {{128, -3}, Qt::LeftButton, -1},  {{200, 20}, Qt::RightButton, -1}, {{60, 20}, Qt::MiddleButton, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("x %1 y %2 button %3").arg(c.at.x()).arg(c.at.y()).arg(int(c.button)).toStdString());
        // A new spy for each case starts its count at zero.
        QSignalSpy selected(&selector, &CZROrderDirectionSelector::directionSelected);
        zrtest::sendMouseRelease(&selector, c.at, c.button);
        if (c.emitted < 0) {
            EXPECT_EQ(selected.count(), 0);
        } else {
            ASSERT_EQ(selected.count(), 1);
            EXPECT_EQ(selected.at(0).at(0).toBool(), c.emitted == 1);
        }
    }
    // A disabled switch reports nothing.
    selector.setEnabled(false);
    QSignalSpy selected(&selector, &CZROrderDirectionSelector::directionSelected);
    zrtest::sendMouseRelease(&selector, {200, 20});
    EXPECT_EQ(selected.count(), 0);
}

// The control only asks; its owner decides and calls setSellSelected. Space asks for the opposite
// of the current state, so two presses without an answer both ask for sell, and after the owner
// sets sell the next asks for buy. Left asks for buy and Right for sell, whatever the state.
TEST_F(OrderFixture, DirectionSelectorKeysToggleFromTheOwnersState)
{
    CZROrderDirectionSelector selector;
    QSignalSpy selected(&selector, &CZROrderDirectionSelector::directionSelected);
    QTest::keyClick(&selector, Qt::Key_Space);
    // The owner did not answer: Space asks for sell again.
    QTest::keyClick(&selector, Qt::Key_Space);
    selector.setSellSelected(true);
    QTest::keyClick(&selector, Qt::Key_Space);
    QTest::keyClick(&selector, Qt::Key_Left);
    QTest::keyClick(&selector, Qt::Key_Right);
    ASSERT_EQ(selected.count(), 5);
    const bool expected[] = {true, true, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(selected.at(i).at(0).toBool(), expected[i]) << i;
    // Keys it does not handle pass on.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Sent directly so that the accepted flag can be read afterwards. An event left unaccepted is
    // what lets a parent widget handle the key.
    QCoreApplication::sendEvent(&selector, &other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_EQ(selected.count(), 5);
}

// The selected half takes its trend colour and the other half the neutral card colour. The
// accessible description names the selected side, so a screen reader learns of the change as well.
TEST_F(OrderFixture, DirectionSelectorShapesFollowSelectionAndScheme)
{
    CZROrderDirectionSelector selector;
    selector.setLabels(QStringLiteral("Buy"), QStringLiteral("Sell"));
    EXPECT_EQ(selector.accessibleName(), QStringLiteral("Buy / Sell"));
    EXPECT_EQ(selector.accessibleDescription(), QStringLiteral("Buy"));
    EXPECT_EQ(selector.buyShapeToken(), QStringLiteral("ct-icon-trends-red"));
    EXPECT_EQ(selector.sellShapeToken(), QStringLiteral("ct-icon-block-card"));
    selector.setSellSelected(true);
    EXPECT_EQ(selector.accessibleDescription(), QStringLiteral("Sell"));
    EXPECT_EQ(selector.buyShapeToken(), QStringLiteral("ct-icon-block-card"));
    EXPECT_EQ(selector.sellShapeToken(), QStringLiteral("ct-icon-trends-green"));

    // The scheme switch alone recolours the selected shape, in the picture too.
    switchScheme(kZRSchemeGreenUp);
    // Sell is still selected; with green for up, the down colour is red.
    EXPECT_EQ(selector.sellShapeToken(), QStringLiteral("ct-icon-trends-red"));
    const QImage image = zrtest::grab(selector);
    // One pixel in each half, compared with the icon table: #F03030 for the selected sell side,
    // #D0D0D8 for the buy side.
    EXPECT_TRUE(zrtest::near(image.pixel(240, 30), QColor(0xF0, 0x30, 0x30), 6));
    EXPECT_TRUE(zrtest::near(image.pixel(12, 30), QColor(0xD0, 0xD0, 0xD8), 6));
}

// A buy takes the up colour and a sell the down colour, so swapping the scheme swaps the two
// fills. A disabled button is grey whatever its side and scheme.
TEST_F(OrderFixture, SubmitButtonFillBySideStateAndScheme)
{
    CZROrderActionButton button;
    EXPECT_EQ(button.size(), QSize(255, 32));
    EXPECT_EQ(button.objectName(), QStringLiteral("zrOrderSubmitButton"));
    const struct
    {
        EnZRTrendColorScheme scheme;
        bool sell;
        bool enabled;
        QColor fill;
    } cases[] = {{kZRSchemeRedUp, false, true, zrtest::kRedBlock},      {kZRSchemeRedUp, true, true, zrtest::kGreenBlock},
                 {kZRSchemeGreenUp, false, true, zrtest::kGreenBlock}, {kZRSchemeGreenUp, true, true, zrtest::kRedBlock},
                 {kZRSchemeRedUp, false, false, zrtest::kDisabledText}, {kZRSchemeGreenUp, true, false, zrtest::kDisabledText}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("scheme %1 sell %2 enabled %3").arg(c.scheme).arg(c.sell).arg(c.enabled).toStdString());
        switchScheme(c.scheme);
        button.setSellMode(c.sell);
        button.setEnabled(c.enabled);
        const QImage image = zrtest::grab(button);
        // Two points far apart, left of the label and near the top right, show that the fill
        // covers the button and is not read from the text.
        EXPECT_TRUE(zrtest::near(image.pixel(12, 16), c.fill));
        EXPECT_TRUE(zrtest::near(image.pixel(240, 6), c.fill));
    }
}

TEST_F(OrderFixture, SubmitButtonRepaintsOnTheSchemeMessageAlone)
{
    QWidget host;
    auto *button = new CZROrderActionButton(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The paints caused by showing the window must be over before counting starts; otherwise they
    // would pass for the repaint under test.
    zrtest::drainPosted();
    zrtest::EventCounter paints(button, QEvent::Paint);
    EXPECT_EQ(button->fillToken(), QStringLiteral("ct-block-trends-red"));
    switchScheme(kZRSchemeGreenUp);
    // A repaint is queued, so it can come some time after the switch. Nothing but the scheme has
    // changed, so the button must have reacted to the message itself.
    ASSERT_TRUE(zrtest::waitFor([&] { return paints.count > 0; }));
    EXPECT_EQ(button->fillToken(), QStringLiteral("ct-block-trends-green"));
}

TEST_F(OrderFixture, FeeTagElidesClipsAndSkipsEqualTexts)
{
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *tag = new ZRFeeTagLabel(&host);
    layout->addWidget(tag);
    tag->setText(QStringLiteral("Commission free for 30 days"));
    const QSize hint = tag->sizeHint();
    EXPECT_EQ(hint.height(), 16);
    EXPECT_EQ(hint.width(), zrFeeTagWidth(tag->font(), tag->text()));
    // The smallest useful tag holds just an ellipsis (U+2026).
    EXPECT_EQ(tag->minimumSizeHint(), QSize(zrFeeTagWidth(tag->font(), QString(QChar(0x2026))), 16));

    // Narrower than its text: the tag fills the label, 16 high, centred.
    ZRFeeTagLabel loose;
    loose.setText(tag->text());
    // A tag 16 px high in a label of 20 leaves (20 - 16) / 2 = 2 px above and below, so its ink
    // runs from row 2 to row 17.
    loose.setGeometry(0, 0, 60, 20);
    QImage image = zrtest::grab(loose);
    const QList<int> rows = zrtest::inkRows(image);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), 2);
    EXPECT_EQ(rows.last(), 17);
    EXPECT_TRUE(zrtest::near(image.pixel(1, 10), zrtest::kGoldLight, 40));
    EXPECT_TRUE(zrtest::near(image.pixel(58, 10), zrtest::kGoldLight, 40)) << "elided inside the tag";

    // Up to a width of 6 px nothing is drawn; at 7 px the tag appears.
    for (const int width : {6, 5, 1}) {
        loose.setGeometry(0, 0, width, 20);
        EXPECT_TRUE(zrtest::inkRows(zrtest::grab(loose)).isEmpty()) << width;
    }
    loose.setGeometry(0, 0, 7, 20);
    EXPECT_FALSE(zrtest::inkRows(zrtest::grab(loose)).isEmpty());

    // The same text again asks for no new layout.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    zrtest::drainPosted();
    // A changed size hint reaches the host as a LayoutRequest. Counting these shows whether
    // setText passed the change on or stopped at an equal text.
    zrtest::EventCounter layouts(&host, QEvent::LayoutRequest);
    tag->setText(tag->text());
    zrtest::drainPosted();
    EXPECT_EQ(layouts.count, 0);
    tag->setText(QStringLiteral("Free"));
    zrtest::drainPosted();
    EXPECT_GT(layouts.count, 0);

    // The painter is shared with other views: no painter, no text or no room draws nothing.
    QImage canvas(40, 16, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so that any drawing would show up as ink.
    canvas.fill(Qt::transparent);
    zrPaintFeeTag(nullptr, QRect(0, 0, 40, 16), tag->font(), QStringLiteral("x"));
    QPainter painter(&canvas);
    zrPaintFeeTag(&painter, QRect(0, 0, 40, 16), tag->font(), QString());
    zrPaintFeeTag(&painter, QRect(0, 0, 6, 16), tag->font(), QStringLiteral("x"));
    // The painter has to be finished before its image is read.
    painter.end();
    EXPECT_TRUE(zrtest::inkRows(canvas).isEmpty());
}

// In its row the tag lets the row show beside it whatever the screen: a child
// is painted into its window's image. As a window of its own it is opaque
// where the screen cannot compose.
TEST_F(OrderFixture, FeeTagShowsItsRowBesideItWithoutCompositor)
{
    // Stays in force until the end of the test, so both the child tag and the separate one below
    // are made without composition.
    zrtest::ComposeOverride off(false);
    QWidget row;
    // Without this the row would not fill itself with its palette colour, and there would be
    // nothing to recognise beside the tag.
    row.setAutoFillBackground(true);
    QPalette palette = row.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0x90));
    row.setPalette(palette);
    row.resize(200, 20);
    auto *tag = new ZRFeeTagLabel(&row);
    tag->setText(QStringLiteral("Free"));
    // The label covers the whole row, far wider than "Free" needs, so the row colour at x 2 must
    // show through the label.
    tag->setGeometry(0, 0, 200, 20);
    EXPECT_TRUE(tag->testAttribute(Qt::WA_TranslucentBackground));
    const QImage shown = zrtest::onUncomposedScreen(row);
    EXPECT_EQ(QColor(shown.pixel(2, 10)), QColor(0x20, 0x60, 0x90)) << "left of the tag";
    EXPECT_EQ(QColor(shown.pixel(199, 0)), QColor(0x20, 0x60, 0x90)) << "above the tag's rounded corner";

    // Without a parent the label is its own window, so with composition off it must not ask for
    // translucency.
    ZRFeeTagLabel loose;
    EXPECT_FALSE(loose.testAttribute(Qt::WA_TranslucentBackground));
}

// The field has to take the focus whatever the reason given for it, including the activation of
// its window.
TEST_F(OrderFixture, TradePasswordEditKeepsTheFocusOfWindowActivation)
{
    QWidget window;
    auto *edit = new CZRTradePasswordEdit(&window);
    // Negative margins move the text 2 px outwards on the left and right.
    EXPECT_EQ(edit->textMargins(), QMargins(-2, 0, -2, 0));
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus() is true only in the active window, so activation must have arrived before the
    // loop starts.
    ASSERT_TRUE(zrtest::waitFor([&] { return window.isActiveWindow(); }));
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::MouseFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(int(reason));
        // Drops the focus of the round before, so that each reason has to bring it back by itself.
        edit->clearFocus();
        edit->setFocus(reason);
        EXPECT_TRUE(edit->hasFocus());
    }
}

} // namespace
