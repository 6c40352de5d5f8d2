#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>

// The pane heights of a chart frame's splitter: the main pane four units, the
// first sub pane and every visible extra pane one unit (at least 16 px), hidden
// extra panes 0 and the time-axis strip 24; without sub panes the main pane
// takes all but the strip. Empty below a 150-pixel splitter, which gets
// stretch factors only.
ZRUIKIT_EXPORT QList<int> zrChartSplitterSizes(int splitterHeight, bool showSub, const QList<bool> &extraVisible);
