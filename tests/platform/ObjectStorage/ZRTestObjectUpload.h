#pragma once

#include "platform/ZRTestHttpReply.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>

class ZRTestHttpServer;
class ZRTestObjectStorage;
struct ZRTestHttpRequest;

// The object storage's upload: "POST /oss/v1/Upload/<category>" with a
// multipart form of "md5" (32 lower-case hex digits) and "file". A file whose
// digest matches is stored in the object storage under a new id and answered
// {"result":{"ossId":id,"ossUrl":<its download address>}}; a digest that does
// not match, a form without both parts or an empty file gets 400 with
// {"code":..,"msg":..}. Each request is recorded. Thread-safe.
class ZRTestObjectUpload
{
public:
    static constexpr const char *kUploadPath = "/oss/v1/Upload/";

    // What one upload request carried.
    struct Record
    {
        QByteArray category; // the path segment, percent-decoded
        QByteArray md5;
        QByteArray fileName;
        QByteArray contentType; // of the file part
        QByteArray bytes;
        QList<QPair<QByteArray, QByteArray>> headers; // of the request
        QByteArray ossId;                             // empty when refused
    };

    explicit ZRTestObjectUpload(ZRTestObjectStorage &storage);
    void attach(ZRTestHttpServer &server);
    QList<Record> records() const;

private:
    ZRTestHttpReply answer(const ZRTestHttpServer &server, const ZRTestHttpRequest &request);

    ZRTestObjectStorage &m_storage;
    mutable std::mutex m_mutex;
    QList<Record> m_records;
    std::atomic<int> m_next{0};
};
