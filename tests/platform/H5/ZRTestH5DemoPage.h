#pragma once

#include <QByteArray>

class ZRTestHttpServer;

// "/h5/demo/": what a platform page may ask of the client, one button per
// built-in bridge command (all 21) and one for the H5 HTTP proxy (a GET of
// "/h5api/echo" on the page's own host), each printing the reply it got as
// the client wrote it. A picked image is shown from its storage address.
//
// "?run=all" presses every button in turn, one reply after the other, with
// log-out and close last; "?run=demo" does the same without the two file
// pickers, log-out and close (nothing that waits for the user or ends the
// page). Every reply is kept for tests in window.zrDemoLog ({label, action,
// reply}); window.zrDemoDone is true once a run ended.
class ZRTestH5DemoPage
{
public:
    static constexpr const char *kPath = "/h5/demo/";

    static void attach(ZRTestHttpServer &server);
    static QByteArray page();
};
