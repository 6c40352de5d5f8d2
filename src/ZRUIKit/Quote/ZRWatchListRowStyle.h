#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// One painted layer of a watch-list line's background.
struct ZRUIKIT_EXPORT ZRWatchListRowLayer
{
    enum Kind : int {
        kNone = 0,
        kSolid = 1,
        kGradient = 2, // horizontal, left to right
    };

    int kind = kNone;
    QString colorToken; // of a solid layer
    double alpha = -1.0; // forced on the solid colour; below 0 keeps the token's
    QString gradientFromToken;
    QString gradientToToken;
    double opacity = 1.0; // factor on both gradient colours' alpha

    bool operator==(const ZRWatchListRowLayer &other) const = default;
};

// How a watch-list line's background is painted: the base layer, then the
// overlay, then an optional 1-pixel border, all in one rounded rectangle
// inset from the line.
struct ZRUIKIT_EXPORT ZRWatchListRowStyle
{
    ZRWatchListRowLayer base;
    ZRWatchListRowLayer overlay;
    QString borderToken; // empty: no border
    double borderAlpha = -1.0; // forced on the border colour; below 0 keeps the token's
    int insetX = 8;
    int insetY = 2; // 0 in the compact layout
    int radius = 2;

    bool operator==(const ZRWatchListRowStyle &other) const = default;
};
