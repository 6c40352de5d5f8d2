// The page side of the client's bridge, run in every frame of a client page
// when its document is created. It defines the two bridge functions and the
// objects the platform's pages know from the mobile apps, all forwarding to
// the one bridge; an object the page (or an earlier run) defined stays. The
// client fills in the names in capitals before it installs the script.
(function () {
    var w = window;

    if (typeof w.__zrJSEventBridge !== 'function') {
        // Taken now, so that a page replacing them later cannot read or stop the queries.
        var XHR = w.XMLHttpRequest;
        var xhrOpen = XHR.prototype.open, xhrSend = XHR.prototype.send;
        var xhrAbort = XHR.prototype.abort, xhrHeader = XHR.prototype.getResponseHeader;
        var queryBase = '__ZR_QUERY_BASE__', maxUrl = __ZR_MAX_URL__, failureType = '__ZR_FAILURE_TYPE__';
        var pending = {}, lastId = 0;

        // query: {request: text, onSuccess(replyText), onFailure(code, text)}; returns the query id.
        w.__zrJSEventBridge = function (query) {
            query = query || {};
            var id = ++lastId;
            var text = String(query.request);
            var url = queryBase + 'i=' + id + '&r=' + encodeURIComponent(text);
            if (url.length > maxUrl)
                url = queryBase + 'i=' + id + '&n=' + text.length;
            var xhr = new XHR();
            pending[id] = xhr;
            xhr.onload = function () {
                delete pending[id];
                if (String(xhrHeader.call(xhr, 'Content-Type')).indexOf(failureType) === 0) {
                    var failure = {};
                    try { failure = JSON.parse(xhr.responseText) || {}; } catch (e) {}
                    if (typeof query.onFailure === 'function')
                        query.onFailure(failure.code, failure.desc);
                } else if (typeof query.onSuccess === 'function') {
                    query.onSuccess(xhr.responseText);
                }
            };
            // A query given up (cancelled, dropped by a navigation) tells the page nothing.
            xhr.onerror = xhr.onabort = function () { delete pending[id]; };
            xhrOpen.call(xhr, 'GET', url, true);
            xhrSend.call(xhr);
            return id;
        };
        w.__zrJSEventBridgeCancel = function (id) {
            var xhr = pending[id];
            if (xhr) {
                delete pending[id];
                xhrAbort.call(xhr);
            }
        };
    }

    // Hands the reply to the page function named by msg.data.callback, once.
    function settle(msg, reply) {
        var name = msg && msg.data && msg.data.callback;
        if (!name || typeof w[name] !== 'function')
            return;
        try {
            w[name](reply);
        } finally {
            try { delete w[name]; } catch (e) {}
        }
    }

    function invoke(msg) {
        return w.__zrJSEventBridge({
            request: JSON.stringify(msg),
            onSuccess: function (text) {
                var reply;
                try { reply = JSON.parse(text); } catch (e) { reply = {}; }
                settle(msg, reply);
            },
            onFailure: function (code, desc) { settle(msg, {code: code, desc: desc}); }
        });
    }

    function messageHandlers() {
        if (!w.webkit)
            w.webkit = {};
        if (!w.webkit.messageHandlers)
            w.webkit.messageHandlers = {};
        return w.webkit.messageHandlers;
    }

    function hasHandler(name) {
        return !!(w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers[name]);
    }

    if (!hasHandler('JSEventBridge')) {
        messageHandlers().JSEventBridge = {
            postMessage: function (message) {
                if (!message || message.method !== 'dispatchEvent' || !message.data)
                    return;
                invoke(message);
            }
        };
    }

    if (!w.JSEventBridge) {
        w.JSEventBridge = {
            dispatchEvent: function (event, params, callback) {
                invoke({method: 'dispatchEvent', data: {actionEvent: event, paramsJsonValue: params, callback: callback}});
            }
        };
    }

    // The captcha page reports the Android or the iOS way; both reach one action.
    function captchaForward(form, payload) {
        var text = '';
        if (typeof payload === 'string') {
            text = payload;
        } else if (payload) {
            try { text = JSON.stringify(payload) || ''; } catch (e) { text = ''; }
        }
        invoke({method: 'dispatchEvent', data: {
            actionEvent: '__ZR_CAPTCHA_ACTION__',
            paramsJsonValue: JSON.stringify({form: form, payload: text}),
            callback: ''
        }});
    }

    if (!w.JSCaptchaBridge) {
        w.JSCaptchaBridge = {
            success: function (payload) { captchaForward('android', payload); },
            close: function () { captchaForward('android-close', ''); }
        };
    }

    if (!hasHandler('closeCaptcha')) {
        messageHandlers().closeCaptcha = {
            postMessage: function (payload) { captchaForward('ios', payload); }
        };
    }

    var mh = w.webkit && w.webkit.messageHandlers;
    console.log('[zrshim] injected: webkit=' + !!w.webkit + ' mh=' + !!mh + ' ios=' + !!(mh && mh.JSEventBridge)
        + ' android=' + !!w.JSEventBridge + ' captchaAndroid=' + !!w.JSCaptchaBridge
        + ' captchaIos=' + !!(mh && mh.closeCaptcha));
})();
