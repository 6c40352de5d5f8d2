#pragma once

#include "ZRWebViewFakes.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ZRTestHttpServer.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class QWebEnginePage;
class ZRWebViewWidget;
class ZRWebViewWidgetImpl;

// Cases with the engine running (in the data home of the process), the
// shipped skins (light at the start of each case), the local platform's H5
// pages on 127.0.0.1 as the H5 base, a logged-in test session the account
// page knows ("uin" kUin, "session" kSession, "session3" kSession3), a fake
// login service and user data service. The process log is captured.
class ZRWebPagesTest : public ::testing::Test
{
protected:
    static constexpr qint64 kUin = 100009999;
    static constexpr char kSession[] = "sess-a1";
    static constexpr char kSession3[] = "sess3-b2";

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ZRTestHttpServer &server();
    static ZRTestLogCapture &log();
    static ZRFakeUserData &users();
    // "http://127.0.0.1:<port>" with the path.
    static QString h5Url(const QByteArray &path);
    // Switches the skin: false for light, true for dark.
    static void useDarkSkin(bool dark);

    // The page of a web view (null before the view exists).
    static QWebEnginePage *pageOf(ZRWebViewWidget *view);
    static ZRWebViewWidgetImpl *implOf(ZRWebViewWidget *view);
    // The value of a script run in the view's main frame, through JSON.stringify.
    static QJsonValue evaluate(ZRWebViewWidget *view, const QString &script);
    // Waits until the script's value holds in the view's page.
    static bool waitForScript(ZRWebViewWidget *view, const QString &condition);
    // Waits until the view's latest load has ended (and its page exists).
    static bool waitForLoaded(ZRWebViewWidget *view);
    // The Cookie header of the latest request for the path; none when there was none.
    static std::optional<QByteArray> cookiesOfLast(const QByteArray &path);
    static int requestsFor(const QByteArray &path);

    // A top-level window for popups to belong to.
    std::unique_ptr<QWidget> host;
};
