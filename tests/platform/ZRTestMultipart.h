#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The server side of multipart/form-data: splits a received body into its parts.
struct ZRTestMultipartPart
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray name;        // Content-Disposition name, quoted-string unescaped
    QByteArray fileName;    // Content-Disposition filename; empty when absent
    bool hasFileName = false;
    QByteArray contentType;
    QByteArray body;
};

struct ZRTestMultipart
{
    bool ok = false;          // the body was well formed
    QByteArray boundary;
    QList<ZRTestMultipartPart> parts;

    // Reads the boundary from the Content-Type value and splits the body.
    static ZRTestMultipart parse(const QByteArray &contentType, const QByteArray &body);
    // A parameter of a header value such as `form-data; name="a"`; quoted
    // strings lose their quotes and backslash escapes.
    static QByteArray parameter(const QByteArray &headerValue, const QByteArray &name, bool *found = nullptr);
};
