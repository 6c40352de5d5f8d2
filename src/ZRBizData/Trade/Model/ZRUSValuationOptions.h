#pragma once

// Which extended-hours prices value US holdings; all off by default.
struct ZRUSValuationOptions
{
    bool useUSPre = false;
    bool useUSPost = false;
    bool useUSNight = false;

    bool operator==(const ZRUSValuationOptions &) const = default;
};
