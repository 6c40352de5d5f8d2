#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QString>
#include <QUrl>

#include <string>

// Which addresses the client may talk to. Secure schemes (https, wss) go
// anywhere; plain ones (http, ws) only to this machine, where the local test
// platform runs. Everything else, "file:" included, is no network address.
namespace ZRUrlPolicy {

// "localhost" or a loopback address (127.0.0.0/8, ::1).
ZRCORE_EXPORT bool isLoopbackHost(const QString &host);
// The rule above, for an absolute URL with a host.
ZRCORE_EXPORT bool isAllowed(const QUrl &url);
ZRCORE_EXPORT bool isAllowed(const std::string &url);
// Same scheme, host and port (default ports filled in).
ZRCORE_EXPORT bool isSameOrigin(const QUrl &a, const QUrl &b);

// "scheme://host" of an address, for logs and messages: a given address may
// carry credentials, a port or a query that no log should keep.
ZRCORE_EXPORT std::string schemeAndHost(const std::string &url);

// The error text of a refused address.
inline constexpr const char *kRefusedText = "insecure address refused (needs https/wss, or http/ws to this machine)";

} // namespace ZRUrlPolicy
