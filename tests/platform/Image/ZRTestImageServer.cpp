#include "platform/Image/ZRTestImageServer.h"

#include "platform/ZRTestHttpServer.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// One PNG chunk: length, type, data, CRC-32 of type and data.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = type + data;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                          crc.data());
    return chunk + crc;
}

} // namespace

ZRTestImageServer::ZRTestImageServer(ZRTestHttpServer &server, const QByteArray &prefix, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_prefix(prefix)
{
    connect(&m_server, &ZRTestHttpServer::replyFinished, this, [this](int index) {
        std::lock_guard lock(m_mutex);
        const auto it = m_unfinished.constFind(index);
        if (it == m_unfinished.cend())
            return;
        ++m_images[it.value()].finished;
        m_unfinished.erase(it);
    });
}

QByteArray ZRTestImageServer::url(const QByteArray &name) const
{
    return m_server.url(m_prefix + name);
}

void ZRTestImageServer::addImage(const QByteArray &name, const QByteArray &bytes, const QByteArray &contentType)
{
    {
        std::lock_guard lock(m_mutex);
        Image &image = m_images[name];
        image.bytes = bytes;
        image.contentType = contentType;
    }
    serve(name);
}

void ZRTestImageServer::addHugePng(const QByteArray &name, quint32 width, quint32 height)
{
    addImage(name, pngHeaderOnly(width, height), "image/png");
}

void ZRTestImageServer::setDelayMs(const QByteArray &name, int delayMs)
{
    std::lock_guard lock(m_mutex);
    m_images[name].delayMs = delayMs;
}

void ZRTestImageServer::setFailure(const QByteArray &name, int status)
{
    {
        std::lock_guard lock(m_mutex);
        m_images[name].status = status;
    }
    serve(name);
}

int ZRTestImageServer::requestCount(const QByteArray &name) const
{
    std::lock_guard lock(m_mutex);
    return m_images.value(name).requests;
}

int ZRTestImageServer::finishedCount(const QByteArray &name) const
{
    std::lock_guard lock(m_mutex);
    return m_images.value(name).finished;
}

void ZRTestImageServer::serve(const QByteArray &name)
{
    m_server.route("GET", m_prefix + name, [this, name](const ZRTestHttpRequest &request) {
        std::lock_guard lock(m_mutex);
        Image &image = m_images[name];
        ++image.requests;
        m_unfinished.insert(request.index, name);
        ZRTestHttpReply reply;
        if (image.status == 0) {
            reply.dropBeforeReply = true;
        } else if (image.status != 200) {
            reply = ZRTestHttpReply::text(image.status, "no image");
        } else {
            reply = ZRTestHttpReply::text(200, image.bytes, image.contentType);
        }
        reply.delayMs = image.delayMs;
        return reply;
    });
}

QByteArray ZRTestImageServer::pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // not interlaced
    // Readers stop at the first IDAT to report the header; this one holds the
    // start of a deflate stream and nothing more.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray("\x78\x9c", 2)) + pngChunk("IEND", {});
}
