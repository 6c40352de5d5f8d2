#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <vector>

// Generated data for the position panel demo, keeping the rules the real
// lists keep: holdings over HK, US, SH and SZ in their currencies, one a code
// at one price, with long names, short positions, delayed quotes and empty
// fields; today's orders of every status with what that status has filled
// and allows (a part-filled order whose rest is cancelled is part-cancelled),
// priced about their security's last price, timed on their market's clock
// with its zone. The rows are those the card builds from them. The same seed
// gives the same data (the orders came in over the last hour of their
// market's today).
namespace zr_position_demo {

KEYSTONEDEMO_EXPORT ZRListBase<ZRHoldPosition> holdings(int count);
KEYSTONEDEMO_EXPORT std::vector<ZROrder> orders(int count);
KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> positionRows(int count);
KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> orderRows(int count);
KEYSTONEDEMO_EXPORT ZRPositionPanelSummary summary();

} // namespace zr_position_demo
