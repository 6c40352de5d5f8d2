// The WebSocket client's bound on what a server may send: a message of the
// limit arrives, one byte more costs the connection (logged) and the client
// connects again as after any loss.
#include "HttpTestFixture.h"
#include "ZRCore/Network/ZRWebSocketClient.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ZRTestWsServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(WsLimits, MessageOverTheLimitClosesAndTheClientComesBack)
{
    ZRTestLogCapture log;
    ZRTestWsServer server;
    ASSERT_TRUE(server.listen());
    ZRWebSocketClient client;
    client.setReconnectBackoff(20, 100);
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    QSignalSpy received(&client, &ZRWebSocketClient::textMessageReceived);
    client.connectToServer(server.url());
    ASSERT_TRUE(connected.wait(10000));

    const qsizetype limit = ZRWebSocketClient::kDefaultMaxIncomingBytes;
    const QString atLimit(limit, u'a');
    server.sendText(atLimit);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first().first().toString().size(), limit);

    server.sendText(QString(limit + 1, u'b'));
    ASSERT_TRUE(waitUntil([&] { return connected.size() == 2 && client.isConnected(); }));
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_EQ(received.size(), 1) << "the oversized message is never handed on";
    EXPECT_TRUE(log.contains("WebSocket closed code=1009")) << log.dump();

    // A lower limit takes effect at once.
    client.setMaxIncomingBytes(16);
    server.sendText(QStringLiteral("0123456789abcdef"));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    server.sendText(QStringLiteral("0123456789abcdefg"));
    ASSERT_TRUE(waitUntil([&] { return connected.size() == 3 && client.isConnected(); }));
    EXPECT_EQ(received.size(), 2);
    client.disconnect();
}
