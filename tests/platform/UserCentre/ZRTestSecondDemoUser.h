#pragma once

#include <QtGlobal>

class ZRTestUserCentre;

// The session walk's second trader: second@velmora.test / velmora-second,
// trading password 135790, an opened cash account of its own (the brokerage
// adds its side with ZRTestBrokerage::addDemoUser), the short watch list of
// every user but the demo account and message-centre counters of its own, so
// that nothing it shows matches the demo account's figures.
inline constexpr qint64 kZRTestSecondDemoUin = 100009996;
void zrAddSecondDemoUser(ZRTestUserCentre &centre);
