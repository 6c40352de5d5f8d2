#pragma once

#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ZRTestHttpServer.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

// Cases with the engine running (in the data home of the process) and the
// local platform's H5 pages on 127.0.0.1, which is the H5 base; the same
// server reached as "localhost" is another site ("/t/bridge-frame" holds the
// platform's bridge page as a frame of its own origin). The process log is
// captured.
class ZRWebViewEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static ZRTestHttpServer &server();
    static ZRTestLogCapture &log();
    // How many log records so far contain the fragment.
    static long logged(std::string_view fragment);
    // The data home of the process (every case runs in a process of its own).
    static QString dataHome();
    // The path on the H5 host, and on the other site.
    static QUrl h5Url(const QByteArray &path);
    static QUrl foreignUrl(const QByteArray &path);

    // Loads the address and waits for the end of the main frame's load;
    // the value that end reported (100, or the engine's error number).
    static int load(ZRWebViewHandler &page, const QUrl &url);
    // The value of a script run in the page's main frame, read through JSON.stringify.
    static QJsonValue evaluate(QWebEnginePage &page, const QString &script);
    // Waits until the script's value holds in the page.
    static bool waitForScript(QWebEnginePage &page, const QString &condition);
};

// Each page's handler for "echo": the params back, counted.
struct ZREchoCounter
{
    int calls = 0;
    void install(ZRWebViewHandler &page);
};
