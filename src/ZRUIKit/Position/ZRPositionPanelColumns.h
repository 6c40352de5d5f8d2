#pragma once

#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// The records the position panel card hands to its view, and the view's
// constant column and chip tables.

// The three figures of the positions summary strip; an empty text paints "--".
struct ZRPositionPanelSummary
{
    QString text1; // label 1, with the summary currency in it
    QString text2;
    QString text3;
    uint8_t trend2 = kZRTrendFlat;
    uint8_t trend3 = kZRTrendFlat;
};

// One column of a column set: the header's text id, its design width, and
// whether header and cells are right-aligned (figures in the number font).
// `columnId` names the row cell shown: 0-17 and 20-22.
struct ZRPositionPanelColumn
{
    int titleId = 0;
    int designWidth = 0;
    bool rightAligned = false;
    int columnId = 0;
};

// A market or currency chip; titleId 0 shows the key itself.
struct ZRPositionPanelChipOption
{
    const char *key = "";
    int titleId = 0;
};

namespace zr_position_panel {

using Columns = std::span<const ZRPositionPanelColumn>;
using ChipOptions = std::span<const ZRPositionPanelChipOption>;

// Positions with the diluted cost off.
inline constexpr std::array<ZRPositionPanelColumn, 15> kPositionColumns{{
    {60077, 44, false, 0},
    {60413, 192, false, 1},
    {30003, 160, false, 2},
    {60145, 96, true, 3},
    {60491, 96, true, 4},
    {60400, 96, true, 5},
    {60401, 96, true, 6},
    {60414, 96, true, 8},
    {60415, 96, true, 9},
    {60492, 96, true, 22},
    {60067, 112, true, 20},
    {60068, 112, true, 21},
    {60404, 96, true, 10},
    {60405, 96, true, 11},
    {60070, 96, true, 12},
}};

// Positions with the diluted cost on: column 7 in, columns 20 and 21 out.
inline constexpr std::array<ZRPositionPanelColumn, 14> kPositionDilutedColumns{{
    {60077, 44, false, 0},
    {60413, 192, false, 1},
    {30003, 160, false, 2},
    {60145, 96, true, 3},
    {60491, 96, true, 4},
    {60400, 96, true, 5},
    {60401, 96, true, 6},
    {60414, 96, true, 8},
    {60402, 96, true, 7},
    {60415, 96, true, 9},
    {60492, 96, true, 22},
    {60404, 96, true, 10},
    {60405, 96, true, 11},
    {60070, 96, true, 12},
}};

// Within the design viewport (960) with room for the figures that grow.
inline constexpr std::array<ZRPositionPanelColumn, 10> kOrderColumns{{
    {60077, 56, false, 0},
    {60416, 88, false, 13},
    {60170, 72, false, 14},
    {60413, 92, false, 1},
    {30003, 140, false, 2},
    {60419, 96, true, 15},
    {60418, 80, true, 3},
    {60079, 80, true, 4},
    {60082, 139, true, 16},
    {60083, 96, true, 17},
}};

inline constexpr std::array<ZRPositionPanelColumn, 7> kWealthOrderColumns{{
    {60077, 56, false, 0},
    {60416, 100, false, 13},
    {60170, 80, false, 14},
    {30003, 200, false, 2},
    {60149, 120, true, 4},
    {60524, 120, true, 3},
    {60082, 160, true, 16},
}};

// The design widths of every positions column, whichever set shows.
inline constexpr std::array<int, 16> kPositionDesignWidths{44, 192, 160, 96, 96, 96, 96, 96,
                                                          96, 96, 96, 112, 112, 96, 96, 96};

// The order index of the modify cell (price, column id 4) in kOrderColumns.
inline constexpr int kModifyColumnIndex = 7;

inline constexpr std::array<ZRPositionPanelChipOption, 4> kMarketChipOptions{{
    {"", 60023},
    {"us", 30073},
    {"hk", 30072},
    {"a", 30074},
}};

inline constexpr std::array<ZRPositionPanelChipOption, 6> kCurrencyChipOptions{{
    {"", 60023},
    {"HKD", 0},
    {"USD", 0},
    {"CNH", 0},
    {"EUR", 0},
    {"GBP", 0},
}};

// Label 1 carries "USD", replaced by the summary currency.
inline constexpr std::array<int, 3> kSummaryLabelIds{60407, 60414, 60415};

} // namespace zr_position_panel
