/*
 * Registers one user with a fixed salt and no opened securities account, so its generated profile
 * carries neither accounts nor market permissions.
 */
#include "platform/UserCentre/ZRTestNewcomerUser.h"

#include "platform/UserCentre/ZRTestUserCentre.h"

void zrAddNewcomerDemoUser(ZRTestUserCentre &centre)
{
    ZRTestUserCentre::User newcomer;
    newcomer.account = "newcomer@velmora.test";
    newcomer.uin = kZRTestNewcomerUin;
    newcomer.password = "velmora-demo";
    newcomer.salt = "9c4f2a7e1b6d3085";
    newcomer.phone = "13900009997";
    newcomer.clientStatus = 30;
    centre.addUser(newcomer);
}
