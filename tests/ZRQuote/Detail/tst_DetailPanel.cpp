/*
 * Tests the detail column: the module that wraps it in a scroll area, the choice of bulletin from
 * user profile and code, the watch messages it posts, and its dividers. A test writes a Profile
 * into the fake user service, and the panel reads it when it gets a code or a user message.
 * Bulletin kinds are 0 for none, 1 for the upgrade hint, 2 for the US notice and 3 for the W-8
 * notice; the higher kind wins. Closed bulletins are remembered per user for the whole run, so
 * tests that close one must come after those that need it, or use another uin.
 */
#include "ZRDetailTestSupport.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Components/ZRDetailModule.h"
#include "ZRQuote/Detail/ZRQuoteBulletinBar.h"
#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestWait.h"

#include <QGuiApplication>
#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

using zrdetailtest::Post;
using zrdetailtest::PostRecorder;

// The four ids in the order the panel lays out its cards; the tests compare against that order.
const QString kBrief = QStringLiteral("quote.brief");
const QString kTick = QStringLiteral("quote.tick");
const QString kBook = QStringLiteral("quote.orderbook");
const QString kQueue = QStringLiteral("quote.broker_queue");

// The defaults describe a user to whom no bulletin applies. A test changes just the fields it is
// about, so the kind it sees comes from that change: hk 1, us 4 or cn 6 brings kind 1 for a code
// of that market.
struct Profile
{
    int64_t uin = 100009999;
    bool loaded = true;
    bool needW8 = false;
    int hk = 2;
    int us = 5;
    int cn = 7;
    // Three cases matter: 0 brings the US notice, while 1 and no value at all do not.
    std::optional<int32_t> quotationTag = 1;
};

// Starts from an empty ZRUserInfo, so nothing is left from an earlier profile. It changes the fake
// service only; a panel that already has its code notices at the next user message or applyCode().
// A profile that is not loaded is shown by uin 0.
void applyProfile(ZRFakeUserDataService &users, const Profile &p)
{
    users.info() = ZRUserInfo{};
    users.info().uin = p.loaded ? p.uin : 0;
    users.info().hk.type = p.hk;
    users.info().us.type = p.us;
    users.info().cn.type = p.cn;
    users.info().quotationTag = p.quotationTag;
    users.setNeedW8Sign(p.needW8);
}

void setApplicationState(Qt::ApplicationState state)
{
    // Delivered synchronously, so the application state has changed on return. The second argument
    // forces the change to be announced even when the state is the same as before.
    QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(state, true);
}

class DetailPanelTest : public ::testing::Test
{
protected:
    // Heights, application state and the log outlive a test, so they are put back here. Closed
    // bulletins are not reset, which is why the later tests use user ids of their own.
    void SetUp() override
    {
        for (const QString &type : {kBrief, kTick, kBook, kQueue})
            zrdetailtest::setSpyHeight(type, 40);
        setApplicationState(Qt::ApplicationActive);
        zrdetailtest::moduleLog().clear();
    }

    // A shown top-level window holding one panel.
    ZRQuoteDetailPanelWidget *showPanel()
    {
        // The window owns the panel, and the windows list owns the window. The returned pointer is
        // therefore dangling after windows.clear(), which the tests use to destroy a panel.
        auto window = std::make_unique<QWidget>();
        window->resize(420, 600);
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new ZRQuoteDetailPanelWidget(window.get());
        layout->addWidget(panel);
        window->show();
        windows.push_back(std::move(window));
        return panel;
    }

    // Declared before the windows, so it is destroyed after them: panels that are still open at
    // the end of a test go while the user service exists.
    ZRFakeUserDataService users;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// Counts the style changes each widget receives.
class StyleChangeCounter : public QObject
{
public:
    // The keys are only compared as addresses, so a widget that has since been destroyed does no
    // harm here.
    QHash<QObject *, int> counts;

    // The highest count shows a widget styled twice even when the others were styled once. With no
    // counts the result is 0.
    int mostForOneWidget() const
    {
        int most = 0;
        for (int n : counts)
            most = std::max(most, n);
        return most;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of every object in the main
        // thread; those that are not widgets are left out.
        if (event->type() == QEvent::StyleChange && qobject_cast<QWidget *>(watched))
            ++counts[watched];
        // False lets the event go on to its receiver; the counter only watches.
        return false;
    }
};

TEST_F(DetailPanelTest, ModuleViewIsStyledOnceWhereItStays)
{
    // Under a style sheet a widget moved to another parent is styled anew.
    const QString sheet = qApp->styleSheet();
    // Setting a sheet styles the existing widgets at once, so it is done before the counter is
    // installed.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    QWidget host;
    StyleChangeCounter counter;
    // Installed just around createView(), so that only changes caused by building the view are
    // counted.
    qApp->installEventFilter(&counter);
    ZRDetailModule module(QStringLiteral("hk00700"));
    QWidget *view = module.createView(&host);
    qApp->removeEventFilter(&counter);
    auto *area = qobject_cast<QScrollArea *>(view);
    ASSERT_NE(area, nullptr);
    // The panel sits directly in the viewport. Had it been built under another parent and then
    // moved, the counts below would be higher than 1.
    EXPECT_EQ(module.panel()->parentWidget(), area->viewport());
    EXPECT_FALSE(counter.counts.isEmpty());
    EXPECT_EQ(counter.mostForOneWidget(), 1) << "the panel and its cards were styled again after they were built";
    // The sheet belongs to the application and would otherwise stay for the following tests.
    qApp->setStyleSheet(sheet);
}

TEST_F(DetailPanelTest, ModuleViewCodeStateAndVisibility)
{
    QWidget host;
    host.resize(400, 600);
    auto *hostLayout = new QVBoxLayout(&host);
    ZRDetailModule module(QStringLiteral("hk00700"));
    QWidget *view = module.createView(&host);
    hostLayout->addWidget(view);
    auto *area = qobject_cast<ZROverlayScrollArea *>(view);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->objectName(), QLatin1String("quoteDetailScroll"));
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->viewport()->objectName(), QLatin1String("quoteDetailScrollViewport"));
    EXPECT_FALSE(area->viewport()->autoFillBackground());
    auto *panel = qobject_cast<ZRQuoteDetailPanelWidget *>(area->widget());
    ASSERT_EQ(panel, module.panel());
    EXPECT_EQ(panel->objectName(), QLatin1String("quoteDetailPanel"));
    EXPECT_FALSE(panel->autoFillBackground());
    EXPECT_TRUE(module.wantsCodeEditor());
    EXPECT_TRUE(module.wantsStretch());
    ASSERT_EQ(panel->cards().size(), 4);
    const QStringList types{kBrief, kTick, kBook, kQueue};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel->cards().at(i)->type(), types.at(i));

    // An empty code changes nothing; a code reaches every card in order.
    module.followCode(QString());
    EXPECT_EQ(module.currentCode(), QLatin1String("hk00700"));
    // Filtered to followCode, since the log also takes the other calls of the spy modules.
    EXPECT_TRUE(zrdetailtest::moduleLog().filter(QStringLiteral("followCode")).isEmpty());
    module.followCode(QStringLiteral("usAAPL"));
    EXPECT_EQ(module.currentCode(), QLatin1String("usAAPL"));
    EXPECT_EQ(zrdetailtest::moduleLog().filter(QStringLiteral("followCode")),
              QStringList({"quote.brief followCode usAAPL", "quote.tick followCode usAAPL",
                           "quote.orderbook followCode usAAPL", "quote.broker_queue followCode usAAPL"}));
    EXPECT_EQ(panel->currentCode(), QLatin1String("usAAPL"));

    // State: "code" only; a restore without one (or of another type) keeps it
    // and leaves the view alone.
    EXPECT_EQ(module.saveState(), QJsonObject({{"code", "usAAPL"}}));
    zrdetailtest::moduleLog().clear();
    // No code, a number instead of a string, and an empty string: each must leave usAAPL as it is.
    for (const QJsonObject &state : {QJsonObject{}, QJsonObject{{"code", 7}}, QJsonObject{{"code", ""}}}) {
        module.restoreState(state);
        EXPECT_EQ(module.currentCode(), QLatin1String("usAAPL"));
    }
    // Restoring only stores the code. The empty log shows that no card has heard of hk09988 until
    // onShown() below hands it on.
    module.restoreState({{"code", "hk09988"}});
    EXPECT_EQ(module.currentCode(), QLatin1String("hk09988"));
    EXPECT_TRUE(zrdetailtest::moduleLog().isEmpty()) << zrdetailtest::moduleLog().join(", ").toStdString();

    // Shown: the panel applies the stored code; hidden while invisible: the
    // cards are told nothing, while visible every card hears onHidden.
    module.onShown();
    EXPECT_TRUE(zrdetailtest::moduleLog().contains("quote.tick followCode hk09988"));
    zrdetailtest::moduleLog().clear();
    module.onHidden();
    EXPECT_TRUE(zrdetailtest::moduleLog().isEmpty());
    // Showing the host may itself be logged by the cards, so the log is cleared once more before
    // the call under test.
    host.show();
    zrdetailtest::moduleLog().clear();
    module.onHidden();
    EXPECT_EQ(zrdetailtest::moduleLog(),
              QStringList({"quote.brief onHidden hk09988", "quote.tick onHidden hk09988",
                           "quote.orderbook onHidden hk09988", "quote.broker_queue onHidden hk09988"}));
    zrdetailtest::moduleLog().clear();
    module.onDetached();
    // The host is still visible, so detaching tells all four cards onHidden, even though they have
    // just been told.
    EXPECT_EQ(zrdetailtest::moduleLog().filter(QStringLiteral("onHidden")).size(), 4);

    // A new detail module follows its factory's code.
    EXPECT_EQ(ZRDetailModule(QStringLiteral("hk00700")).saveState(), QJsonObject({{"code", "hk00700"}}));
}

TEST_F(DetailPanelTest, BulletinKindFromProfileAndCode)
{
    struct Case
    {
        const char *name;
        Profile profile;
        const char *code;
        int kind;
    };
    // Only the W-8 flag is set. Kind 3 does not depend on the market, so it must show even for the
    // unknown prefix xx.
    Profile w8;
    w8.needW8 = true;
    Profile usNotice;
    usNotice.quotationTag = 0;
    Profile usNoticeEight = usNotice;
    usNoticeEight.us = 8;
    Profile usNoTag;
    usNoTag.quotationTag.reset();
    Profile usTagOne;
    usTagOne.quotationTag = 1;
    Profile hkLow;
    hkLow.hk = 1;
    Profile usLow;
    usLow.us = 4;
    Profile cnLow;
    cnLow.cn = 6;
    // Without the missing user info this profile would bring kind 3, or kind 1 on a Hong Kong
    // code. The expected 0 therefore comes from uin 0 alone.
    Profile absent;
    absent.loaded = false;
    absent.needW8 = true;
    absent.hk = 1;
    // Low in all three markets, so the result for "h" and "xx00700" depends on the code alone:
    // neither names a known market.
    Profile allLow;
    allLow.hk = 1;
    allLow.us = 4;
    allLow.cn = 6;
    // Values far outside the usual levels must match no rule. In particular -5 is not taken for
    // the 0 that brings the US notice.
    Profile oddValues;
    oddValues.hk = -1;
    oddValues.us = INT_MAX;
    oddValues.cn = INT_MIN;
    oddValues.quotationTag = -5;
    const Case cases[] = {
        {"w8 pending, any code", w8, "hk00700", 3},
        {"w8 pending, US code", w8, "usAAPL", 3},
        {"w8 pending, unknown market", w8, "xx0001", 3},
        {"US notice on a US code", usNotice, "usAAPL", 2},
        {"US notice, level 8", usNoticeEight, "usTSLA", 2},
        {"US notice not on HK", usNotice, "hk00700", 0},
        {"no quotationTag never the notice", usNoTag, "usAAPL", 0},
        {"quotationTag 1 no notice", usTagOne, "usAAPL", 0},
        {"HK level 1", hkLow, "hk00700", 1},
        {"HK level 1, upper-case code", hkLow, "HK00700", 1},
        {"HK level 1 not on US", hkLow, "usAAPL", 0},
        {"US level 4", usLow, "usAAPL", 1},
        {"mainland level 6, sh", cnLow, "sh600519", 1},
        {"mainland level 6, sz", cnLow, "sz000001", 1},
        {"mainland level 6, bj", cnLow, "bj430047", 1},
        {"no user info", absent, "hk00700", 0},
        {"one letter", allLow, "h", 0},
        {"unknown prefix", allLow, "xx00700", 0},
        {"odd permission values", oddValues, "usAAPL", 0},
        {"odd permission values, HK", oddValues, "hk00700", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        applyProfile(users, c.profile);
        // A new panel for each case, created after the profile is in place, so no bulletin is
        // carried over from the case before.
        ZRQuoteDetailPanelWidget panel;
        panel.applyCode(QString::fromLatin1(c.code));
        EXPECT_EQ(panel.bulletinKind(), c.kind);
        EXPECT_EQ(panel.isBulletinShown(), c.kind != 0);
        // The panel is never shown here, so isVisible() would be false for each case.
        // isVisibleTo() answers whether the bar would show along with the panel.
        EXPECT_EQ(panel.bulletinBar()->isVisibleTo(&panel), c.kind != 0);
        // The three arrays are indexed by kind, and entry 0 is not read. Kind 3, for example,
        // gives the orange style, text 31096 and link 31097; kind 2 has the same style but link id
        // 0, so no link.
        const int styles[] = {0, ZRQuoteBulletinBar::kInfo, ZRQuoteBulletinBar::kOrange, ZRQuoteBulletinBar::kOrange};
        const int texts[] = {0, 31087, 31095, 31096};
        const int links[] = {0, 31088, 0, 31097};
        if (c.kind != 0) {
            EXPECT_EQ(panel.bulletinBar()->kind(), styles[c.kind]);
            EXPECT_EQ(panel.bulletinBar()->textId(), texts[c.kind]);
            EXPECT_EQ(panel.bulletinBar()->linkTextId(), links[c.kind]);
        }
    }

    // An empty code never reaches the cards and shows nothing.
    applyProfile(users, w8);
    ZRQuoteDetailPanelWidget empty;
    zrdetailtest::moduleLog().clear();
    // The W-8 profile would bring kind 3 for any code at all, so the 0 expected below is due to
    // the empty code.
    empty.applyCode(QString());
    EXPECT_EQ(empty.bulletinKind(), 0);
    EXPECT_TRUE(zrdetailtest::moduleLog().filter(QStringLiteral("followCode")).isEmpty());
}

TEST_F(DetailPanelTest, UserMessagesReevaluateTheFirstCardsCode)
{
    Profile plain;
    applyProfile(users, plain);
    ZRQuoteDetailPanelWidget panel;
    panel.applyCode(QStringLiteral("hk00700"));
    EXPECT_EQ(panel.bulletinKind(), 0);
    const ZRMsgId ids[] = {kZRMsg_LoginSuccess, kZRMsg_LoginReady, kZRMsg_UserDetailRefreshed,
                           kZRMsg_W8SignStateChanged};
    // Each message is tried both ways, bulletin on and off, so each id is shown to cause an update
    // by itself.
    for (const ZRMsgId id : ids) {
        SCOPED_TRACE(id);
        users.setNeedW8Sign(true);
        // sendSync() runs the handlers before it returns, so the kind can be checked without
        // processing events.
        IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
        EXPECT_EQ(panel.bulletinKind(), 3);
        users.setNeedW8Sign(false);
        IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
        EXPECT_EQ(panel.bulletinKind(), 0);
    }
    // Without the service: no bulletin.
    users.setNeedW8Sign(true);
    IZRUserDataService::setInstance(nullptr);
    // Taking the service away is not announced by itself; the message makes the panel look again.
    IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(panel.bulletinKind(), 0);
    // Puts the fixture's fake back before the panel and the fixture are torn down.
    IZRUserDataService::setInstance(&users);
}

TEST_F(DetailPanelTest, UpgradeLinkOpensOneQrPopupAndW8LinkPosts23)
{
    Profile hkLow;
    hkLow.hk = 1;
    // The profile is set before applyCode(), which is when the panel works out the bulletin.
    applyProfile(users, hkLow);
    ZRQuoteDetailPanelWidget *panel = showPanel();
    panel->applyCode(QStringLiteral("hk00700"));
    ASSERT_EQ(panel->bulletinKind(), 1);
    QPushButton *link = panel->bulletinBar()->linkButton();
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("文31088"));

    QTest::mouseClick(link, Qt::LeftButton);
    // One popup is shared by all panels and reached through a static method, so the second click
    // must find the same object.
    ZRDownloadQrPopup *popup = ZRQuoteDetailPanelWidget::downloadQrPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->captionId(), 31094u);
    EXPECT_TRUE(popup->isQuoteUpgradeGuideVisible());
    // The panel's window is the popup's parent, which ties the popup's life to that window.
    EXPECT_EQ(popup->parentWidget(), panel->window());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(ZRQuoteDetailPanelWidget::downloadQrPopup(), popup) << "the second click reuses the popup";
    // Gone with its window: the next click builds a new one.
    windows.clear();
    // The popup was deleted as a child of the window. The static accessor has to notice this and
    // return null instead of the old address.
    EXPECT_EQ(ZRQuoteDetailPanelWidget::downloadQrPopup(), nullptr);

    Profile w8;
    w8.needW8 = true;
    applyProfile(users, w8);
    // Created before the click, as only messages posted while it exists are recorded.
    PostRecorder opened(kZRMsg_OpenW8Update);
    ZRQuoteDetailPanelWidget *w8Panel = showPanel();
    w8Panel->applyCode(QStringLiteral("usAAPL"));
    ASSERT_EQ(w8Panel->bulletinKind(), 3);
    QTest::mouseClick(w8Panel->bulletinBar()->linkButton(), Qt::LeftButton);
    // The post is queued, so it reaches the recorder only when the event loop runs.
    zrdetailtest::deliverPosts();
    EXPECT_EQ(opened.posts.size(), 1);
    // The same link button acts by kind: for kind 3 it posts a message and opens no popup.
    EXPECT_EQ(ZRQuoteDetailPanelWidget::downloadQrPopup(), nullptr);
}

TEST_F(DetailPanelTest, StatementWatchWhileVisibleActiveAndOnAUsCode)
{
    Profile usNotice;
    usNotice.quotationTag = 0;
    applyProfile(users, usNotice);
    // Bound before the panel exists, so not even its first post is missed.
    PostRecorder watch(kZRMsg_StatementWatch);
    ZRQuoteDetailPanelWidget *panel = showPanel();
    // The panel's address is the watcher's identity in the messages. It is kept as a plain number,
    // so it can still be compared after the panel has been destroyed.
    const auto self = uint64_t(quintptr(panel));
    // Delivers what is queued, compares the whole sequence and then empties it. Each step thus
    // sees only its own posts, and an extra or repeated one makes it fail.
    const auto expectPosts = [&](const QList<uint64_t> &p1s, const char *step) {
        SCOPED_TRACE(step);
        zrdetailtest::deliverPosts();
        QList<uint64_t> seen;
        for (const Post &post : std::as_const(watch.posts)) {
            EXPECT_EQ(post.lparam, self);
            seen.append(post.p1);
        }
        EXPECT_EQ(seen, p1s);
        watch.posts.clear();
    };

    panel->applyCode(QStringLiteral("usAAPL"));
    EXPECT_EQ(panel->bulletinKind(), 2);
    EXPECT_FALSE(panel->bulletinBar()->linkButton()->isVisible());
    // A p1 of 1 starts the watch and 0 ends it.
    expectPosts({1}, "shown on a US code");
    panel->applyCode(QStringLiteral("usTSLA"));
    // Posts are made only when the wish to watch changes; going from one US code to another leaves
    // it as it was.
    expectPosts({}, "still wanted: no second add");
    panel->hide();
    expectPosts({0}, "hidden");
    panel->show();
    expectPosts({1}, "shown again");
    // The panel stays visible on its US code here, so the 0 can only come from the application
    // state.
    setApplicationState(Qt::ApplicationInactive);
    expectPosts({0}, "application inactive");
    setApplicationState(Qt::ApplicationActive);
    expectPosts({1}, "application active");
    panel->applyCode(QStringLiteral("hk00700"));
    expectPosts({0}, "another market");
    panel->applyCode(QStringLiteral("usAAPL"));
    expectPosts({1}, "back on a US code");
    // Logout: the module forgot its watchers; the next login registers again.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(panel->bulletinKind(), 0);
    EXPECT_FALSE(panel->bulletinBar()->isVisible());
    // The bulletin is gone, yet no 0 is posted. The panel only forgets that it was watching, which
    // is why the login below posts a new 1 instead of taking the watch as still running.
    expectPosts({}, "logged out");
    // The fake profile has not changed, so the US notice applies again as soon as the panel looks.
    IZRMessageDispatch::sendSync(kZRMsg_LoginSuccess, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(panel->bulletinKind(), 2);
    expectPosts({1}, "logged in again");
    windows.clear();
    // The panel was still watching when its window was deleted, so it has to sign off on its way
    // out.
    expectPosts({0}, "destroyed");

    // Without the notice, or without the profile, nothing is registered.
    Profile tagged;
    applyProfile(users, tagged);
    ZRQuoteDetailPanelWidget *quiet = showPanel();
    quiet->applyCode(QStringLiteral("usAAPL"));
    // The default quotationTag is 1, so there is no US notice. The panel is visible, active and on
    // a US code, which shows that these three alone do not start a watch.
    EXPECT_FALSE(quiet->isStatementWatched());
    windows.clear();
    // With no watch started, destroying the panel has nothing to end and must post nothing.
    zrdetailtest::deliverPosts();
    EXPECT_TRUE(watch.posts.isEmpty());
}

TEST_F(DetailPanelTest, DividersFollowTheCardsThatHaveContent)
{
    Profile plain;
    applyProfile(users, plain);
    struct Case
    {
        const char *name;
        int brief, tick, book, queue;
        // The first entry is false in each case: no divider follows the brief card.
        QList<bool> dividers;
        int height;
    };
    // Among the three sub-cards with content there is one divider less than cards, 17 px each. All
    // four cards give 160 + 34 = 194; tick and queue give 30 + 17 + 50 = 97, as the empty order
    // book between them adds neither height nor a second divider.
    const Case cases[] = {
        {"all four", 40, 40, 40, 40, {false, true, true}, 4 * 40 + 2 * 17},
        {"brief only", 40, 0, 0, 0, {false, false, false}, 40},
        {"one sub-card", 0, 0, 40, 0, {false, false, false}, 40},
        {"never after the brief card", 40, 40, 0, 0, {false, false, false}, 80},
        {"tick and queue", 0, 30, 0, 50, {false, true, false}, 30 + 17 + 50},
        {"nothing", 0, 0, 0, 0, {false, false, false}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Heights are set before the panel is built, so its first layout already uses them and no
        // waiting is needed.
        zrdetailtest::setSpyHeight(kBrief, c.brief);
        zrdetailtest::setSpyHeight(kTick, c.tick);
        zrdetailtest::setSpyHeight(kBook, c.book);
        zrdetailtest::setSpyHeight(kQueue, c.queue);
        ZRQuoteDetailPanelWidget *panel = showPanel();
        ASSERT_EQ(panel->dividers().size(), 3);
        QList<bool> shown;
        for (QWidget *divider : panel->dividers())
            shown.append(divider->isVisibleTo(panel));
        EXPECT_EQ(shown, c.dividers);
        // The preferred width is fixed at 390. The minimum width is 0 while the minimum height is
        // the full content height, so the panel can be squeezed sideways but not cut off below.
        EXPECT_EQ(panel->sizeHint(), QSize(390, c.height));
        EXPECT_EQ(panel->minimumSizeHint(), QSize(0, c.height));
        // Destroys the panel before the next case changes the heights; panel must not be used
        // after this.
        windows.clear();
    }

    // A card that loses its content takes its divider with it on the next
    // layout request; the bar adds its 32 px.
    for (const QString &type : {kBrief, kTick, kBook, kQueue})
        zrdetailtest::setSpyHeight(type, 40);
    ZRQuoteDetailPanelWidget *panel = showPanel();
    EXPECT_TRUE(panel->dividers().at(2)->isVisibleTo(panel));
    zrdetailtest::setSpyHeight(kQueue, 0);
    // setSpyHeight() only asks for a new layout, so the divider disappears some event loop passes
    // later and has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !panel->dividers().at(2)->isVisibleTo(panel); }))
        << "the emptied queue card's divider hidden";
    EXPECT_TRUE(panel->dividers().at(1)->isVisibleTo(panel));
    // Brief, tick and order book with the one divider left: 120 + 17 = 137.
    EXPECT_EQ(panel->sizeHint().height(), 3 * 40 + 17);
    Profile w8;
    w8.needW8 = true;
    applyProfile(users, w8);
    panel->applyCode(QStringLiteral("hk00700"));
    // The W-8 bulletin adds its 32 px on top: 137 + 32 = 169. No waiting is needed, because
    // sizeHint() already counts the bar when applyCode() returns.
    EXPECT_EQ(panel->sizeHint().height(), 32 + 3 * 40 + 17);
    auto *divider = panel->dividers().at(1)->findChild<QFrame *>(QStringLiteral("quoteDetailDividerLine"));
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->height(), 1);
    // The divider is a 17 px high strip, of which only the line inside it is 1 px.
    EXPECT_EQ(panel->dividers().at(1)->height(), 17);
}

// A closed bulletin stays away for the user who closed it, not for the next one.
TEST_F(DetailPanelTest, AClosedBulletinIsClosedForThatUserOnly)
{
    Profile first;
    first.needW8 = true;
    applyProfile(users, first);
    ZRQuoteDetailPanelWidget *panel = showPanel();
    panel->applyCode(QStringLiteral("hk00700"));
    ASSERT_EQ(panel->bulletinKind(), 3);
    QTest::mouseClick(panel->bulletinBar()->closeButton(), Qt::LeftButton);
    // Only the closed kind is ruled out, so the check does not depend on whether another kind
    // takes its place.
    EXPECT_NE(panel->bulletinKind(), 3);

    // Another user logs in: the same notice is theirs to see.
    Profile second = first;
    second.uin = 100000001;
    applyProfile(users, second);
    // Changing the fake does not reach the panel; this message makes it read the new user and
    // choose again.
    IZRMessageDispatch::sendSync(kZRMsg_W8SignStateChanged, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(panel->bulletinKind(), 3);
    // The answer is for the user logged in at the moment, not for the panel that was clicked.
    EXPECT_FALSE(ZRQuoteDetailPanelWidget::isBulletinDismissed(3));

    // Back to the first user: still closed for them.
    applyProfile(users, first);
    IZRMessageDispatch::sendSync(kZRMsg_W8SignStateChanged, std::make_shared<ZRMessageBody>());
    EXPECT_NE(panel->bulletinKind(), 3);
    // The first user's choice was kept while the second was logged in, not overwritten by the
    // change of user.
    EXPECT_TRUE(ZRQuoteDetailPanelWidget::isBulletinDismissed(3));
}

// Last: a closed bulletin stays away for the rest of the run.
TEST_F(DetailPanelTest, ClosedBulletinsNeverReturn)
{
    Profile all;
    all.uin = 100000002; // a user who has closed nothing yet
    // Kinds 3 and 2 apply on a US code, 3 and 1 on a Hong Kong code. us stays at 5, so kind 1 does
    // not apply on a US code.
    all.needW8 = true;
    all.quotationTag = 0;
    all.hk = 1;
    applyProfile(users, all);
    // Two panels in separate windows, to show that closing a bulletin on one also counts for the
    // other.
    ZRQuoteDetailPanelWidget *us = showPanel();
    ZRQuoteDetailPanelWidget *hk = showPanel();
    us->applyCode(QStringLiteral("usAAPL"));
    hk->applyCode(QStringLiteral("hk00700"));
    ASSERT_EQ(us->bulletinKind(), 3);
    ASSERT_EQ(hk->bulletinKind(), 3);

    QTest::mouseClick(us->bulletinBar()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(ZRQuoteDetailPanelWidget::isBulletinDismissed(3));
    EXPECT_EQ(us->bulletinKind(), 2) << "the next kind that applies";
    // The bar is reused for the next kind, so its style and text must change along with it.
    EXPECT_EQ(us->bulletinBar()->kind(), ZRQuoteBulletinBar::kOrange);
    EXPECT_EQ(us->bulletinBar()->textId(), 31095);
    // The other panel still shows 3 until something makes it choose again; the click was on the
    // first panel only.
    IZRMessageDispatch::sendSync(kZRMsg_W8SignStateChanged, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(hk->bulletinKind(), 1) << "another panel drops 3 at its next update";
    ZRQuoteDetailPanelWidget *later = showPanel();
    later->applyCode(QStringLiteral("usAAPL"));
    EXPECT_EQ(later->bulletinKind(), 2) << "3 never returns, on any panel";

    QTest::mouseClick(us->bulletinBar()->closeButton(), Qt::LeftButton);
    // Kinds 3 and 2 are now both closed for this user, and 1 does not apply to a US level of 5, so
    // nothing is left to show.
    EXPECT_EQ(us->bulletinKind(), 0) << "US level 5 is not the upgradable level";
    EXPECT_FALSE(us->bulletinBar()->isVisibleTo(us));
    // The Hong Kong panel shows kind 1 by now, so this click closes the last of the three kinds.
    QTest::mouseClick(hk->bulletinBar()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(hk->bulletinKind(), 0);
    for (int kind : {1, 2, 3})
        EXPECT_TRUE(ZRQuoteDetailPanelWidget::isBulletinDismissed(kind)) << kind;
    // Neither "no bulletin" nor an unknown kind may read as closed, even after all three real
    // kinds have been.
    EXPECT_FALSE(ZRQuoteDetailPanelWidget::isBulletinDismissed(0));
    EXPECT_FALSE(ZRQuoteDetailPanelWidget::isBulletinDismissed(7));
}

} // namespace
