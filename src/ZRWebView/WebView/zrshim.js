// The page side of the client's bridge, run in every frame of a client page
// when its document is created. It defines the two bridge functions and the
// objects the platform's pages know from the mobile apps, all forwarding to
// the one bridge; an object the page (or an earlier run) defined stays. In
// the main frame the queries go to the relay (zrrelay.js), in any other frame
// to the bridge address. The client fills in the names in capitals before it
// installs the script.
(function () {
    var w = window;

    if (typeof w.__zrJSEventBridge !== 'function') {
        // Taken now, so that a page replacing them later cannot read or stop the queries.
        var XHR = w.XMLHttpRequest;
        var xhrOpen = XHR.prototype.open, xhrSend = XHR.prototype.send;
        var xhrAbort = XHR.prototype.abort, xhrHeader = XHR.prototype.getResponseHeader;
        var listen = w.addEventListener, fire = w.dispatchEvent, Composition = w.CompositionEvent;
        var jsonParse = JSON.parse, encode = encodeURIComponent;
        var base = '__ZR_ADDRESS_BASE__', maxUrl = __ZR_MAX_URL__, events = '__ZR_EVENTS__';
        var failureType = '__ZR_FAILURE_TYPE__';
        var key = '', queries = {}, lastId = 0;
        var bytes = new Uint8Array(16);
        w.crypto.getRandomValues(bytes);
        for (var b = 0; b < bytes.length; ++b)
            key += (bytes[b] < 16 ? '0' : '') + bytes[b].toString(16);

        function call(fn, args) {
            if (typeof fn === 'function')
                fn.apply(null, args);
        }
        function succeed(q, text) {
            if (!q.persistent)
                delete queries[q.id];
            call(q.query.onSuccess, [text]);
        }
        function fail(q, body) {
            delete queries[q.id];
            var failure = {};
            try { failure = jsonParse(body) || {}; } catch (e) {}
            call(q.query.onFailure, [failure.code, failure.desc]);
        }
        function open(q) {
            return queries[q.id] === q;
        }

        // The main frame's relay answers "S" and the reply, "F" and the failure, or "D": given up.
        listen.call(w, events + 'answer', function (e) {
            var q = queries[e.detail];
            if (!q || !q.relayed)
                return;
            var kind = e.data.charAt(0), body = e.data.substring(1);
            if (kind === 'S')
                succeed(q, body);
            else if (kind === 'F')
                fail(q, body);
            else
                delete queries[q.id];
        });

        // The bridge address, for frames without the relay: one request per answer.
        function get(url, onLoad, onError) {
            var xhr = new XHR();
            xhr.onload = function () { onLoad(xhr); };
            xhr.onerror = xhr.onabort = onError;
            xhrOpen.call(xhr, 'GET', url, true);
            xhrSend.call(xhr);
            return xhr;
        }
        function address(kind, q) {
            return base + kind + '?k=' + key + '&i=' + q.id;
        }
        // A query given up (cancelled, dropped by a navigation) tells the page nothing.
        function request(url, q, onAnswer) {
            q.xhr = get(url, function (xhr) {
                if (!open(q))
                    return;
                if (String(xhrHeader.call(xhr, 'Content-Type')).indexOf(failureType) === 0)
                    fail(q, xhr.responseText);
                else
                    onAnswer(xhr.responseText);
            }, function () {
                if (open(q))
                    delete queries[q.id];
            });
        }
        // A persistent query's replies come in batches; the next poll follows each.
        function answered(q, text) {
            if (!q.persistent) {
                succeed(q, text);
                return;
            }
            var batch = [];
            try { batch = jsonParse(text) || []; } catch (e) {}
            for (var n = 0; n < batch.length && open(q); ++n)
                succeed(q, batch[n]);
            if (open(q))
                request(address('next', q), q, function (next) { answered(q, next); });
        }
        function sendByAddress(q) {
            var piece = encode(q.text);
            var head = address('query', q) + (q.persistent ? '&p=1' : '');
            var done = function (text) { answered(q, text); };
            if (head.length + 3 + piece.length <= maxUrl) {
                request(head + '&r=' + piece, q, done);
                return;
            }
            // Too long for one address: parts one after the other, each cut between escapes.
            var room = maxUrl - head.length - 64, pieces = [];
            for (var at = 0; at < piece.length;) {
                var end = Math.min(at + room, piece.length);
                if (end < piece.length)
                    end -= piece.charAt(end - 1) === '%' ? 1 : piece.charAt(end - 2) === '%' ? 2 : 0;
                pieces.push(piece.substring(at, end));
                at = end;
            }
            (function next(index) {
                var items = '&x=' + index + '&n=' + pieces.length + '&r=' + pieces[index];
                if (index === pieces.length - 1)
                    request(head + items, q, done);
                else
                    request(address('part', q) + items, q, function () { next(index + 1); });
            })(0);
        }

        // query: {request: text, persistent, onSuccess(replyText), onFailure(code, text)}; returns the query id.
        w.__zrJSEventBridge = function (query) {
            query = query || {};
            var q = {id: ++lastId, query: query, text: String(query.request), persistent: !!query.persistent};
            queries[q.id] = q;
            // The main frame's relay takes it; any other frame uses the bridge address.
            q.relayed = !fire.call(w, new Composition(events + (q.persistent ? 'persistent' : 'query'),
                                                      {cancelable: true, detail: q.id, data: q.text}));
            if (!q.relayed)
                sendByAddress(q);
            return q.id;
        };
        w.__zrJSEventBridgeCancel = function (id) {
            var q = queries[id];
            if (!q)
                return;
            delete queries[id];
            if (q.relayed) {
                fire.call(w, new Composition(events + 'cancel', {detail: q.id, data: ''}));
                return;
            }
            if (q.xhr)
                xhrAbort.call(q.xhr);
            get(address('cancel', q), function () {}, function () {});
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
