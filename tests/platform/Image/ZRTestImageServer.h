#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <functional>
#include <mutex>

class ZRTestHttpServer;

// The image host of the local platform: serves picture files by name under a
// path prefix. A test hands it the encoded bytes (made with QImage), and can
// make an image answer late, fail with a status or a dropped connection, or
// come with an empty body. It can also serve a PNG whose header announces a
// huge picture without carrying its pixels.
class ZRTestImageServer : public QObject
{
    Q_OBJECT
public:
    ZRTestImageServer(ZRTestHttpServer &server, const QByteArray &prefix = "/img/", QObject *parent = nullptr);

    // The full address of a name.
    QByteArray url(const QByteArray &name) const;

    // Serves the bytes (may be empty) with that content type and status 200.
    void addImage(const QByteArray &name, const QByteArray &bytes, const QByteArray &contentType);
    // Serves pngHeaderOnly(width, height).
    void addHugePng(const QByteArray &name, quint32 width, quint32 height);
    // Delays the answer for that name.
    void setDelayMs(const QByteArray &name, int delayMs);
    // Answers that name with the status and a text body instead of the image;
    // 0 drops the connection without an answer; 200 serves the image again.
    void setFailure(const QByteArray &name, int status);

    // Requests received for that name.
    int requestCount(const QByteArray &name) const;
    // Requests for that name whose answer was written whole, or whose
    // connection was dropped or lost while the answer was due.
    int finishedCount(const QByteArray &name) const;

    // A PNG signature, IHDR chunk (8-bit RGBA), an IDAT chunk cut short and an
    // IEND chunk: the header says width x height, there is no pixel data.
    static QByteArray pngHeaderOnly(quint32 width, quint32 height);
    // A whole 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y) as 0xRRGGBBAA.
    static QByteArray png(quint32 width, quint32 height, const std::function<quint32(quint32 x, quint32 y)> &pixel);

private:
    struct Image
    {
        QByteArray bytes;
        QByteArray contentType;
        int status = 200;
        int delayMs = 0;
        int requests = 0;
        int finished = 0;
    };

    void serve(const QByteArray &name);

    ZRTestHttpServer &m_server;
    QByteArray m_prefix;
    mutable std::mutex m_mutex;
    QHash<QByteArray, Image> m_images;
    QHash<int, QByteArray> m_unfinished; // request index -> name
};
