// The session, user, page and title commands through the page's bridge
// dispatch: envelopes as compact JSON, what reaches the widget and the bus.
#include "ZRWebCommandsTest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestWait.h"

#include <QSignalSpy>

namespace {

// Pastes data in as raw JSON, so the argument must already be compact JSON. The tests compare
// whole replies byte for byte, which is why the expected texts list their keys in alphabetical
// order, as QJsonObject writes them. sessionEnvelope("{}") gives
// {"code":0,"data":{},"desc":"success"}.
QByteArray sessionEnvelope(const QByteArray &data)
{
    return R"({"code":0,"data":)" + data + R"(,"desc":"success"})";
}

// The failure form, with an empty data object. desc goes in without JSON escaping, so a text with
// a quote or backslash would have to be escaped by the caller.
QByteArray sessionError(int code, const char *desc)
{
    return R"({"code":)" + QByteArray::number(code) + R"(,"data":{},"desc":")" + QByteArray(desc) + R"("})";
}

// What the bus delivered of one message id.
struct ZRSessionBusProbe : QObject
{
    // Payloads in order of delivery. A message without a body is kept as "(null)", so it can't be
    // mistaken for a body with an empty payload.
    QList<std::string> exdata;
    // Binds with this as the receiver, the same key the destructor unbinds by. A probe must exist
    // before the command that sends its message, or the delivery is missed.
    explicit ZRSessionBusProbe(ZRMsgId id)
    {
        IZRMessageDispatch::bind(id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            exdata.append(body ? body->exdata() : std::string("(null)"));
        }, this);
    }
    // The bound lambda holds a raw this, so the binding must not outlive the probe.
    ~ZRSessionBusProbe() override { IZRMessageDispatch::unBind(this); }
};

} // namespace

TEST_F(ZRWebCommandsTest, LoginDataKeepsThePagesKeyAndAnExpiredSessionIsNotLoggedIn)
{
    // The key is senssion here, while the answers of get_user_info carry session. The exact
    // comparison pins both spellings, so neither can be renamed unnoticed.
    EXPECT_EQ(ask(page, "command_user_login", {}),
              sessionEnvelope(R"({"rndkey":"rnd-1","senssion":"sess-0123456789abcd","uin":100009999})"));
    // The log shows just the last four digits of the uin: 100009999 becomes ****9999.
    EXPECT_TRUE(log().contains("[h5-call] handleUserLogin: logged in, uin=****9999"));

    ZRCmdLoginService::valid = false;
    EXPECT_EQ(ask(page, "command_user_login", {}), sessionError(1001, "用户没有登录"));
    // The login is checked before the provider: with a valid login and no provider the same
    // command answers -3, as the next test shows.
    EXPECT_EQ(ask(page, "get_user_info", {{"refresh", false}}), sessionError(1001, "用户没有登录"));
    EXPECT_TRUE(log().contains("[h5-call] handleUserLogin: not logged in, respond 1001"));

    // Without a login service nobody is logged in either.
    zrCmdRegister<ZRCmdLoginService, IZRLoginService>(false);
    // Made valid again so that the 1001 below can come only from the missing service, not from the
    // expired session.
    ZRCmdLoginService::valid = true;
    EXPECT_EQ(ask(page, "command_user_login", {}), sessionError(1001, "用户没有登录"));
}

TEST_F(ZRWebCommandsTest, UserDetailComesFromTheProvidersWithTheLoginDataOnTop)
{
    // The providers are set on the widget's implementation object, while the commands are sent to
    // the page's handler.
    ZRWebViewWidgetImpl *impl = implOf(view);
    // No provider at all.
    EXPECT_EQ(ask(page, "get_user_info", {}), sessionError(-3, "用户详情刷新能力不可用"));

    // uin, session and rndkey are deliberately wrong here: the login data must overwrite them, and
    // of these four members only nick may reach the page unchanged.
    QJsonObject detail{{"nick", "demo"}, {"uin", 1}, {"session", "theirs"}, {"rndkey", "theirs"}};
    // The lambda returns detail by reference capture, so emptying detail further down changes the
    // provider's answer without setting a new provider.
    impl->setUserInfoProvider([&detail] { return detail; });
    // A refresh needs the asynchronous provider; the text "true" is no refresh.
    EXPECT_EQ(ask(page, "get_user_info", {{"refresh", true}}), sessionError(-3, "用户详情刷新能力不可用"));
    // A value that is not a JSON boolean counts as false, so this request is served by the
    // synchronous provider. uin 1 turns into 100009999 and "theirs" into the login's own session
    // and rndkey.
    EXPECT_EQ(ask(page, "get_user_info", {{"refresh", "true"}}),
              sessionEnvelope(R"({"nick":"demo","rndkey":"rnd-1","session":"sess-0123456789abcd","uin":100009999})"));
    EXPECT_TRUE(log().contains("[h5-user] get_user_info refresh=false"));
    // An empty object from a provider means no details. The code is -3 as for a missing provider,
    // and only the text tells the two apart.
    detail = {};
    EXPECT_EQ(ask(page, "get_user_info", {}), sessionError(-3, "用户详情暂不可用，请重试"));

    // The asynchronous provider is asked first, with the refresh flag.
    std::function<void(const QJsonObject &)> reply;
    QList<bool> refreshes;
    // done is kept in reply instead of being called, which lets the test choose what happens
    // between the request and the provider's answer.
    impl->setAsyncUserInfoProvider([&](bool refresh, std::function<void(const QJsonObject &)> done) {
        refreshes.append(refresh);
        reply = std::move(done);
    });
    // An empty optional means that no reply has come yet, which is different from a reply with no
    // bytes.
    auto answer = std::make_shared<std::optional<QByteArray>>();
    send(page, "get_user_info", {{"refresh", true}}, answer);
    // Checked straight after send, without waiting: the provider has to be asked before send
    // returns. It is an ASSERT because calling an empty std::function would throw.
    ASSERT_TRUE(reply);
    EXPECT_EQ(refreshes, QList<bool>{true});
    EXPECT_FALSE(answer->has_value());
    reply({{"nick", "late"}});
    ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(**answer, sessionEnvelope(R"({"nick":"late","rndkey":"rnd-1","session":"sess-0123456789abcd","uin":100009999})"));

    // The session changed, the user changed, or the page's environment changed meanwhile.
    const std::function<void()> changes[] = {
        [] { ZRCmdLoginService::info.session = "sess-other"; },
        [] { ZRCmdLoginService::info.uin = 42; },
        [] { ZRCmdLoginService::valid = false; },
        [] { ZRServerConfig::instance().setH5BaseUrlOverride(h5Url("/other/").toStdString()); },
    };
    // Each round starts from the same login and base address, sends the request, makes one change
    // and only then lets the provider answer. The order matters: a change before send would be
    // part of the request's own state. In the fourth round the user is still logged in, yet the
    // new base address alone is enough for 1001.
    for (const auto &change : changes) {
        ZRCmdLoginService::reset();
        ZRServerConfig::instance().setH5BaseUrlOverride(h5Url("").toStdString());
        // Cleared so that the check below proves this round's request reached the provider, and
        // not that the last round's callback is still there.
        reply = nullptr;
        auto late = std::make_shared<std::optional<QByteArray>>();
        send(page, "get_user_info", {}, late);
        ASSERT_TRUE(reply);
        change();
        reply({{"nick", "late"}});
        ASSERT_TRUE(waitUntil([&] { return late->has_value(); }));
        EXPECT_EQ(**late, sessionError(1001, "登录状态已变化，请重试"));
    }
    // The last round left the base address at /other/. Both the login data and the configuration
    // are shared state, so they are put back before the next request.
    ZRCmdLoginService::reset();
    ZRServerConfig::instance().setH5BaseUrlOverride(h5Url("").toStdString());

    // The page's widget goes before the provider answers: nothing reaches the page.
    reply = nullptr;
    auto orphan = std::make_shared<std::optional<QByteArray>>();
    send(page, "get_user_info", {}, orphan);
    ASSERT_TRUE(reply);
    // view belongs to the fixture, so it is nulled together with the delete and no dangling
    // pointer stays behind.
    delete view;
    view = nullptr;
    // The provider may still hold its callback after the page is gone, so calling it then must be
    // harmless.
    reply({{"nick", "late"}});
    // A missing reply can't be waited for, so the test gives a late one some time to show up
    // before it checks.
    quietFor(100);
    EXPECT_FALSE(orphan->has_value());
}

TEST_F(ZRWebCommandsTest, LogoutAnswersAtOnceEvenWithoutTheService)
{
    EXPECT_EQ(ask(page, "command_user_logout", {}), sessionEnvelope("{}"));
    EXPECT_EQ(ZRCmdLoginService::logouts, 1);
    // From here the page gets the same success as before, so the log line is the only trace of the
    // skipped logout.
    zrCmdRegister<ZRCmdLoginService, IZRLoginService>(false);
    EXPECT_EQ(ask(page, "command_user_logout", {}), sessionEnvelope("{}"));
    EXPECT_TRUE(log().contains("[h5-call] handleUserLogout: login service unavailable, logout skipped"));
}

TEST_F(ZRWebCommandsTest, TradeLoginRunsTheHostsUnlockOverThePagesWidget)
{
    EXPECT_EQ(ask(page, "command_trade_login", {}), sessionEnvelope(R"({"desc":"success"})"));
    // Comparing the whole list checks two things: the unlock was asked for once, and it got the
    // page's widget as its host.
    EXPECT_EQ(ZRCmdTradeModule::hosts, QList<QWidget *>{view});
    // The fake's answer has three states: true and false are answered at once, and an empty
    // optional leaves the callback in pending for the test to call.
    ZRCmdTradeModule::answer = false;
    EXPECT_EQ(ask(page, "command_trade_login", {}), sessionError(-1, "error or cancelled"));

    // The unlock answers later; the page waits for it.
    ZRCmdTradeModule::answer.reset();
    auto later = std::make_shared<std::optional<QByteArray>>();
    send(page, "command_trade_login", {}, later);
    // Shows that the command doesn't answer by itself while the unlock is open.
    quietFor(50);
    EXPECT_FALSE(later->has_value());
    ZRCmdTradeModule::pending(true);
    ASSERT_TRUE(waitUntil([&] { return later->has_value(); }));
    EXPECT_EQ(**later, sessionEnvelope(R"({"desc":"success"})"));

    zrCmdRegister<ZRCmdTradeModule, IZRTradeModule>(false);
    // A missing module and a cancelled unlock share code -1, so the text is what tells them apart.
    EXPECT_EQ(ask(page, "command_trade_login", {}), sessionError(-1, "trade module unavailable"));
    EXPECT_TRUE(log().contains("[h5-call] handleTradeLogin: trade module unavailable, respond -1"));
}

TEST_F(ZRWebCommandsTest, MessageCentreRefreshAndStockDetailGoThroughTheBus)
{
    ZRSessionBusProbe refresh(kZRMsg_RefreshMsgStatus);
    ZRSessionBusProbe detail(kZRMsg_OpenStockDetail);
    EXPECT_EQ(ask(page, "command_refresh_msg_status", {}), sessionEnvelope("{}"));
    // The stock id is percent-decoded and then trimmed: %20hk00700%20 becomes " hk00700 " and goes
    // out as hk00700.
    EXPECT_EQ(ask(page, "goto_page", {{"url", "zorathquill://app/stockQuote?stockId=%20hk00700%20"}}),
              sessionEnvelope("{}"));
    // The replies to the page don't prove that the bus has delivered yet, so the test waits for
    // both probes.
    ASSERT_TRUE(waitUntil([&] { return refresh.exdata.size() == 1 && detail.exdata.size() == 1; }));
    // The refresh message has a body with an empty payload; a missing body would read "(null)".
    EXPECT_EQ(refresh.exdata.first(), "");
    EXPECT_EQ(detail.exdata.first(), "hk00700");
    // Two letters are no security.
    EXPECT_EQ(ask(page, "goto_page", {{"url", "zorathquill://app/stockQuote?stockId=%20hk%20"}}),
              sessionError(-1, "stockQuote request without stockId"));
    // Time for a wrongly sent message to arrive; the count must still be the 1 from the valid
    // request.
    quietFor(50);
    EXPECT_EQ(detail.exdata.size(), 1);
}

TEST_F(ZRWebCommandsTest, GotoPageOpensWebPagesAndRefusesNativeRoutes)
{
    // The two signals separate the two outcomes: opened carries target, title and the immersive
    // flag of a web page, native carries the route of a page that is refused.
    QSignalSpy opened(view, &ZRWebViewWidget::newPageRequested);
    QSignalSpy native(view, &ZRWebViewWidget::goPageRequested);
    struct Case
    {
        const char *url;
        const char *target;
        const char *title;
        // Expected true for mode=immersive or for titlebarVisible=false in any letter case. Other
        // values of titlebarVisible, such as 0 or an empty one, leave it false.
        bool immersive;
    };
    const Case pages[] = {
        {"zorathquill://app/web?url=https%3A%2F%2Fh5.test%2Fa%2Bb&title=%E6%A0%87%2B&mode=immersive&titlebarVisible=true",
         "https://h5.test/a+b", "标+", true},
        {"zorathquill://app/web?url=https://h5.test/a+b&title=a+b&titlebarVisible=FALSE", "https://h5.test/a+b", "a+b",
         true},
        {"zorathquill://app/web?url=x&titlebarVisible=0", "x", "", false},
        {"zorathquill://app/web?url=x&titlebarVisible=", "x", "", false},
        {"zorathquill://app/web?title=t", "", "t", false},
    };
    for (const Case &c : pages) {
        SCOPED_TRACE(c.url);
        // The spy keeps what earlier rows emitted, so it is emptied for the count of 1 and for
        // first() to refer to this row.
        opened.clear();
        EXPECT_EQ(ask(page, "goto_page", {{"url", c.url}}), sessionEnvelope("{}"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().at(0).toString(), QString::fromUtf8(c.target));
        EXPECT_EQ(opened.first().at(1).toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(opened.first().at(2).toBool(), c.immersive);
    }
    // Routes other than the two, in any letter case, are native pages.
    const std::pair<QJsonObject, const char *> routes[] = {
        {{{"url", "zorathquill://app/Web?url=x"}}, "Web"},
        {{{"url", "zorathquill://app/stockquote?stockId=hk00700"}}, "stockquote"},
        {{{"url", "zorathquill://app/mine/orders"}}, "mine/orders"},
        {{}, ""},
        {{{"url", "zorathquill://web"}}, ""},
    };
    opened.clear();
    for (const auto &[params, route] : routes) {
        SCOPED_TRACE(route);
        native.clear();
        // A refused route still emits goPageRequested with the route, so the host hears of it
        // although the page gets -3.
        EXPECT_EQ(ask(page, "goto_page", params),
                  sessionError(-3, QByteArray(QByteArray("not supported on desktop: native page route ") + route).constData()));
        ASSERT_EQ(native.size(), 1);
        EXPECT_EQ(native.first().at(0).toString(), QString::fromUtf8(route));
    }
    // Counted over all the routes: not one of them may open a web page as a side effect.
    EXPECT_EQ(opened.size(), 0);

    // A page whose web view is gone.
    ZRWebViewHandler orphan;
    // The address is parsed even without a view, which is why the log line can name the dropped
    // target x.
    EXPECT_EQ(ask(&orphan, "goto_page", {{"url", "zorathquill://app/web?url=x"}}),
              sessionError(-1, "webview not ready"));
    EXPECT_TRUE(log().contains("[h5-call] handleGotoPage: webview not ready, open page dropped: target=x"));
}

TEST_F(ZRWebCommandsTest, WindowCommandsEmitOnTheWidgetAndTheMonitorsAnswerPlaceholders)
{
    QSignalSpy title(view, &ZRWebViewWidget::titleChangeRequested);
    QSignalSpy close(view, &ZRWebViewWidget::closeRequested);
    QSignalSpy back(view, &ZRWebViewWidget::backRequested);
    QSignalSpy button(view, &ZRWebViewWidget::closeButtonVisibilityRequested);
    QSignalSpy navbar(view, &ZRWebViewWidget::navbarVisibilityRequested);
    EXPECT_EQ(ask(page, "command_set_title", {{"title", "新标题"}}), sessionEnvelope("{}"));
    // A title that is not a string counts as empty, and the signal is emitted all the same.
    EXPECT_EQ(ask(page, "command_set_title", {{"title", 5}}), sessionEnvelope("{}"));
    EXPECT_EQ(ask(page, "command_close_webview", {}), sessionEnvelope("{}"));
    EXPECT_EQ(ask(page, "command_go_back", {}), sessionEnvelope("{}"));
    EXPECT_EQ(ask(page, "command_set_title_button", {{"visible", true}}), sessionEnvelope("{}"));
    // Only a JSON true shows the button; the text "true" is taken as false. The title bar command
    // treats a missing value in the same way.
    EXPECT_EQ(ask(page, "command_set_title_button", {{"visible", "true"}}), sessionEnvelope("{}"));
    EXPECT_EQ(ask(page, "command_set_titlebar_visible", {{"visible", true}}), sessionEnvelope("{}"));
    EXPECT_EQ(ask(page, "command_set_titlebar_visible", {}), sessionEnvelope("{}"));
    // The sizes are asserted first because at() on a shorter list would be out of range.
    ASSERT_EQ(title.size(), 2);
    EXPECT_EQ(title.at(0).at(0).toString(), QStringLiteral("新标题"));
    EXPECT_EQ(title.at(1).at(0).toString(), QString());
    EXPECT_EQ(close.size(), 1);
    EXPECT_EQ(back.size(), 1);
    ASSERT_EQ(button.size(), 2);
    EXPECT_TRUE(button.at(0).at(0).toBool());
    EXPECT_FALSE(button.at(1).at(0).toBool());
    ASSERT_EQ(navbar.size(), 2);
    EXPECT_TRUE(navbar.at(0).at(0).toBool());
    EXPECT_FALSE(navbar.at(1).at(0).toBool());

    EXPECT_EQ(ask(page, "monitor_network", {}), sessionEnvelope(R"({"networkType":"wifi"})"));
    EXPECT_EQ(ask(page, "monitor_page_status", {}), sessionEnvelope(R"({"status":"visible"})"));

    // Without a web view the window commands still answer, and nothing is emitted.
    ZRWebViewHandler orphan;
    EXPECT_EQ(ask(&orphan, "command_close_webview", {}), sessionEnvelope("{}"));
    // Still the one signal from the page's own close command above.
    EXPECT_EQ(close.size(), 1);
}

TEST_F(ZRWebCommandsTest, DispatchLogsParametersCutAndLetsOtherCaseFallThrough)
{
    // A key in other letters is no command: the host's handlers, then the unknown action.
    EXPECT_EQ(ask(page, "Command_User_Login", {}), QByteArray(R"({"code":-3,"desc":"unknown action: Command_User_Login"})"));
    EXPECT_TRUE(log().contains("handleBuiltinAction: not a builtin event, fall through to business handler: "
                               "Command_User_Login"));
    // Both names only resemble http_request_secret below: one has something in front of the
    // prefix, the other has it in capitals, and neither is taken for a builtin event.
    EXPECT_EQ(ask(page, "x_http_request_", {}), QByteArray(R"({"code":-3,"desc":"unknown action: x_http_request_"})"));
    EXPECT_EQ(ask(page, "HTTP_REQUEST_x", {}), QByteArray(R"({"code":-3,"desc":"unknown action: HTTP_REQUEST_x"})"));

    ask(page, "command_set_title", {{"title", QString(600, QLatin1Char('a'))}});
    // The limit of 512 applies to the serialised parameters, not to the title. The opening
    // {"title":" takes 10 characters, so 502 of the 600 letters remain before the suffix.
    const std::string cut = R"({"title":")" + std::string(512 - 10, 'a') + "...(truncated)";
    EXPECT_TRUE(log().contains("[h5-call] handleSetTitle event=command_set_title params=" + cut)) << log().dump();
    // The proxy's parameters are never logged by the dispatch.
    ask(page, "http_request_secret", {{"url", ""}, {"body", "pw-123"}});
    EXPECT_TRUE(log().contains("[h5-call] handleBuiltinAction event=http_request_secret"));
    // Searches the whole captured log, so the body must not turn up in any other line either.
    EXPECT_FALSE(log().contains("pw-123"));
}
