#pragma once

#include "platform/ZRTestHttpRequest.h"

#include <QByteArray>

// The user centre's check of a signed request: HMAC-SHA256 keyed with the
// session key's characters over method, full URL and the signed headers in
// their fixed order (absent ones contribute nothing), as 64 lower-case hex.
class ZRTestRequestSigner
{
public:
    static QByteArray signatureInput(const ZRTestHttpRequest &request, const QByteArray &scheme = "http");
    static QByteArray sign(const QByteArray &key, const QByteArray &input);
    static bool verify(const ZRTestHttpRequest &request, const QByteArray &key);
};
