/*
 * Drives a WebSocket client against a test server and checks heartbeats, handshake headers,
 * masking in the log, sending and reconnection. The fixture starts its server before each test,
 * and connectClient returns once the connection stands. Signals and server texts arrive while
 * events are processed, so the tests wait for a state and then check it. The reconnect schedule is
 * read back from captured log lines, which is why a log capture is created before the client
 * connects.
 */
#include "HttpTestFixture.h"
#include "ZRCore/Network/ZRWebSocketClient.h"

#include "common/ZRTestLogCapture.h"
#include "platform/ZRTestWsServer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <regex>

namespace {

// The time only bounds a hang: the wait ends as soon as done() holds, and callers assert the
// result.
bool waitFor(const std::function<bool()> &done, int safetyMs = 10000)
{
    return waitUntil(done, safetyMs);
}

// A port where nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The number has to be read before close(), as a
    // server that no longer listens reports port 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The (delay, attempt) pairs of the "reconnecting in" lines, in order.
std::vector<std::pair<int, int>> reconnectSchedule(const ZRTestLogCapture &log)
{
    // Tied to the wording of the client's log line: "WebSocket reconnecting in 20ms (attempt 2)"
    // gives the pair {20, 2}. Records that do not match are skipped, so a changed wording shows up
    // as an empty schedule.
    static const std::regex line(R"(WebSocket reconnecting in (\d+)ms \(attempt (\d+)\))");
    std::vector<std::pair<int, int>> out;
    for (const auto &r : log.records()) {
        std::smatch m;
        if (std::regex_search(r.text, m, line))
            out.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
    }
    return out;
}

} // namespace

class WsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Has to return void because ASSERT_TRUE leaves the function without a value. A failure ends
    // this helper, not the test that called it.
    void connectClient()
    {
        // The spy exists before the connect call, so the signal cannot slip by unseen.
        QSignalSpy connected(&client, &ZRWebSocketClient::connected);
        client.connectToServer(server.url());
        ASSERT_TRUE(connected.wait(10000));
        ASSERT_TRUE(client.isConnected());
    }

    // Declared before the client and so destroyed after it: the client goes away while its server
    // still exists.
    ZRTestWsServer server;
    ZRWebSocketClient client;
};

TEST_F(WsTest, HeartbeatIsAnsweredAtOnceRepeatedAndNotEmitted)
{
    connectClient();
    QSignalSpy emitted(&client, &ZRWebSocketClient::textMessageReceived);
    client.setHeartbeatInterval(30);
    server.sendHeartbeat(42);
    ASSERT_TRUE(waitFor([&] { return server.texts().size() >= 1; }));
    EXPECT_EQ(server.texts().first(), QStringLiteral("{\"act\":\"hb\",\"hbValue\":42}"));
    // The client's own heartbeats follow at the interval with the same value.
    ASSERT_TRUE(waitFor([&] { return server.texts().size() >= 4; }));
    // The server sent one heartbeat, so four texts are the immediate answer and three repeats from
    // the client's own timer.
    for (const QString &text : server.texts())
        EXPECT_EQ(text, QStringLiteral("{\"act\":\"hb\",\"hbValue\":42}"));

    server.sendText(QStringLiteral("{\"topic\": \"hb\",\"hbValue\":7}")); // blank after the colon: ordinary
    server.sendText(QStringLiteral("{\"topic\":\"quote\",\"data\":1}"));
    // The spy was listening before heartbeat 42 was sent, so a size of exactly 2 also shows that
    // the heartbeat itself was not emitted.
    ASSERT_TRUE(waitFor([&] { return emitted.size() == 2; }));
    EXPECT_EQ(emitted[0][0].toString(), QStringLiteral("{\"topic\": \"hb\",\"hbValue\":7}"));
    EXPECT_EQ(emitted[1][0].toString(), QStringLiteral("{\"topic\":\"quote\",\"data\":1}"));
}

TEST_F(WsTest, HeartbeatValueBeyondTheInt64RangeIsSaturated)
{
    connectClient();
    // 1e19 lies above the largest int64, about 9.22e18, and converting such a double directly is
    // undefined in C++. The answer must carry the nearest limit instead; -1e300 below does the
    // same for the lower end.
    server.sendText(QStringLiteral("{\"topic\":\"hb\",\"hbValue\":1e19}"));
    const QString saturated = QStringLiteral("{\"act\":\"hb\",\"hbValue\":9223372036854775807}");
    ASSERT_TRUE(waitFor([&] { return server.texts().contains(saturated); }));
    server.sendText(QStringLiteral("{\"topic\":\"hb\",\"hbValue\":-1e300}"));
    const QString lowest = QStringLiteral("{\"act\":\"hb\",\"hbValue\":-9223372036854775808}");
    ASSERT_TRUE(waitFor([&] { return server.texts().contains(lowest); }));
}

TEST_F(WsTest, HeartbeatWithoutValueIsAnsweredWithZeroAndStopsTheRepeats)
{
    connectClient();
    client.setHeartbeatInterval(20);
    server.sendHeartbeat(5);
    // Two texts are the answer to 5 and one repeat, so the repeating is known to run before the
    // next message stops it.
    ASSERT_TRUE(waitFor([&] { return server.texts().size() >= 2; }));
    server.sendText(QStringLiteral("{\"topic\":\"hb\"}"));
    const QString zero = QStringLiteral("{\"act\":\"hb\",\"hbValue\":0}");
    ASSERT_TRUE(waitFor([&] { return server.texts().contains(zero); }));
    const int afterZero = int(server.texts().size());
    // Several intervals pass without another heartbeat.
    QTest::qWait(150);
    // 150 ms spans seven intervals of 20 ms; a timer still running would have raised the count.
    EXPECT_EQ(server.texts().size(), afterZero);
    EXPECT_EQ(server.texts().last(), zero);

    // A heartbeat that is not JSON is still answered, with the previous value.
    server.sendText(QStringLiteral("\"topic\":\"hb\" garbage"));
    ASSERT_TRUE(waitFor([&] { return server.texts().size() == afterZero + 1; }));
    EXPECT_EQ(server.texts().last(), zero);
}

TEST_F(WsTest, HandshakeHeadersAreSentAndMaskedInTheLog)
{
    // Captures from here because setHandshakeHeaders itself writes the lines checked below, before
    // any connection is made.
    ZRTestLogCapture log;
    client.setHandshakeHeaders({{QStringLiteral("Cookie"), QStringLiteral("session=secret1234")},
                                {QStringLiteral("X-uin"), QStringLiteral("abc")}});
    connectClient();
    const auto handshakes = server.handshakes();
    ASSERT_EQ(handshakes.size(), 1);
    EXPECT_EQ(handshakes[0].header("Cookie"), "session=secret1234");
    EXPECT_EQ(handshakes[0].header("X-uin"), "abc");
    EXPECT_TRUE(log.contains("WS setHandshakeHeaders: 2 entries, this="));
    // A long value keeps its last four characters, so session=secret1234 becomes ****1234. For the
    // short abc a tail would give away the whole value, so only stars appear, and eight of them,
    // which hides the length too.
    EXPECT_TRUE(log.contains("  WS header: Cookie = ****1234"));
    EXPECT_TRUE(log.contains("  WS header: X-uin = ********"));
    EXPECT_FALSE(log.contains("secret")) << log.dump();
}

// Credentials in the address's user part or query reach the server but not the log.
TEST_F(WsTest, AddressCredentialsStayOutOfTheLog)
{
    ZRTestLogCapture log;
    QUrl url(server.url());
    url.setUserInfo(QStringLiteral("user:pw5678"));
    url.setQuery(QStringLiteral("ticket=tk9012"));
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    client.connectToServer(url.toString());
    ASSERT_TRUE(connected.wait(10000));
    // Checked first so that the two absence checks below cannot pass merely because nothing was
    // logged.
    EXPECT_TRUE(log.contains("WebSocket connecting to: ")) << log.dump();
    EXPECT_FALSE(log.contains("pw5678")) << log.dump();
    EXPECT_FALSE(log.contains("tk9012")) << log.dump();
}

TEST_F(WsTest, SendingWhileNotConnectedDropsAndLongTextIsSentWhole)
{
    ZRTestLogCapture log;
    client.sendTextMessage(QStringLiteral("early"));
    EXPECT_TRUE(log.contains("WebSocket send failed: not connected"));
    client.connectToServer(server.url());
    client.sendTextMessage(QStringLiteral("while connecting"));
    // The spy may follow connectToServer here because events are next processed inside wait().
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    ASSERT_TRUE(connected.wait(10000));

    const QString longText = QString(2000, QLatin1Char('x'));
    client.sendTextMessage(longText);
    // One text, and it is the long one: neither "early" nor "while connecting" was queued and sent
    // after the connection came up.
    ASSERT_TRUE(waitFor([&] { return server.texts().size() == 1; }));
    EXPECT_EQ(server.texts().first(), longText);
    // Only the log is cut, to the first 1024 of the 2000 characters; a run of 1025 would mean that
    // the cut is gone.
    EXPECT_TRUE(log.contains("WS send: " + std::string(1024, 'x')));
    EXPECT_FALSE(log.contains(std::string(1025, 'x')));
}

TEST_F(WsTest, DisconnectStopsReconnection)
{
    ZRTestLogCapture log;
    connectClient();
    QSignalSpy lost(&client, &ZRWebSocketClient::disconnected);
    client.disconnect();
    ASSERT_TRUE(waitFor([&] { return lost.size() >= 1; }));
    // Leaves time for a second disconnected signal or a new connection to show up before the
    // counts are checked.
    QTest::qWait(100);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(reconnectSchedule(log).empty()) << log.dump();
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(WsTest, ServerCloseAndDropBothReconnect)
{
    connectClient();
    client.setReconnectBackoff(10, 40);
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    server.closeAll(1001);
    // wait() needs a signal emitted during the call, so each of the two waits stands for a new
    // connection.
    ASSERT_TRUE(connected.wait(10000));
    server.dropAll();
    ASSERT_TRUE(connected.wait(10000));
    // The count covers all connections so far: the first one, the one after the close and the one
    // after the drop.
    EXPECT_EQ(server.connectionCount(), 3);
    // The handshake is repeated with the stored URL.
    EXPECT_EQ(server.handshakes().last().path, "/");
}

TEST(WsReconnect, DelaysGrowByTheBaseStepToTheCapUntilTheLimit)
{
    ZRTestLogCapture log;
    ZRWebSocketClient client;
    client.setReconnectBackoff(10, 25);
    client.setMaxReconnectAttempts(5);
    QSignalSpy errors(&client, &ZRWebSocketClient::connectionError);
    client.connectToServer(QStringLiteral("ws://127.0.0.1:%1/").arg(closedPort()));
    ASSERT_TRUE(waitFor([&] { return log.contains("WebSocket reconnect max attempts (5) reached"); })) << log.dump();
    // Each delay is the attempt number times the base of 10, capped at 25: attempt 2 waits 20,
    // attempt 3 would wait 30 and gets 25.
    const std::vector<std::pair<int, int>> expected = {{10, 1}, {20, 2}, {25, 3}, {25, 4}, {25, 5}};
    EXPECT_EQ(reconnectSchedule(log), expected);
    // The first connect and the five retries each fail once, hence six errors for a limit of five.
    EXPECT_EQ(errors.size(), 6);
    EXPECT_FALSE(client.isConnected());
}

TEST(WsReconnect, SuccessResetsTheAttempts)
{
    ZRTestLogCapture log;
    ZRTestWsServer server;
    ASSERT_TRUE(server.listen());
    // Kept because the client retries the URL it was given, so the server has to come back on the
    // same port.
    const quint16 port = server.port();
    ZRWebSocketClient client;
    client.setReconnectBackoff(10, 30);
    QSignalSpy connected(&client, &ZRWebSocketClient::connected);
    client.connectToServer(server.url());
    ASSERT_TRUE(connected.wait(10000));

    // Three failures in a row while the server is away, then it comes back.
    server.close();
    // The connection is dropped only after listening has stopped; the other way round the client
    // could reconnect before three failures add up.
    server.dropAll();
    ASSERT_TRUE(waitFor([&] { return reconnectSchedule(log).size() >= 3; }));
    ASSERT_TRUE(server.listen(port));
    ASSERT_TRUE(connected.wait(10000));
    const auto before = reconnectSchedule(log);
    EXPECT_EQ(before.front(), (std::pair<int, int>(10, 1)));
    EXPECT_EQ(before[1], (std::pair<int, int>(20, 2)));
    EXPECT_EQ(before[2], (std::pair<int, int>(30, 3)));

    server.dropAll();
    ASSERT_TRUE(connected.wait(10000));
    const auto after = reconnectSchedule(log);
    // One loss after the successful reconnect adds exactly one line. It must read (10, 1) again;
    // without the reset it would carry on with the cap of 30 and a higher attempt number.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), (std::pair<int, int>(10, 1)));
}

TEST(WsReconnect, DisabledReconnectionStaysDown)
{
    ZRTestLogCapture log;
    ZRWebSocketClient client;
    client.setReconnectEnabled(false);
    QSignalSpy lost(&client, &ZRWebSocketClient::disconnected);
    client.connectToServer(QStringLiteral("ws://127.0.0.1:%1/").arg(closedPort()));
    // The signal also comes for an attempt that never connected, so it marks the point where the
    // failure has been handled.
    ASSERT_TRUE(lost.wait(10000));
    EXPECT_TRUE(reconnectSchedule(log).empty());
}
