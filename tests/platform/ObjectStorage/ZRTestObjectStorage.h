#pragma once

#include "platform/ZRTestHttpReply.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <mutex>

class ZRTestHttpServer;
struct ZRTestHttpRequest;

// The object storage of the local platform: "GET /oss/v1/Download/?ossid=<id>"
// answers the object of that id. The avatars the user centre names in its
// profiles ("avatar-<uin>") are generated pictures, one colour per user; other
// ids serve what put() stored, and an unknown or missing id a 404. Thread-safe.
class ZRTestObjectStorage
{
public:
    static constexpr const char *kDownloadPath = "/oss/v1/Download/";

    void attach(ZRTestHttpServer &server);
    void put(const QByteArray &id, const QByteArray &bytes, const QByteArray &contentType);
    // The ids asked for, in order (empty for a request without one).
    QList<QByteArray> requestedIds() const;

    // The generated avatar of a user: a light disc on a colour of its own.
    static QByteArray avatarPng(quint64 uin);

private:
    struct Object
    {
        QByteArray bytes;
        QByteArray contentType;
    };
    ZRTestHttpReply answer(const ZRTestHttpRequest &request);

    mutable std::mutex m_mutex;
    QHash<QByteArray, Object> m_objects;
    QList<QByteArray> m_requested;
};
