#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One HTTP request exactly as the test platform received it.
struct ZRTestHttpRequest
{
    int index = -1;          // position in the server's record, from 0
    int connectionId = 0;    // connections are numbered from 1 in accept order
    qint64 receivedAtMs = 0; // milliseconds since the server started listening
    QByteArray method;
    QByteArray target;       // the request line's target, query included
    QByteArray path;         // target before "?"
    QByteArray query;        // target after "?", without it
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent, in order
    QByteArray body;         // de-chunked when sent chunked

    // The first value of a header, names compared without case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // Every header of that name, in order.
    int headerCount(const QByteArray &name) const;
};
