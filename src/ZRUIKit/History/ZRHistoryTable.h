#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRUIKit/CashFlow/ZRCashFlowTableAdapter.h"
#include "ZRUIKit/History/ZRHistoryRows.h"

#include <functional>
#include <memory>

class QWidget;
struct ZRHistorySegment;

// Nine fixed columns over the segment's visible rows; not sortable. The same
// function-backed adapter the cash-flow list uses.
using ZRHistoryOrderAdapter = ZRCashFlowTableAdapter;

namespace zr_history_row {

// Creates the segment's table (child of parent), its empty state, renderer,
// widget delegates and the nine columns.
ZRUIKIT_EXPORT void buildHistoryTable(ZRHistorySegment &segment, QWidget *parent);
// Reads the segment at every call, so it follows rows and filters as they change.
ZRUIKIT_EXPORT std::unique_ptr<IZRTableAdapter> makeAdapter(ZRHistorySegment &segment);
// Empty for the text and number kinds.
ZRUIKIT_EXPORT std::function<QWidget *(QWidget *parent)> makeCellWidgetFactory(ColumnKind kind);

} // namespace zr_history_row
