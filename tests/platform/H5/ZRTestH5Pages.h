#pragma once

#include <QByteArray>

class ZRTestHttpServer;

// The platform's H5 pages as the client's web view shows them.
//
// "/h5/bridge/" calls the client's JavaScript bridge once through each entry
// a platform page may use (the Android-style window.JSEventBridge, the
// iOS-style window.webkit.messageHandlers.JSEventBridge and the bare
// window.__zrJSEventBridge) with the action "echo", then with an action
// nobody handles and with a request that is not JSON, and lists every reply
// and every event the client pushes (window.__zrClientBridge.onEvent). It
// holds a frame of another site ("/h5/bridge/frame" under the other name of
// this machine: localhost for 127.0.0.1 and back), whose own call and reply
// it lists too. A button calls again. Everything listed is also kept for
// tests in window.zrBridgeLog ({entry, action, reply}) and window.zrEvents
// ({name, data}).
class ZRTestH5Pages
{
public:
    explicit ZRTestH5Pages(ZRTestHttpServer &server);

    static QByteArray bridgePage();
    static QByteArray bridgeFramePage();
};
