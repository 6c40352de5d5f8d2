#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <mutex>

class ZRTestHttpServer;

// The analytics collector of the local platform: accepts gzip-compressed JSON
// arrays of events posted to its path with its token in the query, and keeps
// every upload it was sent. It can be told to refuse uploads (5xx or 4xx) or
// to answer slowly. Decompresses with zlib itself.
class ZRTestAnalyticsCollector : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Accept,      // 200
        ServerError, // 503
        Refuse,      // 400, as for a malformed batch
        Slow,        // 200 after slowDelayMs
    };

    // One upload as received.
    struct Upload
    {
        QByteArray query;
        QByteArray contentType;
        QByteArray contentEncoding;
        bool tokenOk = false;
        bool decoded = false; // the body inflated to a JSON array
        QJsonArray events;
        int answeredStatus = 0;
        qint64 receivedAtMs = 0;
    };

    // Registers the collector's route on the server.
    ZRTestAnalyticsCollector(ZRTestHttpServer &server, const QByteArray &path = "/sa",
                             const QByteArray &token = "collector-token", QObject *parent = nullptr);

    // The collector address without the token, as the client is configured with it.
    QByteArray url() const;
    QByteArray token() const;

    void setMode(Mode mode);
    void setSlowDelayMs(int delayMs);

    QList<Upload> uploads() const;
    int uploadCount() const;
    // The events of every upload answered with 200, in arrival order.
    QList<QJsonObject> acceptedEvents() const;
    void clear();

    // A gzip stream to its bytes; empty on failure.
    static QByteArray inflateGzip(const QByteArray &data, bool *ok = nullptr);

Q_SIGNALS:
    // Emitted on the server's thread once the upload is recorded.
    void uploadReceived(int index);

private:
    ZRTestHttpServer &m_server;
    QByteArray m_path;
    QByteArray m_token;
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Accept;
    int m_slowDelayMs = 1000;
    QList<Upload> m_uploads;
};
