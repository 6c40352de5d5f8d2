/*
 * Serves one constant page whose script calls the client bridge and prints the replies. The logic
 * runs in the browser: a table of rows gives label, action and parameters, zrDemoCall sends one
 * row and records its reply, and zrDemoRun chains rows by handing zrDemoCall a callback that
 * starts the next one. The script itself reads the run parameter from location.search; the handler
 * on the server ignores the request.
 */
#include "platform/H5/ZRTestH5DemoPage.h"

#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"

void ZRTestH5DemoPage::attach(ZRTestHttpServer &server)
{
    // The handler captures nothing and page() is static, so the route needs no ZRTestH5DemoPage
    // object to stay alive.
    server.route("GET", kPath, [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, page(), "text/html; charset=utf-8");
    });
}

// A run holds the indices of the rows still to call and takes the next one only when the last has
// replied, so a command that never answers stops it and zrDemoDone stays false. With run=demo 18
// of the 22 rows are called: the two marked picks and the two marked ends drop out. Rows run in
// table order, so those marked ends must stay at the bottom, or later rows would be called after
// log-out or close.
QByteArray ZRTestH5DemoPage::page()
{
    // Success, failure and a missing bridge all pass through finish, so a run goes on after a
    // failed command and even completes in a plain browser. The reply is logged and shown before
    // it is parsed; the try block is there because a reply may not be JSON or may lack data, and
    // done must still be called. The raw string ends at the first closing parenthesis followed by
    // a double quote, so the page text must not contain that pair.
    return QByteArray(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>客户端能力演示</title>
<style>
  body { font: 13px/1.5 "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; margin: 0; padding: 12px 16px;
         background: Canvas; color: CanvasText; }
  h1 { font-size: 16px; margin: 0 0 8px; }
  table { border-collapse: collapse; width: 100%; }
  td { padding: 3px 6px; border-bottom: 1px solid #8f959e33; vertical-align: top; }
  td.key { font-family: "DejaVu Sans Mono", monospace; font-size: 11px; opacity: .6; white-space: nowrap; }
  td.reply { font-family: "DejaVu Sans Mono", monospace; font-size: 11px; word-break: break-all; }
  button { font: inherit; padding: 2px 10px; min-width: 120px; text-align: left; }
  img { max-height: 64px; margin-top: 4px; display: block; }
</style></head>
<body>
<h1>客户端能力演示</h1>
<table id="rows"></table>
<script>
var zrDemoRows = [
  {label: '打开 hk00700', action: 'goto_page', params: {url: 'zorathquill://app/stockQuote?stockId=hk00700'}},
  {label: '改标题', action: 'command_set_title', params: {title: '演示页 · 新标题'}},
  {label: '返回', action: 'command_go_back', params: {}},
  {label: '显示关闭按钮', action: 'command_set_title_button', params: {visible: true}},
  {label: '显示导航栏', action: 'command_set_titlebar_visible', params: {visible: true}},
  {label: '网络类型', action: 'monitor_network', params: {}},
  {label: '页面状态', action: 'monitor_page_status', params: {}},
  {label: '登录数据', action: 'command_user_login', params: {}},
  {label: '用户详情', action: 'get_user_info', params: {refresh: false}},
  {label: '上传图片', action: 'get_image_from_camera_or_album', params: {category: 'UserApply'}, picks: true},
  {label: '上传图片或 PDF', action: 'get_pdf_or_image', params: {category: 'UserApply'}, picks: true},
  {label: '交易登录', action: 'command_trade_login', params: {}},
  {label: '归因埋点', action: 'command_adjust_track', params: {event: 'h5_demo_adjust', properties: {n: 1}}},
  {label: '事件埋点', action: 'command_event_track', params: {eventName: 'h5_demo_event', from: 'demo'}},
  {label: '刷新消息', action: 'command_refresh_msg_status', params: {}},
  {label: '查自选 hk00005', action: 'command_check_favstock', params: {stockId: 'hk00005'}},
  {label: '加自选 hk00005', action: 'command_add_favstock', params: {stockId: 'hk00005'}},
  {label: '删自选 hk00005', action: 'command_remove_favstock', params: {stockId: 'hk00005'}},
  {label: '编辑分组 hk00005', action: 'command_edit_favgroup', params: {stockId: 'hk00005'}},
  {label: '代理请求', action: 'http_request_', params: {method: 'get', url: location.origin + '/h5api/echo',
                                                      queryMap: {from: 'demo'}, headerMap: {'X-Demo': '1'}}},
  {label: '退出登录', action: 'command_user_logout', params: {}, ends: true},
  {label: '关闭页面', action: 'command_close_webview', params: {}, ends: true}
];
window.zrDemoLog = [];
window.zrDemoDone = false;
function zrDemoCall(row, cell, done) {
  var finish = function (reply) {
    zrDemoLog.push({label: row.label, action: row.action, reply: reply});
    cell.textContent = reply;
    try {
      var url = JSON.parse(reply).data.url;
      if (row.picks && url) {
        var img = document.createElement('img');
        img.src = url;
        cell.appendChild(img);
      }
    } catch (e) {}
    if (done) done();
  };
  if (!window.__zrJSEventBridge) { finish('no client bridge in this browser'); return; }
  __zrJSEventBridge({
    request: JSON.stringify({method: 'dispatchEvent', data: {actionEvent: row.action, paramsJsonValue: row.params}}),
    onSuccess: finish,
    onFailure: function (code, desc) { finish(JSON.stringify({failure: code, desc: desc})); }
  });
}
var zrDemoCells = [];
zrDemoRows.forEach(function (row, i) {
  var tr = document.createElement('tr');
  var button = document.createElement('button');
  button.textContent = row.label;
  var key = document.createElement('td');
  key.className = 'key';
  key.textContent = row.action;
  var reply = document.createElement('td');
  reply.className = 'reply';
  button.onclick = function () { zrDemoCall(row, reply); };
  var first = document.createElement('td');
  first.appendChild(button);
  tr.appendChild(first);
  tr.appendChild(key);
  tr.appendChild(reply);
  document.getElementById('rows').appendChild(tr);
  zrDemoCells.push(reply);
});
function zrDemoRun(all) {
  var order = [];
  zrDemoRows.forEach(function (row, i) {
    if (all || (!row.picks && !row.ends)) order.push(i);
  });
  var next = function () {
    if (!order.length) { zrDemoDone = true; return; }
    var i = order.shift();
    zrDemoCall(zrDemoRows[i], zrDemoCells[i], next);
  };
  next();
}
var zrDemoMode = new URLSearchParams(location.search).get('run');
if (zrDemoMode === 'all' || zrDemoMode === 'demo')
  zrDemoRun(zrDemoMode === 'all');
</script>
</body></html>
)");
}
