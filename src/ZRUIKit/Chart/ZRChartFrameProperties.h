#pragma once

// Dynamic properties of ZRChartFrame, shared by its source files.
namespace zrchartframe {

// Time share asked for before bars arrived; above 0 means pending.
inline constexpr char kPendingDaysProperty[] = "zrPendingTimeShareDays";
// The time-share section check waits for the code's first quote.
inline constexpr char kAwaitQuoteProperty[] = "zrAutoSectionAwaitQuote";
// The user hid the time-share volume pane.
inline constexpr char kVolumeHiddenProperty[] = "zrTimeShareVolHidden";

} // namespace zrchartframe
