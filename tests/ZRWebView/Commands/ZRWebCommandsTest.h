#pragma once

#include "ZRWebCommandFakes.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ObjectStorage/ZRTestObjectUpload.h"
#include "platform/ZRTestHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class ZRWebViewHandler;
class ZRWebViewWidget;
class ZRWebViewWidgetImpl;

// The built-in bridge commands with the engine running (in the data home of
// the process), the local platform's H5 pages, echo API and object storage
// on 127.0.0.1 as every server of the environment, the network engine, and
// fakes for the login service, the trade unlock and the watch list, each
// registered anew for every case. The process log is captured.
class ZRWebCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ZRTestHttpServer &server();
    static ZRTestLogCapture &log();
    static ZRTestObjectUpload &uploads();
    // "http://127.0.0.1:<port>" with the path.
    static QString h5Url(const QByteArray &path);
    static ZRWebViewWidgetImpl *implOf(ZRWebViewWidget *view);
    static ZRWebViewHandler *handlerOf(ZRWebViewWidget *view);
    // How often the log holds the fragment.
    static int logCount(const std::string &fragment);
    // The value of a script run in the page's main frame, read through JSON.stringify.
    static QJsonValue evaluate(ZRWebViewHandler *page, const QString &script);

    // Sends one query of the H5 origin to the page and waits for its answer
    // (up to waitMs); none when nothing came.
    static std::optional<QByteArray> ask(ZRWebViewHandler *page, const QString &action, const QJsonObject &params,
                                         int waitMs = 10000);
    // As ask, without waiting: the answer lands in *reply when it comes.
    static void send(ZRWebViewHandler *page, const QString &action, const QJsonObject &params,
                     std::shared_ptr<std::optional<QByteArray>> reply);

    // The window the case's web view lives in, and the web view.
    std::unique_ptr<QWidget> host;
    ZRWebViewWidget *view = nullptr;
    ZRWebViewHandler *page = nullptr;
};
