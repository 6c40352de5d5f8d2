// Where the ticket's header goes, the surface it paints, its size, and its
// end with the drop-down still open.
#include "ZROrderPanelFixture.h"

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/Order/ZROrderPanelHeader.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

namespace zrtest {
namespace {

class OrderPanelLifetime : public OrderPanelFixture
{
protected:
    // A card frame holding a new panel in its body.
    ZROrderPanelWidget *panelInCard(ZRCardFrame &card)
    {
        auto *inCard = new ZROrderPanelWidget(card.body());
        card.body()->layout()->addWidget(inCard);
        return inCard;
    }
};

TEST_F(OrderPanelLifetime, InACardTheHeaderSitsInItsTitleBar)
{
    ZRCardFrame card(nullptr, QStringLiteral("order"), QStringLiteral("Trade"), 0);
    ZROrderPanelWidget *inCard = panelInCard(card);
    card.resize(420, 900);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    auto *header = card.titleBar()->findChild<ZROrderPanelHeader *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->parentWidget(), card.titleBar());
    EXPECT_FALSE(inCard->isAncestorOf(header));
    EXPECT_EQ(inCard->sizeHint(), inCard->findChild<QWidget *>(QStringLiteral("zrOrderPanelContent"))->sizeHint());
    EXPECT_EQ(card.titleBar()->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(inCard->surfaceToken(), "ct-block-prominent"); // the card has no token of its own
    EXPECT_EQ(inCard->moveTradeActionsToTitleBar(nullptr), nullptr);
    EXPECT_EQ(header->parentWidget(), card.titleBar());

    // Alone, the header is the panel's first row and its height counts.
    auto *alone = panel->findChild<ZROrderPanelHeader *>();
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(panel->isAncestorOf(alone));
    const QSize content = panel->findChild<QWidget *>(QStringLiteral("zrOrderPanelContent"))->sizeHint();
    EXPECT_EQ(panel->sizeHint(), content + QSize(0, alone->sizeHint().height()));

    // Handed to a host bar: compact, and no longer counted.
    QWidget bar;
    EXPECT_EQ(panel->moveTradeActionsToTitleBar(&bar), alone);
    EXPECT_EQ(alone->parentWidget(), &bar);
    EXPECT_TRUE(alone->isActionsOnly());
    EXPECT_EQ(panel->sizeHint(), content);
}

TEST_F(OrderPanelLifetime, TheSurfaceFollowsTheCardsToken)
{
    ZRCardFrame card(nullptr, QStringLiteral("order"), QStringLiteral("Trade"), 0);
    card.setBackgroundToken(QStringLiteral("ct-block-card"));
    ZROrderPanelWidget *inCard = panelInCard(card);
    EXPECT_EQ(inCard->surfaceToken(), "ct-block-card");
    EXPECT_EQ(inCard->findChild<ZROrderPanelView *>()->surfaceToken(), "ct-block-card");
    const QWidget *viewport = inCard->findChild<QWidget *>(QStringLiteral("zrOrderPanelViewport"));
    EXPECT_EQ(viewport->palette().color(QPalette::Window), kCardBlock);
    EXPECT_EQ(panel->surfaceToken(), "ct-block-prominent");
    card.resize(420, 900);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QImage image = grab(*inCard);
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), kCardBlock);
}

TEST_F(OrderPanelLifetime, DestroyedWithTheDropDownOpen)
{
    search.setResult({ZRFakeSecuritySearchService::record("hk", "00700", "Tencent Holdings")});
    auto *edit = view()->findChild<QWidget *>(QStringLiteral("zrOrderPanelCodeEdit"));
    edit->setFocus();
    QTest::keyClicks(edit, "007");
    QPointer<ZROrderSecuritySearchPopup> popup = searchPopup();
    ASSERT_TRUE(popup && popup->isVisible());
    search.requests().hold();
    QTest::keyClicks(edit, "0"); // a search still out
    host.reset();
    EXPECT_TRUE(popup.isNull());
    drainPosted();
    EXPECT_EQ(search.requests().releaseAll(), 1); // its answer reaches no one
    drainPosted();
}

} // namespace
} // namespace zrtest
