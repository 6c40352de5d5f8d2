#pragma once

// The K-line view remembered while the frame shows the time-share chart:
// pixels per bar, the visible bar-index range and how many bars there were.
struct SavedKlineView
{
    bool valid = false;
    double barWidth = 8.0;
    double first = 0.0;
    double last = 1.0;
    int barCount = 0;
};
