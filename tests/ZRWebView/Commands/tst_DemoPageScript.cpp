// The platform's demo page in a shown web view: every built-in command and
// the proxy called from the page's own script, through the real bridge.
#include "ZRWebCommandsTest.h"

#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "common/ZRTestWait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

// The page runs its calls by itself and logs an action and a reply for each. The test waits for
// its done flag and compares that log, entry by entry, with the table below.
TEST_F(ZRWebCommandsTest, DemoPageCallsEveryCommandAndTheProxyThroughTheBridge)
{
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("pick.png"));
    {
        // The inner block closes the file at its end, so its bytes are on disk before the page
        // picks it: 8 leading bytes and 64 of filler, 72 in all.
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(64, 'x'));
    }
    // Stands in for the native dialog, which would block the run. It returns the same path
    // whatever title or filter is asked for, and refers to a local variable, so it may be called
    // just while this test runs.
    page->setFileDialog([&](QWidget *, const QString &, const QString &, const QString &, bool) {
        return QStringList{picked};
    });
    // Makes command_check_favstock answer isFavStock true; the reset in SetUp leaves it false.
    ZRCmdWatchList::state.inWatchList = true;
    // These fields are joined with the login data in the get_user_info reply, which is where
    // "nick" comes from there.
    implOf(view)->setUserInfoProvider([] { return QJsonObject{{"nick", "demo"}}; });

    // The window is really shown, as the expected monitor_page_status reply says "visible".
    host->show();
    view->resize(600, 400);
    view->show();
    view->loadUrl(h5Url("/h5/demo/?run=all"));
    // Until the page sets the flag the comparison yields false, so the wait also covers loading.
    // One limit of 60 seconds holds for the whole run.
    ASSERT_TRUE(waitUntil([this] { return evaluate(page, "window.zrDemoDone === true").toBool(); }, 60000))
        << log().dump();
    const QJsonArray replies = evaluate(page, "window.zrDemoLog").toArray();

    // QJsonObject keeps its keys sorted, hence code, data, desc in the text. The literals below
    // follow that order too.
    const QString ok = QStringLiteral(R"({"code":0,"data":{},"desc":"success"})");
    // Rows stand in the order of the page's calls. An empty string marks a reply whose text is not
    // compared as a whole; its envelope and code are still checked. The checks after the loop pick
    // replies by position, 9 for the image and 19 for the proxy, so a row added above them moves
    // those numbers.
    const std::pair<const char *, QString> expected[] = {
        {"goto_page", ok},
        {"command_set_title", ok},
        {"command_go_back", ok},
        {"command_set_title_button", ok},
        {"command_set_titlebar_visible", ok},
        {"monitor_network", QStringLiteral(R"({"code":0,"data":{"networkType":"wifi"},"desc":"success"})")},
        {"monitor_page_status", QStringLiteral(R"({"code":0,"data":{"status":"visible"},"desc":"success"})")},
        {"command_user_login",
         QStringLiteral(R"({"code":0,"data":{"rndkey":"rnd-1","senssion":"sess-0123456789abcd","uin":100009999},"desc":"success"})")},
        {"get_user_info",
         QStringLiteral(R"({"code":0,"data":{"nick":"demo","rndkey":"rnd-1","session":"sess-0123456789abcd","uin":100009999},"desc":"success"})")},
        {"get_image_from_camera_or_album", QString()},
        {"get_pdf_or_image", QString()},
        {"command_trade_login", QStringLiteral(R"({"code":0,"data":{"desc":"success"},"desc":"success"})")},
        {"command_adjust_track", ok},
        {"command_event_track", ok},
        {"command_refresh_msg_status", ok},
        {"command_check_favstock", QStringLiteral(R"({"code":0,"data":{"isFavStock":true},"desc":"success"})")},
        {"command_add_favstock", ok},
        {"command_remove_favstock", ok},
        {"command_edit_favgroup", ok},
        {"http_request_", QString()},
        {"command_user_logout", ok},
        {"command_close_webview", ok},
    };
    // Fatal on purpose: the loop runs over the replies and indexes the table with the same number.
    ASSERT_EQ(replies.size(), int(std::size(expected)));
    for (int i = 0; i < replies.size(); ++i) {
        const QJsonObject entry = replies.at(i).toObject();
        const QString action = entry.value("action").toString();
        SCOPED_TRACE(action.toStdString());
        EXPECT_EQ(action, QLatin1String(expected[i].first));
        const QString reply = entry.value("reply").toString();
        const QJsonObject envelope = QJsonDocument::fromJson(reply.toUtf8()).object();
        // Every reply is the compact envelope.
        EXPECT_EQ(QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact)), reply);
        // The default of -99 keeps a reply without a code from passing as 0.
        EXPECT_EQ(envelope.value("code").toInt(-99), 0) << reply.toStdString();
        if (!expected[i].second.isEmpty()) {
            EXPECT_EQ(reply, expected[i].second);
        }
    }
    // The pick came back whole with its storage address; the proxy reached the echo.
    const QJsonObject upload = QJsonDocument::fromJson(replies.at(9).toObject().value("reply").toString().toUtf8())
                                   .object()
                                   .value("data")
                                   .toObject();
    EXPECT_EQ(upload.value("fileName").toString(), QStringLiteral("pick.png"));
    // Just the start of the storage address is compared, up to the "upload-" prefix of the id.
    EXPECT_TRUE(upload.value("url").toString().contains(QStringLiteral("/oss/v1/Download/?ossid=upload-")));
    const QJsonObject proxied = QJsonDocument::fromJson(replies.at(19).toObject().value("reply").toString().toUtf8())
                                    .object()
                                    .value("data")
                                    .toObject();
    EXPECT_EQ(proxied.value("code").toInt(), 200);
    // The body is the echo's JSON carried as a string, so the query is looked for as text.
    EXPECT_TRUE(proxied.value("body").toString().contains(QStringLiteral(R"("query":"from=demo")")));
    // Only addToDefaultGroups and removeFromAll add to this list, so the three writes came through
    // those two.
    EXPECT_EQ(ZRCmdWatchList::writes.size(), 3);
    // Counts doLogout; a doLogoutLocal call would leave it at 0.
    EXPECT_EQ(ZRCmdLoginService::logouts, 1);
}
