/*
 * Registers five GET routes and builds their pages from constant HTML, with a few values inserted
 * for the captcha and account pages. The constructor's handlers take what they need from the
 * request and pass it to static page functions, which can therefore also be called without a
 * server. The bridge, help and captcha pages do their work in their own scripts, while the account
 * page's state is decided on the server by loggedInUser. Only the session lookup outlives the
 * constructor, inside the account handler.
 */
#include "platform/H5/ZRTestH5Pages.h"

#include "platform/ZRTestHttpServer.h"

#include <QUrlQuery>

namespace {

// Style of the two bridge pages, which follow the browser's preferred colour scheme through the
// media query and fixed colours, unlike the system colours of the style below.
constexpr char kH5PageStyle[] = R"(
<style>
  :root { color-scheme: light dark; }
  body { font: 14px/1.5 "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; margin: 20px;
         color: #1f2329; background: #ffffff; }
  @media (prefers-color-scheme: dark) { body { color: #e6e8eb; background: #15171a; } }
  h1 { font-size: 18px; margin: 0 0 4px; }
  h2 { font-size: 14px; margin: 16px 0 4px; }
  p { margin: 0 0 8px; opacity: .75; }
  ol { margin: 0; padding-left: 20px; }
  li { font-family: "DejaVu Sans Mono", monospace; font-size: 12px; word-break: break-all; }
  button { font: inherit; padding: 4px 12px; }
  iframe { width: 100%; height: 120px; border: 1px solid #8f959e55; }
</style>)";

// The pages the client shows in its own colour scheme: system colours follow
// the document's color-scheme, which the client sets.
constexpr char kH5SchemeStyle[] = R"(
<style>
  body { font: 14px/1.6 "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; margin: 0; padding: 16px 20px;
         background: Canvas; color: CanvasText; }
  h1 { font-size: 18px; margin: 4px 0 12px; }
  p { margin: 0 0 10px; }
  .muted { opacity: .65; font-size: 12px; }
  a { color: #3d7eff; }
  ul { padding-left: 18px; }
  button { font: inherit; padding: 6px 18px; margin-right: 8px; }
</style>)";

} // namespace

// The object itself stores nothing: the handlers call static functions and do not capture this, so
// the routes do not depend on its lifetime.
ZRTestH5Pages::ZRTestH5Pages(ZRTestHttpServer &server, SessionLookup sessions)
{
    server.route("GET", "/faq/", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, faqPage(), "text/html; charset=utf-8");
    });
    server.route("GET", "/captcha/", [](const ZRTestHttpRequest &request) {
        const QUrlQuery query(QString::fromLatin1(request.query));
        const QByteArray theme = query.queryItemValue(QStringLiteral("theme")).toLatin1();
        // The token is matched as a case-sensitive part of the user agent. It decides only how the
        // captcha reports its result, not how the page looks.
        const bool legacyIos = request.header("User-Agent").contains(kLegacyIosToken);
        return ZRTestHttpReply::text(200, captchaPage(theme, legacyIos), "text/html; charset=utf-8");
    });
    server.route("GET", "/h5/account/", [sessions = std::move(sessions)](const ZRTestHttpRequest &request) {
        const QByteArray cookies = request.header("Cookie");
        QList<QByteArray> names;
        // For "uin=5; session=abc" this yields uin and session, the trim removing the blank after
        // the semicolon. A piece without an equals sign yields an empty name and is left out, as
        // is the single empty piece of a missing header.
        for (const QByteArray &pair : cookies.split(';')) {
            const QByteArray name = pair.left(pair.indexOf('=')).trimmed();
            if (!name.isEmpty())
                names.append(name);
        }
        return ZRTestHttpReply::text(200, accountPage(loggedInUser(cookies, sessions), names),
                                     "text/html; charset=utf-8");
    });
    server.route("GET", "/h5/bridge/", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, bridgePage(), "text/html; charset=utf-8");
    });
    server.route("GET", "/h5/bridge/frame", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, bridgeFramePage(), "text/html; charset=utf-8");
    });
}

// The bridge gets some callbacks by name, so zrCallback puts a function under a fresh global name
// for each call; a reply is thus logged with its own entry and action however late it comes. The
// first round uses zrReply1 to zrReply3, and the button goes on from zrReply4. The event receiver
// is set before the first call, and the message listener before the frame gets its address, so
// that neither misses an early message. Ticks are cancelled when the count is exactly three, so a
// late fourth answer does not cancel again.
QByteArray ZRTestH5Pages::bridgePage()
{
    // The QByteArray around the first literal is needed: two character arrays cannot be joined
    // with +.
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Client bridge</title>)") + kH5PageStyle + R"(</head>
<body>
<h1>Client bridge</h1>
<p>Calls the client through each bridge entry; every reply and every client event is listed below.</p>
<button id="again">Call again</button>
<h2>Replies</h2><ol id="replies"></ol>
<h2>Client events</h2><ol id="events"></ol>
<h2>Persistent query</h2><ol id="ticks"></ol>
<h2>A frame of another site</h2>
<iframe id="foreign"></iframe>
<script>
window.zrBridgeLog = [];
window.zrEvents = [];
function zrShow(list, text) {
    var item = document.createElement('li');
    item.textContent = text;
    document.getElementById(list).appendChild(item);
}
function zrRecord(entry, action, reply) {
    zrBridgeLog.push({entry: entry, action: action, reply: reply});
    zrShow('replies', entry + ' ' + action + ': ' + (typeof reply === 'string' ? reply : JSON.stringify(reply)));
}
window.__zrClientBridge = {
    onEvent: function (name, data) {
        zrEvents.push({name: name, data: data});
        zrShow('events', name + ' ' + JSON.stringify(data));
    }
};
var zrSeq = 0;
function zrCallback(entry, action) {
    var name = 'zrReply' + (++zrSeq);
    window[name] = function (reply) { zrRecord(entry, action, reply); };
    return name;
}
function zrRaw(action, request) {
    __zrJSEventBridge({
        request: request,
        onSuccess: function (text) { zrRecord('raw', action, text); },
        onFailure: function (code, desc) { zrRecord('raw', action, {code: code, desc: desc}); }
    });
}
function zrCallAll() {
    if (!window.JSEventBridge) {
        zrShow('replies', 'no client bridge in this browser');
        return;
    }
    JSEventBridge.dispatchEvent('echo', JSON.stringify({from: 'android', n: 1}), zrCallback('android', 'echo'));
    webkit.messageHandlers.JSEventBridge.postMessage({method: 'dispatchEvent',
        data: {actionEvent: 'echo', paramsJsonValue: {from: 'ios'}, callback: zrCallback('ios', 'echo')}});
    zrRaw('echo', JSON.stringify({method: 'dispatchEvent', data: {actionEvent: 'echo', paramsJsonValue: {from: 'raw'}}}));
    JSEventBridge.dispatchEvent('no_such_action', '{}', zrCallback('android', 'no_such_action'));
    zrRaw('(not json)', 'not json');
}
window.addEventListener('message', function (event) {
    if (event.data && event.data.zrForeign)
        zrRecord('foreign', event.data.action, event.data.reply);
});
var zrOther = location.hostname === 'localhost' ? '127.0.0.1' : 'localhost';
document.getElementById('foreign').src = location.protocol + '//' + zrOther + ':' + location.port + '/h5/bridge/frame';
document.getElementById('again').onclick = zrCallAll;
zrCallAll();
// One query the client answers again and again ("ticks"), given up after the third answer.
window.zrTicks = [];
var zrTickQuery = window.__zrJSEventBridge && __zrJSEventBridge({
    request: JSON.stringify({method: 'dispatchEvent', data: {actionEvent: 'ticks', paramsJsonValue: {}}}),
    persistent: true,
    onSuccess: function (text) {
        var reply = JSON.parse(text);
        zrTicks.push(reply);
        zrShow('ticks', JSON.stringify(reply));
        if (zrTicks.length === 3) {
            __zrJSEventBridgeCancel(zrTickQuery);
            zrShow('ticks', 'cancelled after three answers');
        }
    },
    onFailure: function (code, desc) { zrTicks.push({code: code, desc: desc}); }
});
</script>
</body></html>
)";
}

// The reply function must be global and defined before the call, as the bridge is given only its
// name. The frame has another origin and cannot write to its parent's log, so it posts the reply;
// the parent accepts it by the zrForeign flag. Without a bridge it posts nothing.
QByteArray ZRTestH5Pages::bridgeFramePage()
{
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Another site</title>)") + kH5PageStyle + R"(</head>
<body>
<p>Another site: <span id="origin"></span></p>
<ol id="replies"></ol>
<script>
document.getElementById('origin').textContent = location.origin;
window.zrFrameReply = function (reply) {
    var item = document.createElement('li');
    item.textContent = 'echo: ' + JSON.stringify(reply);
    document.getElementById('replies').appendChild(item);
    parent.postMessage({zrForeign: true, action: 'echo', reply: reply}, '*');
};
if (window.JSEventBridge)
    JSEventBridge.dispatchEvent('echo', JSON.stringify({from: 'foreign'}), 'zrFrameReply');
</script>
</body></html>
)";
}

// Both cookies must agree: the lookup has to return the very user that uin names, so a live
// session of another user counts as not logged in. Without a lookup the answer is 0.
qint64 ZRTestH5Pages::loggedInUser(const QByteArray &cookieHeader, const SessionLookup &sessions)
{
    if (!sessions)
        return 0;
    QByteArray uin;
    QByteArray session;
    for (const QByteArray &pair : cookieHeader.split(';')) {
        // The split is at the first equals sign, so a value may contain more: session=ab= gives
        // ab=. Pieces without one are skipped, and a repeated cookie keeps its last value.
        const qsizetype at = pair.indexOf('=');
        if (at < 0)
            continue;
        const QByteArray name = pair.left(at).trimmed();
        if (name == "uin")
            uin = pair.mid(at + 1).trimmed();
        else if (name == "session")
            session = pair.mid(at + 1).trimmed();
    }
    const qint64 user = uin.toLongLong();
    // A uin that is missing or not a number converts to 0 and ends the test here, before the
    // lookup is called; the same holds for an empty session.
    return user != 0 && !session.isEmpty() && sessions(session) == user ? user : 0;
}

// A browser does not send the part after # to the server, so this one reply serves all articles
// and the script picks one, again on each hashchange without a reload. The ids are string keys
// because their 18 digits exceed what a JavaScript number holds exactly. Without an id in the hash
// the page says that the article was not found and links all five; a known article links the other
// four.
QByteArray ZRTestH5Pages::faqPage()
{
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width"><title>帮助中心</title>)")
        + kH5SchemeStyle + R"(</head>
<body>
<h1 id="title"></h1>
<div id="text"></div>
<p class="muted">相关文章</p>
<ul id="others"></ul>
<script>
var zrArticles = {
  '470417868166331392': ['市值与成交额', ['市值是证券最新价与总股本的乘积，反映公司在市场上的总体估值。',
      '成交额是当日已成交的全部委托按成交价计算的金额之和，单位随市场货币。']],
  '598328933924916224': ['关于港股行情', ['港股行情来自香港交易所，交易时段为 09:30–12:00 与 13:00–16:00（北京时间）。',
      '盘前竞价时段 09:00–09:30，收市竞价时段 16:00–16:10。']],
  '470418974669863936': ['关于美股行情', ['美股常规交易时段为美东时间 09:30–16:00，另有盘前与盘后时段。',
      '夜盘报价来自另类交易系统，价格仅供参考。']],
  '470416234257355776': ['关于 A 股行情', ['沪深 A 股交易时段为 09:30–11:30 与 13:00–15:00。',
      '涨跌幅限制因板块而异，主板一般为 10%。']],
  '891235199123944448': ['关于指标说明', ['市盈率、市净率等指标依据最近一期财报计算，可能与其他来源略有不同。']]
};
function zrShowArticle() {
  var match = /^#\/article\/(\d+)/.exec(location.hash);
  var id = match ? match[1] : '';
  var article = zrArticles[id];
  var title = article ? article[0] : '文章不存在';
  document.title = title;
  document.getElementById('title').textContent = title;
  var text = document.getElementById('text');
  text.innerHTML = '';
  (article ? article[1] : ['未找到编号为 ' + (id || '（空）') + ' 的文章。']).forEach(function (line) {
    var p = document.createElement('p');
    p.textContent = line;
    text.appendChild(p);
  });
  var others = document.getElementById('others');
  others.innerHTML = '';
  Object.keys(zrArticles).forEach(function (other) {
    if (other === id) return;
    var item = document.createElement('li');
    var link = document.createElement('a');
    link.href = '#/article/' + other;
    link.textContent = zrArticles[other][0];
    item.appendChild(link);
    others.appendChild(item);
  });
}
window.addEventListener('hashchange', zrShowArticle);
zrShowArticle();
</script>
</body></html>
)";
}

// Any theme but exactly "dark" gives the light page, and only the outcome of that comparison
// reaches the HTML, not the request's text. A null payload means close: the legacy branch posts it
// as an empty string to the handler that also takes the ticket, while the other branch has a
// separate close call.
QByteArray ZRTestH5Pages::captchaPage(const QByteArray &theme, bool legacyIos)
{
    const bool dark = theme == "dark";
    const QByteArray background = dark ? "#1b1d21" : "#ffffff";
    const QByteArray text = dark ? "#e6e8eb" : "#1f2329";
    // The conditional expressions need their parentheses, since + binds tighter than ?:. The
    // ticket and random string land inside single-quoted script strings, so neither constant may
    // contain a quote or a backslash.
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>安全验证</title>
<style>
  html, body { margin: 0; height: 100%; font: 14px/1.5 "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; }
  .t-captcha-container { box-sizing: border-box; height: 100%; padding: 24px; background: )") + background
        + "; color: " + text + R"(; }
  .t-captcha-container p { margin: 0 0 20px; }
  button { font: inherit; padding: 6px 20px; margin-right: 8px; }
</style></head>
<body><div class="t-captcha-container" data-theme=")" + (dark ? "dark" : "light") + R"(">
<p>请完成安全验证</p>
<button id="verify">验证</button><button id="close">关闭</button>
<script>
var zrLegacyIos = )" + (legacyIos ? "true" : "false") + R"(;
var zrTicket = {ticket: ')" + kCaptchaTicket + "', randstr: '" + kCaptchaRandstr + R"('};
function zrReport(payload) {
  if (zrLegacyIos) {
    window.webkit.messageHandlers.closeCaptcha.postMessage(payload === null ? '' : payload);
  } else if (payload === null) {
    window.JSCaptchaBridge.close();
  } else {
    window.JSCaptchaBridge.success(payload);
  }
}
document.getElementById('verify').onclick = function () { zrReport(zrTicket); };
document.getElementById('close').onclick = function () { zrReport(null); };
</script>
</div></body></html>
)";
}

// The names are listed whether or not the user is logged in, so the page also shows which cookies
// came with a refused session. The script logs the state and user id as one console line, such as
// [account] 已登录 42.
QByteArray ZRTestH5Pages::accountPage(qint64 uin, const QList<QByteArray> &cookieNames)
{
    QByteArray names;
    // Names come from the request and are escaped before they enter the HTML. Reading them as
    // Latin-1 gives each byte a character, and the result is written as UTF-8 to match the page.
    for (const QByteArray &name : cookieNames)
        names += (names.isEmpty() ? "" : ", ") + QString::fromLatin1(name).toHtmlEscaped().toUtf8();
    const QByteArray state = uin != 0 ? "已登录" : "未登录";
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>账户</title>)") + kH5SchemeStyle + R"(</head>
<body>
<h1 id="state">)" + state + "</h1>\n<p>用户 <span id=\"uin\">" + (uin != 0 ? QByteArray::number(uin) : "—")
        + "</span></p>\n<p class=\"muted\">收到的 Cookie：<span id=\"cookies\">"
        + (names.isEmpty() ? QByteArray("无") : names)
        + "</span></p>\n<script>console.log('[account] ' + document.getElementById('state').textContent + ' '"
          " + document.getElementById('uin').textContent);</script>\n</body></html>\n";
}
