#pragma once

// Enumerations shared by the K-line and time-share models and the quote
// services that request them. Values travel as 32-bit integers; a value
// outside the named ones is stored as given.

#include <QtGlobal>

// K-line period; the comment gives the "ktype" name of the K-line request.
enum class ZRKlineType : qint32 {
    Day = 0,      // "day" (also the name of any unknown value)
    Week = 1,     // "week"
    Month = 2,    // "month"
    Min1 = 3,     // "min1"
    Min5 = 4,     // "min5"
    Min15 = 5,    // "min15"
    Min30 = 6,    // "min30"
    Min60 = 7,    // "min60"
    Quarter = 8,  // "quarter"
    Year = 9,     // "year"
    Min2 = 10,    // "min2"
    Min3 = 11,    // "min3"
    Min10 = 12,   // "min10"
};

// Price adjustment of a K-line series; the comment gives the request's "right".
enum class ZRAdjustType : qint32 {
    None = 0,      // "noward" (also the name of any unknown value)
    Forward = 1,   // "forward"
    Backward = 2,  // "backward"
};

// Trading period of a time-share point or a tick.
enum class ZRMinutePeriod : qint32 {
    Intraday = 0,  // "intraday"
    Pre = 1,       // "pre"
    Post = 2,      // "post"
    Night = 3,     // "nt"
    AllDay = 4,    // "24H", named only by the tick-page request
};
