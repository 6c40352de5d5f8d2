#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QMargins>
#include <QString>

#include <cstdint>

// The look of a ZRTableViewHorizontalHeader.
struct ZRSTDUI_EXPORT ZRHeaderStyle
{
    QString backgroundColor = QStringLiteral("ct-block-page"); // empty: no fill
    QString borderColor = QStringLiteral("ct-line-list");
    QString textColor = QStringLiteral("ct-text-h3");
    QMargins padding{8, 4, 8, 4};
    int height = -1; // above 0: fixed height; otherwise from the font and padding
    bool borderVisible = true;
    int borderInsetH = 0;  // the bottom border is this much shorter at each end
    QString fontSizeToken; // empty or unknown: 12 px
    uint8_t contentStyle = 0; // 1: both sort arrows beside the title

    bool operator==(const ZRHeaderStyle &other) const = default;
};
