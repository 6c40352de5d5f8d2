// The order panel header: lock button, settings message and compact form.
#include "ZROrderTestSupport.h"

#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRUIKit/Order/ZROrderPanelHeader.h"

#include <QSignalSpy>

namespace {

using zrtest::OrderFixture;

TEST_F(OrderFixture, HeaderStartsLockedAndFollowsItsOwner)
{
    ZROrderPanelHeader header;
    EXPECT_EQ(header.height(), 40);
    EXPECT_TRUE(header.isLocked());
    EXPECT_EQ(header.lockButton()->svgIconName(), QStringLiteral("icon_trade_lock_24.svg"));
    EXPECT_EQ(header.lockButton()->functionTooltipText(), IZRLang::tr(60154));
    EXPECT_EQ(header.settingsButton()->accessibleName(), IZRLang::tr(60256));

    QSignalSpy lockClicks(&header, &ZROrderPanelHeader::lockClicked);
    // The header reports the click and leaves its state alone. The owner decides and then calls
    // setLocked(), which changes the icon, the tooltip and the accessible name together.
    header.lockButton()->click();
    EXPECT_EQ(lockClicks.count(), 1);
    EXPECT_TRUE(header.isLocked()) << "a click changes nothing by itself";

    header.setLocked(false);
    EXPECT_EQ(header.lockButton()->svgIconName(), QStringLiteral("icon_trade_unlocked_24.svg"));
    EXPECT_EQ(header.lockButton()->functionTooltipText(), IZRLang::tr(60255));
    EXPECT_EQ(header.lockButton()->accessibleName(), IZRLang::tr(60255));

    // tr() is called again after the switch, so the comparison uses the new language. The tooltip
    // must follow it while the header stays unlocked.
    IZRLang::switchLanguage(kZRLangZhCn);
    EXPECT_FALSE(header.isLocked());
    EXPECT_EQ(header.lockButton()->functionTooltipText(), IZRLang::tr(60255));
}

TEST_F(OrderFixture, CompactHeaderKeepsItsStateAndSize)
{
    ZROrderPanelHeader header;
    // Unlocked before the header is made compact, so the check on isLocked's icon cannot be met by
    // the starting state.
    header.setLocked(false);
    header.setActionsOnly();
    EXPECT_TRUE(header.isActionsOnly());
    EXPECT_EQ(header.size(), QSize(52, 36));
    EXPECT_EQ(header.minimumSize(), QSize(52, 36));
    EXPECT_EQ(header.lockButton()->size(), QSize(16, 36));
    EXPECT_EQ(header.lockButton()->svgIconName(), QStringLiteral("icon_trade_unlocked_24.svg"));
    EXPECT_EQ(header.settingsButton()->svgIconName(), QStringLiteral("icon_trade_setting_16.svg"));
    header.setLocked(true);
    // In the compact form the locked icon is the 16 one, while the unlocked icon keeps its 24
    // name. A change to the icon choice has to keep this difference.
    EXPECT_EQ(header.lockButton()->svgIconName(), QStringLiteral("icon_trade_lock_16.svg"));
    // A second call must not shrink or grow the header.
    header.setActionsOnly();
    EXPECT_EQ(header.size(), QSize(52, 36));
}

TEST_F(OrderFixture, SettingsClickPostsOneEmptyMessage18)
{
    ZROrderPanelHeader header;
    QObject receiver;
    QList<std::shared_ptr<ZRMessageBody>> bodies;
    IZRMessageDispatch::bind(kZRMsg_OpenTradeSettings,
                             [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { bodies.append(body); }, &receiver);
    header.settingsButton()->click();
    EXPECT_TRUE(bodies.isEmpty()) << "posted, not sent";
    // Drained after each click, so two clicks must give two messages and cannot be merged into
    // one.
    zrtest::drainPosted();
    header.settingsButton()->click();
    zrtest::drainPosted();
    ASSERT_EQ(bodies.size(), 2);
    for (const auto &body : bodies) {
        // The body exists even though it carries nothing, so a receiver gets an object with no
        // field set rather than a null pointer.
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->has_p1() || body->has_p2() || body->has_lparam() || body->has_exparam() || body->has_exdata());
    }
}

} // namespace
