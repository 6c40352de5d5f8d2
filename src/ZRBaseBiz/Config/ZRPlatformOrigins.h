#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QList>
#include <QUrl>

// The platform's own servers as the current environment names them (user
// centre, market API, trade gateway, object storage and H5 base), for the
// addresses only they may be sent to. Main thread.
namespace ZRPlatformOrigins {

// Their origins, those without a host left out.
ZRBASEBIZ_EXPORT QList<QUrl> current();
// A page address the platform may send the user to: an https address of one
// of their hosts, or an address of one of their origins exactly as
// configured (the local platform, configured over http on this machine).
ZRBASEBIZ_EXPORT bool isPlatformPage(const QUrl &address);

} // namespace ZRPlatformOrigins
