/*
 * Rebuilds the string a client signed from the received request, computes its HMAC and compares
 * the result with the X-Sign header. verify runs signatureInput and then sign; both are public, so
 * a caller can build a signature by the same steps.
 */
#include "platform/Crypto/ZRTestRequestSigner.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QByteArray ZRTestRequestSigner::signatureInput(const ZRTestHttpRequest &request, const QByteArray &scheme)
{
    static const char *const kSigned[] = {"X-uin",  "X-request-id", "X-timestamp", "X-device-info",
                                          "X-device-id", "X-net", "X-lang", "X-product",
                                          "X-Session", "Content-Type", "X-source"};
    QByteArray input = request.method + scheme + "://" + request.header("Host") + request.target;
    for (const char *name : kSigned)
        input += request.header(name);
    return input;
}

QByteArray ZRTestRequestSigner::sign(const QByteArray &key, const QByteArray &input)
{
    return QMessageAuthenticationCode::hash(input, key, QCryptographicHash::Sha256).toHex();
}

bool ZRTestRequestSigner::verify(const ZRTestHttpRequest &request, const QByteArray &key)
{
    const QByteArray given = request.header("X-Sign");
    // The comparison is exact, so upper-case hex fails, and the URL is built with the default
    // scheme http.
    return !given.isEmpty() && given == sign(key, signatureInput(request));
}
