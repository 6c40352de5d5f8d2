/*
 * Keeps one WebSocket connection alive: it opens the socket, answers the server's heartbeats,
 * passes other text frames on by signal and reopens the socket after a drop. connectToServer
 * stores the address and openSocket uses it for the first connection and for later ones. A drop
 * arrives in onWsDisconnected, which arms a one-shot timer whose timeout opens the socket again.
 * m_closing separates a wanted close from a drop, so it has to be set before the socket is closed.
 */
#include "ZRCore/Network/ZRWebSocketClient.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRCore/Utils/ZRWholeNumber.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QStringMatcher>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>

namespace {

constexpr int kLoggedTextLength = 1024;

// Handshake headers carry the session and the cookie.
std::string maskedHeaderValue(const QString &value)
{
    const std::string utf8 = value.toStdString();
    // Values of up to four characters are replaced by a fixed mask that does not show their
    // length.
    return value.size() <= 4 ? std::string("********") : zr::maskSecret(utf8);
}

// Every received frame is searched, so the needle is prepared once.
bool isHeartbeatFrame(QStringView message)
{
    // The match is on the compact spelling, without parsing JSON, so ordinary frames cost one text
    // search.
    static const QStringMatcher heartbeat(u"\"topic\":\"hb\"");
    return heartbeat.indexIn(message) >= 0;
}

QString heartbeatFrame(qint64 value)
{
    return QStringLiteral("{\"act\":\"hb\",\"hbValue\":%1}").arg(value);
}

} // namespace

ZRWebSocketClient::ZRWebSocketClient(QObject *parent)
    : QObject(parent),
      m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this)),
      m_reconnectTimer(new QTimer(this)),
      m_heartbeatTimer(new QTimer(this))
{
    // One drop arms one attempt; the heartbeat timer, by contrast, keeps repeating until stopped.
    m_reconnectTimer->setSingleShot(true);
    setMaxIncomingBytes(kDefaultMaxIncomingBytes);
    connect(m_socket, &QWebSocket::connected, this, &ZRWebSocketClient::onWsConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &ZRWebSocketClient::onWsDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &ZRWebSocketClient::onWsTextMessageReceived);
    // QWebSocket also has a getter named error(), so the signal has to be picked by its argument
    // type.
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &ZRWebSocketClient::onWsError);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ZRWebSocketClient::onReconnectTimer);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &ZRWebSocketClient::onHeartbeatTimer);
}

ZRWebSocketClient::~ZRWebSocketClient()
{
    // Set first, so that a disconnect handled during teardown cannot schedule a reconnect.
    m_closing = true;
    stopReconnect();
    stopHeartbeat();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        // The owner is going away: no signal of ours may reach it.
        m_socket->disconnect(this);
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }
}

void ZRWebSocketClient::connectToServer(const QString &url)
{
    m_url = url;
    m_closing = false;
    // An explicit connect starts with the full number of attempts and the shortest delay.
    m_reconnectAttempts = 0;
    if (!ZRUrlPolicy::isAllowed(url.toStdString())) {
        const QUrl shown(url);
        ZRLOG_WARN(Core, "WebSocket {}://{} refused: {}", shown.scheme(), shown.host(), ZRUrlPolicy::kRefusedText);
        m_closing = true; // nothing to reconnect to
        Q_EMIT connectionError(QString::fromLatin1(ZRUrlPolicy::kRefusedText));
        return;
    }
    // The address may carry credentials in its user part or query: the log shows neither.
    ZRLOG_INFO(Core, "WebSocket connecting to: {}",
               QUrl(url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString());
    openSocket();
}

// Address and headers are read afresh here, so headers changed while connected take effect at the
// next open, including an automatic reconnect.
void ZRWebSocketClient::openSocket()
{
    QNetworkRequest request{QUrl(m_url)};
    for (auto it = m_handshakeHeaders.cbegin(); it != m_handshakeHeaders.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        ZRLOG_INFO(Core, "  WS header: {} = {}", it.key(), maskedHeaderValue(it.value()));
    }
    m_socket->open(request);
}

void ZRWebSocketClient::disconnect()
{
    ZRLOG_INFO(Core, "WebSocket disconnecting intentionally");
    // Must come before close(): the resulting disconnected signal runs onWsDisconnected, which
    // would otherwise treat this as a drop and reconnect.
    m_closing = true;
    stopReconnect();
    stopHeartbeat();
    m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void ZRWebSocketClient::setHandshakeHeaders(const QMap<QString, QString> &headers)
{
    m_handshakeHeaders = headers;
    ZRLOG_INFO(Core, "WS setHandshakeHeaders: {} entries, this={}", headers.size(), static_cast<const void *>(this));
}

void ZRWebSocketClient::setHeartbeatInterval(int intervalMs)
{
    m_heartbeatIntervalMs = intervalMs;
    // Restarting applies the new interval at once and begins a full new period; a stopped timer
    // stays stopped and picks the value up on the next connection.
    if (m_heartbeatTimer->isActive())
        m_heartbeatTimer->start(intervalMs);
}

// A negative value means no limit, and 0 means that a drop is never followed by a reconnect.
void ZRWebSocketClient::setMaxReconnectAttempts(int maxAttempts)
{
    m_maxReconnectAttempts = maxAttempts;
}

void ZRWebSocketClient::setReconnectBackoff(int baseMs, int maxMs)
{
    m_reconnectBaseDelayMs = baseMs;
    m_reconnectMaxDelayMs = maxMs;
}

void ZRWebSocketClient::setReconnectEnabled(bool enabled)
{
    m_reconnectEnabled = enabled;
}

void ZRWebSocketClient::setMaxIncomingBytes(qint64 bytes)
{
    // Clamped before the cast, because a negative number would turn into a huge unsigned limit; 0
    // and below become 1 byte.
    const quint64 limit = quint64(std::max<qint64>(bytes, 1));
    m_socket->setMaxAllowedIncomingMessageSize(limit);
    // Both limits are needed: one message may be split over several frames, and a single frame may
    // be large by itself.
    m_socket->setMaxAllowedIncomingFrameSize(limit);
}

bool ZRWebSocketClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ZRWebSocketClient::sendTextMessage(const QString &message)
{
    if (!isConnected()) {
        ZRLOG_WARN(Core, "WebSocket send failed: not connected");
        return;
    }
    // Only the log line is cut; the message itself goes out whole.
    ZRLOG_INFO(Core, "WS send: {}", message.left(kLoggedTextLength));
    m_socket->sendTextMessage(message);
}

void ZRWebSocketClient::onWsConnected()
{
    ZRLOG_INFO(Core, "WebSocket connected success");
    // A successful connection ends the backoff, so the next drop waits the shortest delay again.
    m_reconnectAttempts = 0;
    startHeartbeat();
    Q_EMIT connected();
}

void ZRWebSocketClient::onWsDisconnected()
{
    const QWebSocketProtocol::CloseCode code = m_socket->closeCode();
    // This condition governs the warning alone. A normal close started by the server is not warned
    // about, yet it still leads to a reconnect below.
    if (!m_closing && code != QWebSocketProtocol::CloseCodeNormal) {
        // An oversized message lands here too: the socket refused it and closed.
        ZRLOG_WARN(Core, "WebSocket closed code={} reason={}", static_cast<int>(code),
                   m_socket->closeReason().left(kLoggedTextLength));
    }
    ZRLOG_INFO(Core, "WebSocket disconnected");
    stopHeartbeat();
    // Emitted before m_closing is tested, so a directly connected slot that calls disconnect()
    // prevents the reconnect.
    Q_EMIT disconnected();
    if (!m_closing && m_reconnectEnabled)
        startReconnect();
}

void ZRWebSocketClient::onWsTextMessageReceived(const QString &message)
{
    // Heartbeats end here: they are answered and not passed on through textMessageReceived.
    if (isHeartbeatFrame(message)) {
        ZRLOG_INFO(Core, "WS heartbeat ");
        handleHeartbeat(message);
        return;
    }
    Q_EMIT textMessageReceived(message);
}

// Reports the error and nothing more; reconnecting is decided in onWsDisconnected.
void ZRWebSocketClient::onWsError(QAbstractSocket::SocketError error)
{
    const QString text = m_socket->errorString();
    ZRLOG_ERROR(Core, "WebSocket error: {} code={}", text, static_cast<int>(error));
    Q_EMIT connectionError(text);
}

void ZRWebSocketClient::onReconnectTimer()
{
    // A refused address in connectToServer sets m_closing without stopping this timer, so a
    // timeout still pending from an earlier connection has to be ignored here.
    if (m_closing || m_url.isEmpty())
        return;
    ZRLOG_INFO(Core, "WebSocket attempting reconnect...");
    openSocket();
}

void ZRWebSocketClient::onHeartbeatTimer()
{
    // Repeats the last value the server sent, between its own heartbeats. While the stored value
    // is 0 or negative the timer ticks without sending.
    if (isConnected() && m_heartbeatValue > 0)
        sendTextMessage(heartbeatFrame(m_heartbeatValue));
}

// Stores the server's number and echoes it at once. For example, an hbValue of 7 is answered with
// {"act":"hb","hbValue":7}, and the timer then repeats 7. An object whose hbValue is missing or
// not a number stores 0, which is still answered here but keeps the timer silent.
void ZRWebSocketClient::handleHeartbeat(const QString &message)
{
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
    // A frame that is not an object keeps the previous value and is still answered.
    if (doc.isObject())
        m_heartbeatValue = zrSaturatedInt64(doc.object().value(QLatin1String("hbValue")).toDouble(0));
    sendTextMessage(heartbeatFrame(m_heartbeatValue));
}

void ZRWebSocketClient::startHeartbeat()
{
    m_heartbeatTimer->start(m_heartbeatIntervalMs);
}

void ZRWebSocketClient::stopHeartbeat()
{
    m_heartbeatTimer->stop();
}

void ZRWebSocketClient::startReconnect()
{
    // With a limit of 3, three attempts without a successful connection are made; the next drop
    // ends here with a log line and no further timer.
    if (m_maxReconnectAttempts >= 0 && m_reconnectAttempts >= m_maxReconnectAttempts) {
        ZRLOG_ERROR(Core, "WebSocket reconnect max attempts ({}) reached", m_maxReconnectAttempts);
        return;
    }
    // The delay grows linearly up to the cap: with a base of 1000 and a maximum of 2500, the waits
    // are 1000, 2000, 2500 and then 2500 ms.
    const int delay = std::min((m_reconnectAttempts + 1) * m_reconnectBaseDelayMs, m_reconnectMaxDelayMs);
    ZRLOG_INFO(Core, "WebSocket reconnecting in {}ms (attempt {})", delay, m_reconnectAttempts + 1);
    ++m_reconnectAttempts;
    m_reconnectTimer->start(delay);
}

void ZRWebSocketClient::stopReconnect()
{
    m_reconnectTimer->stop();
    // The count goes back to 0 as well, so an intentional close leaves no backoff behind.
    m_reconnectAttempts = 0;
}
