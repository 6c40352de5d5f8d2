#pragma once

#include <QtGlobal>

class ZRTestUserCentre;

// newcomer@velmora.test / velmora-demo: a user who has not opened a
// securities account yet (client status 30), for the account-opening guide.
inline constexpr qint64 kZRTestNewcomerUin = 100009997;
void zrAddNewcomerDemoUser(ZRTestUserCentre &centre);
