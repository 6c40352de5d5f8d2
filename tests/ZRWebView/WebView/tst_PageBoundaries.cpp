// What a page may reach beyond itself, on a shown page driven by real mouse
// and key events: the clipboard (the user's paste reaches the platform's own
// pages only, no script reads it) and new windows (into the page only for its
// own origin, another site in the system browser and only when the user
// asked, any other scheme nowhere).
#include "ZRWebViewTestPlatform.h"

#include "common/ZRTestSystemBrowser.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QWebEngineView>

namespace {

// A client page in a shown view the case can click and type into.
struct ZRShownPage
{
    QWebEngineView view;
    ZRWebViewHandler *page = new ZRWebViewHandler(&view);

    ZRShownPage()
    {
        view.setPage(page);
        view.resize(800, 600);
        view.show();
    }
    QWidget *input() const { return view.focusProxy(); }
    void click(const QPoint &at) const { QTest::mouseClick(input(), Qt::LeftButton, {}, at); }
    void paste() const { QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier); }
};

// The pages of these cases: an H5 page with a field of its own at the
// bottom and, filling the top, a frame of the other site with a field and a
// button; the frame reports to the page what it read and pasted.
void zrRouteBoundaryPages(ZRTestHttpServer &http)
{
    static bool routed = false;
    if (std::exchange(routed, true))
        return;
    http.route("GET", "/t/boundary", [](const ZRTestHttpRequest &request) {
        const QByteArray frame = "http://localhost:" + request.header("Host").split(':').value(1) + "/t/boundary-frame";
        return ZRTestHttpReply::text(200, R"(<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; } iframe { position: absolute; left: 0; top: 0; width: 400px; height: 200px; border: 0; }
#own { position: absolute; left: 0; top: 300px; width: 200px; height: 30px; }</style></head><body>
<iframe src=")" + frame + R"("></iframe><input id="own">
<script>window.zrFrame = []; window.addEventListener('message', function (e) { zrFrame.push(e.data); });</script>
</body></html>)", "text/html; charset=utf-8");
    });
    http.route("GET", "/t/boundary-frame", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, R"(<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; } #field { position: absolute; left: 0; top: 0; width: 200px; height: 40px; }
#open { position: absolute; left: 0; top: 100px; width: 200px; height: 40px; }</style></head><body>
<textarea id="field"></textarea><button id="open">open</button>
<script>
var report = function (what) { parent.postMessage(what, '*'); };
var field = document.getElementById('field');
window.zrTarget = '';
document.getElementById('open').onclick = function () { window.open(window.zrTarget); };
window.addEventListener('message', function (e) {
  if (e.data.open !== undefined) {
    window.zrTarget = e.data.open;
    if (e.data.click) report({armed: e.data.open}); else window.open(e.data.open);
    return;
  }
  if (e.data === 'value') { report({value: field.value}); return; }
  if (e.data === 'read') {
    field.focus();
    var pasted = false;
    try { pasted = document.execCommand('paste'); } catch (err) {}
    report({exec: pasted, value: field.value});
    if (navigator.clipboard && navigator.clipboard.readText)
      navigator.clipboard.readText().then(function (text) { report({read: text}); },
                                          function (err) { report({refused: String(err)}); });
  }
});
</script></body></html>)", "text/html; charset=utf-8");
    });
}

} // namespace

TEST_F(ZRWebViewEngineTest, ThePastedTextReachesTheH5PageOnlyAndNoScriptReadsIt)
{
    zrRouteBoundaryPages(server());
    const QString secret = QStringLiteral("2fa-code-481516");
    QApplication::clipboard()->setText(secret);
    ZRShownPage shown;
    ASSERT_EQ(load(*shown.page, h5Url("/t/boundary")), 100);
    ASSERT_TRUE(waitForScript(*shown.page, QStringLiteral("!!frames[0] && frames.length === 1")));
    quietFor(500);

    // The frame of the other site, without a gesture: nothing read.
    evaluate(*shown.page, QStringLiteral("frames[0].postMessage('read', '*'), 0"));
    ASSERT_TRUE(waitForScript(*shown.page, QStringLiteral("zrFrame.length >= 2"))) << log().dump();
    quietFor(300);
    const QJsonArray reads = evaluate(*shown.page, QStringLiteral("zrFrame")).toArray();
    for (const QJsonValue &read : reads) {
        EXPECT_NE(read.toObject().value(QStringLiteral("value")).toString().toStdString(), secret.toStdString());
        EXPECT_NE(read.toObject().value(QStringLiteral("read")).toString().toStdString(), secret.toStdString());
        EXPECT_FALSE(read.toObject().value(QStringLiteral("exec")).toBool());
    }

    // The user's own paste: into the H5 page's field, never into the other site's.
    shown.click(QPoint(40, 315));
    shown.paste();
    EXPECT_TRUE(waitForScript(*shown.page, QStringLiteral("document.getElementById('own').value === '%1'").arg(secret)))
        << evaluate(*shown.page, QStringLiteral("document.getElementById('own').value")).toString().toStdString();
    shown.click(QPoint(40, 20));
    shown.paste();
    quietFor(500);
    evaluate(*shown.page, QStringLiteral("zrFrame = [], frames[0].postMessage('value', '*'), 0"));
    ASSERT_TRUE(waitForScript(*shown.page, QStringLiteral("zrFrame.length === 1")));
    EXPECT_EQ(evaluate(*shown.page, QStringLiteral("zrFrame[0].value")).toString().toStdString(), "");
}

TEST_F(ZRWebViewEngineTest, AFramesNewWindowsLeaveThePageAlone)
{
    zrRouteBoundaryPages(server());
    ZRTestSystemBrowser browser;
    ZRShownPage shown;
    const QUrl boundary = h5Url("/t/boundary");
    ASSERT_EQ(load(*shown.page, boundary), 100);
    ASSERT_TRUE(waitForScript(*shown.page, QStringLiteral("!!frames[0] && frames.length === 1")));
    quietFor(500);
    // Opens the target from the frame (by the user's click on its button, or
    // by script) and waits for the line the refusal writes, when one is named.
    const auto open = [&](const QString &target, bool click, const char *refusal) {
        const auto refusals = refusal ? logged(refusal) : 0;
        evaluate(*shown.page, QStringLiteral("zrFrame = [], frames[0].postMessage({open: '%1', click: %2}, '*'), 0")
                                  .arg(target, click ? QStringLiteral("true") : QStringLiteral("false")));
        if (click) {
            ASSERT_TRUE(waitForScript(*shown.page, QStringLiteral("zrFrame.length === 1")));
            shown.click(QPoint(40, 120));
        }
        if (refusal)
            ASSERT_TRUE(waitUntil([&] { return logged(refusal) > refusals; })) << log().dump();
    };
    const char *notAsked = "new window of another site refused: not asked for by the user";
    const char *otherScheme = "new window refused: scheme 'ftp'";

    // Another site, or another scheme, without the user asking: nothing opens anywhere.
    const QString other = QStringLiteral("https://other.example.test/offer");
    open(other, false, notAsked);
    open(QStringLiteral("ftp://other.example.test/x"), false, otherScheme);
    EXPECT_EQ(shown.page->url(), boundary);
    EXPECT_TRUE(browser.opened.isEmpty());

    // Asked for by the user: another site opens in the system browser, the page stays.
    open(other, true, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !browser.opened.isEmpty(); })) << log().dump();
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(other)}));
    EXPECT_EQ(shown.page->url(), boundary);
    open(QStringLiteral("ftp://other.example.test/x"), true, otherScheme);
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(shown.page->url(), boundary);

    // The page's own origin loads in the page.
    open(h5Url("/t/opened").toString(), false, nullptr);
    EXPECT_TRUE(waitUntil([&] { return shown.page->url() == h5Url("/t/opened"); }));
    EXPECT_EQ(browser.opened.size(), 1);
}

