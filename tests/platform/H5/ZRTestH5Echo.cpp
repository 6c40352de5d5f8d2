/*
 * Answers a request with a JSON description of itself, while two query items let the caller choose
 * the HTTP status and the return-code header. One stateless function serves all the methods
 * registered in attach.
 */
#include "platform/H5/ZRTestH5Echo.h"

#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

ZRTestHttpReply echoReply(const ZRTestHttpRequest &request)
{
    QJsonObject headers;
    for (const auto &[name, value] : request.headers)
        headers.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    const QJsonObject body{{QStringLiteral("method"), QString::fromLatin1(request.method)},
                           {QStringLiteral("query"), QString::fromUtf8(request.query)},
                           {QStringLiteral("headers"), headers},
                           {QStringLiteral("body"), QString::fromUtf8(request.body)}};
    const QUrlQuery query(QString::fromUtf8(request.query));
    // The flag tells a usable number from a missing or malformed one: status=503 answers 503,
    // while status=abc or no status item answers 200.
    bool statusGiven = false;
    const int status = query.queryItemValue(QStringLiteral("status")).toInt(&statusGiven);
    ZRTestHttpReply reply = ZRTestHttpReply::text(statusGiven ? status : 200,
                                                  QJsonDocument(body).toJson(QJsonDocument::Compact),
                                                  "application/json");
    // The test is for the item's presence, not its value, so an empty retcode is sent back as an
    // empty header and not replaced by 0.
    if (query.hasQueryItem(QStringLiteral("retcode")))
        reply.withHeader("x-retcode", query.queryItemValue(QStringLiteral("retcode")).toUtf8());
    else
        reply.withHeader("X-RETCODE", "0");
    return reply;
}

} // namespace

void ZRTestH5Echo::attach(ZRTestHttpServer &server)
{
    for (const char *method : {"GET", "POST", "PUT", "DELETE", "PATCH", "HEAD"})
        server.route(method, kEchoPath, &echoReply);
}
