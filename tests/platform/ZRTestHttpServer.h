#pragma once

#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class QTcpServer;
class QTcpSocket;

// Scripted HTTP/1.1 server on 127.0.0.1 for tests and the zr-test-platform
// program. Each request is answered by, in this order: the first queued reply
// whose path filter matches, the route of its method and path, or a 404.
// Services of the platform register themselves as routes. Lives on the thread
// that created it; the record and the queue may be read and filled from any thread.
class ZRTestHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ZRTestHttpReply(const ZRTestHttpRequest &)>;

    explicit ZRTestHttpServer(QObject *parent = nullptr);
    ~ZRTestHttpServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    QByteArray url(const QByteArray &path = "/") const;

    // Replaces the handler of that method and exact path (query not compared).
    void route(const QByteArray &method, const QByteArray &path, Handler handler);
    // The handler of every path of that method beginning with the prefix that
    // no exact route takes.
    void routePrefix(const QByteArray &method, const QByteArray &prefix, Handler handler);
    // Queues a one-time reply; an empty path matches any request.
    void enqueue(const ZRTestHttpReply &reply, const QByteArray &path = {});
    int queuedCount() const;
    // Lets every held reply go, those waiting and those still to come.
    void releaseHeld();

    QList<ZRTestHttpRequest> requests() const;
    int requestCount() const;
    void clearRequests();
    // Connections accepted since listen().
    int connectionCount() const;

Q_SIGNALS:
    void requestReceived(int index);
    // The reply of that request was written whole, or its connection was dropped
    // or lost while it was due.
    void replyFinished(int index);
    void heldReleased();

private:
    class Connection;
    void onNewConnection();
    ZRTestHttpReply replyFor(const ZRTestHttpRequest &request);
    int record(ZRTestHttpRequest &request);

    struct Route
    {
        QByteArray method;
        QByteArray path;
        Handler handler;
        bool prefix = false;
    };
    struct Queued
    {
        ZRTestHttpReply reply;
        QByteArray path;
    };

    QTcpServer *m_server;
    QElapsedTimer m_clock;
    int m_connections = 0;
    bool m_heldReleased = false;
    mutable std::mutex m_mutex;
    std::vector<Route> m_routes;
    std::deque<Queued> m_queue;
    QList<ZRTestHttpRequest> m_requests;
};
