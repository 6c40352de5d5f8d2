#pragma once

#include <QtGlobal>

class ZRTestUserCentre;

// Demo variants for the order ticket. busy@velmora.test / velmora-busy is a
// second opened user (trading password 246810) whose current account is its
// margin account (type 2), so margin financing is asked for; the order
// writes need its brokerage side as well (ZRTestBrokerage::addDemoUser).
inline constexpr qint64 kZRTestBusyUin = 100009998;
void zrAddBusyDemoUser(ZRTestUserCentre &centre);
// The user's US agreements left unsigned: the US market agreement (quotation
// tag 0), the overnight and the fractional trading contracts.
void zrLeaveUsAgreementsUnsigned(ZRTestUserCentre &centre, qint64 uin);
