#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFont>

// The chart's text font: "Microsoft YaHei" (or the font system's substitute)
// at a pixel size, 12 in nearly every use.
ZRUIKIT_EXPORT QFont zrChartFont(int pixelSize);
