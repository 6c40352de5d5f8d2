#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include "ZRUIKit/Position/ZRPositionPanelView.h"

// Generated rows for the position panel demo: holdings over HK, US, SH and
// SZ with long names, both tag chips, a delayed quote and empty cells;
// today's orders with every combination of the detail, cancel and modify
// icons and the status icons; a summary. The same seed gives the same rows.
namespace zr_position_demo {

KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> positionRows(int count);
KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> orderRows(int count);
KEYSTONEDEMO_EXPORT ZRPositionPanelSummary summary();

} // namespace zr_position_demo
