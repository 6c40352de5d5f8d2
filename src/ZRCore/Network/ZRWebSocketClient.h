#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QAbstractSocket>
#include <QMap>
#include <QObject>
#include <QString>

class QTimer;
class QWebSocket;

// Keeps one WebSocket connection open for its owner: connects with handshake
// headers, answers and repeats the server's heartbeat, reconnects after an
// unrequested loss with a growing delay, and emits every other text frame.
// Lives on its owner's thread (the main thread); call it there only.
//
// Heartbeat: a frame containing "topic":"hb" is answered at once with
// {"act":"hb","hbValue":<value>} and not emitted; once the server has sent a
// positive value the client repeats that frame every heartbeat interval.
//
// Size: a message or a single frame above the incoming limit (4 MiB unless
// set) is never buffered whole: the socket closes the connection, the close
// is logged with its code and the client reconnects as after any loss.
class ZRCORE_EXPORT ZRWebSocketClient : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxIncomingBytes = 4 * 1024 * 1024;

    explicit ZRWebSocketClient(QObject *parent = nullptr);
    // Closes an open connection normally; no reconnection follows.
    ~ZRWebSocketClient() override;

    // Opens a connection to the URL with the current handshake headers.
    void connectToServer(const QString &url);
    // Closes on request; nothing reconnects until the next connectToServer.
    void disconnect();
    // Apply from the next opening handshake.
    void setHandshakeHeaders(const QMap<QString, QString> &headers);
    // Takes effect at once when the heartbeat runs.
    void setHeartbeatInterval(int intervalMs);
    // Negative: no limit.
    void setMaxReconnectAttempts(int maxAttempts);
    // Attempt n after a loss waits min(n * baseMs, maxMs).
    void setReconnectBackoff(int baseMs, int maxMs);
    // Consulted at the next loss.
    void setReconnectEnabled(bool enabled);
    // Largest message and largest frame accepted from the server; takes effect at once.
    void setMaxIncomingBytes(qint64 bytes);

    // Sends one text frame when connected; otherwise the text is dropped.
    virtual void sendTextMessage(const QString &message);
    virtual bool isConnected() const;

Q_SIGNALS:
    void connected();
    void disconnected();
    void textMessageReceived(const QString &message);
    void connectionError(const QString &errorString);

private Q_SLOTS:
    void onWsConnected();
    void onWsDisconnected();
    void onWsTextMessageReceived(const QString &message);
    void onWsError(QAbstractSocket::SocketError error);
    void onReconnectTimer();
    void onHeartbeatTimer();

private:
    void handleHeartbeat(const QString &message);
    void startHeartbeat();
    void stopHeartbeat();
    void startReconnect();
    void stopReconnect();
    void openSocket();

    QWebSocket *m_socket;
    QTimer *m_reconnectTimer;
    QTimer *m_heartbeatTimer;
    QString m_url;
    QMap<QString, QString> m_handshakeHeaders;
    int m_heartbeatIntervalMs = 15000;
    bool m_reconnectEnabled = true;
    int m_maxReconnectAttempts = -1;
    int m_reconnectBaseDelayMs = 3000;
    int m_reconnectMaxDelayMs = 15000;
    int m_reconnectAttempts = 0;
    qint64 m_heartbeatValue = 0;
    bool m_closing = false;
};
