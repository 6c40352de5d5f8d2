#pragma once

#include "ZRUIKit/List/ZRTableTopBar.h"

#include <QList>

// The position panel's four standard tabs with their titles in the current
// language ("%1" counts shown as 0) and each tab's standard controls, for
// the demos that stand in for the panel.
QList<ZRTableTopBar::TabDef> zrDemoPanelTabs();
