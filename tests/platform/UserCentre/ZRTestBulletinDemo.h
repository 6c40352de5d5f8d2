#pragma once

#include <QString>
#include <QtGlobal>

class ZRTestUserCentre;

// The user's profile set up for one bulletin of the quote detail column:
// "w8" a pending W-8BEN update, "hk" the lowest Hong Kong quote level
// (type 1, upgradable in the mobile app), "us" a pending US quote statement
// (US type 5 with quotation tag 0). False, and nothing changed, for another
// name.
bool zrApplyBulletinDemo(ZRTestUserCentre &centre, qint64 uin, const QString &bulletin);
