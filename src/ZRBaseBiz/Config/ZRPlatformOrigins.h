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
// A page address the platform may send the user to: one of its H5 pages,
// over https on the H5 host (its configured port, or the standard one), or
// over http only when the H5 base is configured so on this machine (the
// local platform).
ZRBASEBIZ_EXPORT bool isPlatformPage(const QUrl &address);

} // namespace ZRPlatformOrigins
