#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A scripted answer of the test platform: what to send and how.
struct ZRTestHttpReply
{
    int status = 200;
    QByteArray reason;                             // empty: the usual phrase of the status
    QList<QPair<QByteArray, QByteArray>> headers;  // sent as given, in order
    QByteArray body;

    int delayMs = 0;          // wait before the status line is written
    bool held = false;        // wait until the server's releaseHeld(), then delayMs
    bool chunked = false;     // Transfer-Encoding: chunked instead of Content-Length
    int pieceSize = 0;        // body written in pieces of this size; 0 = one piece
    int pieceDelayMs = 0;     // pause between pieces (a slow body)
    bool dropBeforeReply = false; // close the connection without answering
    int dropAfterBodyBytes = -1;  // close the connection after this many body bytes
    bool closeAfterReply = false; // "Connection: close" and close once written

    static ZRTestHttpReply text(int status, const QByteArray &body,
                                const QByteArray &contentType = "text/plain");
    ZRTestHttpReply &withHeader(const QByteArray &name, const QByteArray &value);
};
