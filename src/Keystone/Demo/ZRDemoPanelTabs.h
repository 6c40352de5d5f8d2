#pragma once

#include "ZRUIKit/List/ZRTableTopBar.h"

// Puts the position panel's four standard tabs, with their titles in the
// current language and each tab's standard controls, on a demo's bar that
// stands in for the panel. Today's orders carry the count the position card
// shows, asked for as the card asks for it at the first call and again after
// order updates ("--" until it is in).
void zrDemoApplyPanelTabs(ZRTableTopBar *bar);
