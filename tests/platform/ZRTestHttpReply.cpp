#include "platform/ZRTestHttpReply.h"

ZRTestHttpReply ZRTestHttpReply::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    ZRTestHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append({"Content-Type", contentType});
    return reply;
}

ZRTestHttpReply &ZRTestHttpReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}
