/*
 * Starts the platform executable as a child process, takes its two port numbers from the first
 * line it prints, then sends one HTTP request and opens one WebSocket connection to them. Nothing
 * can be contacted before that line is read, so the order of the steps matters.
 */
#include "HttpTestFixture.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "common/ZRTestProcess.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The local platform started as a program, the way a manual run of the client uses it.
TEST(PlatformProcess, ServesHttpAndWebSocketOnThePortsItPrints)
{
    const QString program = QStringLiteral(ZR_BIN_DIR "/zr-test-platform");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "zr-test-platform is not built";
    ZRTestProcess platform;
    platform.start(program, {});
    ASSERT_TRUE(platform.waitForStarted(10000));
    // Generous: a sanitizer build of the platform needs seconds to start beside other tests.
    ASSERT_TRUE(waitUntil([&] { return platform.canReadLine(); }, 60000));
    // The whole JSON object has to fit on one line, as readLine stops at the line break. Text that
    // does not parse gives an empty object, toInt then gives 0, and the two port checks end the
    // test.
    const QJsonObject ports = QJsonDocument::fromJson(platform.readLine()).object();
    const int httpPort = ports.value(QStringLiteral("http")).toInt();
    const int wsPort = ports.value(QStringLiteral("ws")).toInt();
    ASSERT_GT(httpPort, 0);
    ASSERT_GT(wsPort, 0);

    ZRNetwork::init();
    ZRHttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(httpPort) + "/nothing-here";
    request.retryCount = 0;
    const ZRHttpResponse response = ZRNetwork::requestSync(request, 10000);
    ZRNetwork::unInit();
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "not found");

    ZRWebSocketClient client;
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    client.connectToServer(QStringLiteral("ws://127.0.0.1:%1/").arg(wsPort));
    EXPECT_TRUE(connected.wait(10000));
    client.disconnect();

    platform.kill();
    platform.waitForFinished(10000);
}
