// The relay of the bridge in a client page's main frame. It runs in a script
// world of its own, after the engine's web channel script: page scripts can
// neither reach the channel nor change what this script reads. The bridge
// functions of the page (zrshim.js) hand it each query as an event on the
// window (the query id in `detail`, the request text in `data`); it calls the
// client's bridge object with this document's origin and key and hands every
// answer back the same way. The client fills in the names in capitals.
(function () {
    var w = window;
    if (!w.qt || !w.qt.webChannelTransport)
        return;
    var origin = location.origin, events = '__ZR_EVENTS__', partChars = __ZR_PART_CHARS__;
    var Composition = w.CompositionEvent, bridge = null, waiting = [];
    var key = '', bytes = new Uint8Array(16);
    w.crypto.getRandomValues(bytes);
    for (var b = 0; b < bytes.length; ++b)
        key += (bytes[b] < 16 ? '0' : '') + bytes[b].toString(16);

    function deliver(id, answer) {
        if (answer)
            w.dispatchEvent(new Composition(events + 'answer', {detail: id, data: answer}));
    }
    function run(fn) {
        if (waiting)
            waiting.push(fn);
        else
            fn();
    }
    new QWebChannel(w.qt.webChannelTransport, function (channel) {
        bridge = channel.objects['__ZR_OBJECT__'];
        bridge.answered.connect(function (k, id, answer) {
            if (k === key)
                deliver(id, answer);
        });
        var queued = waiting;
        waiting = null;
        queued.forEach(function (fn) { fn(); });
    });

    function isObject(value) {
        return !!value && typeof value === 'object' && !Array.isArray(value);
    }
    // The request as an object when reading it here is exact (no number the
    // page's JSON reader would round; the parameters text read too when it
    // holds an object), else the text, which the client reads itself.
    function readable(text) {
        if (/\d{16}/.test(text))
            return text;
        var request;
        try { request = JSON.parse(text); } catch (e) { return text; }
        if (!isObject(request))
            return text;
        var data = request.data;
        if (isObject(data) && typeof data.paramsJsonValue === 'string') {
            try {
                var params = JSON.parse(data.paramsJsonValue);
                if (isObject(params))
                    data.paramsJsonValue = params;
            } catch (e) {}
        }
        return request;
    }
    function send(id, text, persistent) {
        var answer = function (value) { deliver(id, value); };
        if (text.length <= partChars) {
            var request = readable(text);
            try {
                bridge.query(origin, key, id, persistent, request, answer);
            } catch (e) {
                // Deeper than the channel carries: the client reads the text.
                bridge.query(origin, key, id, persistent, text, answer);
            }
            return;
        }
        // Longer than one message: parts one after the other, never inside a character.
        var pieces = [];
        for (var at = 0; at < text.length;) {
            var end = Math.min(at + partChars, text.length), last = text.charCodeAt(end - 1);
            if (end < text.length && last >= 0xD800 && last <= 0xDBFF)
                --end;
            pieces.push(text.substring(at, end));
            at = end;
        }
        (function next(index) {
            bridge.part(origin, key, id, persistent, index, pieces.length, pieces[index], function (value) {
                if (value === 'A')
                    next(index + 1);
                else
                    answer(value);
            });
        })(0);
    }
    function on(type, handler) {
        w.addEventListener(events + type, function (e) {
            e.preventDefault();
            var id = e.detail, data = e.data;
            run(function () { handler(id, data); });
        });
    }
    on('query', function (id, text) { send(id, text, false); });
    on('persistent', function (id, text) { send(id, text, true); });
    on('cancel', function (id) { bridge.cancel(key, id); });
})();
