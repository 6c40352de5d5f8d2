/*
 * Registers a second opened user with a fixed salt, then gives it its own message counters.
 */
#include "platform/UserCentre/ZRTestSecondDemoUser.h"

#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QJsonObject>

void zrAddSecondDemoUser(ZRTestUserCentre &centre)
{
    ZRTestUserCentre::User second;
    second.account = "second@velmora.test";
    second.uin = kZRTestSecondDemoUin;
    second.password = "velmora-second";
    second.salt = "3e8a6c1f0d5b7294";
    second.phone = "13900009996";
    second.tradePassword = "135790";
    second.clientStatus = 31;
    second.hkQuote = 2;
    second.usQuote = 5;
    second.cnQuote = 7;
    centre.addUser(second);
    // Must follow addUser(): the first access creates the profile, and without the user it would
    // hold only the uin. The total is 6 + 2 + 1 = 9.
    centre.setUnreadSummary(kZRTestSecondDemoUin,
                            {{"messageCenter", 6}, {"cardCenter", 2}, {"todoPending", 1}, {"totalUnread", 9}});
}
