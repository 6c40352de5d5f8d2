// The two ways a page's queries reach the client, through the platform's
// bridge page: the main frame's relay over the engine's web channel and a
// sub-frame's bridge address. Persistent queries are answered until the page
// gives them up, its document or frame goes, or the session ends; the
// session's end gives up every open query; calls nest; the channel stays out
// of the page's reach; a foreign frame's request in parts is refused before
// anything of it is kept, and the parts of every page have one bound.
#include "ZRWebViewTestPlatform.h"

#include "ZRWebView/WebView/ZRBridgeChannel.h"
#include "ZRWebView/WebView/ZRBridgeParts.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "common/ZRTestWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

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
        // The page gave it up after the third: a fourth reaches nothing (and
        // nothing tells of it: a quiet while instead).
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

        // A reply after the end writes nothing and tells of nothing: a quiet while.
        ZRWebViewManager::instance().dropQueries();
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

TEST_F(ZRWebViewEngineTest, PersistentQueryEndsWhenAnotherDocumentComesOnly)
{
    server().route("GET", "/t/empty", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(204, "", "text/plain");
    });
    for (const char *path : {"/h5/bridge/", "/t/bridge-frame"}) {
        SCOPED_TRACE(path);
        ZRWebViewHandler page;
        ZRTicks ticks;
        ticks.install(page);
        QSignalSpy links(&page, &ZRWebViewHandler::urlSchemeRequested);
        QSignalSpy loading(&page, &ZRWebViewHandler::loadingStateChanged);
        ASSERT_EQ(load(page, h5Url(path)), 100);
        ASSERT_TRUE(waitUntil([&] { return ticks.replies.size() == 1; })) << log().dump();
        const QString answers = QLatin1String(path) == QLatin1String("/h5/bridge/") ? QStringLiteral("window.zrTicks")
                                                                                    : QStringLiteral("frames[0].zrTicks");
        const ZRJSHandlerEntry::Reply reply = ticks.replies.front();

        // Navigations that bring no document: the client's link, an empty answer. The query stays.
        evaluate(page, QStringLiteral("location.href = 'zorathquill://open/stock', 0"));
        ASSERT_TRUE(waitUntil([&] { return links.size() == 1; }));
        reply(zrTick(1));
        ASSERT_TRUE(waitForScript(page, answers + QStringLiteral(".length === 1"))) << log().dump();
        loading.clear();
        evaluate(page, QStringLiteral("location.href = '/t/empty', 0"));
        ASSERT_TRUE(waitUntil([&] { return !loading.isEmpty() && !loading.last().at(0).toBool(); }));
        reply(zrTick(2));
        ASSERT_TRUE(waitForScript(page, answers + QStringLiteral(".length === 2"))) << log().dump();
        EXPECT_EQ(page.url(), h5Url(path));

        // Another document: the query is given up (a frame's already when its poll goes with the frame).
        const auto ended = [] {
            return logged("new document: 1 open queries") + logged("persistent query: its frame is gone, given up");
        };
        const long before = ended();
        ASSERT_EQ(load(page, h5Url("/t/plain")), 100);
        EXPECT_TRUE(waitUntil([&] { return ended() == before + 1; })) << log().dump();
        reply(zrTick(3));
    }
}

TEST_F(ZRWebViewEngineTest, PersistentQueryOfAFrameEndsWithTheFrame)
{
    // The frame reloaded (its document asks anew), and the frame removed.
    for (const char *change : {"frames[0].location.reload()", "document.querySelector('iframe').remove()"}) {
        SCOPED_TRACE(change);
        ZRWebViewHandler page;
        ZRTicks ticks;
        ticks.install(page);
        ASSERT_EQ(load(page, h5Url("/t/bridge-frame")), 100);
        ASSERT_TRUE(waitUntil([&] { return ticks.replies.size() == 1; })) << log().dump();
        const long gone = logged("persistent query: its frame is gone, given up");
        evaluate(page, QLatin1String(change) + QStringLiteral(", 0"));
        EXPECT_TRUE(waitUntil([&] { return logged("persistent query: its frame is gone, given up") == gone + 1; }))
            << log().dump();
        ticks.replies.front()(zrTick(1));
    }
}

TEST_F(ZRWebViewEngineTest, TheSessionsEndGivesUpEveryOpenQueryAndPart)
{
    ZRWebViewHandler page;
    ASSERT_EQ(load(page, h5Url("/t/plain")), 100);
    ZRTicks held;
    held.install(page);
    const QUrl origin = h5Url("/");
    std::vector<ZRBridgeCallback::Outcome> outcomes;
    const ZRBridgeCallbackPtr query = ZRBridgeCallback::withSink(
        [&outcomes](ZRBridgeCallback::Outcome outcome, const QByteArray &) { outcomes.push_back(outcome); });
    page.onQuery(QStringLiteral(R"({"data": {"actionEvent": "ticks"}})"), origin, query);
    ASSERT_EQ(held.replies.size(), 1u);

    // An upload half sent in parts when the session ends.
    const QByteArray upload = R"({"data": {"actionEvent": "http_request_upload", "paramsJsonValue": {}}})";
    QString refusal;
    int dispatched = 0;
    const auto makeCallback = [&dispatched] {
        ++dispatched;
        return ZRBridgeCallback::withSink([](ZRBridgeCallback::Outcome, const QByteArray &) {});
    };
    ZRBridgeQueries &queries = page.bridgeQueries();
    ASSERT_EQ(queries.receive({QStringLiteral("doc"), 7, 0, 2, upload.left(20), origin}, makeCallback, &refusal),
              ZRBridgeQueries::Outcome::Stored);

    ZRWebViewManager::instance().dropQueries();
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<ZRBridgeCallback::Outcome>{ZRBridgeCallback::Outcome::Dropped});
    EXPECT_EQ(queries.receive({QStringLiteral("doc"), 7, 1, 2, upload.mid(20), origin}, makeCallback, &refusal),
              ZRBridgeQueries::Outcome::Refused);
    EXPECT_EQ(dispatched, 0);
    held.replies.front()(zrTick(1));
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ZRWebViewEngineTest, ACallInsideAnotherKeepsEachAnswerItsOwn)
{
    ZRWebViewHandler page;
    ASSERT_EQ(load(page, h5Url("/t/plain")), 100);
    ZRBridgeChannel *channel = page.findChild<ZRBridgeChannel *>();
    ASSERT_NE(channel, nullptr);
    const QString origin = h5Url("/").toString();
    const auto request = [](const char *action) {
        return QJsonValue(QStringLiteral(R"({"data": {"actionEvent": "%1"}})").arg(QLatin1String(action)));
    };
    const auto who = [](const QString &answer) {
        return QJsonDocument::fromJson(answer.mid(1).toUtf8()).object().value(QStringLiteral("data")).toObject()
            .value(QStringLiteral("who")).toString();
    };
    ZRJSHandlerEntry inner;
    inner.syncHandler = [](const QJsonObject &) { return QJsonObject{{QStringLiteral("who"), QStringLiteral("inner")}}; };
    page.addJSHandler(QStringLiteral("inner"), inner);
    // A command that answers, then runs another call before it returns (as a modal loop would).
    QString innerAnswer;
    ZRJSHandlerEntry outer;
    outer.isAsync = true;
    outer.asyncHandler = [&](const QJsonObject &, ZRJSHandlerEntry::Reply reply) {
        reply({{QStringLiteral("who"), QStringLiteral("outer")}});
        innerAnswer = channel->query(origin, QStringLiteral("k"), 2, false, request("inner"));
    };
    page.addJSHandler(QStringLiteral("outer"), outer);

    const QString outerAnswer = channel->query(origin, QStringLiteral("k"), 1, false, request("outer"));
    EXPECT_EQ(who(outerAnswer), QStringLiteral("outer")) << outerAnswer.toStdString();
    EXPECT_EQ(who(innerAnswer), QStringLiteral("inner")) << innerAnswer.toStdString();
}

TEST_F(ZRWebViewEngineTest, AForeignFramesRequestInPartsIsRefusedAtItsFirstPart)
{
    // 1.5 MiB of request text: more than one bridge address carries.
    const QString call = QStringLiteral(
        "window.zrBig = null, frames[0].__zrJSEventBridge({request: JSON.stringify({data: {actionEvent: 'echo',"
        " paramsJsonValue: {pad: 'x'.repeat(1572864)}}}),"
        " onSuccess: function (text) { window.zrBig = JSON.parse(text).data.pad.length; },"
        " onFailure: function (code, desc) { window.zrBig = [code, desc]; }}), 0");
    ZRWebViewHandler page;
    ZREchoCounter echo;
    echo.install(page);
    ASSERT_EQ(load(page, foreignUrl("/t/bridge-frame")), 100);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("typeof frames[0].__zrJSEventBridge === 'function'")));
    const long refusedBefore = logged("OnQuery: request refused: ");
    evaluate(page, call);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("window.zrBig !== null"))) << log().dump();
    EXPECT_EQ(evaluate(page, QStringLiteral("window.zrBig")).toArray(),
              QJsonArray({-1, QLatin1String(ZRBridgeQueries::kOriginRefused)}));
    // The first part was refused and nothing of it kept: the page sent no other.
    EXPECT_EQ(logged("OnQuery: request refused: ") - refusedBefore, 1) << log().dump();
    EXPECT_TRUE(page.bridgeQueries().openParts().isEmpty());

    // The platform's own frame sends the same request in parts, and it is answered.
    ASSERT_EQ(load(page, h5Url("/t/bridge-frame")), 100);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("typeof frames[0].__zrJSEventBridge === 'function'")));
    evaluate(page, call);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("window.zrBig !== null"))) << log().dump();
    EXPECT_EQ(evaluate(page, QStringLiteral("window.zrBig")).toInt(), 1572864);
}

TEST_F(ZRWebViewEngineTest, ThePartsOfEveryPageTogetherHaveOneBound)
{
    const QUrl origin = h5Url("/");
    const QByteArray most(ZRBridgeParts::kMaxRequestBytes - 1, 'x');
    int dispatched = 0;
    const auto makeCallback = [&dispatched] {
        ++dispatched;
        return ZRBridgeCallback::withSink([](ZRBridgeCallback::Outcome, const QByteArray &) {});
    };
    const auto send = [&](ZRWebViewHandler &page, const QByteArray &bytes, QString *refusal) {
        return page.bridgeQueries().receive({QStringLiteral("doc"), 1, 0, 2, bytes, origin}, makeCallback, refusal);
    };
    QString refusal;
    // Two pages of the platform each hold a request of nearly the largest size.
    auto first = std::make_unique<ZRWebViewHandler>();
    ZRWebViewHandler second;
    ZRWebViewHandler third;
    ASSERT_EQ(send(*first, most, &refusal), ZRBridgeQueries::Outcome::Stored);
    ASSERT_EQ(send(second, most, &refusal), ZRBridgeQueries::Outcome::Stored);
    // A third page's parts find no room, small as they are.
    EXPECT_EQ(send(third, "[1]", &refusal), ZRBridgeQueries::Outcome::Refused);
    EXPECT_EQ(refusal, QLatin1String(ZRBridgeParts::kTooLarge));
    // A page that closes gives back what its parts held.
    first.reset();
    EXPECT_EQ(send(third, "[1]", &refusal), ZRBridgeQueries::Outcome::Stored);
    EXPECT_EQ(ZRWebViewManager::instance().bridgePartsTotal()->bytes, most.size() + 3);
    EXPECT_EQ(dispatched, 0);
}
