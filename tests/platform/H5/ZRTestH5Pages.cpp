#include "platform/H5/ZRTestH5Pages.h"

#include "platform/ZRTestHttpServer.h"

namespace {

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

} // namespace

ZRTestH5Pages::ZRTestH5Pages(ZRTestHttpServer &server)
{
    server.route("GET", "/h5/bridge/", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, bridgePage(), "text/html; charset=utf-8");
    });
    server.route("GET", "/h5/bridge/frame", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, bridgeFramePage(), "text/html; charset=utf-8");
    });
}

QByteArray ZRTestH5Pages::bridgePage()
{
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Client bridge</title>)") + kH5PageStyle + R"(</head>
<body>
<h1>Client bridge</h1>
<p>Calls the client through each bridge entry; every reply and every client event is listed below.</p>
<button id="again">Call again</button>
<h2>Replies</h2><ol id="replies"></ol>
<h2>Client events</h2><ol id="events"></ol>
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
</script>
</body></html>
)";
}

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
