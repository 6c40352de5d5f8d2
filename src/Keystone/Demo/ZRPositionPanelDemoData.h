#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <vector>

// Generated data for the position panel demo, keeping the rules the real
// lists keep: a holding of each of thirty real securities over HK, US, SH
// and SZ in their currencies (mainland shares in CNH), at one price each and
// bought near it, with long names, short positions, delayed quotes and empty
// fields; today's orders of every status with what that status has filled
// and allows (a part-filled order whose rest is cancelled is part-cancelled),
// priced about their security's last price, placed in their market's
// sessions and timed on its clock with its zone. The rows are those the card
// builds from them. The same seed gives the same data (the orders came in
// over the last trading hour of their market's day by the demo's clock: the
// latest moment in one of its sessions).
namespace zr_position_demo {

KEYSTONEDEMO_EXPORT ZRListBase<ZRHoldPosition> holdings();
KEYSTONEDEMO_EXPORT std::vector<ZROrder> orders(int count);
// The orders as the demo's clock reads them at a moment.
KEYSTONEDEMO_EXPORT std::vector<ZROrder> orders(int count, qint64 msecsSinceEpoch);
KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> positionRows();
KEYSTONEDEMO_EXPORT QList<ZRPositionPanelView::Row> orderRows(int count);
// The summary strip of those holdings and the currency it names: the card's,
// of the assets they add up to at the platform's exchange rates.
KEYSTONEDEMO_EXPORT ZRPositionSummaryResult summary();

} // namespace zr_position_demo
