// The two ways a page's queries reach the client, through the platform's
// bridge page: the main frame's relay over the engine's web channel and a
// sub-frame's bridge address. Persistent queries are answered until the page
// gives them up or the session ends; the channel stays out of the page's reach.
#include "ZRWebViewTestPlatform.h"

#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "common/ZRTestWait.h"

#include <QJsonArray>
#include <QJsonObject>

#include <thread>
#include <vector>

namespace {

// The host's "ticks": an asynchronous handler whose reply functions the case keeps.
struct ZRTicks
{
    std::vector<ZRJSHandlerEntry::Reply> replies;

    void install(ZRWebViewHandler &page)
    {
        ZRJSHandlerEntry entry;
        entry.isAsync = true;
        entry.asyncHandler = [this](const QJsonObject &, ZRJSHandlerEntry::Reply reply) {
            replies.push_back(std::move(reply));
        };
        page.addJSHandler(QStringLiteral("ticks"), entry);
    }
};

QJsonObject zrTick(int n)
{
    return {{QStringLiteral("n"), n}};
}

QJsonObject zrTickReply(int n)
{
    return {{QStringLiteral("code"), 0}, {QStringLiteral("desc"), QStringLiteral("success")},
            {QStringLiteral("data"), zrTick(n)}};
}

} // namespace

TEST_F(ZRWebViewEngineTest, PersistentQueryIsAnsweredUntilThePageGivesItUp)
{
    struct Case
    {
        const char *path;
        const char *window; // where the bridge page runs
    };
    // The main frame's relay, and a sub-frame's bridge address.
    const Case cases[] = {{"/h5/bridge/", "window"}, {"/t/bridge-frame", "frames[0]"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        ZRWebViewHandler page;
        ZREchoCounter echo;
        echo.install(page);
        ZRTicks ticks;
        ticks.install(page);
        ASSERT_EQ(load(page, h5Url(c.path)), 100);
        ASSERT_TRUE(waitUntil([&] { return ticks.replies.size() == 1; })) << log().dump();
        const QString answers = QStringLiteral("%1.zrTicks").arg(QLatin1String(c.window));

        // Three answers, one of them from a worker: the page gets each once, in order.
        const ZRJSHandlerEntry::Reply reply = ticks.replies.front();
        reply(zrTick(1));
        std::thread worker([reply] { reply(zrTick(2)); });
        worker.join();
        reply(zrTick(3));
        ASSERT_TRUE(waitForScript(page, answers + QStringLiteral(".length === 3"))) << log().dump();
        // The page gave it up after the third: a fourth reaches nothing.
        ASSERT_TRUE(waitUntil([&] { return log().contains("given up by the page"); })) << log().dump();
        reply(zrTick(4));
        quietFor(300);
        EXPECT_EQ(evaluate(page, answers).toArray(), QJsonArray({zrTickReply(1), zrTickReply(2), zrTickReply(3)}));
        // Its one-time queries were answered alongside.
        EXPECT_EQ(echo.calls, 3);
    }
}

TEST_F(ZRWebViewEngineTest, PersistentQueriesEndWithTheSession)
{
    for (const char *path : {"/h5/bridge/", "/t/bridge-frame"}) {
        SCOPED_TRACE(path);
        ZRWebViewHandler page;
        ZRTicks ticks;
        ticks.install(page);
        ASSERT_EQ(load(page, h5Url(path)), 100);
        ASSERT_TRUE(waitUntil([&] { return ticks.replies.size() == 1; })) << log().dump();
        const QString window = QLatin1String(path) == QLatin1String("/h5/bridge/") ? QStringLiteral("window")
                                                                                    : QStringLiteral("frames[0]");
        ticks.replies.front()(zrTick(1));
        ASSERT_TRUE(waitForScript(page, window + QStringLiteral(".zrTicks.length === 1")));

        ZRWebViewManager::instance().dropPersistentQueries();
        ticks.replies.front()(zrTick(2));
        quietFor(300);
        EXPECT_EQ(evaluate(page, window + QStringLiteral(".zrTicks")).toArray(), QJsonArray({zrTickReply(1)}));
    }
}

TEST_F(ZRWebViewEngineTest, TheChannelIsOutOfThePagesReach)
{
    ZRWebViewHandler page;
    ASSERT_EQ(load(page, h5Url("/h5/bridge/")), 100);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("zrBridgeLog.length >= 6")));
    // The page's world has neither the channel nor its transport.
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof window.qt + typeof window.QWebChannel")).toString(),
              QStringLiteral("undefinedundefined"));
}
