/*
 * Takes multipart uploads, checks them against their digest and hands the good ones to the object
 * storage, from where the returned address downloads them. answer() collects the form into a
 * Record, chooses a refusal or stores the file, and appends the record last, whatever the outcome.
 * The storage and the server are held by reference and must outlive the route. The mutex guards
 * the records alone; the id counter is atomic.
 */
#include "platform/ObjectStorage/ZRTestObjectUpload.h"

#include "platform/ObjectStorage/ZRTestObjectStorage.h"
#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestMultipart.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

ZRTestHttpReply uploadRefusal(int code, const char *message)
{
    const QJsonObject body{{QStringLiteral("code"), code}, {QStringLiteral("msg"), QLatin1String(message)}};
    return ZRTestHttpReply::text(400, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

} // namespace

ZRTestObjectUpload::ZRTestObjectUpload(ZRTestObjectStorage &storage)
    : m_storage(storage)
{
}

void ZRTestObjectUpload::attach(ZRTestHttpServer &server)
{
    server.routePrefix("POST", kUploadPath, [this, &server](const ZRTestHttpRequest &request) {
        return answer(server, request);
    });
}

QList<ZRTestObjectUpload::Record> ZRTestObjectUpload::records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

ZRTestHttpReply ZRTestObjectUpload::answer(const ZRTestHttpServer &server, const ZRTestHttpRequest &request)
{
    Record record;
    record.category = QUrl::fromPercentEncoding(request.path.mid(qsizetype(qstrlen(kUploadPath)))).toUtf8();
    record.headers = request.headers;
    const ZRTestMultipart form = ZRTestMultipart::parse(request.header("Content-Type"), request.body);
    bool hasFile = false;
    for (const ZRTestMultipartPart &part : form.parts) {
        if (part.name == "md5") {
            record.md5 = part.body;
        } else if (part.name == "file") {
            // Kept apart from the bytes, so an empty file (4002) can be told from a missing one
            // (4001). When a part is repeated, the last one counts.
            hasFile = true;
            record.fileName = part.fileName;
            record.contentType = part.contentType;
            record.bytes = part.body;
        }
    }
    ZRTestHttpReply reply;
    if (!form.ok || !hasFile || record.md5.isEmpty()) {
        reply = uploadRefusal(4001, "form needs md5 and file");
    } else if (record.bytes.isEmpty()) {
        reply = uploadRefusal(4002, "empty file");
    } else if (QCryptographicHash::hash(record.bytes, QCryptographicHash::Md5).toHex() != record.md5) {
        // toHex() writes lower-case digits, so a correct digest sent in upper case is refused as
        // well.
        reply = uploadRefusal(4003, "md5 mismatch");
    } else {
        // The increment comes before the use, so the first id is "upload-1". A refused upload uses
        // up no number.
        record.ossId = "upload-" + QByteArray::number(++m_next);
        // The storage takes its own lock here while m_mutex is not held, so the two are never
        // nested.
        m_storage.put(record.ossId, record.bytes,
                      record.contentType.isEmpty() ? QByteArray("application/octet-stream") : record.contentType);
        const QByteArray url = server.url(ZRTestObjectStorage::kDownloadPath) + "?ossid=" + record.ossId;
        const QJsonObject result{{QStringLiteral("ossId"), QString::fromLatin1(record.ossId)},
                                 {QStringLiteral("ossUrl"), QString::fromLatin1(url)}};
        reply = ZRTestHttpReply::text(200, QJsonDocument(QJsonObject{{QStringLiteral("result"), result}}).toJson(QJsonDocument::Compact),
                                      "application/json");
    }
    // Recording waits until the id is set, so a reader of records() sees a finished entry.
    std::lock_guard lock(m_mutex);
    m_records.append(record);
    return reply;
}
